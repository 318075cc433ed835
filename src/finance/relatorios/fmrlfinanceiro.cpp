/*
 * Implements the finance report launchers and their filter dialogs. A launcher's executa maps the
 * chosen option to a report and opens the matching filter dialog modally. When chkOk is set, it
 * builds the report from the dialog's selecao() and hands it to produz. The fees dialog instead
 * produces its report itself once accepted. Each dialog fills its lists in the constructor and its
 * selection in confirma, where returning false keeps the dialog open.
 */
#include "finance/relatorios/fmrlfinanceiro.h"

#include "ui/listanomes.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "finance/listaprocessos.h"
#include "finance/relatorios/rlfinanceiro.h"
#include "reports/frame/destino.h"
#include "reports/frame/grupoopcoes.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/ocupado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDynamicPropertyChangeEvent>
#include <QFormLayout>
#include <QLineEdit>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

const QString kSemLancamentos = u"Não há lançamentos do Cliente corrente nas condições especificadas."_s;

QComboBox *Lista(QWidget *pai, const QString &nome, const QString &todos)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    // The first row, standing for all, carries the key -1, which confirma copies into the
    // selection unchanged.
    c->addItem(todos, -1);
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// The rows of an opening in its index order, each by its key.
void Preenche(QComboBox *c, store::Table &t, const QString &chave, const QString &texto)
{
    t.open();
    for (t.first(); !t.eof(); t.next())
        c->addItem(t.asString(texto), t.asFloat(chave));
}

} // namespace

// ---- current account --------------------------------------------------------------------

TFrmRlLanc::TFrmRlLanc(store::Database &db, QWidget *parent)
    : TFrmRlLancador(db, u"Relatórios de Conta Corrente"_s,
                     {u"Extrato do cliente com totais por cliente"_s, u"Saldos dos clientes com lançamentos"_s,
                      u"Saldos de todos os clientes"_s, u"Extrato do cliente com totais no final"_s},
                     parent)
{
    setObjectName(u"TFrmRlLanc"_s);
}

void TFrmRlLanc::executa(int opcao)
{
    switch (opcao) {
    // Options 0 and 3 are client statements, 1 and 2 are balance lists; any other option does
    // nothing.
    case 0: PrintLancCor(RelExtratoPorCliente); break;
    case 1: PrintSaldosClientes(RelSaldosComLancamentos); break;
    case 2: PrintSaldosClientes(RelSaldosTodos); break;
    case 3: PrintLancCor(RelExtratoTotalNoFim); break;
    }
}

void TFrmRlLanc::PrintLancCor(int codigo)
{
    CodigoRelatorio = codigo;
    // The client shown on the account screen, by key.
    const QVariant dada = property("pessoa");
    // Without the property, the session's current client is used.
    const double pessoa = dada.isValid() ? dada.toDouble() : Sessao->PessoaAtual;
    TfrmRlFPerProc filtro(m_db, pessoa, this);
    dialogos().abreTela(filtro);
    if (!filtro.chkOk)
        return;
    std::unique_ptr<TFRlExtrato> rel;
    {
        // The busy cursor covers only the report's construction and is restored before the empty
        // message or produz.
        CursorOcupado ocupado;
        if (codigo == RelExtratoTotalNoFim)
            rel = std::make_unique<TFRlLanc3>(m_db, filtro.selecao());
        else
            rel = std::make_unique<TFRlLanc1>(m_db, filtro.selecao());
    }
    // An empty statement gives a message instead of a blank report; the balance lists below are
    // produced without this check.
    if (rel->vazio()) {
        dialogos().informacao(kSemLancamentos);
        return;
    }
    produz(*rel);
}

void TFrmRlLanc::PrintSaldosClientes(int codigo)
{
    CodigoRelatorio = codigo;
    std::unique_ptr<TFRlLanc2> rel;
    {
        CursorOcupado ocupado;
        rel = std::make_unique<TFRlLanc2>(m_db, codigo);
    }
    produz(*rel);
}

void TfrmRlFPeriodoFinanceiro::adicionaPeriodo(QFormLayout *form, bool hoje)
{
    edtDataIni = campoData(u"edtDataIni"_s);
    edtDataFim = campoData(u"edtDataFim"_s);
    form->addRow(u"Período:"_s, linhaPeriodo(edtDataIni, edtDataFim));
    // Both dates are written as short-date text; when hoje is false they start blank.
    if (hoje) {
        edtDataIni->setText(DataCurta(Relogio::hoje()));
        edtDataFim->setText(DataCurta(Relogio::hoje()));
    }
}

TfrmRlFPerProc::TfrmRlFPerProc(store::Database &db, double seqPessoa, QWidget *parent)
    : TfrmRlFPeriodoFinanceiro(u"Extrato de Conta Corrente"_s, parent)
{
    setObjectName(u"TfrmRlFPerProc"_s);
    m_selecao.pessoa = seqPessoa;
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    form->setContentsMargins(0, 0, 0, 0);
    adicionaPeriodo(form, false);
    lucProcesso = Lista(corpo, u"lucProcesso"_s, u"(Todos os processos)"_s);
    // ProcAux on indPessoaNroProc, limited to the client's key, lists that client's processes in
    // number order.
    store::Table processos(db, u"ProcAux"_s);
    processos.setIndexName(u"indPessoaNroProc"_s);
    processos.setRange({seqPessoa}, {seqPessoa});
    Preenche(lucProcesso, processos, u"SeqProcesso"_s, u"NroProcesso"_s);
    form->addRow(u"Processo:"_s, lucProcesso);
    monta(corpo);
    edtDataIni->setFocus();
}

bool TfrmRlFPerProc::confirma()
{
    QDate inicio, fim;
    if (!lePeriodo(edtDataIni, edtDataFim, inicio, fim))
        return false;
    m_selecao.periodo = {inicio, fim};
    m_selecao.processo = lucProcesso->currentData().toDouble();
    return true;
}

// ---- indices --------------------------------------------------------------------------------

TFrmRlIndice::TFrmRlIndice(store::Database &db, QWidget *parent)
    : TFrmRlLancador(db, u"Relatórios de Índices"_s, {u"Índices mensais"_s, u"Índices diários"_s}, parent)
{
    setObjectName(u"TFrmRlIndice"_s);
    // rgpIndice is another name for the launcher's option group, not a new widget.
    rgpIndice = rgpOptRel;
    rgpIndice->setObjectName(u"rgpIndice"_s);
}

void TFrmRlIndice::executa(int opcao)
{
    // Any option but 0 means the daily report, both for the dialog and for the report class.
    TfrmRlFPerIndice filtro(m_db, opcao != 0, this);
    dialogos().abreTela(filtro);
    if (!filtro.chkOk)
        return;
    std::unique_ptr<TFRlBase> rel;
    {
        CursorOcupado ocupado;
        if (opcao != 0)
            rel = std::make_unique<TFRlIndD>(m_db, filtro.selecao());
        else
            rel = std::make_unique<TFRlIndM>(m_db, filtro.selecao());
    }
    produz(*rel);
}

TfrmRlFPerIndice::TfrmRlFPerIndice(store::Database &db, bool diario, QWidget *parent)
    : TfrmRlFPeriodoFinanceiro(diario ? u"Índices Diários"_s : u"Índices Mensais"_s, parent)
{
    setObjectName(u"TfrmRlFPerIndice"_s);
    // diario is set before IndicesSelecionados reads m_selecao, so the listing call already sees
    // the kind.
    m_selecao.diario = diario;
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    form->setContentsMargins(0, 0, 0, 0);
    lucIndice = Lista(corpo, u"lucIndice"_s, u"(Todos os índices)"_s);
    for (const auto &[seq, descricao] : IndicesSelecionados(db, m_selecao))
        lucIndice->addItem(descricao, seq);
    form->addRow(u"Índice:"_s, lucIndice);
    adicionaPeriodo(form, true);
    monta(corpo);
    edtDataIni->setFocus();
}

bool TfrmRlFPerIndice::confirma()
{
    if (!lePeriodo(edtDataIni, edtDataFim, m_selecao.dataI, m_selecao.dataF))
        return false;
    m_selecao.indice = lucIndice->currentData().toDouble();
    return true;
}

// ---- fees -------------------------------------------------------------------------------------

TfrmRlFPerAdvogado::TfrmRlFPerAdvogado(store::Database &db, QWidget *parent)
    : TfrmRlFPeriodoFinanceiro(u"Honorários dos Advogados"_s, parent), m_db(db)
{
    setObjectName(u"TfrmRlFPerAdvogado"_s);
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    form->setContentsMargins(0, 0, 0, 0);
    lucUsuario = Lista(corpo, u"lucUsuario"_s, u"(Todos os advogados)"_s);
    store::Table usuarios(db, u"Usuario"_s);
    usuarios.setIndexName(u"indNomeUsu"_s);
    // Users with an empty name are left out of the list.
    usuarios.setFilter(u"Nome <> ''"_s);
    Preenche(lucUsuario, usuarios, u"SeqUsuario"_s, u"Nome"_s);
    form->addRow(u"Advogado:"_s, lucUsuario);
    // Another lawyer's fees only for who may see them.
    if (!Sessao->pode(Sessao->OutrosHonorarios)) {
        // Without OutrosHonorarios the combo is locked on the current user, or on the first row if
        // that user is not listed. confirma then uses Sessao->UsuarioAtual, whatever the combo
        // shows.
        lucUsuario->setCurrentIndex(qMax(0, lucUsuario->findData(double(Sessao->UsuarioAtual))));
        lucUsuario->setEnabled(false);
    }

    chkProcesso = new QCheckBox(u"Somente o processo:"_s, corpo);
    chkProcesso->setObjectName(u"chkProcesso"_s);
    // Choosing a process, by typing or from the list, records its key and ticks the check box.
    lucProcesso = ListaProcessos(corpo, db, u"lucProcesso"_s, [this](double seq) {
        m_processo = seq;
        chkProcesso->setChecked(true);
    });
    // Makes the chooser wide enough for 24 digits in the current font.
    lucProcesso->setMinimumWidth(lucProcesso->fontMetrics().horizontalAdvance(QString(24, u'0')));
    form->addRow(chkProcesso, lucProcesso);
    adicionaPeriodo(form, true);
    monta(corpo);
    // Accepting the dialog runs Imprime, so the report follows right after OK.
    connect(this, &QDialog::accepted, this, &TfrmRlFPerAdvogado::Imprime);
}

bool TfrmRlFPerAdvogado::event(QEvent *e)
{
    // The fees screen presets the lawyer it shows; the fixed lawyer stays.
    if (e->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName() == "usuario" && lucUsuario->isEnabled()) {
        // A key that is not listed leaves the row as it was.
        const int linha = lucUsuario->findData(property("usuario").toDouble());
        if (linha >= 0)
            lucUsuario->setCurrentIndex(linha);
    }
    return TfrmRlFPeriodoFinanceiro::event(e);
}

bool TfrmRlFPerAdvogado::confirma()
{
    QDate inicio, fim;
    if (!lePeriodo(edtDataIni, edtDataFim, inicio, fim))
        return false;
    // A ticked box with no process chosen yet (m_processo still -1) keeps the dialog open.
    if (chkProcesso->isChecked() && m_processo <= 0) {
        dialogos().erro(u"Escolha o processo."_s);
        lucProcesso->setFocus();
        return false;
    }
    m_selecao.periodo = {inicio, fim};
    m_selecao.usuario = lucUsuario->isEnabled() ? int(lucUsuario->currentData().toDouble()) : Sessao->UsuarioAtual;
    // An unticked box passes -1 even when a process was chosen earlier.
    m_selecao.processo = chkProcesso->isChecked() ? m_processo : -1;
    return true;
}

void TfrmRlFPerAdvogado::Imprime()
{
    ImpressaoOcupada ocupada;
    try {
        TFrmRlDestino destino(this);
        // A negative destination means the choice was cancelled, and nothing is built.
        const int onde = EscolheDestino(destino);
        if (onde < 0)
            return;
        std::unique_ptr<TFRlHonorarios> rel;
        {
            CursorOcupado ocupado;
            rel = std::make_unique<TFRlHonorarios>(m_db, m_selecao);
        }
        rel->Executa(onde);
    } catch (const store::StoreError &e) {
        dialogos().erro(u"Ocorreu um erro ao gerar o relatório.\r"_s + e.message());
    }
}

} // namespace tvx
