/*
 * Dialogs that gather the conditions of the reports: process filters, progress entry periods, days
 * without entries, client kinds, client ranges with ordering, and birthday day/month ranges. Each
 * dialog builds its controls in its constructor and ends by calling monta, which stacks the body
 * above the OK and Cancel row. OK runs the subclass's confirma; only when it returns true is chkOk
 * set and the dialog accepted. Each confirma validates the input, shows the first error and
 * focuses a field, and on success stores the chosen values in members for reading after the dialog
 * closes. Shared helpers build date fields, period rows, client lists and the checks on periods
 * and name ranges.
 */
#include "reports/relatorios/filtros.h"

#include "agenda/diario/componentes.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "reports/frame/grupoopcoes.h"
#include "store/collation.h"
#include "store/table.h"
#include "ui/calendario.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/ocupado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tvx {

namespace {

// The first entry of every catalog list; it carries -1, the same key chaveDe reports for index 0,
// so choosing it sets no condition.
const QString kTodos = QStringLiteral("(Todos)");

// How many of each process's latest progress entries: 0 is "Todos".
QSpinBox *andamentosPorProcesso(QWidget *pai)
{
    auto *s = new QSpinBox(pai);
    s->setObjectName(QStringLiteral("speNAndam"));
    s->setRange(0, 999);
    s->setSpecialValueText(QStringLiteral("Todos"));
    s->setMaximumWidth(s->sizeHint().width()); // three digits, not the whole form
    return s;
}
// Messages shared by lePeriodo and the confirma methods that check periods.
const QString kDigiteInicial = QStringLiteral("Digite a data inicial do período");
const QString kDataInvalida = QStringLiteral("Data Inválida");
const QString kPeriodoInvalido = QStringLiteral("Período Inválido");
const QString kAndamentosOuPeriodo =
    QStringLiteral("Informe o período para os Andamentos ou o número de andamentos desejado no relatório.");

// A list of a catalog's rows by description, "(Todos)" first; the blank row
// is no choice.
QComboBox *lista(QWidget *pai, store::Database &db, const QString &nome, const QString &tabela, const QString &chave,
                 const QString &texto)
{
    // The combo's item data holds the catalog key of each row, and the text holds its description.
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItem(kTodos, -1);
    store::Table t(db, tabela);
    // Rows come sorted by the shown text, and rows with a blank text are filtered out, so no entry
    // has an empty caption.
    t.setIndexFields({texto});
    t.setFilter(texto + QStringLiteral(" <> ''"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        c->addItem(t.asString(texto), t.asInteger(chave));
    c->setMinimumContentsLength(24);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

int chaveDe(const QComboBox *c)
{
    return c->currentIndex() > 0 ? c->currentData().toInt() : -1;
}

} // namespace

// ---- the shared part ----------------------------------------------------------------------

TfrmRlFiltroBase::TfrmRlFiltroBase(const QString &titulo, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(titulo);
    btnOk = BotaoOk(this);
    btnCancela = BotaoCancela(this);
    connect(btnOk, &QPushButton::clicked, this, &TfrmRlFiltroBase::btnOkClick);
    connect(btnCancela, &QPushButton::clicked, this, &TfrmRlFiltroBase::btnCancelaClick);
}

TfrmRlFiltroBase::~TfrmRlFiltroBase() = default;

// chkOk is cleared first so a confirma that fails leaves it false; the busy cursor lives only
// inside the block, so it is gone before accept closes the dialog.
void TfrmRlFiltroBase::btnOkClick()
{
    chkOk = false;
    bool ok = false;
    {
        CursorOcupado ocupado;
        ok = confirma();
    }
    if (!ok)
        return;
    chkOk = true;
    accept();
}

void TfrmRlFiltroBase::btnCancelaClick()
{
    // Cancelling always leaves chkOk false, whatever an earlier OK attempt did.
    chkOk = false;
    reject();
}

QLineEdit *TfrmRlFiltroBase::campoData(const QString &nome, bool diaMes)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(nome);
    // Day/month fields take five characters ("99/99"), full dates ten ("99/99/9999").
    e->setInputMask(diaMes ? QStringLiteral("99/99") : QStringLiteral("99/99/9999"));
    // The width is measured on a sample one character longer than the mask, plus 16 pixels for the
    // frame, so the whole text stays visible.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(diaMes ? QStringLiteral("00/000") : QStringLiteral("00/00/00000"))
                       + 16);
    return e;
}

QWidget *TfrmRlFiltroBase::linhaPeriodo(QLineEdit *ini, QLineEdit *fim, bool diaMes)
{
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // Each end gets a caption, its field and a calendar button, in that order, with "De:" for the
    // start and "Até:" for the end.
    for (QLineEdit *e : {ini, fim}) {
        l->addWidget(new QLabel(e == ini ? QStringLiteral("De:") : QStringLiteral("Até:"), w));
        l->addWidget(e);
        auto *b = new BotaoCalendario(e, w);
        b->setObjectName(e == ini ? QStringLiteral("btnDataIni") : QStringLiteral("btnDataFim"));
        // For day/month fields the chosen date is cut to its first five characters of DataCurta
        // text, matching the five-character mask.
        if (diaMes)
            connect(b, &BotaoCalendario::dataEscolhida, e,
                    [e](const QDate &d) { e->setText(DataCurta(d).left(5)); });
        l->addWidget(b);
        l->addSpacing(8);
    }
    l->addStretch();
    return w;
}

bool TfrmRlFiltroBase::lePeriodo(QLineEdit *ini, QLineEdit *fim, QDate &dataI, QDate &dataF)
{
    // Both dates are cleared first, so every failing path and the blank period leave them null.
    dataI = dataF = QDate();
    const bool semInicio = DataEmBranco(ini->text()), semFim = DataEmBranco(fim->text());
    // An end without a start is refused; with both fields blank the method returns true and null
    // dates, meaning no period.
    if (semInicio && !semFim) {
        dialogos().erro(kDigiteInicial);
        ini->setFocus();
        return false;
    }
    if (semInicio)
        return true;
    // A start with a blank end runs up to today, and the field is filled in so the user sees the
    // end that was used.
    if (semFim)
        fim->setText(DataCurta(Relogio::hoje()));
    dataI = LeData(ini->text());
    dataF = LeData(fim->text());
    if (!dataI.isValid() || !dataF.isValid()) {
        dialogos().erro(kDataInvalida);
        ini->setFocus();
        return false;
    }
    // A start after the end is refused; equal dates are a valid one-day period.
    if (dataI > dataF) {
        dialogos().erro(kPeriodoInvalido);
        ini->setFocus();
        return false;
    }
    return true;
}

QComboBox *TfrmRlFiltroBase::listaClientes(store::Database &db, const QString &nome, int juridica)
{
    auto *c = new QComboBox(this);
    c->setObjectName(nome);
    // SeqPessoa is stored as the item data of each name, read as a float.
    c->addItem(QString(), -1); // no name: an open end of the range
    store::Table t(db, QStringLiteral("Pessoa"));
    t.setIndexName(QStringLiteral("indNome"));
    // juridica 1 lists only legal persons, 0 only natural persons, and any other value lists
    // everyone; TFrmRlGCli::juridica returns values in this form.
    t.setFilter(juridica == 1   ? QStringLiteral("Juridica and Nome <> ''")
                : juridica == 0 ? QStringLiteral("not Juridica and Nome <> ''")
                                : QStringLiteral("Nome <> ''"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        c->addItem(t.asString(QStringLiteral("Nome")), t.asFloat(QStringLiteral("SeqPessoa")));
    c->setMinimumContentsLength(30);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

// A blank end means the range is open on that side, so it can never be inverted.
bool TfrmRlFiltroBase::intervaloInvalido(const QString &de, const QString &ate)
{
    if (de.isEmpty() || ate.isEmpty())
        return false;
    // Names are compared by store::sortKey, so the check follows the store's collation rather than
    // plain string order. Example: "" and any name gives false.
    return store::sortKey(de) > store::sortKey(ate);
}

// Builds the dialog's own layout, so it is called once, at the end of each constructor, after the
// body is complete; the stretch keeps the buttons at the bottom.
void TfrmRlFiltroBase::monta(QWidget *corpo)
{
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(corpo);
    raiz->addStretch();
    raiz->addLayout(LinhaBotoes({btnOk, btnCancela}));
}

// ---- process filter ------------------------------------------------------------------------

TfrmRlFiltros::TfrmRlFiltros(store::Database &db, QWidget *parent)
    : TfrmRlFiltroBase(QStringLiteral("Filtro de Processos"), parent)
{
    auto *corpo = new QWidget(this);
    auto *v = new QVBoxLayout(corpo);
    v->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(QStringLiteral("Condições"), corpo);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *form = new QFormLayout(GroupBox1);
    lucAssunto = lista(GroupBox1, db, QStringLiteral("lucAssunto"), QStringLiteral("Assunto"), QStringLiteral("SeqAssunto"),
                       QStringLiteral("Descricao"));
    lucArea = lista(GroupBox1, db, QStringLiteral("lucArea"), QStringLiteral("Area"), QStringLiteral("SeqArea"),
                    QStringLiteral("Descricao"));
    lucForum = lista(GroupBox1, db, QStringLiteral("lucForum"), QStringLiteral("Forum"), QStringLiteral("SeqForum"),
                     QStringLiteral("Nome"));
    lucNatureza = lista(GroupBox1, db, QStringLiteral("lucNatureza"), QStringLiteral("Natureza"),
                        QStringLiteral("SeqNatureza"), QStringLiteral("Descricao"));
    lucResponsavel = lista(GroupBox1, db, QStringLiteral("lucResponsavel"), QStringLiteral("Usuario"),
                           QStringLiteral("SeqUsuario"), QStringLiteral("Nome"));
    lucVara = lista(GroupBox1, db, QStringLiteral("lucVara"), QStringLiteral("Vara"), QStringLiteral("SeqVara"),
                    QStringLiteral("Descricao"));
    lucAdvContra = lista(GroupBox1, db, QStringLiteral("lucAdvContra"), QStringLiteral("AdvContr"),
                         QStringLiteral("SeqAdvContra"), QStringLiteral("NomeAdv"));
    lucContra = lista(GroupBox1, db, QStringLiteral("lucContra"), QStringLiteral("contra"), QStringLiteral("Seqcontrario"),
                      QStringLiteral("Nome"));
    form->addRow(QStringLiteral("Assunto:"), lucAssunto);
    form->addRow(QStringLiteral("Área:"), lucArea);
    form->addRow(QStringLiteral("Fórum:"), lucForum);
    form->addRow(QStringLiteral("Natureza:"), lucNatureza);
    form->addRow(QStringLiteral("Responsável:"), lucResponsavel);
    form->addRow(QStringLiteral("Vara:"), lucVara);
    form->addRow(QStringLiteral("Adv. contrário:"), lucAdvContra);
    form->addRow(QStringLiteral("Parte contrária:"), lucContra);
    edtDataIni = campoData(QStringLiteral("edtDataIni"));
    edtDataFim = campoData(QStringLiteral("edtDataFim"));
    form->addRow(QStringLiteral("Distribuição:"), linhaPeriodo(edtDataIni, edtDataFim));
    chkMorto = new QCheckBox(QStringLiteral("Processos arquivados"), GroupBox1);
    chkMorto->setObjectName(QStringLiteral("chkMorto"));
    form->addRow(QString(), chkMorto);
    v->addWidget(GroupBox1);

    pnlOrdemde = new QWidget(corpo);
    pnlOrdemde->setObjectName(QStringLiteral("pnlOrdemde"));
    auto *ordem = new QHBoxLayout(pnlOrdemde);
    ordem->setContentsMargins(0, 0, 0, 0);
    cbxOrdem = new QComboBox(pnlOrdemde);
    cbxOrdem->setObjectName(QStringLiteral("cbxOrdem"));
    cbxOrdem->addItems(NomesDasOrdens());
    // The order list starts on OrdemNumero.
    cbxOrdem->setCurrentIndex(OrdemNumero);
    ordem->addWidget(new QLabel(QStringLiteral("Ordenar por:"), pnlOrdemde));
    ordem->addWidget(cbxOrdem);
    ordem->addStretch();
    v->addWidget(pnlOrdemde);

    Panel3 = new QWidget(corpo);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *p3 = new QHBoxLayout(Panel3);
    p3->setContentsMargins(0, 0, 0, 0);
    NovaPag = new QCheckBox(QStringLiteral("Nova página a cada cliente"), Panel3);
    NovaPag->setObjectName(QStringLiteral("NovaPag"));
    p3->addWidget(NovaPag);
    v->addWidget(Panel3);
    // The per-client page break panel starts hidden, but confirma still reads its checkbox, so it
    // stays unchecked unless shown and ticked.
    Panel3->hide();
    monta(corpo);
}

TfrmRlFiltros::~TfrmRlFiltros() = default;

void TfrmRlFiltros::PreparaSessao()
{
    if (!Sessao->Supervisor && !Sessao->OutrosProcessos) {
        lucResponsavel->setCurrentIndex(qMax(0, lucResponsavel->findData(Sessao->UsuarioAtual)));
        lucResponsavel->setEnabled(false);
    }
    // Likewise a user without access to other areas is locked to their own area.
    if (!Sessao->OutrasAreas) {
        lucArea->setCurrentIndex(qMax(0, lucArea->findData(int(Sessao->AreaUsuario))));
        lucArea->setEnabled(false);
    }
}

bool TfrmRlFiltros::confirma()
{
    // The filter is built in a local and copied to m_filtro only at the end, so a bad period
    // leaves the previous filter untouched.
    FiltroProcessos f;
    if (!lePeriodo(edtDataIni, edtDataFim, f.dataI, f.dataF))
        return false;
    f.morto = chkMorto->isChecked();
    f.assunto = chaveDe(lucAssunto);
    f.area = chaveDe(lucArea);
    f.forum = chaveDe(lucForum);
    f.natureza = chaveDe(lucNatureza);
    f.usuario = chaveDe(lucResponsavel);
    f.vara = chaveDe(lucVara);
    f.contraria = chaveDe(lucContra);
    f.advContraria = chaveDe(lucAdvContra);
    // A user held to own processes or area keeps that condition even when
    // the list shows no row for it.
    if (!lucResponsavel->isEnabled() && f.usuario < 0)
        f.usuario = Sessao->UsuarioAtual;
    if (!lucArea->isEnabled() && f.area < 0)
        f.area = int(Sessao->AreaUsuario);
    // With the ordering panel hidden the order is always OrdemNumero, whatever the combo holds.
    f.ordem = pnlOrdemde->isHidden() ? int(OrdemNumero) : cbxOrdem->currentIndex();
    f.novaPag = NovaPag->isChecked();
    m_filtro = f;
    return true;
}

// ---- progress entries --------------------------------------------------------------------

TfrmRlFPeriodo::TfrmRlFPeriodo(QWidget *parent) : TfrmRlFiltroBase(QStringLiteral("Andamentos"), parent)
{
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    edtDataIni = campoData(QStringLiteral("edtDataIni"));
    edtDataFim = campoData(QStringLiteral("edtDataFim"));
    form->addRow(QStringLiteral("Período:"), linhaPeriodo(edtDataIni, edtDataFim));
    speNAndam = andamentosPorProcesso(corpo);
    form->addRow(QStringLiteral("Andamentos por processo:"), speNAndam);
    Panel4 = new QWidget(corpo);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *p4 = new QHBoxLayout(Panel4);
    p4->setContentsMargins(0, 0, 0, 0);
    NovaPag = new QCheckBox(QStringLiteral("Nova página a cada processo"), Panel4);
    NovaPag->setObjectName(QStringLiteral("NovaPag"));
    p4->addWidget(NovaPag);
    form->addRow(QString(), Panel4);
    monta(corpo);
}

bool TfrmRlFPeriodo::confirma()
{
    if (speNAndam->value() > 0 && (!DataEmBranco(edtDataIni->text()) || !DataEmBranco(edtDataFim->text()))) {
        dialogos().erro(kAndamentosOuPeriodo);
        return false;
    }
    if (!lePeriodo(edtDataIni, edtDataFim, dataI, dataF))
        return false;
    // limite 0 means every entry of the period, or every entry at all when the period is blank.
    limite = speNAndam->value();
    return true;
}

// ---- days without progress entries ---------------------------------------------------------

TfrmRlSemAndam::TfrmRlSemAndam(QWidget *parent) : TfrmRlFiltroBase(QStringLiteral("Processos sem Andamentos"), parent)
{
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    edtNumdias = new QLineEdit(corpo);
    edtNumdias->setObjectName(QStringLiteral("edtNumdias"));
    // Digits and at most one comma.
    edtNumdias->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), edtNumdias));
    edtNumdias->setMaximumWidth(edtNumdias->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    // OK is enabled only while the field has text, so an empty count can never reach confirma.
    connect(edtNumdias, &QLineEdit::textChanged, this, [this](const QString &t) { btnOk->setEnabled(!t.isEmpty()); });
    form->addRow(QStringLiteral("Sem andamentos há (dias):"), edtNumdias);
    monta(corpo);
    // Calling FormActivate here puts 30 in the field, which through textChanged also enables OK.
    FormActivate();
}

void TfrmRlSemAndam::FormActivate()
{
    // The cutoff defaults to today until confirma computes it from the count of days.
    corte = Relogio::hoje();
    edtNumdias->setText(QStringLiteral("30"));
}

bool TfrmRlSemAndam::confirma()
{
    bool ok = false;
    // The count is read in the Brazilian locale, so a comma is the decimal separator; a lone comma
    // passes the validator but fails here.
    const double dias = LocaleBr().toDouble(edtNumdias->text(), &ok);
    if (!ok || dias < 0) {
        dialogos().erro(kPeriodoInvalido);
        edtNumdias->setFocus();
        return false;
    }
    // The cast drops the fraction: "7,5" gives 7.5 and moves the cutoff 7 days back.
    corte = Relogio::hoje().addDays(-qint64(dias));
    return true;
}

// ---- client kinds -----------------------------------------------------------------------------

TFrmRlGCli::TFrmRlGCli(QWidget *parent) : TfrmRlFiltroBase(QStringLiteral("Relação de Clientes"), parent)
{
    auto *corpo = new QGroupBox(QStringLiteral("Clientes"), this);
    auto *v = new QVBoxLayout(corpo);
    ChkPFisica = new QCheckBox(QStringLiteral("Pessoas físicas"), corpo);
    ChkPFisica->setObjectName(QStringLiteral("ChkPFisica"));
    chkPJuridica = new QCheckBox(QStringLiteral("Pessoas jurídicas"), corpo);
    chkPJuridica->setObjectName(QStringLiteral("chkPJuridica"));
    ChkPFisica->setChecked(true);
    chkPJuridica->setChecked(true);
    v->addWidget(ChkPFisica);
    v->addWidget(chkPJuridica);
    monta(corpo);
}

int TFrmRlGCli::juridica() const
{
    // Both boxes checked, or both unchecked, mean every client (-1); otherwise 1 for only legal
    // persons and 0 for only natural persons, the values listaClientes expects.
    if (ChkPFisica->isChecked() == chkPJuridica->isChecked())
        return -1;
    return chkPJuridica->isChecked() ? 1 : 0;
}

// ---- client range and order ------------------------------------------------------------------

TFrmRlCliOrdem::TFrmRlCliOrdem(store::Database &db, int juridica, const QString &atual, QWidget *parent)
    : TfrmRlFiltroBase(QStringLiteral("Clientes e seus Processos"), parent)
{
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    lucDeCliente = listaClientes(db, QStringLiteral("lucDeCliente"), juridica);
    lucAteCliente = listaClientes(db, QStringLiteral("lucAteCliente"), juridica);
    // Both ends start on the client named atual; when it isn't listed findText gives -1, and qMax
    // picks the blank, open-ended entry.
    lucDeCliente->setCurrentIndex(qMax(0, lucDeCliente->findText(atual)));
    lucAteCliente->setCurrentIndex(qMax(0, lucAteCliente->findText(atual)));
    form->addRow(QStringLiteral("Do cliente:"), lucDeCliente);
    form->addRow(QStringLiteral("Até o cliente:"), lucAteCliente);
    rgpOrdemCli = new GrupoOpcoes(QStringLiteral("Ordem dos clientes"), {QStringLiteral("Nome"), QStringLiteral("Pasta")},
                                  corpo);
    rgpOrdemCli->setObjectName(QStringLiteral("rgpOrdemCli"));
    rgpOrdemCli->setItemIndex(0);
    rgpOrdemProc = new GrupoOpcoes(QStringLiteral("Ordem dos processos"),
                                   {QStringLiteral("Número"), QStringLiteral("Pasta")}, corpo);
    rgpOrdemProc->setObjectName(QStringLiteral("rgpOrdemProc"));
    rgpOrdemProc->setItemIndex(0);
    auto *ordens = new QHBoxLayout;
    ordens->addWidget(rgpOrdemCli);
    ordens->addWidget(rgpOrdemProc);
    form->addRow(ordens);
    NovaPag = new QCheckBox(QStringLiteral("Nova página a cada cliente"), corpo);
    NovaPag->setObjectName(QStringLiteral("NovaPag"));
    form->addRow(QString(), NovaPag);
    monta(corpo);
}

// Only the name range is checked; the orderings and the page break are read from the controls
// themselves.
bool TFrmRlCliOrdem::confirma()
{
    if (intervaloInvalido(lucDeCliente->currentText(), lucAteCliente->currentText())) {
        dialogos().erro(QStringLiteral("Intervalo de Clientes inválido. Especifique o parâmetro \"de\" com valor menor "
                                       "ou igual ao parâmetro \"até\"."));
        lucDeCliente->setFocus();
        return false;
    }
    return true;
}

// ---- client range and progress entries ------------------------------------------------------

TfrmRlFCliData::TfrmRlFCliData(store::Database &db, int juridica, const QString &atual, QWidget *parent)
    : TfrmRlFiltroBase(QStringLiteral("Clientes, Processos e Andamentos"), parent)
{
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    lucDeCliente = listaClientes(db, QStringLiteral("lucDeCliente"), juridica);
    lucAteCliente = listaClientes(db, QStringLiteral("lucAteCliente"), juridica);
    lucDeCliente->setCurrentIndex(qMax(0, lucDeCliente->findText(atual)));
    lucAteCliente->setCurrentIndex(qMax(0, lucAteCliente->findText(atual)));
    form->addRow(QStringLiteral("Do cliente:"), lucDeCliente);
    form->addRow(QStringLiteral("Até o cliente:"), lucAteCliente);
    edtDataIni = campoData(QStringLiteral("edtDataIni"));
    edtDataFim = campoData(QStringLiteral("edtDataFim"));
    form->addRow(QStringLiteral("Andamentos de:"), linhaPeriodo(edtDataIni, edtDataFim));
    speNAndam = andamentosPorProcesso(corpo);
    form->addRow(QStringLiteral("Andamentos por processo:"), speNAndam);
    NovaPag = new QCheckBox(QStringLiteral("Nova página a cada cliente"), corpo);
    NovaPag->setObjectName(QStringLiteral("NovaPag"));
    form->addRow(QString(), NovaPag);
    monta(corpo);
    lucDeCliente->setFocus();
}

bool TfrmRlFCliData::confirma()
{
    // The checks run in order: count against period, then the period itself, then the client
    // range, and the first failure stops the rest.
    if (speNAndam->value() > 0 && (!DataEmBranco(edtDataIni->text()) || !DataEmBranco(edtDataFim->text()))) {
        dialogos().erro(kAndamentosOuPeriodo);
        return false;
    }
    if (!lePeriodo(edtDataIni, edtDataFim, dataI, dataF))
        return false;
    if (intervaloInvalido(lucDeCliente->currentText(), lucAteCliente->currentText())) {
        dialogos().erro(QStringLiteral("Intervalo de Clientes inválido"));
        lucDeCliente->setFocus();
        return false;
    }
    return true;
}

// ---- birthdays ----------------------------------------------------------------------------------

TfrmRlFDiaMes::TfrmRlFDiaMes(QWidget *parent) : TfrmRlFiltroBase(QStringLiteral("Aniversariantes"), parent)
{
    auto *corpo = new QWidget(this);
    auto *form = new QFormLayout(corpo);
    edtDataIni = campoData(QStringLiteral("edtDataIni"), true);
    edtDataFim = campoData(QStringLiteral("edtDataFim"), true);
    form->addRow(QStringLiteral("Dia/mês:"), linhaPeriodo(edtDataIni, edtDataFim, true));
    monta(corpo);
    edtDataIni->setFocus();
}

bool TfrmRlFDiaMes::confirma()
{
    // A field counts as empty once its slashes and surrounding blanks are removed, so an untouched
    // mask reads as empty.
    auto vazio = [](const QLineEdit *e) { return e->text().remove(QLatin1Char('/')).trimmed().isEmpty(); };
    const bool semIni = vazio(edtDataIni), semFim = vazio(edtDataFim);
    // Only one end filled is refused; both blank choose the whole year.
    if (semIni != semFim) {
        dialogos().erro(QStringLiteral("Digite a data inicial e final do período"));
        return false;
    }
    if (semIni) {
        // 1992 is a leap year, so a range built in it can hold a 29 February birthday.
        inicio = QDate(1992, 1, 1);
        fim = QDate(1992, 12, 31);
        return true;
    }
    // The mask puts the day in characters 0-1 and the month in 3-4 of the "dd/mm" text.
    auto numeros = [](const QLineEdit *e, int &dia, int &mes) {
        dia = e->text().mid(0, 2).trimmed().toInt();
        mes = e->text().mid(3, 2).trimmed().toInt();
    };
    int di = 0, mi = 0, df = 0, mf = 0;
    numeros(edtDataIni, di, mi);
    numeros(edtDataFim, df, mf);
    // The range cannot wrap past December: 15/12 to 10/01 gives mf 1 below mi 12 and is refused.
    if (mf < mi || (mf == mi && df < di)) {
        dialogos().erro(kPeriodoInvalido);
        edtDataIni->setFocus();
        return false;
    }
    // February allows up to 29 and April, June, September and November up to 30, so every date
    // accepted here builds a valid date in 1992.
    auto errada = [](int dia, int mes) {
        return dia == 0 || dia > 31 || mes == 0 || mes > 12 || (mes == 2 && dia > 29)
               || ((mes == 4 || mes == 6 || mes == 9 || mes == 11) && dia > 30);
    };
    if (errada(di, mi) || errada(df, mf)) {
        dialogos().erro(kDataInvalida);
        edtDataIni->setFocus();
        return false;
    }
    inicio = QDate(1992, mi, di);
    fim = QDate(1992, mf, df);
    return true;
}

} // namespace tvx
