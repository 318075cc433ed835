// The process record: adding, changing, saving, cancelling and removing a
// process, its clients, the opposing party and lawyer added in place, the
// quick additions to the catalogs and the value of the claim.
#include "processes/procand/fmprocand.h"

#include "data/dados.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "processes/procand/catalogorapido.h"
#include "processes/procand/clientesproc.h"
#include "processes/procand/cnj.h"
#include "processes/procand/falhas.h"
#include "processes/procand/listaprocessos.h"
#include "processes/procand/listas.h"
#include "processes/procand/modeloclientes.h"
#include "processes/travas.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/ocupado.h"
#include "ui/vinculo.h"

#include <QApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <vector>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Condition;
using store::StoreError;
using store::Table;

namespace {

// What an opening held before the save's transaction, to put it back into
// its add or change state with the user's values when the transaction is undone.
struct Retrato {
    // The opening to put back, by pointer, so the snapshot can sit in an array.
    Table *tabela;
    // The state before the save; only Insert and Edit are brought back.
    Table::State estado;
    // The row's key, used to find the row again when it was being changed.
    QVariantList chave;
    // Every column of the table definition with the value the user left in it.
    QList<QPair<QString, QVariant>> valores;

    // The state is always recorded; the key and the values only when the opening is in insert or
    // edit.
    explicit Retrato(Table &t) : tabela(&t), estado(t.state())
    {
        if (!t.isEditing())
            return;
        chave = t.keyValues();
        for (const store::ColumnDef &c : t.def().columns)
            valores.append({c.name, t.value(c.name)});
    }

    // An opening that was not editing is just cancelled if the save left it editing. One that was
    // editing is put back into the same state: a fresh insert, or the saved key found and put in
    // edit. Then every saved value is written back over any defaults that insert or edit set.
    void restaura() const
    {
        Table &t = *tabela;
        if (estado != Table::State::Insert && estado != Table::State::Edit) {
            if (t.isEditing())
                t.cancel();
            return;
        }
        // An opening still in its old state keeps its row, so only the values are written again.
        if (!t.isEditing() || t.state() != estado) {
            if (t.isEditing())
                t.cancel();
            if (estado == Table::State::Insert) {
                t.insert();
            } else {
                t.gotoKey(chave);
                t.edit();
            }
        }
        for (const auto &[campo, valor] : valores)
            t.setValue(campo, valor);
    }
};

// One catalog reference of the process row: its column, the table locked for it, the message when
// it is gone, and the blank row's key, which is skipped.
struct Referencia {
    const char *coluna;
    const char *tabela;
    const char *mensagem;
    // A function rather than a value, so the session's blank key is read when the save checks it.
    double (*branco)();
};

// In the order the save checks them.
const Referencia kReferencias[] = {
    {"SeqArea", "Area", "Área - Registro foi excluido por outro usuário.", [] { return double(Sessao->BrancoArea); }},
    {"SeqRito", "Rito", "Rito - Registro foi excluido por outro usuário.", [] { return double(Sessao->BrancoRito); }},
    {"SeqUsuario", "Usuario", "Usuario - Registro foi excluido por outro usuário.",
     [] { return double(Sessao->BrancoUsuario); }},
    {"SeqIndice", "Indice", "Índice - Registro foi excluido por outro usuário.", [] { return Sessao->BrancoIndice; }},
    {"SeqAssunto", "Assunto", "Assunto - Registro foi excluido por outro usuário.",
     [] { return double(Sessao->BrancoAssunto); }},
    {"SeqForum", "Forum", "Fórum - Registro foi excluido por outro usuário.", [] { return double(Sessao->BrancoForum); }},
    {"SeqNatureza", "Natureza", "Natureza - Registro foi excluido por outro usuário.",
     [] { return double(Sessao->BrancoNatureza); }},
    {"SeqVara", "Vara", "Vara - Registro foi excluido por outro usuário.", [] { return double(Sessao->BrancoVara); }},
};

// The messages of a refused post, by the step that refused it.
struct FalhaGravacao {
    QString duplicado;
    QString outra;
};

// Disk full always has its own message. A key violation gives the step's duplicate message, and
// any other condition gives its general one.
QString mensagemGravacao(const StoreError &e, const FalhaGravacao &f)
{
    switch (e.condition()) {
    case Condition::DiskFull: return msg::DiscoCheio;
    case Condition::KeyViolation: return f.duplicado;
    default: return f.outra;
    }
}

const FalhaGravacao kFalhaCliente{u"Cliente já cadastrado para este processo."_s,
                                  u"Cliente para o Processo - Erro na gravação do registro."_s};

// For example, a 30-character name becomes its first 25 characters plus "...", while one of 25 or
// fewer stays as it is.
QString nomeCurto(const QString &nome)
{
    return nome.size() > 25 ? nome.left(25) + u"..."_s : nome;
}

} // namespace

// Shared with the other client writes so that every refused client row is worded the same way.
QString MensagemFalhaCliente(const StoreError &erro)
{
    return mensagemGravacao(erro, kFalhaCliente);
}

// ---- showing -----------------------------------------------------------------------

void TFrmProcAnd::ligaControles(bool edicao)
{
    // The mode is set first because carregaControles picks the opening and the binding from it.
    m_editando = edicao;
    carregaControles();
}

void TFrmProcAnd::carregaControles()
{
    // While editing, the data module's edit opening; while browsing, the browse opening.
    Table &t = m_editando ? *Dados->tblprocesso : *Dados->tblProcessoP;
    // There is a row to show when the opening is active and either has rows or is adding one, even
    // with no rows stored yet.
    const bool comLinha = t.isActive() && (!t.isEmpty() || t.isEditing());
    (m_editando ? m_vincE : m_vincP)->carrega();
    edtValor->setReadOnly(!m_editando);
    // The two amounts are not bound fields: they take the bound fields' look.
    for (QLineEdit *e : {edtValor, edtCorrigido}) {
        QPalette p = e->palette();
        // Read-only amounts take the window colour and editable ones the base colour, which is how
        // the bound fields look.
        p.setColor(QPalette::Base, QApplication::palette(e).color(e->isReadOnly() ? QPalette::Window : QPalette::Base));
        e->setPalette(p);
    }
    edtValor->setText(comLinha ? DuasCasas(t.asFloat(u"ValorCausa"_s)) : QString());
    pnlData->setText(comLinha ? DataCurta(t.asDate(u"Distribuida"_s)) : QString());
    mostraCorrigido();
    mostraContraria();
}

void TFrmProcAnd::mostraCorrigido()
{
    Table &t = m_editando ? *Dados->tblprocesso : *Dados->tblProcessoP;
    // Cleared when there is no row, or while browsing with the list closed.
    if (!t.isActive() || (t.isEmpty() && !t.isEditing()) || (!m_editando && !m_lista->aberta())) {
        edtCorrigido->clear();
        return;
    }
    // While editing, the index and date as chosen on the screen.
    const QVariant indice = m_editando ? ChaveEscolhida(lucIndice) : t.value(u"SeqIndice"_s);
    const QDate data = m_editando ? dtmDataD->date() : t.asDate(u"Distribuida"_s);
    double valor = t.asFloat(u"ValorCausa"_s);
    // With no index or the blank index the amount is shown as it is, with no correction.
    if (!indice.isValid() || indice.toDouble() == Sessao->BrancoIndice) {
        edtCorrigido->setText(Moeda(valor));
        return;
    }
    try {
        // Corrected from the filing date to today by the chosen index.
        valor = Dados->CorrigeValor(data, Relogio::hoje(), valor, indice.toDouble());
    } catch (const StoreError &) {
        // The index's figures cannot be read now: the amount as it stands.
    }
    edtCorrigido->setText(Moeda(valor));
}

// The opposing party and lawyer of the process, with their details.
void TFrmProcAnd::mostraContraria()
{
    // Keeps a party opening on the row the look-up names and reloads its binding. A party being
    // added in place is left as it is.
    auto mostra = [](Table &t, Vinculo *v, const QVariant &chave, int branco) {
        if (t.isEditing())
            return; // being added here
        // A look-up with nothing chosen falls back to the blank row's key.
        const QVariant k = chave.isValid() ? chave : QVariant(branco);
        if (!t.isActive())
            t.open();
        // Most processes share the blank row: no read when it is already there.
        if (t.isEmpty() || t.value(t.def().primaryKey.first()).toDouble() != k.toDouble())
            if (!t.findKey({k}))
                t.findKey({branco});
        // Shown even when the row stayed: the fields go back to read-only after an addition here.
        v->carrega();
    };
    try {
        mostra(*tbl2contra, m_vincContra, ChaveEscolhida(luccontraria), Sessao->BrancoContraria);
        mostra(*tbl2advcontra, m_vincAdv, ChaveEscolhida(lucAdvContra), Sessao->BrancoAdvContraria);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TFrmProcAnd::recarregaClientes()
{
    // While editing, the process being edited, which may be new; otherwise the process shown by
    // the list.
    const double seq = m_editando ? Dados->tblprocesso->asFloat(u"SeqProcesso"_s) : ProcessoMostrado();
    try {
        // The client opening is passed so that its pending row shows in the grid as well.
        m_modeloClientes->recarrega(seq, Dados->tblprocaux.get());
    } catch (const StoreError &e) {
        m_modeloClientes->limpa();
        dialogos().erro(e.message());
    }
    tituloClientes();
    // The first client is selected only when the grid has no current row.
    if (m_modeloClientes->quantidade() > 0 && !grdClientes->currentIndex().isValid())
        grdClientes->setCurrentIndex(m_modeloClientes->index(0, 0));
}

int TFrmProcAnd::quantidadeClientes() const
{
    return m_modeloClientes->quantidade();
}

// Back to browsing: the controls show the list's process again.
void TFrmProcAnd::modoNavegacao()
{
    fechaInline();
    m_editando = false;
    lbApenso->hide();
    carregaControles();
}

// ---- the editing state --------------------------------------------------------------

void TFrmProcAnd::ChecaEstadotb()
{
    Table &proc = *Dados->tblprocesso;
    TStatus s;
    // The total counts the list's processes only while the list is open.
    ContaRegistros(s, proc, m_lista->aberta() ? m_lista->quantidade() : 0);
    btnNovo->setEnabled(s.PodeNovo);
    btnEdita->setEnabled(s.PodeEditar);
    btnSalva->setEnabled(s.PodeSalvar);
    btnRemove->setEnabled(s.PodeRemover);
    btnCancela->setEnabled(s.PodeCancelar);
    // Navigation, search and the other screens are all disabled below: this state runs while a
    // process is being edited or added.
    for (QWidget *w : {btnFirst, btnPrior, btnNext, btnLast})
        w->setEnabled(false);
    SBAtalho->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(btnFiltros), static_cast<QWidget *>(btnMorto), static_cast<QWidget *>(btnPesquisaAnd),
                       static_cast<QWidget *>(cbxOrdem), static_cast<QWidget *>(lucIrPara),
                       static_cast<QWidget *>(luc2IrPara), static_cast<QWidget *>(grdProcessos),
                       static_cast<QWidget *>(btnPauta), static_cast<QWidget *>(btnUsuario),
                       static_cast<QWidget *>(btnIndice), static_cast<QWidget *>(btnInsApenso),
                       static_cast<QWidget *>(btnHonorario), static_cast<QWidget *>(btnContaCor),
                       static_cast<QWidget *>(btnCliente), static_cast<QWidget *>(btnImprimir)})
        w->setEnabled(false);
    // Clients are added to a stored process at once; a new one gets its
    // first client through the grid.
    const bool alterando = proc.state() == Table::State::Edit;
    btnClientes->setEnabled(alterando);
    btnRemoveCli->setEnabled(alterando);
    const bool podeIncluir = Sessao->pode(Sessao->Adicionar);
    // Without the add right the quick-add buttons are hidden.
    for (QWidget *w : {btnArea, btnNatureza, btnAssunto, btnForum, btnRito, btnVara})
        w->setVisible(podeIncluir);
    // Hidden while the name field for a new party is in use.
    btnContraria->setVisible(podeIncluir && !m_novaContra);
    btnAdvContraria->setVisible(podeIncluir && !m_novoAdv);
    // With the add right the filing date is an editor; without it, a read-only label.
    dtmDataD->setVisible(podeIncluir);
    pnlData->setVisible(!podeIncluir);
    if (auto *p = StatusBar->findChild<QLabel *>(u"pnlSituacao"_s))
        p->setText(s.Situacao);
    if (auto *p = StatusBar->findChild<QLabel *>(u"pnlTotal"_s))
        p->setText(s.Total);
    tituloClientes();
}

// ---- new and change --------------------------------------------------------------------

void TFrmProcAnd::btnNovoClick()
{
    if (Editando())
        return;
    NovoProcesso();
}

bool TFrmProcAnd::NovoProcesso()
{
    limpaIrPara();
    ApensoAlvo = 0;
    OrigemAlvo = 0;
    btnApenso->hide();
    Table &proc = *Dados->tblprocesso;
    Table &aux = *Dados->tblprocaux;
    double seq = 0;
    try {
        // The tables are opened and the next key drawn before any insert, so a failure here leaves
        // nothing to cancel.
        abreTabelas();
        seq = Dados->ProximoSeqProcesso();
    } catch (const StoreError &) {
        dialogos().erro(u"Erro na geração do Código Sequencial."_s);
        return false;
    }
    try {
        proc.insert();
        proc.setValue(u"SeqProcesso"_s, seq);
        // The first client row is the head client.
        aux.first();
        aux.insert();
        aux.setValue(u"SeqProcesso"_s, seq);
        aux.setValue(u"Cabeca"_s, kMarcaCabeca);
        // Under a client filter, the new process starts with the filtered client.
        if (FiltroCliente && ClienteFiltro > 0)
            aux.setValue(u"SeqPessoa"_s, ClienteFiltro);
    } catch (const StoreError &e) {
        // Whichever openings reached insert are cancelled, the client row before the process.
        if (aux.isEditing())
            aux.cancel();
        if (proc.isEditing())
            proc.cancel();
        dialogos().erro(e.message());
        return false;
    }
    GravacaoFalhou = false;
    ligaControles(true);
    {
        // Blocked so that setting today's date does not fire the editor's change handlers.
        const QSignalBlocker b(dtmDataD);
        dtmDataD->setDate(Relogio::hoje());
    }
    pnlData->setText(DataCurta(Relogio::hoje()));
    pgeProcesso->setCurrentWidget(tbsIdentifica);
    // A new process has no attachments yet, so its tab is hidden.
    pgeProcesso->setTabVisible(pgeProcesso->indexOf(tbsApensos), false);
    recarregaClientes();
    ChecaEstadotb();
    edtProcesso->setFocus();
    return true;
}

void TFrmProcAnd::btnEditaClick()
{
    if (Editando() || !m_lista->aberta() || m_lista->vazia())
        return;
    limpaIrPara();
    // The process and number shown when the change starts. NumeroAntigo lets the save skip the CNJ
    // and duplicate questions when the number stays the same.
    ProcessoSelecionado = m_lista->seqProcesso();
    NumeroAntigo = Dados->tblProcessoP->asString(u"NroProcesso"_s);
    Table &proc = *Dados->tblprocesso;
    try {
        // The row to change must be the one shown: one gone meanwhile stops here.
        if (!proc.findKey({ProcessoSelecionado})) {
            dialogos().erro(msg::Removido);
            // The list is rebuilt without the removed process, and the screen shows where it
            // lands.
            ReabreLista();
            mostraProcesso();
            ChecaEstado();
            return;
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    // Set before EditaRegistro and reset, with the browsing controls, when it refuses the edit.
    m_editando = true;
    if (!EditaRegistro(proc)) {
        m_editando = false;
        carregaControles();
        ChecaEstado();
        MostraAvisos();
        return;
    }
    GravacaoFalhou = false;
    ligaControles(true);
    if (pgeProcesso->currentWidget() == tbsApensos)
        pgeProcesso->setCurrentWidget(tbsIdentifica);
    recarregaClientes();
    ChecaEstadotb();
    MostraAvisos();
    edtProcesso->setFocus();
}

// ---- save --------------------------------------------------------------------------------

bool TFrmProcAnd::btnSalvaClick()
{
    Table &proc = *Dados->tblprocesso;
    Table &aux = *Dados->tblprocaux;
    if (!proc.isEditing())
        return true;
    GravacaoFalhou = true; // until the last step
    // A new process has no earlier number, so any number it gets counts as new.
    const bool novo = proc.state() == Table::State::Insert;
    if (novo)
        NumeroAntigo.clear();
    // Each refusal puts focus on the control to fix, refreshes the buttons and returns false. The
    // process stays in edit.
    auto falha = [this](QWidget *foco = nullptr) {
        if (foco)
            foco->setFocus();
        ChecaEstadotb();
        return false;
    };

    // The controls' values into the row.
    if (!m_vincE->grava()) {
        dialogos().erro(m_vincE->ultimoErro());
        return falha(m_vincE->widgetInvalido());
    }
    // The typed amount is parsed into ValorCausa; on failure the data module's notices say why.
    if (!Dados->DefineValorCausa(edtValor->text())) {
        MostraAvisos();
        return falha(edtValor);
    }

    // 1. The number.
    const QString numero = edtProcesso->text().trimmed();
    edtProcesso->setText(numero);
    if (numero.isEmpty()) {
        dialogos().erro(u"Informe o Número do Processo!"_s);
        edtProcesso->selectAll();
        return falha(edtProcesso);
    }
    proc.setValue(u"NroProcesso"_s, numero);
    // Asked when the number is typed, not again at each change of a process
    // whose number the user already chose to keep.
    const bool numeroNovo = novo || numero != NumeroAntigo;
    // Only a wrong check digit asks the user; other CNJ results pass without a question.
    if (numeroNovo && ConfereNumeroCNJ(numero) == NumeroCNJ::DigitoErrado
        && !dialogos().confirmaSim(u"Número de processo fora do padrão CNJ (dígito verificador não confere). "
                                   "Deseja salvar assim mesmo?"_s)) {
        edtProcesso->selectAll();
        return falha(edtProcesso);
    }

    // 2. A number another process has: the user decides.
    const double seq = proc.asFloat(u"SeqProcesso"_s);
    try {
        // Asked only for a new or changed number; the process's own key goes with the check.
        if (numeroNovo && Dados->ProcessoDuplicado(numero, seq)
            && !dialogos().confirma(u"Número de Processo já cadastrado. Deseja salvar as informações ? "_s)) {
            edtProcesso->selectAll();
            return falha(edtProcesso);
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return falha();
    }

    // Optional so that para can drop the busy cursor before showing its message.
    std::optional<CursorOcupado> ocupado(std::in_place);
    // Holds the row locks taken from step 3 to the end of the write.
    Travas travas;
    // Every stop from here on lets go of the rows locked so far.
    auto para = [&](const QString &mensagem, QWidget *foco = nullptr) {
        travas.libera();
        ocupado.reset();
        dialogos().erro(mensagem);
        return falha(foco);
    };
    try {
        // 3. At least one client.
        const bool linhaAtual = aux.isActive() && (aux.isEditing() || !aux.isEmpty())
                                && aux.asFloat(u"SeqProcesso"_s) == seq && aux.asFloat(u"SeqPessoa"_s) > 0;
        bool temCliente = linhaAtual;
        if (!temCliente) {
            Table &outros = *Dados->Tbl2ProcAux;
            if (!outros.isActive())
                outros.open();
            // Back to the default index, where findKey({seq}) lands on the first client row of the
            // process and next() walks the rest in key order.
            outros.setIndexName({});
            if (outros.findKey({seq}))
                for (; !outros.eof() && outros.asFloat(u"SeqProcesso"_s) == seq && !temCliente; outros.next())
                    temCliente = outros.asFloat(u"SeqPessoa"_s) > 0;
        }
        if (!temCliente)
            return para(u"Informe o Cliente deste Processo!"_s, grdClientes);

        // 4. The catalog rows it refers to are still there.
        for (const Referencia &r : kReferencias) {
            const QVariant id = proc.value(QString::fromLatin1(r.coluna));
            // Empty references and the blank row need no check. Each other catalog row is locked
            // until the write ends, and a false from trava stops the save with that table's
            // message.
            if (!id.isValid() || id.isNull() || id.toDouble() == r.branco())
                continue;
            if (!travas.trava(m_db, QString::fromLatin1(r.tabela), id))
                return para(QString::fromUtf8(r.mensagem));
        }

        // 5. So is the client of the row being stored.
        if (aux.isEditing() && aux.asFloat(u"SeqPessoa"_s) > 0
            && !travas.trava(m_db, u"Pessoa"_s, aux.value(u"SeqPessoa"_s)))
            return para(u"Cliente - Registro foi excluido por outro usuário."_s);

        // 6 and 7. The opposing party and lawyer: the one referred to, or the one added here.
        struct Parte {
            bool nova;
            Table *tabela;
            QLineEdit *nome;
            Vinculo *vinculo;
            const char *referencia, *coluna, *chave, *removida, *duplicada, *vazia;
            int branco;
        };
        const Parte partes[] = {
            {m_novaContra, tbl2contra.get(), edtContraria, m_vincContra, "SeqContraria", "Nome", "Seqcontrario",
             "Parte Contrária - Registro foi excluido por outro usuário.", "Parte Contrária já cadastrada.",
             "Entre com o nome da Parte Contrária.", Sessao->BrancoContraria},
            {m_novoAdv, tbl2advcontra.get(), edtAdvContra, m_vincAdv, "SeqAdvContraria", "NomeAdv", "SeqAdvContra",
             "Advogado da Parte Contrária - Registro foi excluido por outro usuário.", "Advogado já cadastrado.",
             "Entre com o nome do Advogado.", Sessao->BrancoAdvContraria},
        };
        for (const Parte &p : partes) {
            // A party not being added here, or one whose addition was cancelled, is checked like a
            // catalog reference. Its blank key is compared as an int.
            if (!p.nova || !p.tabela->isEditing()) {
                const QVariant id = proc.value(QString::fromLatin1(p.referencia));
                if (id.isValid() && !id.isNull() && id.toInt() != p.branco
                    && !travas.trava(m_db, p.tabela->tableName(), id))
                    return para(QString::fromUtf8(p.removida));
                continue;
            }
            const QString nome = p.nome->text().trimmed();
            if (nome.isEmpty()) {
                p.tabela->cancel(); // nothing typed: no new party
                continue;
            }
            p.nome->setText(nome);
            if (!p.vinculo->grava())
                return para(p.vinculo->ultimoErro());
            p.tabela->setValue(QString::fromLatin1(p.coluna), nome);
            // ValorUnico is handed the duplicate and empty messages. On false the save only frees
            // the locks and focuses the name, without para's extra message.
            if (!ValorUnico(*p.tabela, QString::fromLatin1(p.coluna), nome, QString::fromUtf8(p.duplicada),
                            QString::fromUtf8(p.vazia), 0, QString::fromLatin1(p.chave))) {
                travas.libera();
                return falha(p.nome);
            }
        }

        // 8. The filing date as chosen.
        proc.setValue(u"Distribuida"_s, dtmDataD->date());

        // 9. The processes an attachment hangs from are still there.
        if (tblApenso->isEditing()) {
            // The origin is locked apart only when it differs from the parent, so the same row is
            // not locked twice.
            const QVariant pai = tblApenso->value(u"ApensoPai"_s), origem = tblApenso->value(u"Origem"_s);
            if (!travas.trava(m_db, u"Processo"_s, pai)
                || (origem.toDouble() != pai.toDouble() && !travas.trava(m_db, u"Processo"_s, origem)))
                return para(u"Processo Pai - Registro foi excluido por outro usuário."_s);
        }
    } catch (const StoreError &e) {
        return para(e.message());
    }

    // 10-13. Everything is written in one transaction: the new party and
    // lawyer, the process with its audit and derived rows, its client row and
    // its attachment row are stored together or not at all.
    const Retrato retratos[] = {Retrato(*tbl2contra), Retrato(*tbl2advcontra), Retrato(proc), Retrato(aux),
                                Retrato(*tblApenso)};
    QString erro;
    try {
        store::Transaction tx(m_db);
        // etapa holds the messages of the step under way. For example, a KeyViolation during
        // proc.post() reports "Número de Processo já cadastrado.", while one during the client's
        // post reports the client's duplicate message.
        FalhaGravacao etapa{u"Parte Contrária já cadastrada."_s, u"Parte Contrária - Erro na gravação do registro."_s};
        try {
            if (m_novaContra && tbl2contra->isEditing()) {
                const QString nome = tbl2contra->asString(u"Nome"_s);
                tbl2contra->post();
                // The new party's key is known only after its post, and it goes into the process
                // row before the process is posted.
                proc.setValue(u"SeqContraria"_s, tbl2contra->value(u"Seqcontrario"_s));
                Dados->GravaLog(1, u"Contrária - "_s + nome);
            }
            etapa = {u"Advogado já cadastrado."_s, u"Advogado da Parte Contrária - Erro na gravação do registro."_s};
            if (m_novoAdv && tbl2advcontra->isEditing()) {
                const QString nome = tbl2advcontra->asString(u"NomeAdv"_s);
                tbl2advcontra->post();
                proc.setValue(u"SeqAdvContraria"_s, tbl2advcontra->value(u"SeqAdvContra"_s));
                Dados->GravaLog(1, u"Adv. Contrária - "_s + nome);
            }
            etapa = {u"Número de Processo já cadastrado."_s, u"Erro na gravação do registro."_s};
            proc.post();
            etapa = kFalhaCliente;
            if (aux.isEditing()) {
                try {
                    // An abort only drops the client row; the rest of the save goes on.
                    aux.post();
                } catch (const store::Abort &) {
                    aux.cancel(); // a row without its client is not stored
                }
            }
            etapa = {u"Processo Apenso já cadastrado."_s, u"Apenso - Erro na gravação do registro."_s};
            if (tblApenso->isEditing())
                tblApenso->post();
            // Only the commit remains: any failure now gets the general message.
            etapa = {u"Erro na gravação do registro."_s, u"Erro na gravação do registro."_s};
            tx.commit();
        } catch (const StoreError &e) {
            // Caught inside the transaction's scope so the message comes from the step; the
            // transaction then leaves its scope without a commit.
            erro = mensagemGravacao(e, etapa);
        }
    } catch (const StoreError &e) {
        erro = u"Erro na gravação do registro."_s; // the undo itself failed
    }
    // The locks and the busy cursor are released whether the save succeeded or not.
    travas.libera();
    ocupado.reset();

    if (!erro.isEmpty()) {
        // Nothing of the save stayed: back to the edit, with the user's values.
        try {
            // Each opening is restored in array order: the parties, the process, the client row,
            // then the attachment.
            for (const Retrato &r : retratos)
                r.restaura();
            // The failed save is logged under the process number.
            Dados->GravaLog(6, u"Processo - "_s + numero);
        } catch (const StoreError &) {
            // The screen keeps what it could put back; the message says why.
        }
        dialogos().erro(erro);
        MostraAvisos();
        recarregaClientes();
        return falha(edtProcesso);
    }

    // 15. Stored: back to browsing on the saved process.
    GravacaoFalhou = false;
    // The reopened list finds the saved process by this key.
    ProcessoSelecionado = seq;
    fechaInline();
    modoNavegacao();
    ReabreLista();
    // In number order, the stored number list takes the list's current parameters.
    if (OrdemAtual == kOrdemProcesso)
        m_textoNumeros.parametros = m_lista->parametros();
    mostraProcesso();
    pgeProcesso->setCurrentWidget(tbsIdentifica);
    ChecaEstado();
    MostraAvisos();
    edtProcesso->setFocus();
    return true;
}

// ---- cancel ---------------------------------------------------------------------------------

void TFrmProcAnd::removeClientesDoNovo(double seqProcesso)
{
    // Every client row of the process, then its attachment row, in one transaction. The loop
    // repeats because each findKey lands on the next remaining row.
    store::Transaction tx(m_db);
    Table aux(m_db, u"ProcAux"_s);
    aux.open();
    while (aux.findKey({seqProcesso}))
        aux.remove();
    Table apenso(m_db, u"Apenso"_s);
    apenso.open();
    if (apenso.findKey({seqProcesso}))
        apenso.remove();
    tx.commit();
}

void TFrmProcAnd::btnCancelaClick()
{
    Table &proc = *Dados->tblprocesso;
    Table &aux = *Dados->tblprocaux;
    if (!proc.isEditing())
        return;
    // Read before anything is cancelled, since cancelling the process loses its state and key.
    const bool novo = proc.state() == Table::State::Insert;
    const double seq = proc.asFloat(u"SeqProcesso"_s);
    // The pending client and attachment rows are cancelled first, then the stored rows of a new
    // process are removed. An error is shown, but the cancel carries on.
    try {
        if (aux.isEditing())
            aux.cancel();
        if (tblApenso->isEditing())
            tblApenso->cancel();
        // A new process leaves none of its rows behind (an attachment's
        // clients are stored as soon as it starts).
        if (novo && seq > 0)
            removeClientesDoNovo(seq);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    fechaInline();
    proc.cancel();
    GravacaoFalhou = false;
    lbApenso->hide();
    modoNavegacao();
    // A new process cancelled under a client filter, with no process chosen before, drops the
    // filter and rebuilds the query.
    if (ProcessoSelecionado == 0 && FiltroCliente) {
        FiltroCliente = false;
        MontaQry();
    } else {
        mostraProcesso();
        ChecaEstado();
    }
}

// ---- removal ------------------------------------------------------------------------------------

void TFrmProcAnd::btnRemoveClick()
{
    if (Editando() || !m_lista->aberta() || m_lista->vazia())
        return;
    const double seq = m_lista->seqProcesso();
    const QString numero = m_lista->valor(u"NroProcesso"_s).toString();
    if (pgeProcesso->currentWidget() == tbsApensos)
        pgeProcesso->setCurrentWidget(tbsIdentifica);

    // What keeps a process: its progress entries, fees, account entries and attached processes.
    const struct {
        const char *tabela, *indice, *coluna, *mensagem;
    } dependentes[] = {
        {"Agenda", "indProcAndam", "SeqProcesso", "Este processo não pode ser removido, pois ele contém andamentos."},
        {"Honora", "indSeqProcesso", "SeqProcesso",
         "Este processo não pode ser removido, pois ele está sendo utilizado em honorários."},
        {"Lancamen", "indSeqProcesso", "SeqProcesso",
         "Este processo não pode ser removido, pois ele está sendo utilizado em conta corrente."},
        {"Apenso", "indPai", "ApensoPai", "Este processo não pode ser removido, pois ele contém apensos."},
    };
    try {
        for (const auto &d : dependentes) {
            Table t(m_db, QString::fromLatin1(d.tabela));
            t.setIndexName(QString::fromLatin1(d.indice));
            t.open();
            if (t.findKey({seq})) {
                dialogos().erro(QString::fromUtf8(d.mensagem));
                return;
            }
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    if (!dialogos().confirma(msg::ConfirmaRemocao))
        return;

    // Where the list goes afterwards: the next process, or the previous one for the last.
    double seguinte = 0;
    // Taken from the loaded rows before the removal. For example, at row 5 and not last, row 6's
    // key; last but not first, row 4's; the only process, 0.
    if (!m_lista->ehUltima())
        seguinte = m_lista->valorNaLinha(m_lista->linhaAtual() + 1, u"SeqProcesso"_s).toDouble();
    else if (!m_lista->ehPrimeira())
        seguinte = m_lista->valorNaLinha(m_lista->linhaAtual() - 1, u"SeqProcesso"_s).toDouble();

    // The attachment row, the client rows and the process go together or not at all.
    QString erro, prefixo;
    {
        CursorOcupado ocupado;
        Table &proc = *Dados->tblprocesso;
        try {
            store::Transaction tx(m_db);
            // prefixo names the step in progress for the failure log written after the
            // transaction.
            prefixo = u"Processo - "_s;
            if (!proc.findKey({seq})) {
                erro = msg::Removido;
            } else {
                prefixo = u"Apenso - Processo "_s;
                try {
                    Table apenso(m_db, u"Apenso"_s);
                    apenso.open();
                    if (apenso.findKey({seq}))
                        apenso.remove();
                } catch (const StoreError &e) {
                    // Rethrown with the screen's wording; the condition is kept.
                    throw StoreError(e.condition(), e.condition() == Condition::RecordLocked
                                                        ? u"Apenso - Registro está sendo utilizado por outro usuário."_s
                                                        : u"Apenso - Erro na remoção do registro."_s);
                }
                prefixo = u"Clientes do Processo - "_s;
                try {
                    Table clientes(m_db, u"ProcAux"_s);
                    clientes.open();
                    // Each findKey lands on the next remaining client row until none is left.
                    while (clientes.findKey({seq}))
                        clientes.remove();
                } catch (const StoreError &e) {
                    throw StoreError(e.condition(), e.condition() == Condition::RecordLocked
                                                        ? msg::EmUso
                                                        : u"Erro na remoção do registro."_s);
                }
                prefixo = u"Processo - "_s;
                try {
                    // A DetailRecordsExist refusal covers dependents added after the checks above.
                    proc.remove();
                } catch (const StoreError &e) {
                    switch (e.condition()) {
                    case Condition::DetailRecordsExist:
                        throw StoreError(e.condition(), u"Este Processo não pode ser removido, pois ele contém "
                                                        "andamentos, lançamentos, honorários ou apensos."_s);
                    case Condition::RecordLocked: throw StoreError(e.condition(), msg::EmUso);
                    default: throw StoreError(e.condition(), u"Erro na remoção do registro."_s);
                    }
                }
                Dados->GravaLog(3, u"Processo - "_s + numero);
                tx.commit();
            }
        } catch (const StoreError &e) {
            erro = e.message();
        }
        Dados->TomaAvisos(); // the data module's own words for what the screen already says
    }
    if (!erro.isEmpty()) {
        try {
            // A failure to log is ignored so that the removal's own message is still shown.
            Dados->GravaLog(6, prefixo + numero);
        } catch (const StoreError &) {
        }
        dialogos().erro(erro);
        // The list reopens on the process that stayed.
        ProcessoSelecionado = seq;
        ReabreLista();
        mostraProcesso();
        ChecaEstado();
        return;
    }
    // Zero when the removed process was the only one.
    ProcessoSelecionado = seguinte;
    ReabreLista();
    mostraProcesso();
    ChecaEstado();
    edtProcesso->setFocus();
}

// ---- clients ----------------------------------------------------------------------------------

// The picker: false when cancelled or left without a client.
bool TFrmProcAnd::escolheCliente(bool cabeca, QVariant &pessoa, bool &marcaCabeca)
{
    Table &proc = *Dados->tblprocesso;
    const QString numero = m_editando ? edtProcesso->text().trimmed() : proc.asString(u"NroProcesso"_s);
    TfrmClientesproc picker(m_db, numero, proc.asFloat(u"SeqProcesso"_s), this);
    picker.chkCabeca->setChecked(cabeca);
    // A cancelled picker, or one left without a person, changes nothing.
    if (dialogos().abreTela(picker) != QDialog::Accepted || !picker.SeqPessoa().isValid())
        return false;
    pessoa = picker.SeqPessoa();
    marcaCabeca = picker.Cabeca();
    return true;
}

// The first client of a new process, chosen from its empty grid.
void TFrmProcAnd::grdClientesDblClick()
{
    Table &proc = *Dados->tblprocesso;
    Table &aux = *Dados->tblprocaux;
    // Only while a new process is being added; stored processes go through btnClientes.
    if (proc.state() != Table::State::Insert)
        return;
    QVariant pessoa;
    bool cabeca = true;
    if (!escolheCliente(true, pessoa, cabeca))
        return;
    try {
        // A new row is started only when none is pending; otherwise the pending row takes the
        // chosen person.
        if (!aux.isEditing()) {
            aux.insert();
            aux.setValue(u"SeqProcesso"_s, proc.value(u"SeqProcesso"_s));
        }
        aux.setValue(u"SeqPessoa"_s, pessoa);
        // A non-head client is stored with a blank in place of the mark.
        aux.setValue(u"Cabeca"_s, cabeca ? kMarcaCabeca : u" "_s);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    recarregaClientes();
}

// A client row written by itself (not with a process save): leaving the grid
// with a complete row stores it.
void TFrmProcAnd::gravaLinhaDeCliente()
{
    Table &aux = *Dados->tblprocaux;
    // Only outside the process edit, and only for a pending row that has both keys above zero.
    if (Editando() || !aux.isEditing() || aux.asFloat(u"SeqPessoa"_s) <= 0 || aux.asFloat(u"SeqProcesso"_s) <= 0)
        return;
    try {
        aux.post();
    } catch (const store::Abort &) {
        aux.cancel();
    } catch (const StoreError &e) {
        aux.cancel();
        dialogos().erro(MensagemFalhaCliente(e));
    }
    MostraAvisos();
    recarregaClientes();
}

bool TFrmProcAnd::gravaClienteAvulso(const QVariant &pessoa, bool cabeca)
{
    Table &proc = *Dados->tblprocesso;
    Table &aux = *Dados->tblprocaux;
    Travas travas;
    try {
        // The person is locked first, so one removed meanwhile is refused before any row is
        // written.
        if (!travas.trava(m_db, u"Pessoa"_s, pessoa)) {
            dialogos().erro(u"Cliente - Registro foi excluido por outro usuário."_s);
            return false;
        }
        if (!aux.isEditing()) {
            aux.insert();
            aux.setValue(u"SeqProcesso"_s, proc.value(u"SeqProcesso"_s));
        }
        aux.setValue(u"SeqPessoa"_s, pessoa);
        if (cabeca)
            aux.setValue(u"Cabeca"_s, kMarcaCabeca);
        // Both keys must be above zero before the post; otherwise the row is dropped with an
        // error.
        if (aux.asFloat(u"SeqProcesso"_s) <= 0 || aux.asFloat(u"SeqPessoa"_s) <= 0) {
            aux.cancel();
            dialogos().erro(u"SeqProcesso ou SeqPessoa Null 4"_s);
            return false;
        }
        aux.post();
    } catch (const store::Abort &) {
        aux.cancel();
        return false;
    } catch (const StoreError &e) {
        if (aux.isEditing())
            aux.cancel();
        travas.libera();
        dialogos().erro(MensagemFalhaCliente(e));
        return false;
    }
    return true;
}

// While browsing, the data module's process opening is put on the process
// shown only when its clients are about to change.
bool TFrmProcAnd::posicionaProcessoEditavel()
{
    Table &proc = *Dados->tblprocesso;
    if (proc.isEditing())
        return true;
    const double seq = ProcessoMostrado();
    try {
        if (seq > 0 && proc.findKey({seq}))
            return true;
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return false;
    }
    dialogos().erro(msg::Removido);
    return false;
}

void TFrmProcAnd::btnClientesClick()
{
    Table &aux = *Dados->tblprocaux;
    // A new process gets clients through its grid, and the process must be findable before the
    // picker opens.
    if (Dados->tblprocesso->state() == Table::State::Insert || !posicionaProcessoEditavel())
        return;
    if (aux.isEditing())
        aux.cancel();
    QVariant pessoa;
    bool cabeca = false;
    if (escolheCliente(false, pessoa, cabeca)) {
        gravaClienteAvulso(pessoa, cabeca);
        MostraAvisos();
    }
    recarregaClientes();
    if (!Editando()) {
        mostraProcesso();
        ChecaEstado();
    } else {
        ChecaEstadotb();
    }
}

void TFrmProcAnd::btnRemoveCliClick()
{
    Table &proc = *Dados->tblprocesso;
    Table &aux = *Dados->tblprocaux;
    if (proc.state() == Table::State::Insert || !posicionaProcessoEditavel())
        return;
    if (aux.isEditing())
        aux.cancel();
    // With no current row, the first client is the one removed.
    const int linha = grdClientes->currentIndex().isValid() ? grdClientes->currentIndex().row() : 0;
    const QVariant pessoa = m_modeloClientes->pessoa(linha);
    const QString nome = m_modeloClientes->nome(linha);
    if (!pessoa.isValid())
        return;
    // The last client cannot be removed: every process keeps at least one.
    if (m_modeloClientes->quantidade() < 2) {
        dialogos().informacao(u"Não é possível a exclusão, pois é necessário \rter pelo menos um cliente no processo!"_s);
        return;
    }
    if (!dialogos().confirma(u"Deseja eliminar do Processo o cliente \r"_s + nomeCurto(nome) + u" ?"_s))
        return;
    const double seq = proc.asFloat(u"SeqProcesso"_s);
    try {
        // The client row is found by the process and person keys together.
        if (aux.gotoKey({seq, pessoa}))
            aux.remove();
    } catch (const StoreError &e) {
        dialogos().erro(e.condition() == Condition::RecordLocked ? msg::EmUso : u"Erro na remoção do registro."_s);
    }
    if (!Editando()) {
        // The removed client is the one the list is filtered by, so the list is rebuilt with
        // ProcessoSelecionado set to this process.
        if (FiltroCliente && pessoa.toDouble() == ClienteFiltro) {
            ProcessoSelecionado = seq;
            MontaQry();
        } else {
            mostraProcesso();
            ChecaEstado();
        }
        return;
    }
    // While changing, the remaining current client row is edited with the process.
    try {
        if (!aux.isEmpty() && !aux.isEditing())
            aux.edit();
    } catch (const StoreError &) {
        // It stays as stored; the save does not need it in edit.
    }
    recarregaClientes();
    ChecaEstadotb();
}

// ---- quick additions ------------------------------------------------------------------------

void TFrmProcAnd::quickAdd(const DescricaoRapida &d, QComboBox *combo, const QString &campo)
{
    // An invalid key means the catalog dialog added nothing.
    const QVariant chave = AbreCatalogoRapido(m_db, d, this);
    MostraAvisos();
    if (!chave.isValid())
        return;
    try {
        // Both bindings reload the look-up so the new row appears in browsing and in editing. Only
        // while editing is it written into the process and selected.
        m_vincP->recarregaLookup(combo);
        m_vincE->recarregaLookup(combo);
        if (Editando()) {
            Dados->tblprocesso->setValue(campo, chave);
            EscolheNaLista(combo, chave);
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TFrmProcAnd::btnAreaClick() { quickAdd(kFrmArea, lucArea, u"SeqArea"_s); }
void TFrmProcAnd::btnNaturezaClick() { quickAdd(kFrmNatu, lucNatureza, u"SeqNatureza"_s); }
void TFrmProcAnd::btnAssuntoClick() { quickAdd(kFrmAssu, lucAssunto, u"SeqAssunto"_s); }
void TFrmProcAnd::btnForumClick() { quickAdd(kFrmForu, lucForum, u"SeqForum"_s); }
void TFrmProcAnd::btnRitoClick() { quickAdd(kFrmRit, lucRito, u"SeqRito"_s); }
void TFrmProcAnd::btnVaraClick() { quickAdd(kFrmVar, lucVara, u"SeqVara"_s); }

// The opposing party (or lawyer) typed in place: a new row, saved with the process.
void TFrmProcAnd::novaParteInline(bool advogado)
{
    if (!Editando())
        return;
    Table &t = advogado ? *tbl2advcontra : *tbl2contra;
    if (t.isEditing())
        return;
    try {
        TConfiguracao &config = Dados->Configuracao();
        config.Le(); // another workstation may have changed the defaults
        t.insert();
        // The new row starts with the configured defaults: the DDD for a lawyer; city, state and
        // DDD for a party.
        if (advogado) {
            t.setValue(u"DDDAdv"_s, config.valor(u"DDDDefault"_s));
        } else {
            t.setValue(u"Cidade"_s, config.valor(u"CidadeDefault"_s));
            t.setValue(u"UF"_s, config.valor(u"UFDefault"_s));
            t.setValue(u"DDD"_s, config.valor(u"DDDDefault"_s));
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    (advogado ? m_novoAdv : m_novaContra) = true;
    (advogado ? m_vincAdv : m_vincContra)->carrega();
    (advogado ? btnAdvContraria : btnContraria)->hide();
    (advogado ? lucAdvContra : luccontraria)->hide();
    QLineEdit *nome = advogado ? edtAdvContra : edtContraria;
    nome->show();
    pgeProcesso->setCurrentWidget(tbsContraria);
    nome->setFocus();
}

void TFrmProcAnd::btnContrariaClick() { novaParteInline(false); }
void TFrmProcAnd::btnAdvContrariaClick() { novaParteInline(true); }

// The look-ups again in place of the name fields, on the process's rows.
void TFrmProcAnd::fechaInline()
{
    // Any party left half-added is cancelled, and the look-ups show the process's saved rows
    // again.
    for (Table *t : {tbl2contra.get(), tbl2advcontra.get()})
        if (t->isEditing())
            t->cancel();
    m_novaContra = m_novoAdv = false;
    edtContraria->hide();
    edtAdvContra->hide();
    luccontraria->show();
    lucAdvContra->show();
    mostraContraria();
}

// ---- value of the claim -------------------------------------------------------------------

void TFrmProcAnd::edtValorExit()
{
    if (!Editando())
        return;
    // Text that does not parse is replaced by the stored amount, formatted to two places.
    if (!Dados->DefineValorCausa(edtValor->text())) {
        MostraAvisos();
        edtValor->setText(DuasCasas(Dados->tblprocesso->asFloat(u"ValorCausa"_s)));
        return;
    }
    // A valid amount is shown in its two-place form, and the corrected amount is worked out again.
    edtValor->setText(DuasCasas(Dados->tblprocesso->asFloat(u"ValorCausa"_s)));
    mostraCorrigido();
}

} // namespace tvx
