/*
 * Implements a report launcher dialog (report choice, copies, destination) and its process, client
 * and general-menu variants. OK calls the subclass's executa with the chosen index, inside an
 * ImpressaoOcupada guard and a StoreError handler. Most reports follow one path: set
 * CodigoRelatorio, open the process filter, check that it matches something, open any extra
 * dialog, build the report object, then call produz, which applies copies and destination. The
 * launcher is never closed by OK, so another report can be run right away.
 */
#include "reports/relatorios/lancadores.h"

#include "agenda/diario/componentes.h"
#include "agenda/relatorios/fmrlfperagenda.h"
#include "data/sessao.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "reports/relatorios/filtros.h"
#include "reports/relatorios/rlclientes.h"
#include "reports/relatorios/rlprocessos.h"
#include "store/errors.h"
#include "store/query.h"
#include "ui/abretela.h"
#include "ui/dialogos.h"
#include "ui/ocupado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tvx {

namespace {

const QString kSemProcesso = QStringLiteral("Não há nenhum processo dentro das condições especificadas.");
const QString kSemProcessoCorrente = QStringLiteral("Não há processo corrente.");

// Binds :Seq to the given sequence number and returns true when the query returns at least one
// row.
bool existe(store::Database &db, const QString &sql, double seq)
{
    store::Query q(db, sql);
    q.setParam(QStringLiteral("Seq"), seq);
    q.open();
    return !q.isEmpty();
}

} // namespace

// ---- the shared launcher ------------------------------------------------------------------

TFrmRlLancador::TFrmRlLancador(store::Database &db, const QString &titulo, const QStringList &opcoes, QWidget *parent)
    : QDialog(parent), m_db(db)
{
    setWindowTitle(titulo);
    rgpOptRel = new GrupoOpcoes(QStringLiteral("Relatório"), opcoes, this);
    rgpOptRel->setObjectName(QStringLiteral("rgpOptRel"));
    // Preselects the first report, so executa always gets a valid index.
    rgpOptRel->setItemIndex(0);
    speCopias = new QSpinBox(this);
    speCopias->setObjectName(QStringLiteral("speCopias"));
    // Copies range from 1 to 99; the spin box is three digits wide plus 40 pixels.
    speCopias->setRange(1, 99);
    speCopias->setMaximumWidth(speCopias->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 40);
    rgpDestino = GrupoDestino(this);
    btnOk = BotaoOk(this);
    btnCancela = BotaoCancela(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmRlLancador::btnOkClick);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);

    auto *lado = new QVBoxLayout;
    lado->addWidget(rgpDestino);
    auto *copias = new QHBoxLayout;
    copias->addWidget(new QLabel(QStringLiteral("Cópias:"), this));
    copias->addWidget(speCopias);
    copias->addStretch();
    lado->addLayout(copias);
    lado->addStretch();
    auto *opcoesLayout = new QHBoxLayout;
    opcoesLayout->addWidget(rgpOptRel);
    opcoesLayout->addLayout(lado);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(opcoesLayout);
    raiz->addLayout(LinhaBotoes({btnOk, btnCancela}));
}

TFrmRlLancador::~TFrmRlLancador() = default;

// Does not accept the dialog, so the launcher stays open after a report or an error.
void TFrmRlLancador::btnOkClick()
{
    // No other report starts while this one runs, whatever way it ends.
    ImpressaoOcupada ocupada;
    try {
        executa(rgpOptRel->itemIndex());
    } catch (const store::StoreError &e) {
        // The generic text and the store's message are joined with a carriage return.
        dialogos().erro(QStringLiteral("Ocorreu um erro ao gerar o relatório.\r") + e.message());
    }
}

bool TFrmRlLancador::produz(TFRlBase &rel, bool sempreNaTela)
{
    // Copies must be set before Executa, which takes only the destination index.
    rel.Copias = speCopias->value();
    return rel.Executa(sempreNaTela ? int(DestinoTela) : rgpDestino->itemIndex());
}

bool TFrmRlLancador::produzSeHouver(TFRlSql &rel, const QString &semLinhas)
{
    if (rel.vazio()) {
        dialogos().informacao(semLinhas);
        return false;
    }
    return produz(rel);
}

// Sets CodigoRelatorio before the filter opens. Panel visibility is set before PreparaSessao
// applies the session presets. The dialog's chkOk, not its exec result, decides; on Cancel, f is
// left untouched.
bool TFrmRlLancador::pedeFiltro(FiltroProcessos &f, int codigo, bool ordem, bool novaPagina)
{
    CodigoRelatorio = codigo;
    TfrmRlFiltros filtro(m_db, this);
    filtro.pnlOrdemde->setVisible(ordem);
    filtro.Panel3->setVisible(novaPagina);
    filtro.PreparaSessao();
    dialogos().abreTela(filtro);
    if (!filtro.chkOk)
        return false;
    f = filtro.filtro();
    return true;
}

bool TFrmRlLancador::haProcessos(const FiltroProcessos &f)
{
    // The filter's parameters are bound by LigaFiltro before the query is opened.
    store::Query q(m_db, SqlHaProcessos(f));
    LigaFiltro(q, f);
    q.open();
    if (q.isEmpty()) {
        dialogos().informacao(kSemProcesso);
        return false;
    }
    return true;
}

// Runs filter, existence check, then period dialog; the busy cursor covers only construction of
// the report, so it is gone before produz shows a preview or prints.
void TFrmRlLancador::porPeriodo(bool completo)
{
    FiltroProcessos f;
    if (!pedeFiltro(f, completo ? RelPeriodoCompleto : RelPeriodoResumo, true, false) || !haProcessos(f))
        return;
    TfrmRlFPeriodo periodo(this);
    dialogos().abreTela(periodo);
    if (!periodo.chkOk)
        return;
    OpcoesAndamentos a{periodo.limite, periodo.dataI, periodo.dataF, periodo.NovaPag->isChecked()};
    std::unique_ptr<TFRlProc2> rel;
    {
        CursorOcupado c;
        // The full report is held through a TFRlProc2 pointer, so it must derive from TFRlProc2.
        rel = completo ? std::make_unique<TFRlProc3>(m_db, f, a) : std::make_unique<TFRlProc2>(m_db, f, a);
    }
    produz(*rel);
}

void TFrmRlLancador::semAndamentos()
{
    FiltroProcessos f;
    // Unlike the other filtered reports, this one skips haProcessos and goes straight to the days
    // dialog.
    if (!pedeFiltro(f, RelSemAndamentos, true, false))
        return;
    TfrmRlSemAndam dias(this);
    dialogos().abreTela(dias);
    if (!dias.chkOk)
        return;
    // corte is the cut-off date that TfrmRlSemAndam derives from the number of days.
    TFRlProc9 rel(m_db, f, dias.corte);
    produz(rel);
}

void TFrmRlLancador::listaResumida()
{
    FiltroProcessos f;
    if (!pedeFiltro(f, RelListaResumida, true, false) || !haProcessos(f))
        return;
    TFRlProc6 rel(m_db, f);
    produz(rel);
}

void TFrmRlLancador::listaClientes()
{
    CodigoRelatorio = RelListaClientes;
    TFrmRlGCli tipos(this);
    // TFrmRlGCli::confirma always returns true, so accepting is enough here, and the exec result
    // is checked instead of chkOk.
    if (dialogos().abreTela(tipos) != QDialog::Accepted)
        return;
    TFRlCli2 rel(m_db, tipos.juridica());
    produz(rel);
}

// A juridica value of -1 (from the general menu) means both kinds, 0 means individuals and 1 means
// companies. atual presets the client range. Client order is by folder only when the second option
// is chosen; process order is by folder for any option other than the first.
void TFrmRlLancador::clientesComProcessos(int juridica, bool detalhado, const QString &atual)
{
    CodigoRelatorio = detalhado ? RelClientesProcDetalhe : RelClientesProcResumo;
    TFrmRlCliOrdem ordem(m_db, juridica, atual, this);
    if (dialogos().abreTela(ordem) != QDialog::Accepted)
        return;
    OpcoesClientesProc o;
    o.codigo = CodigoRelatorio;
    o.clientes.juridica = juridica;
    o.clientes.deNome = ordem.lucDeCliente->currentText();
    o.clientes.ateNome = ordem.lucAteCliente->currentText();
    o.clientes.porPasta = ordem.rgpOrdemCli->itemIndex() == 1;
    o.procPorPasta = ordem.rgpOrdemProc->itemIndex() != 0;
    o.restricao = RestricaoSessao::DaSessao();
    o.novaPag = ordem.NovaPag->isChecked();
    TFRlCliProc rel(m_db, o);
    produz(rel);
}

void TFrmRlLancador::aniversariantes()
{
    CodigoRelatorio = RelAniversarios;
    TfrmRlFDiaMes dias(this);
    dialogos().abreTela(dias);
    if (!dias.chkOk)
        return;
    TFRlAniv rel(m_db, dias.inicio, dias.fim);
    // An empty report shows the message instead of a blank page, and produz is not called.
    produzSeHouver(rel, QStringLiteral("Não há nenhum aniversariante dentro do período especificado."));
}

// ---- process reports ------------------------------------------------------------------------

TFrmRlProc::TFrmRlProc(store::Database &db, QWidget *parent)
    : TFrmRlLancador(db, QStringLiteral("Relatórios de Processos"),
                     {QStringLiteral("Processo corrente e seus andamentos"),
                      QStringLiteral("Processos por período - resumido"),
                      QStringLiteral("Processos por período - completo"),
                      QStringLiteral("Processos sem andamentos"),
                      QStringLiteral("Relação geral de processos com clientes"),
                      QStringLiteral("Relação geral de processos - resumida"),
                      QStringLiteral("Apensos do processo corrente"),
                      QStringLiteral("Família de apensos do processo corrente"),
                      QStringLiteral("Agenda do processo corrente"), QStringLiteral("Ficha de processo em branco")},
                     parent)
{
}

void TFrmRlProc::executa(int opcao)
{
    const double atual = Sessao->ProcessoAtual;
    // Options 0, 6, 7 and 8 work on the current process; a sequence of zero or less means none is
    // selected.
    const bool precisaAtual = opcao == 0 || opcao == 6 || opcao == 7 || opcao == 8;
    if (precisaAtual && atual <= 0) {
        dialogos().informacao(kSemProcessoCorrente);
        return;
    }
    switch (opcao) {
    case 0: {
        CodigoRelatorio = RelProcessoAtual;
        TfrmRlFPeriodo periodo(this);
        // The per-page option is hidden here, and the report is always built with novaPag false.
        periodo.Panel4->hide();
        dialogos().abreTela(periodo);
        if (!periodo.chkOk)
            return;
        TFRlProc1 rel(m_db, atual, {periodo.limite, periodo.dataI, periodo.dataF, false});
        produz(rel);
        return;
    }
    case 1:
    case 2: porPeriodo(opcao == 2); return;
    case 3: semAndamentos(); return;
    case 4: {
        FiltroProcessos f;
        if (!pedeFiltro(f, RelListaGeral, true, false) || !haProcessos(f))
            return;
        // The page-break question comes as a yes/no prompt after the filter, not from the filter's
        // own checkbox.
        const bool novaPag = dialogos().confirma(QStringLiteral("Deseja mudar de página a cada novo Processo?"));
        TFRlProc4 rel(m_db, f, novaPag);
        produz(rel);
        return;
    }
    case 5: listaResumida(); return;
    case 6: {
        CodigoRelatorio = RelApensosDiretos;
        if (!existe(m_db, QStringLiteral("SELECT SeqProcesso FROM Apenso WHERE ApensoPai = :Seq"), atual)) {
            dialogos().informacao(QStringLiteral("Não é possível gerar relatório de apensos, pois o Processo Corrente "
                                                 "não tem apensos."));
            return;
        }
        TFRlProc7 rel(m_db, atual);
        produz(rel);
        return;
    }
    // Resolves the origin of the apenso family. If process 12 is an apenso of process 5, origem is
    // 5; if process 5 is itself an origin for others, origem is 5; otherwise it stays -1.
    case 7: {
        CodigoRelatorio = RelApensosTodos;
        store::Query apenso(m_db, QStringLiteral("SELECT Origem FROM Apenso WHERE SeqProcesso = :Seq"));
        apenso.setParam(QStringLiteral("Seq"), atual);
        apenso.open();
        double origem = -1;
        if (!apenso.isEmpty())
            origem = apenso.asFloat(QStringLiteral("Origem"));
        else if (existe(m_db, QStringLiteral("SELECT SeqProcesso FROM Apenso WHERE Origem = :Seq"), atual))
            origem = atual;
        if (origem < 0) {
            dialogos().informacao(QStringLiteral("Não é possível gerar relatório de apensos, pois o Processo Corrente "
                                                 "não é apenso e não tem apensos."));
            return;
        }
        // The origin must still exist as a process before the family report is built.
        if (!existe(m_db, QStringLiteral("SELECT SeqProcesso FROM Processo WHERE SeqProcesso = :Seq"), origem)) {
            dialogos().erro(QStringLiteral("Processo Originário não encontrado."));
            return;
        }
        TFRlProc8 rel(m_db, origem);
        produz(rel);
        return;
    }
    case 8: {
        CodigoRelatorio = RelPautaProcesso;
        TfrmRlFPerAgenda periodo(m_db, this);
        // The user panel is hidden and the process is set before FormActivate is called by hand,
        // so the dialog is prepared before it opens.
        periodo.pnlUsuario->hide();
        periodo.SeqProcesso = atual;
        periodo.FormActivate();
        if (dialogos().abreTela(periodo) != QDialog::Accepted)
            return;
        TFRlProc5 rel(m_db, atual, periodo.selecao());
        if (rel.semPautas()) {
            dialogos().informacao(
                QStringLiteral("Não há pautas para o processo corrente dentro das condições especificadas."));
            return;
        }
        produz(rel);
        return;
    }
    case 9: {
        TFRlFichaProc rel(m_db);
        // A blank card is always previewed, whatever destination is chosen.
        produz(rel, true);
        return;
    }
    default: return;
    }
}

// ---- client reports -------------------------------------------------------------------------

TFrmRlCli::TFrmRlCli(store::Database &db, QWidget *parent)
    : TFrmRlLancador(db, QStringLiteral("Relatórios de Clientes"),
                     {QStringLiteral("Ficha do cliente corrente"), QStringLiteral("Relação geral de clientes"),
                      QStringLiteral("Processos do cliente corrente"),
                      QStringLiteral("Clientes e seus processos - detalhado"),
                      QStringLiteral("Clientes e seus processos - resumido"),
                      QStringLiteral("Clientes, processos e andamentos"),
                      QStringLiteral("Clientes e seus processos por filtro"), QStringLiteral("Ficha de cliente em branco"),
                      QStringLiteral("Aniversariantes")},
                     parent)
{
}

bool TFrmRlCli::event(QEvent *e)
{
    // The caller sets the dynamic property "PessoaFisica" with setProperty; Qt then sends
    // DynamicPropertyChange, and its value is copied into PessoaFisica.
    if (e->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "PessoaFisica")
        PessoaFisica = property("PessoaFisica").toBool();
    return TFrmRlLancador::event(e);
}

void TFrmRlCli::executa(int opcao)
{
    // 0 for the individual screen, 1 for the company one; this is the value used for clients in
    // the filters.
    const int juridica = PessoaFisica ? 0 : 1;
    const double atual = Sessao->PessoaAtual;
    const QString nomeAtual = Sessao->NomePessoaAtual;
    switch (opcao) {
    case 0: {
        CodigoRelatorio = RelFichaCliente;
        TFRlCli1 rel(m_db, atual, !PessoaFisica);
        produz(rel);
        return;
    }
    case 1: listaClientes(); return;
    case 2:
    case 5:
    case 6: {
        // Options 2, 5 and 6 share the filter. Only 6 offers the per-page box; 2 restricts to the
        // current client; 5 adds a client range and progress-entry dialog.
        const int codigo = opcao == 2 ? RelProcessosDoCliente : opcao == 5 ? RelClientesAndamentos : RelClientesFiltro;
        FiltroProcessos f;
        if (!pedeFiltro(f, codigo, false, opcao == 6))
            return;
        OpcoesClientesProc o;
        o.codigo = codigo;
        o.temFiltro = true;
        o.processos = f;
        o.clientes.juridica = juridica;
        // Starts from the filter's page choice; option 5 replaces it with its own dialog's
        // checkbox.
        o.novaPag = f.novaPag;
        if (opcao == 2) {
            o.clientes.pessoa = atual;
        } else if (opcao == 5) {
            TfrmRlFCliData dados(m_db, juridica, nomeAtual, this);
            if (dialogos().abreTela(dados) != QDialog::Accepted)
                return;
            o.clientes.deNome = dados.lucDeCliente->currentText();
            o.clientes.ateNome = dados.lucAteCliente->currentText();
            o.novaPag = dados.NovaPag->isChecked();
            o.limite = dados.speNAndam->value();
            o.dataI = dados.dataI;
            o.dataF = dados.dataF;
        }
        TFRlCliProc rel(m_db, o);
        // For option 6, nothing is produced when the current client has no process matching the
        // filter.
        if (opcao == 6 && !rel.temProcessosDe(atual)) {
            dialogos().informacao(kSemProcesso);
            return;
        }
        produz(rel);
        return;
    }
    case 3:
    case 4: clientesComProcessos(juridica, opcao == 3, nomeAtual); return;
    case 7: {
        TFRlFichaCliente rel(m_db, !PessoaFisica);
        produz(rel, true);
        return;
    }
    case 8: aniversariantes(); return;
    default: return;
    }
}

// ---- the general menu ---------------------------------------------------------------------

TFrmRlGeral::TFrmRlGeral(store::Database &db, QWidget *parent)
    : TFrmRlLancador(db, QStringLiteral("Relatórios Gerais"),
                     {QStringLiteral("Relação geral de clientes"), QStringLiteral("Relação geral de processos"),
                      QStringLiteral("Clientes e seus processos"), QStringLiteral("Processos por período"),
                      QStringLiteral("Processos sem andamentos"), QStringLiteral("Agenda pessoal"),
                      QStringLiteral("Pauta"), QStringLiteral("Aniversariantes")},
                     parent)
{
}

void TFrmRlGeral::executa(int opcao)
{
    switch (opcao) {
    case 0: listaClientes(); return;
    case 1: listaResumida(); return;
    // Uses -1, so the general menu lists clients of both kinds.
    case 2: clientesComProcessos(-1, false, Sessao->NomePessoaAtual); return;
    case 3: porPeriodo(false); return;
    case 4: semAndamentos(); return;
    case 5:
    case 6: {
        // The diary's own launcher, preset to the report, copies,
        // destination and today's period, goes straight to its filter.
        const int copias = speCopias->value(), destino = rgpDestino->itemIndex(), relatorio = opcao == 5 ? 0 : 1;
        // Opens the launcher by its registered class name and sets its properties first.
        // btnOkClick is queued, so it runs from the event loop only after the setup lambda has
        // returned. relatorio is 0 for the personal agenda and 1 for the pauta.
        AbreTela(QStringLiteral("TFrmRlOptAgenda"), this, [=](QDialog &d) {
            d.setProperty("relatorio", relatorio);
            d.setProperty("copias", copias);
            d.setProperty("destino", destino);
            d.setProperty("periodoHoje", true);
            QMetaObject::invokeMethod(&d, "btnOkClick", Qt::QueuedConnection);
        });
        return;
    }
    case 7: aniversariantes(); return;
    default: return;
    }
}

} // namespace tvx
