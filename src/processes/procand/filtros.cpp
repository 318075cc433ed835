/*
 * Gathers the process list's filters in a dialog: a client search field paired with an all-clients
 * box, eight look-up combos created from the kListas table, and a period of two masked date
 * fields. Every show runs FormActivate, which takes a Selecao snapshot that reject() restores, so
 * Cancel, Escape and closing all undo the changes. btnOkClick validates the period before
 * accepting. Afterwards filtros(), cliente() and nomeCliente() hand the caller the confirmed
 * choices. fixaResponsavel and fixaArea lock the combos that the session's limits decide, and each
 * change re-evaluates algumFiltro to enable Limpar.
 */
#include "processes/procand/filtros.h"

#include "data/relogio.h"
#include "processes/procand/campobusca.h"
#include "processes/procand/listas.h"
#include "store/table.h"
#include "ui/calendario.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/icones.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// Describes one look-up combo: the dialog member that receives it, its object name and label, and
// the table, key, shown column and index that PreencheLista fills it from.
struct Lista {
    QComboBox *TfrmFiltros::*membro;
    const char *nome;
    const char *rotulo;
    const char *tabela, *chave, *mostrado, *indice;
};

// The row order here is the order of listas() and therefore of Selecao::listas. restaura matches
// stored values to combos by position, so reordering rows makes an older Selecao fill the wrong
// combos.
const Lista kListas[] = {
    {&TfrmFiltros::lucResponsavel, "lucResponsavel", "Responsável:", "Usuario", "SeqUsuario", "Nome", "indNomeUsu"},
    {&TfrmFiltros::lucArea, "lucArea", "Área:", "Area", "SeqArea", "Descricao", "indDescr"},
    {&TfrmFiltros::lucAssunto, "lucAssunto", "Assunto:", "Assunto", "SeqAssunto", "Descricao", "indDescr"},
    {&TfrmFiltros::lucNatureza, "lucNatureza", "Natureza:", "Natureza", "SeqNatureza", "Descricao", "indDescr"},
    {&TfrmFiltros::lucForum, "lucForum", "Fórum:", "Forum", "SeqForum", "Nome", "indNome"},
    {&TfrmFiltros::lucVara, "lucVara", "Vara:", "Vara", "SeqVara", "Descricao", "indDescr"},
    {&TfrmFiltros::lucContra, "lucContra", "Parte contrária:", "contra", "Seqcontrario", "Nome", "indNome"},
    {&TfrmFiltros::lucAdvContra, "lucAdvContra", "Advogado contrário:", "AdvContr", "SeqAdvContra", "NomeAdv",
     "indNomeAdv"},
};

QLineEdit *campoData(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // The mask takes digits only. The text "  /  /    " is the blank date that dataVazia and
    // btnLimparClick use.
    e->setInputMask(u"99/99/9999"_s);
    e->setText(u"  /  /    "_s);
    LarguraPorConteudo(e, 10);
    return e;
}

// The first eight characters are those of a blank date.
bool dataVazia(const QLineEdit *e)
{
    return DataEmBranco(e->displayText());
}

} // namespace

bool TfrmFiltros::Selecao::mesmosFiltros(const Selecao &outra) const
{
    return listas == outra.listas && dataIni == outra.dataIni && dataFim == outra.dataFim;
}

TfrmFiltros::TfrmFiltros(store::Database &db, QWidget *parent) : Tela(parent), m_db(db)
{
    setObjectName(u"TfrmFiltros"_s);
    setWindowTitle(u"Filtros da lista de processos"_s);
    auto *raiz = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

    lucCliente = new CampoBusca(this);
    lucCliente->setObjectName(u"lucCliente"_s);
    lucCliente->setPlaceholderText(u"Digite o início do nome"_s);
    lucCliente->setMinimumWidth(lucCliente->fontMetrics().averageCharWidth() * 30);
    // Each search opens the Pessoa table, positions on the nearest name at or after the typed
    // start through indNome, and reads up to limite rows from there. A row with an empty name is
    // not offered, but it still uses up one of the limite steps, so fewer items can come back.
    lucCliente->defineFonte([this](const QString &inicio, int limite) {
        QList<CampoBusca::Item> itens;
        store::Table pessoas(m_db, u"Pessoa"_s);
        pessoas.setIndexName(u"indNome"_s);
        pessoas.open();
        pessoas.findNearest({inicio});
        for (int i = 0; i < limite && !pessoas.eof(); ++i, pessoas.next())
            if (!pessoas.asString(u"Nome"_s).isEmpty())
                itens.append({pessoas.asString(u"Nome"_s), pessoas.value(u"SeqPessoa"_s)});
        return itens;
    });
    chkClientes = new QCheckBox(u"Todos os clientes"_s, this);
    chkClientes->setObjectName(u"chkClientes"_s);
    auto *linhaCliente = new QHBoxLayout;
    linhaCliente->addWidget(lucCliente, 1);
    linhaCliente->addWidget(chkClientes);
    form->addRow(u"Cliente:"_s, linhaCliente);

    for (const Lista &l : kListas) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(l.nome));
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(30);
        // Storing the combo through the member pointer lets filtros(), fixaResponsavel and the
        // other methods reach it by its member name.
        this->*l.membro = c;
        form->addRow(QString::fromUtf8(l.rotulo), c);
        // Every change that can set or clear a filter recomputes algumFiltro. The client field and
        // the date fields below do the same.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { btnLimpar->setEnabled(algumFiltro()); });
    }

    edtDataIni = campoData(this, "edtDataIni");
    edtDataFim = campoData(this, "edtDataFim");
    btnDataIni = new BotaoCalendario(edtDataIni, this);
    btnDataIni->setObjectName(u"btnDataIni"_s);
    btnDataFim = new BotaoCalendario(edtDataFim, this);
    btnDataFim->setObjectName(u"btnDataFim"_s);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(edtDataIni);
    periodo->addWidget(btnDataIni);
    periodo->addWidget(new QLabel(u"até"_s, this));
    periodo->addWidget(edtDataFim);
    periodo->addWidget(btnDataFim);
    periodo->addStretch();
    form->addRow(u"Distribuição:"_s, periodo);
    raiz->addLayout(form);

    btnLimpar = new QPushButton(u"&Limpar"_s, this);
    btnLimpar->setObjectName(u"btnLimpar"_s);
    btnLimpar->setToolTip(u"Retirar todos os filtros"_s);
    DefineGlifo(btnLimpar, u"SEMFILTRO"_s);
    btnOk = new QPushButton(u"&OK"_s, this);
    btnOk->setObjectName(u"btnOk"_s);
    btnOk->setDefault(true);
    DefineGlifo(btnOk, u"OK"_s);
    btnCancela = new QPushButton(u"&Cancelar"_s, this);
    btnCancela->setObjectName(u"btnCancela"_s);
    DefineGlifo(btnCancela, u"CANCELAR"_s);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnLimpar);
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancela);
    raiz->addLayout(botoes);

    connect(btnLimpar, &QPushButton::clicked, this, &TfrmFiltros::btnLimparClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmFiltros::btnOkClick);
    connect(btnCancela, &QPushButton::clicked, this, &TfrmFiltros::btnCancelaClick);
    connect(chkClientes, &QCheckBox::clicked, this, &TfrmFiltros::chkClientesClick);
    connect(lucCliente, &CampoBusca::escolhido, this, [this] {
        // Picking a client from the search unticks the all-clients box, so the choice takes
        // effect.
        chkClientes->setChecked(false);
        btnLimpar->setEnabled(algumFiltro());
    });
    for (QLineEdit *e : {edtDataIni, edtDataFim})
        connect(e, &QLineEdit::textChanged, this, [this] { btnLimpar->setEnabled(algumFiltro()); });

    // The combos are filled before the box is ticked, so the dialog starts with no client and
    // empty look-ups.
    recarregaListas();
    chkClientes->setChecked(true);
}

QList<QComboBox *> TfrmFiltros::listas() const
{
    QList<QComboBox *> l;
    for (const Lista &d : kListas)
        l << this->*d.membro;
    return l;
}

void TfrmFiltros::recarregaListas()
{
    for (const Lista &l : kListas)
        PreencheLista(this->*l.membro, m_db, QString::fromLatin1(l.tabela), QString::fromLatin1(l.chave),
                      QString::fromLatin1(l.mostrado), QString::fromLatin1(l.indice), true);
}

void TfrmFiltros::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    // Runs on every show, so the snapshot always reflects what the dialog held when it opened.
    FormActivate();
}

void TfrmFiltros::FormActivate()
{
    // The box is ticked exactly when no client has been picked. The snapshot is taken after this,
    // so reject() returns to this state.
    chkClientes->setChecked(!lucCliente->valor().isValid());
    m_naAtivacao = selecao();
    btnLimpar->setEnabled(algumFiltro());
}

TfrmFiltros::Selecao TfrmFiltros::selecao() const
{
    Selecao s;
    s.todosClientes = chkClientes->isChecked();
    s.cliente = lucCliente->valor();
    s.nomeCliente = lucCliente->text();
    for (QComboBox *c : listas())
        s.listas << ChaveEscolhida(c);
    // The dates are kept as displayed text, mask included, so mesmosFiltros compares them as text
    // rather than as dates.
    s.dataIni = edtDataIni->displayText();
    s.dataFim = edtDataFim->displayText();
    return s;
}

void TfrmFiltros::restaura(const Selecao &s)
{
    chkClientes->setChecked(s.todosClientes);
    // An invalid client clears the search field.
    if (s.cliente.isValid())
        lucCliente->defineEscolha(s.nomeCliente, s.cliente);
    else
        lucCliente->limpa();
    const QList<QComboBox *> l = listas();
    for (int i = 0; i < l.size(); ++i)
        EscolheNaLista(l.at(i), s.listas.value(i));
    edtDataIni->setText(s.dataIni);
    edtDataFim->setText(s.dataFim);
    btnLimpar->setEnabled(algumFiltro());
}

FiltrosLista TfrmFiltros::filtros() const
{
    FiltrosLista f;
    f.responsavel = ChaveEscolhida(lucResponsavel);
    f.area = ChaveEscolhida(lucArea);
    f.assunto = ChaveEscolhida(lucAssunto);
    f.natureza = ChaveEscolhida(lucNatureza);
    f.forum = ChaveEscolhida(lucForum);
    f.vara = ChaveEscolhida(lucVara);
    f.contra = ChaveEscolhida(lucContra);
    f.advContra = ChaveEscolhida(lucAdvContra);
    // A period exists only when a start date was typed, and a blank end then becomes today. An end
    // typed without a start is ignored here; btnOkClick refuses that case before accepting.
    if (!dataVazia(edtDataIni)) {
        f.dataIni = LeData(edtDataIni->displayText());
        f.dataFim = dataVazia(edtDataFim) ? Relogio::hoje() : LeData(edtDataFim->displayText());
    }
    return f;
}

bool TfrmFiltros::todosClientes() const
{
    // Text typed in the search field but never picked has no valor, so it counts as all clients
    // even when the box is unticked.
    return chkClientes->isChecked() || !lucCliente->valor().isValid();
}

QVariant TfrmFiltros::cliente() const
{
    return todosClientes() ? QVariant() : lucCliente->valor();
}

QString TfrmFiltros::nomeCliente() const
{
    return todosClientes() ? QString() : lucCliente->text();
}

void TfrmFiltros::defineCliente(double seqPessoa, const QString &nome)
{
    lucCliente->defineEscolha(nome, seqPessoa);
    chkClientes->setChecked(false);
}

void TfrmFiltros::fixaResponsavel(int usuario)
{
    EscolheNaLista(lucResponsavel, usuario);
    // A fixed combo keeps its value in filtros(). Because it is disabled, algumFiltro and
    // btnLimparClick pass over it.
    lucResponsavel->setEnabled(false);
}

void TfrmFiltros::fixaArea(double area)
{
    EscolheNaLista(lucArea, area);
    lucArea->setEnabled(false);
}

void TfrmFiltros::liberaRestricoes()
{
    // This only re-enables the combos; their values stay until something clears or sets them.
    lucResponsavel->setEnabled(true);
    lucArea->setEnabled(true);
}

bool TfrmFiltros::algumFiltro() const
{
    // A chosen client is enough on its own. After that, only enabled combos count, so a combo
    // fixed by the session's limits does not enable Limpar by itself.
    if (!todosClientes())
        return true;
    for (QComboBox *c : listas())
        if (c->isEnabled() && ChaveEscolhida(c).isValid())
            return true;
    return !dataVazia(edtDataIni) || !dataVazia(edtDataFim);
}

void TfrmFiltros::chkClientesClick()
{
    if (chkClientes->isChecked())
        lucCliente->limpa();
    btnLimpar->setEnabled(algumFiltro());
}

void TfrmFiltros::btnLimparClick()
{
    // Disabled combos are left alone, so clearing keeps the session's limits in place. Nothing
    // else remains set afterwards, which is why Limpar disables itself.
    chkClientes->setChecked(true);
    lucCliente->limpa();
    for (QComboBox *c : listas())
        if (c->isEnabled())
            EscolheNaLista(c, {});
    edtDataIni->setText(u"  /  /    "_s);
    edtDataFim->setText(u"  /  /    "_s);
    btnLimpar->setEnabled(false);
}

void TfrmFiltros::btnOkClick()
{
    // Checks run in order: an end without a start, an unreadable start, an unreadable end, then a
    // start after the end. Each failure shows its message, focuses the field and returns without
    // accepting.
    const bool semInicio = dataVazia(edtDataIni);
    if (semInicio && !dataVazia(edtDataFim)) {
        dialogos().erro(u"Digite a data inicial do período"_s);
        edtDataIni->setFocus();
        return;
    }
    if (!semInicio) {
        const QDate inicio = LeData(edtDataIni->displayText());
        if (!inicio.isValid()) {
            dialogos().erro(u"Data Inválida"_s);
            edtDataIni->setFocus();
            return;
        }
        // Today is written into the field itself, not only read by filtros(), so the dialog and
        // its next snapshot show the period that is actually applied.
        if (dataVazia(edtDataFim))
            edtDataFim->setText(DataCurta(Relogio::hoje()));
        const QDate fim = LeData(edtDataFim->displayText());
        if (!fim.isValid()) {
            dialogos().erro(u"Data Inválida"_s);
            edtDataFim->setFocus();
            return;
        }
        // Equal start and end dates are accepted, giving a one-day period.
        if (inicio > fim) {
            dialogos().informacao(u"Período Inválido"_s);
            edtDataIni->setFocus();
            return;
        }
    }
    if (!lucCliente->valor().isValid())
        chkClientes->setChecked(true);
    accept();
}

void TfrmFiltros::btnCancelaClick()
{
    reject();
}

// Escape and the window's close button cancel as btnCancela does.
void TfrmFiltros::reject()
{
    // Goes back to the snapshot FormActivate took, which undoes every change made since the dialog
    // was shown.
    restaura(m_naAtivacao);
    Tela::reject();
}

} // namespace tvx
