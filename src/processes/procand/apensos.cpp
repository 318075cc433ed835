// Attached processes: starting a process attached to the one shown, the
// label that tells what the shown process is attached to, and the tab with
// the processes attached to it directly and with its whole tree.
#include "processes/procand/fmprocand.h"

#include "data/dados.h"
#include "data/mensagens.h"
#include "data/sessao.h"
#include "processes/procand/falhas.h"
#include "processes/procand/listaprocessos.h"
#include "processes/procand/modeloclientes.h"
#include "store/errors.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/ajudantes/ajudantes.h"
#include "ui/dialogos.h"
#include "ui/gradetabela.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Condition;
using store::Query;
using store::StoreError;
using store::Table;

namespace {

// The attached processes of one parent (ApensoPai) or of one tree (Origem),
// kept to what the user may see in the list.
QString textoApensos(const QString &chave)
{
    // The key name is spliced in both as the column and as the parameter name, and is only ever
    // ApensoPai or Origem. The LEFT JOINs keep processes without a nature or forum, and mortoS
    // turns the Morto flag into the text the grid shows.
    QString sql = u"SELECT Apenso.%1, Processo.SeqProcesso, Processo.NroProcesso, Processo.Morto, "
                  "Processo.SeqNatureza, Processo.SeqForum, Natureza.Descricao AS natureza, Forum.Nome AS Forum, "
                  "CASE WHEN Processo.Morto THEN 'Sim' ELSE 'Não' END AS mortoS "
                  "FROM Apenso JOIN Processo ON Processo.SeqProcesso = Apenso.SeqProcesso "
                  "LEFT JOIN Natureza ON Natureza.SeqNatureza = Processo.SeqNatureza "
                  "LEFT JOIN Forum ON Forum.SeqForum = Processo.SeqForum "
                  "WHERE Apenso.%1 = :%1"_s.arg(chave);
    // These optional filters must match the parameters preparaConsulta sets; both functions read
    // the same session permissions, so the SQL and the parameters agree.
    if (!Sessao->pode(Sessao->OutrosProcessos))
        sql += u" AND Processo.SeqUsuario = :SeqUsuario"_s;
    if (!Sessao->pode(Sessao->OutrasAreas))
        sql += u" AND Processo.SeqArea = :SeqArea"_s;
    return sql + u" ORDER BY Processo.NroProcesso_ord, Processo.SeqProcesso"_s;
}

void preparaConsulta(Query &q, const QString &chave, double valor)
{
    q.setSql(textoApensos(chave));
    // Clearing first drops parameters left from an earlier SQL, which may have used the other key
    // or filters that no longer apply.
    q.clearParams();
    q.setParam(chave, valor);
    if (!Sessao->pode(Sessao->OutrosProcessos))
        q.setParam(u"SeqUsuario"_s, Sessao->UsuarioAtual);
    if (!Sessao->pode(Sessao->OutrasAreas))
        q.setParam(u"SeqArea"_s, Sessao->AreaUsuario);
}

void preparaGrade(QTableView *grade, ModeloTabela *modelo)
{
    modelo->defineColunas({{u"NroProcesso"_s, u"Processo"_s},
                           {u"natureza"_s, u"Natureza"_s},
                           {u"Forum"_s, u"Fórum"_s},
                           {u"mortoS"_s, u"Morto"_s, FormatoColuna::Texto}});
    grade->setModel(modelo);
    grade->verticalHeader()->hide();
    // Columns 0 to 2 stretch and column 3, which is mortoS by the defineColunas order above, only
    // takes its content width.
    for (int c = 0; c < 3; ++c)
        grade->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    grade->horizontalHeader()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // The archived column never holds the selection: it goes back to the number.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, grade,
                     [grade](const QModelIndex &atual) {
                         if (atual.isValid() && atual.column() == 3)
                             grade->setCurrentIndex(atual.siblingAtColumn(0));
                     });
}

// "Pasta: ..." and the archived state of a parent or root, as the label tells them.
QString situacao(const Table &p)
{
    // With Pasta "12" and Morto false the result is ",\rPasta: 12, Ativo."; without a Pasta it is
    // just ", Ativo.".
    QString t;
    if (!p.asString(u"Pasta"_s).isEmpty())
        t += u",\rPasta: "_s + p.asString(u"Pasta"_s);
    return t + (p.asBoolean(u"Morto"_s) ? u", Morto."_s : u", Ativo."_s);
}

} // namespace

void TFrmProcAnd::ligaApensos()
{
    // tblApenso is only used to insert the new attachment row, and tbl2Apenso only for key
    // lookups, so the row being inserted stays apart from the lookups.
    tblApenso = std::make_unique<Table>(m_db, u"Apenso"_s);
    tbl2Apenso = std::make_unique<Table>(m_db, u"Apenso"_s);
    tbl2Proc = std::make_unique<Table>(m_db, u"Processo"_s);
    qryApenso = std::make_unique<Query>(m_db);
    qryTodosAp = std::make_unique<Query>(m_db);
    // Both models are keyed by SeqProcesso, which grdApensoDblClick reads back with chave(row).
    m_modeloApenso = new ModeloTabela(*qryApenso, {u"SeqProcesso"_s}, this);
    m_modeloTodos = new ModeloTabela(*qryTodosAp, {u"SeqProcesso"_s}, this);
    preparaGrade(grdApenso, m_modeloApenso);
    preparaGrade(grdTodosApensos, m_modeloTodos);
    connect(grdApenso, &QTableView::doubleClicked, this, &TFrmProcAnd::grdApensoDblClick);
    connect(grdTodosApensos, &QTableView::doubleClicked, this, &TFrmProcAnd::grdApensoDblClick);
    connect(pgeProcesso, &QTabWidget::currentChanged, this, &TFrmProcAnd::pgeProcessoChange);
    // The tab starts hidden; mostraAbaApensos shows it only for a process that has processes
    // attached to it.
    pnlTodosApensos->hide();
    pgeProcesso->setTabVisible(pgeProcesso->indexOf(tbsApensos), false);
}

// Browse refresh: the parent's label, and the tab only for a process with
// attachments. One read tells both: the process's own attachment row and
// whether some process hangs from it.
void TFrmProcAnd::mostraAbaApensos()
{
    try {
        // While a process is being edited, seq is 0, nothing is read, pai stays invalid and the
        // label is hidden.
        const double seq = m_editando ? 0 : ProcessoMostrado();
        QVariant pai, origem;
        bool temApensos = false;
        if (seq > 0) {
            // Role 1 is the process's own Apenso row; role 2 comes from at most one child row
            // (LIMIT 1) and only tests whether a child exists. For process 10 attached to 5 with
            // children, the rows give pai 5 and temApensos true.
            Query q(m_db, u"SELECT 1 AS Papel, ApensoPai, Origem FROM Apenso WHERE SeqProcesso = :Seq UNION ALL "
                          "SELECT 2, ApensoPai, Origem FROM (SELECT ApensoPai, Origem FROM Apenso WHERE ApensoPai = :Seq "
                          "LIMIT 1) Filho"_s);
            q.setParam(u"Seq"_s, seq);
            for (q.open(); !q.eof(); q.next()) {
                if (q.asInteger(u"Papel"_s) == 1) {
                    pai = q.value(u"ApensoPai"_s);
                    origem = q.value(u"Origem"_s);
                } else {
                    temApensos = true;
                }
            }
        }
        mostraApensoDe(pai, origem);
        // Leaving the tab first: a hidden current tab would hand over to the next one.
        if (pgeProcesso->currentWidget() == tbsApensos)
            pgeProcesso->setCurrentWidget(tbsIdentifica);
        pgeProcesso->setTabVisible(pgeProcesso->indexOf(tbsApensos), temApensos);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TFrmProcAnd::GeraLabelApenso()
{
    // Refreshes the label alone, without the tab, through a key lookup on tbl2Apenso, which is
    // opened on first use.
    const double seq = m_editando ? 0 : ProcessoMostrado();
    QVariant pai, origem;
    if (seq > 0) {
        if (!tbl2Apenso->isActive())
            tbl2Apenso->open();
        if (tbl2Apenso->findKey({seq})) {
            pai = tbl2Apenso->value(u"ApensoPai"_s);
            origem = tbl2Apenso->value(u"Origem"_s);
        }
    }
    mostraApensoDe(pai, origem);
}

// The button that tells what the shown process is attached to (hidden when
// it is attached to nothing), and the longer description it shows.
void TFrmProcAnd::mostraApensoDe(const QVariant &pai, const QVariant &origem)
{
    QString legenda = u"Apenso"_s, dica = u"Apenso"_s;
    DescricaoApenso.clear();
    // With no parent the button hides and DescricaoApenso stays empty, so btnApensoClick then
    // shows nothing.
    if (!pai.isValid() || pai.isNull()) {
        btnApenso->hide();
        return;
    }
    if (!tbl2Proc->isActive())
        tbl2Proc->open();
    // If the parent row is missing, the button still appears, reading "Apenso" with tooltip
    // "Apenso", and the description holds only the origin line, if there is one.
    if (tbl2Proc->findKey({pai})) {
        const QString numero = tbl2Proc->asString(u"NroProcesso"_s);
        dica = u"Apenso do Processo No."_s + numero + situacao(*tbl2Proc);
        legenda = u"Apenso de "_s + numero;
        DescricaoApenso = dica;
    }
    // For a process attached directly to a root, btnInsApensoClick stores Origem equal to
    // ApensoPai, so the same process then appears in both lines.
    if (tbl2Proc->findKey({origem}))
        DescricaoApenso += u"\rProcesso originário No."_s + tbl2Proc->asString(u"NroProcesso"_s) + situacao(*tbl2Proc);
    btnApenso->setText(legenda);
    btnApenso->setToolTip(Quebras(dica));
    btnApenso->show();
}

void TFrmProcAnd::btnApensoClick()
{
    if (!DescricaoApenso.isEmpty())
        dialogos().informacao(DescricaoApenso);
}

void TFrmProcAnd::AtualizaQryApenso()
{
    // Reads ApensoAlvo, which pgeProcessoChange or btnInsApensoClick must have set beforehand.
    preparaConsulta(*qryApenso, u"ApensoPai"_s, ApensoAlvo);
    try {
        m_modeloApenso->recarrega();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
}

void TFrmProcAnd::pgeProcessoChange(int indice)
{
    if (pgeProcesso->widget(indice) != tbsApensos) {
        // Leaving the tab closes both lists (the grids forget their rows).
        qryApenso->close();
        qryTodosAp->close();
        m_modeloApenso->defineColunas(m_modeloApenso->colunas());
        m_modeloTodos->defineColunas(m_modeloTodos->colunas());
        return;
    }
    limpaIrPara();
    const double p = ProcessoMostrado();
    try {
        // A process without its own Apenso row is its own root, so OrigemAlvo defaults to p.
        OrigemAlvo = p;
        if (tbl2Apenso->findKey({p}))
            OrigemAlvo = tbl2Apenso->asFloat(u"Origem"_s);
        ApensoAlvo = p;
        // While editing, the number comes from the record being edited; otherwise it comes from
        // the process shown in the list.
        NumeroAlvo = m_editando ? Dados->tblprocesso->asString(u"NroProcesso"_s)
                                : Dados->tblProcessoP->asString(u"NroProcesso"_s);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    AtualizaQryApenso();
    pnlApensosNivel1->show();
    pnlTodosApensos->hide();
}

void TFrmProcAnd::btnApensosClick()
{
    pnlApensosNivel1->show();
    pnlTodosApensos->hide();
}

void TFrmProcAnd::btnTodosApensosClick()
{
    try {
        // If the root is not found, a message is shown, but the list is still loaded for
        // OrigemAlvo.
        if (tbl2Proc->findKey({OrigemAlvo}))
            ProcOrigem->setText(tbl2Proc->asString(u"NroProcesso"_s));
        else
            dialogos().informacao(u"Não encontrou Processo Originário"_s);
        preparaConsulta(*qryTodosAp, u"Origem"_s, OrigemAlvo);
        m_modeloTodos->recarrega();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    pnlApensosNivel1->hide();
    pnlTodosApensos->show();
}

void TFrmProcAnd::grdApensoDblClick(const QModelIndex &indice)
{
    limpaIrPara();
    // Does nothing while editing or when the process list is closed.
    if (Editando() || !m_lista->aberta() || !indice.isValid())
        return;
    // The model is taken from the clicked index, so both grids can share this slot; value(0) of
    // the key is SeqProcesso.
    auto *modelo = qobject_cast<ModeloTabela *>(const_cast<QAbstractItemModel *>(indice.model()));
    const QVariant seq = modelo ? modelo->chave(indice.row()).value(0) : QVariant();
    bool achou = false;
    try {
        achou = seq.isValid() && m_lista->localizaSeq(seq.toDouble());
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // Also reached when the process exists but the list's filters leave it out.
    if (!achou)
        dialogos().informacao(u"Processo não disponível para visualização. Verifique os filtros!"_s);
    ChecaEstado();
}

// A new process attached to the one shown, starting with its clients and parties.
void TFrmProcAnd::btnInsApensoClick()
{
    // Needs an open, non-empty list with a current process to act as the parent.
    if (Editando() || !m_lista->aberta() || m_lista->vazia())
        return;
    limpaIrPara();
    const double p = m_lista->seqProcesso();
    Table &pais = *Dados->Tbl2ProcAux;
    double alvo = p, origem = p;
    QString numero;
    try {
        abreTabelas();
        if (!tbl2Proc->findKey({p})) {
            dialogos().erro(msg::Removido);
            return;
        }
        numero = tbl2Proc->asString(u"NroProcesso"_s);
        // With the index name cleared, pais is positioned by key on p; doPai then walks only while
        // the rows still belong to p.
        pais.setIndexName({});
        pais.findKey({p});
        // When p is itself attached, the new process inherits p's Origem, so the whole tree keeps
        // one root; otherwise p is the root.
        if (tbl2Apenso->findKey({p}))
            origem = tbl2Apenso->asFloat(u"Origem"_s);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    // If NovoProcesso fails, nothing has been inserted yet and the Alvo fields keep their old
    // values.
    if (!NovoProcesso())
        return;
    ApensoAlvo = alvo;
    OrigemAlvo = origem;
    NumeroAlvo = numero;

    Table &proc = *Dados->tblprocesso;
    Table &aux = *Dados->tblprocaux;
    const QVariant novo = proc.value(u"SeqProcesso"_s);
    try {
        tblApenso->insert();
        tblApenso->setValue(u"ApensoPai"_s, ApensoAlvo);
        tblApenso->setValue(u"Origem"_s, OrigemAlvo);
        tblApenso->setValue(u"SeqProcesso"_s, novo);
        // The new process copies these seven fields from the parent, which tbl2Proc still holds
        // from the findKey above.
        for (const char *c : {"SeqContraria", "SeqAdvContraria", "SeqUsuario", "Pasta", "SeqArea", "Autor", "AutorReu"})
            proc.setValue(QString::fromLatin1(c), tbl2Proc->value(QString::fromLatin1(c)));
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    }
    ligaControles(true);

    // The parent's clients, in key order; the first one in the row the new
    // process started with (its head client). They are stored at once.
    auto doPai = [&] { return !pais.eof() && !pais.isEmpty() && pais.asFloat(u"SeqProcesso"_s) == p; };
    // An Abort cancels silently, and any other store error cancels and reports; either way the
    // result is false, which stops the loop.
    auto grava = [&]() -> bool {
        try {
            aux.post();
            return true;
        } catch (const store::Abort &) {
            aux.cancel();
        } catch (const StoreError &e) {
            aux.cancel();
            dialogos().erro(MensagemFalhaCliente(e));
        }
        return false;
    };
    const QVariant primeiro = doPai() ? pais.value(u"SeqPessoa"_s) : QVariant();
    // Without a first parent client, or without a valid new key, the pending Apenso row is
    // cancelled and nothing more is written.
    if (!primeiro.isValid() || primeiro.toDouble() <= 0 || novo.toDouble() <= 0) {
        dialogos().erro(u"Erro na gravação do apenso"_s);
        tblApenso->cancel();
        recarregaClientes();
        return;
    }
    bool ok = true;
    try {
        // The first client goes into the aux row already open with the new process, so there is no
        // insert() here.
        aux.setValue(u"SeqProcesso"_s, novo);
        aux.setValue(u"SeqPessoa"_s, primeiro);
        // Advancing before the post makes the loop start at the parent's second client.
        pais.next();
        ok = grava();
        while (ok && doPai()) {
            const QVariant pessoa = pais.value(u"SeqPessoa"_s);
            aux.insert();
            aux.setValue(u"SeqProcesso"_s, novo);
            aux.setValue(u"SeqPessoa"_s, pessoa);
            pais.next();
            // A bad person cancels only that row; pais has already advanced, so the loop goes on
            // with the next client.
            if (pessoa.toDouble() <= 0) {
                dialogos().erro(u"Erro na gravação do Processo Apenso"_s);
                aux.cancel();
                continue;
            }
            ok = grava();
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // These updates run even when a client failed to save, so the screen always leaves the
    // half-finished state shown.
    MostraAvisos();
    btnApenso->hide();
    // Until the new process is saved, lbApenso names the parent in place of the hidden button.
    lbApenso->setText(u"Apenso de "_s + NumeroAlvo);
    lbApenso->show();
    recarregaClientes();
    ChecaEstadotb();
    edtProcesso->setFocus();
}

} // namespace tvx
