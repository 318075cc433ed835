/*
 * The register of system users on the TelaRegistro frame, with the Usuario table bound to widgets
 * through vinculo(). Three tabs hold personal data and the rights from DireitosDoUsuario, split at
 * kDireitosPagina2. Outside editing, a name picker and plain labels replace the edit fields;
 * mostraRegistro switches between the two. On saving, valida trims the text, checks that the name
 * is unique ignoring case, that the area exists and that the CPF is valid, then reads the rate and
 * the password hash and writes the flags. Removal is checked here and then carried out by the
 * TFmDelUsu dialog. Two extra buttons open another library's diary or fees screen on the selected
 * user.
 */
#include "users/usuarios/fmusuario.h"

#include "data/dados.h"
#include "data/mensagens.h"
#include "data/senha.h"
#include "data/sessao.h"
#include "reports/frame/destino.h"
#include "store/query.h"
#include "ui/abretela.h"
#include "ui/ajudantes/documentos.h"
#include "ui/aosair.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/icones.h"
#include "ui/ocupado.h"
#include "ui/vinculo.h"
#include "users/usuarios/fmdelusu.h"
#include "users/usuarios/rlusu.h"
#include "users/usuarios/usuarios.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Table;

namespace {

const QString kDica =
    u"Informe quais serão os usuários do sistema. Configure quem será o Supervisor (ao menos um). Defina a senha "
    "para cada usuário, o que cada um poderá executar, etc. Atenção! Um Supervisor não consegue alterar sua própria "
    "ficha indicando que ele mesmo não é mais um Supervisor do sistema. Esta medida de segurança evita que o sistema "
    "fique sem Supervisor algum."_s;
const QString kNomeInvalido = u"Nome do usuário inválido."_s;
const QString kJaCadastrado = u"Usuário já cadastrado."_s;
const QString kHonorarioInvalido = u"Valor para honorários inválido. \rEntre com um valor maior ou igual a zero."_s;
const QString kSemSenha = u"Informe a senha do novo usuário."_s;
const QString kSenhaNaoConfere = u"A confirmação não confere com a senha digitada."_s;

// Operations and visibility on the second page, the screens on the third.
constexpr int kDireitosPagina2 = 8;

// The rate as it is typed: a plain number with a decimal comma.
QString textoHonorarios(double valor)
{
    // For example, 150.5 becomes "150,50", the same form the rate field's validator accepts.
    return QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QLineEdit *campo(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

} // namespace

// ---- building ------------------------------------------------------------------

TFmUsuario::TFmUsuario(store::Database &db, QWidget *parent)
    : TelaRegistro(db, u"Usuario"_s,
                   {.artigo = u"O"_s, .substantivo = u"usuário"_s, .prefixoLog = u"Usuário - "_s,
                    .duplicado = kJaCadastrado, .emUso = {}, .falhaGravar = {}},
                   parent),
      Table1(tabela()), m_db(db)
{
    // Ordered by the name index, so browsing and findNearest follow alphabetical order.
    Table1.setIndexName(u"indNomeUsu"_s);
    // The blank row stands for "no user"; it is nobody's record.
    Table1.setFilter(u"Nome <> ''"_s);
    // Runs when the frame inserts a row, so every new user gets the defaults from tblNewRecord.
    Table1.onNewRecord = [this](Table &t) { tblNewRecord(t); };

    auto *corpo = new QWidget(this);
    auto *v = new QVBoxLayout(corpo);
    v->setContentsMargins(0, 0, 0, 0);
    Panel2 = new QLabel(corpo);
    Panel2->setObjectName(u"Panel2"_s);
    Panel2->setFrameShape(QFrame::StyledPanel);
    QFont negrito = Panel2->font();
    negrito.setBold(true);
    Panel2->setFont(negrito);
    v->addWidget(Panel2);

    PageControl1 = new QTabWidget(corpo);
    PageControl1->setObjectName(u"PageControl1"_s);
    TabSheet1 = montaDados();
    TabSheet2 = montaDireitos(0, kDireitosPagina2, u"O usuário pode"_s);
    // The third page runs from the split point to the end of the rights list, so a right appended
    // to DireitosDoUsuario lands there.
    TabSheet3 = montaDireitos(kDireitosPagina2, int(DireitosDoUsuario().size()), u"Telas que o usuário pode abrir"_s);
    PageControl1->addTab(TabSheet1, u"Dados &Pessoais"_s);
    PageControl1->addTab(TabSheet2, u"&Direitos"_s);
    PageControl1->addTab(TabSheet3, u"&Telas"_s);
    v->addWidget(PageControl1, 1);
    // The change is checked after the fact: PageControl1Changing may send the tab back to the
    // first page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int p) { PageControl1Changing(p); });

    montaMoldura(corpo, BotoesTodos, u"Usuários do Sistema"_s, kDica);
    btnAgenda = adicionaBotao(u"btnAgenda"_s, u"Agenda Pessoal"_s, u"AGENDA2"_s);
    btnHonorario = adicionaBotao(u"btnHonorario"_s, u"Honorários dos Advogados"_s, u"HONORARIO2"_s);
    connect(btnAgenda, &QToolButton::clicked, this, &TFmUsuario::btnAgendaClick);
    connect(btnHonorario, &QToolButton::clicked, this, &TFmUsuario::btnHonorarioClick);
    // Removing a user runs the removal dialog, not a plain delete.
    disconnect(SBExcluir, &QToolButton::clicked, this, nullptr);
    connect(SBExcluir, &QToolButton::clicked, this, &TFmUsuario::SBExcluirClick);
    tamanhoInicial(0.5, 0.75);
}

TFmUsuario::~TFmUsuario() = default;

QLineEdit *TFmUsuario::ligado(QWidget *pai, const QString &nome, const QString &coluna)
{
    auto *e = campo(pai, nome);
    vinculo().liga(e, coluna);
    // The field's width is sized from its content.
    LarguraPorConteudo(e);
    return e;
}

QWidget *TFmUsuario::montaDados()
{
    auto *p = new QWidget(this);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // One line of the form: its first field, then captioned fields.
    auto linha = [&](const QString &rotulo, QWidget *primeiro, const QList<std::pair<QString, QWidget *>> &outros) {
        auto *h = new QHBoxLayout;
        h->addWidget(primeiro);
        for (const auto &[texto, w] : outros) {
            // An empty caption adds neither a label nor spacing, so the widget follows the
            // previous one directly.
            if (!texto.isEmpty()) {
                h->addSpacing(12);
                h->addWidget(new QLabel(texto, p));
            }
            h->addWidget(w);
        }
        h->addStretch();
        form->addRow(rotulo, h);
    };

    DBLookupComboBox1 = new QComboBox(p);
    DBLookupComboBox1->setObjectName(u"DBLookupComboBox1"_s);
    DBLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DBLookupComboBox1->setMinimumContentsLength(30);
    DBEdit1 = ligado(p, u"DBEdit1"_s, u"Nome"_s);
    // The picker and the bound name field share a line; mostraRegistro shows only one of them at a
    // time.
    linha(u"Nome:"_s, DBLookupComboBox1, {{QString(), DBEdit1}});
    connect(DBLookupComboBox1, &QComboBox::activated, this, &TFmUsuario::DBLookupComboBox1Click);

    DBEdit2 = ligado(p, u"DBEdit2"_s, u"Cargo"_s);
    form->addRow(u"Cargo:"_s, DBEdit2);
    DBEdit3 = ligado(p, u"DBEdit3"_s, u"OAB"_s);
    edtCic = campo(p, u"edtCic"_s);
    // CPF is bound through the mask; valida checks the masked display text, not the stored value.
    vinculo().ligaMascara(edtCic, u"CPF"_s, kMascaraCPF);
    LarguraPorConteudo(edtCic, 14);
    linha(u"OAB:"_s, DBEdit3, {{u"CPF:"_s, edtCic}});
    DBEdit5 = ligado(p, u"DBEdit5"_s, u"Endereco"_s);
    form->addRow(u"Endereço:"_s, DBEdit5);

    DBEdit6 = ligado(p, u"DBEdit6"_s, u"Cidade"_s);
    lucUF = new QComboBox(p);
    lucUF->setObjectName(u"lucUF"_s);
    lucUF->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    vinculo().ligaLookup(lucUF, u"UF"_s, u"UF"_s, u"UF"_s, u"UF"_s);
    // Outside editing this label shows the state's text in place of the combo box.
    pnlUF = new QLabel(p);
    pnlUF->setObjectName(u"pnlUF"_s);
    DBEdit7 = ligado(p, u"DBEdit7"_s, u"CEP"_s);
    linha(u"Cidade:"_s, DBEdit6, {{u"UF:"_s, lucUF}, {QString(), pnlUF}, {u"CEP:"_s, DBEdit7}});
    DBEdit8 = ligado(p, u"DBEdit8"_s, u"DDD"_s);
    DBEdit9 = ligado(p, u"DBEdit9"_s, u"Fone"_s);
    DBEdit10 = ligado(p, u"DBEdit10"_s, u"Fax"_s);
    linha(u"DDD:"_s, DBEdit8, {{u"Fone:"_s, DBEdit9}, {u"Fax:"_s, DBEdit10}});

    cmbArea = new QComboBox(p);
    cmbArea->setObjectName(u"cmbArea"_s);
    cmbArea->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbArea->setMinimumContentsLength(30);
    vinculo().ligaLookup(cmbArea, u"SeqArea"_s, u"Area"_s, u"SeqArea"_s, u"Descricao"_s, u"indDescr"_s);
    pnlArea = new QLabel(p);
    pnlArea->setObjectName(u"pnlArea"_s);
    btnArea = new QToolButton(p);
    btnArea->setObjectName(u"btnArea"_s);
    btnArea->setAutoRaise(true);
    btnArea->setToolTip(u"Cadastrar nova Área"_s);
    DefineGlifo(btnArea, u"ADD2"_s);
    connect(btnArea, &QToolButton::clicked, this, &TFmUsuario::btnAreaClick);
    linha(u"Área:"_s, cmbArea, {{QString(), pnlArea}, {QString(), btnArea}});

    // The password, the rate and the two yes/no rights side by side.
    grpSenha = new QGroupBox(u"Senha"_s, p);
    grpSenha->setObjectName(u"grpSenha"_s);
    auto *senha = new QFormLayout(grpSenha);
    // The password field is deliberately left unbound: only gravaSenha writes the column, and
    // always as a hash.
    DBEdit4 = campo(grpSenha, u"DBEdit4"_s);
    DBEdit4->setEchoMode(QLineEdit::Password);
    DBEdit4->setMaxLength(64);
    DBEdit4->setPlaceholderText(u"sem alteração"_s);
    LarguraPorConteudo(DBEdit4, 16);
    edtConfirmaSenha = campo(grpSenha, u"edtConfirmaSenha"_s);
    edtConfirmaSenha->setEchoMode(QLineEdit::Password);
    edtConfirmaSenha->setMaxLength(64);
    LarguraPorConteudo(edtConfirmaSenha, 16);
    senha->addRow(u"Nova:"_s, DBEdit4);
    senha->addRow(u"Confirme:"_s, edtConfirmaSenha);

    grpHonor = new QGroupBox(u"Honorários"_s, p);
    grpHonor->setObjectName(u"grpHonor"_s);
    auto *honor = new QFormLayout(grpHonor);
    DBEdit13 = campo(grpHonor, u"DBEdit13"_s);
    // Accepts digits, an optional comma and up to two decimals: "12,5" passes, "12.5" and "1,234"
    // do not, and an empty field is allowed.
    DBEdit13->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*,?[0-9]{0,2}"_s), DBEdit13));
    DBEdit13->setAlignment(Qt::AlignRight);
    LarguraPorConteudo(DBEdit13, 12);
    honor->addRow(u"R$ por hora:"_s, DBEdit13);

    auto simNao = [&](const QString &titulo, const QString &nome, QRadioButton *&sim, QRadioButton *&nao) {
        auto *g = new QGroupBox(titulo, p);
        g->setObjectName(nome);
        auto *l = new QVBoxLayout(g);
        sim = new QRadioButton(u"Sim"_s, g);
        nao = new QRadioButton(u"Não"_s, g);
        l->addWidget(sim);
        l->addWidget(nao);
        l->addStretch();
        auto *grupo = new QButtonGroup(g);
        grupo->addButton(sim);
        grupo->addButton(nao);
        // Both groups start disabled; habilitaGrupos enables them only while a row is being
        // edited.
        g->setEnabled(false);
        return g;
    };
    grpSuper = simNao(u"Supervisor"_s, u"grpSuper"_s, rdbSuperSim, rdbSuperNao);
    rdbSuperSim->setObjectName(u"rdbSuperSim"_s);
    rdbSuperNao->setObjectName(u"rdbSuperNao"_s);
    grpAudi = simNao(u"Auditoria"_s, u"grpAudi"_s, rdbAudiSim, rdbAudiNao);
    rdbAudiSim->setObjectName(u"rdbAudiSim"_s);
    rdbAudiNao->setObjectName(u"rdbAudiNao"_s);
    // Only choosing "Sim" has an effect: it checks every right. Choosing "Não" leaves the rights
    // as they are.
    connect(rdbSuperSim, &QRadioButton::clicked, this, &TFmUsuario::rdbSuperSimClick);

    auto *grupos = new QHBoxLayout;
    grupos->addWidget(grpSenha);
    grupos->addWidget(grpHonor);
    grupos->addWidget(grpSuper);
    grupos->addWidget(grpAudi);
    grupos->addStretch();

    DBMemo1 = new QPlainTextEdit(p);
    DBMemo1->setObjectName(u"DBMemo1"_s);
    DBMemo1->setTabChangesFocus(true);
    vinculo().liga(DBMemo1, u"OBS"_s);

    auto *v = new QVBoxLayout(p);
    v->addLayout(form);
    v->addLayout(grupos);
    v->addWidget(new QLabel(u"Observações:"_s, p));
    v->addWidget(DBMemo1, 1);
    return p;
}

QWidget *TFmUsuario::montaDireitos(int de, int ate, const QString &titulo)
{
    auto *p = new QWidget(this);
    auto *v = new QVBoxLayout(p);
    auto *g = new QGroupBox(titulo, p);
    auto *grade = new QGridLayout(g);
    const QList<DireitoUsuario> &direitos = DireitosDoUsuario();
    // Rows per column, rounded up so the rights fill two columns top to bottom. For example, 8
    // rights give (8 + 1) / 2 = 4 rows in two full columns; 7 give 4 rows with 3 in the second
    // column.
    const int linhas = (ate - de + 1) / 2;
    for (int i = de; i < ate; ++i) {
        const DireitoUsuario &d = direitos.at(i);
        auto *caixa = new QCheckBox(QString::fromUtf8(d.texto), g);
        // The number comes from the right's position in the whole list, so names run on across
        // both pages.
        caixa->setObjectName(u"DBCheckBox%1"_s.arg(i + 1));
        vinculo().liga(caixa, QString::fromLatin1(d.campo));
        // Kept by field name for campoEdicao and MarcaTudo.
        DBCheckBox.insert(QString::fromLatin1(d.campo), caixa);
        grade->addWidget(caixa, (i - de) % linhas, (i - de) / linhas);
    }
    v->addWidget(g);
    v->addStretch();
    return p;
}

// ---- opening and showing -----------------------------------------------------------

void TFmUsuario::abreTabelas()
{
    TelaRegistro::abreTabelas();
    if (Table1.isActive() && Sessao->logado())
        Table1.gotoKey({Sessao->UsuarioAtual});
    listaMudou();
}

// The name picker lists every user by name.
void TFmUsuario::listaMudou()
{
    const QSignalBlocker b(DBLookupComboBox1);
    DBLookupComboBox1->clear();
    if (!Table1.isActive())
        return;
    // Each entry carries the user's key, so selecting and findData work by key rather than by
    // name.
    for (const auto &[seq, nome] : UsuariosPorNome(m_db))
        DBLookupComboBox1->addItem(nome, seq);
}

void TFmUsuario::DBLookupComboBox1Click(int indice)
{
    // Ignored while a row is being edited, so the picker cannot move the table away from unsaved
    // changes.
    if (indice < 0 || Table1.isEditing() || !Table1.isActive())
        return;
    Table1.gotoKey({DBLookupComboBox1->itemData(indice)});
    atualiza();
}

bool TFmUsuario::ehProprio() const
{
    // A row being inserted is never the user's own, even before its key is assigned.
    return Table1.isActive() && !Table1.isEmpty() && Table1.state() != Table::State::Insert
           && Table1.asInteger(u"SeqUsuario"_s) == Sessao->UsuarioAtual;
}

QWidget *TFmUsuario::campoEdicao() const
{
    if (!Table1.isEditing())
        return DBLookupComboBox1;
    switch (PageControl1->currentIndex()) {
    // Focus goes to the first field of the visible page: the first right on page 2, the first
    // screen on page 3, and the name otherwise.
    case 1: return DBCheckBox.value(u"Adicionar"_s);
    case 2: return DBCheckBox.value(u"TelaProcAnd"_s);
    default: return DBEdit1;
    }
}

void TFmUsuario::mostraRegistro()
{
    const bool editando = Table1.isEditing();
    const bool comLinha = Table1.isActive() && !Table1.isEmpty();
    DBEdit1->setVisible(editando);
    DBLookupComboBox1->setVisible(!editando);
    {
        const QSignalBlocker b(DBLookupComboBox1);
        // Outside editing the picker shows the current user; while editing, or with no row, it
        // shows nothing. The blocker keeps this from counting as a change.
        DBLookupComboBox1->setCurrentIndex(comLinha && !editando
                                               ? DBLookupComboBox1->findData(Table1.value(u"SeqUsuario"_s))
                                               : -1);
    }
    lucUF->setVisible(editando);
    pnlUF->setVisible(!editando);
    // Each label is as wide as the combo box it replaces, so switching modes does not shift the
    // line.
    pnlUF->setMinimumWidth(lucUF->sizeHint().width());
    pnlUF->setText(lucUF->currentText());
    cmbArea->setVisible(editando);
    pnlArea->setVisible(!editando);
    pnlArea->setMinimumWidth(cmbArea->sizeHint().width());
    pnlArea->setText(cmbArea->currentText());
    btnArea->setVisible(editando);

    Panel2->setText(u" Usuário : "_s + (comLinha ? Table1.asString(u"Nome"_s) : QString()));
    // Radios, password and rate are refreshed from the row only outside editing, so input typed
    // during an edit is not overwritten.
    if (!editando) {
        rdbSuperSim->setChecked(comLinha && Table1.asBoolean(u"Supervisor"_s));
        rdbSuperNao->setChecked(!rdbSuperSim->isChecked());
        rdbAudiSim->setChecked(comLinha && Table1.asBoolean(u"Auditoria"_s));
        rdbAudiNao->setChecked(!rdbAudiSim->isChecked());
        DBEdit4->clear();
        edtConfirmaSenha->clear();
        DBEdit13->setText(comLinha ? textoHonorarios(Table1.asFloat(u"Honorarios"_s)) : QString());
    }
    DBEdit13->setReadOnly(!editando);
    DBEdit4->setEnabled(editando);
    edtConfirmaSenha->setEnabled(editando);

    // Nobody but a supervisor sees where passwords are set; the rate only
    // the supervisors and its own user.
    grpSenha->setVisible(Sessao->Supervisor);
    grpHonor->setVisible(Sessao->Supervisor || ehProprio());
    habilitaGrupos(editando);
    ChecaBotoes();
}

// A supervisor cannot take away his own supervision: the system is never
// left without one.
void TFmUsuario::habilitaGrupos(bool editando)
{
    // For example, a supervisor editing his own record cannot change the supervisor flag; editing
    // anyone else's record, he can.
    grpSuper->setEnabled(editando && !(ehProprio() && Sessao->Supervisor));
    grpAudi->setEnabled(editando);
}

void TFmUsuario::ChecaBotoes()
{
    const bool livre = !Table1.isEditing() && Table1.isActive() && !Table1.isEmpty();
    // Fees need: no edit in progress, a current row, the session flag not taken by an open fees
    // screen, TFmHonorario registered, and the TelaHonor right.
    btnHonorario->setEnabled(livre && Sessao->HonorariosLiberados && TelaRegistrada(u"TFmHonorario"_s)
                             && Sessao->pode(Sessao->TelaHonor));
    btnAgenda->setEnabled(livre && Sessao->AgendaLiberada && TelaRegistrada(u"TFmAgenda"_s));
}

// Only supervisors change the register.
bool TFmUsuario::podeMexer() const
{
    return Sessao->Supervisor;
}

void TFmUsuario::ajustaEstado(TStatus &s)
{
    s.Total = u"Total de registros : %1"_s.arg(s.Quantidade);
    if (!Sessao->Supervisor)
        s.PodeNovo = s.PodeEditar = s.PodeRemover = false;
    // Nobody may remove his own record, supervisor or not.
    if (ehProprio())
        s.PodeRemover = false;
}

// ---- adding and changing ---------------------------------------------------------

// A new user starts with the office's city, state and dialling code and
// without any right: each is given on purpose.
void TFmUsuario::tblNewRecord(Table &t)
{
    if (Dados) {
        TConfiguracao &config = Dados->Configuracao();
        config.Le();
        t.setValue(u"Cidade"_s, config.texto(u"CidadeDefault"_s));
        t.setValue(u"UF"_s, config.texto(u"UFDefault"_s));
        t.setValue(u"DDD"_s, config.texto(u"DDDDefault"_s));
    }
    // The blank area stands for "no area" until one is chosen.
    t.setValue(u"SeqArea"_s, Sessao->BrancoArea);
    t.setValue(u"Honorarios"_s, 0.0);
    t.setValue(u"Supervisor"_s, false);
    t.setValue(u"Auditoria"_s, false);
    // Every right starts false; a right is granted only by checking its box or by choosing
    // supervisor.
    for (const DireitoUsuario &d : DireitosDoUsuario())
        t.setValue(QString::fromLatin1(d.campo), false);
}

void TFmUsuario::depoisDeEditar()
{
    DBEdit4->clear();
    edtConfirmaSenha->clear();
    // Left blank, a changed user keeps his password; a new one must get one.
    DBEdit4->setPlaceholderText(acaoLog() == AcaoLog::Adicionou ? QString() : u"sem alteração"_s);
    if (acaoLog() == AcaoLog::Adicionou) {
        PageControl1->setCurrentIndex(0);
        rdbSuperNao->setChecked(true);
        rdbAudiNao->setChecked(true);
        // The rate field is not bound, so a new user's rate text is set here to 0,00.
        DBEdit13->setText(textoHonorarios(0));
    }
}

void TFmUsuario::rdbSuperSimClick()
{
    MarcaTudo();
}

void TFmUsuario::MarcaTudo()
{
    for (QCheckBox *c : std::as_const(DBCheckBox))
        c->setChecked(true);
    // While editing, the rights are also written straight into the row, alongside checking the
    // bound boxes.
    if (Table1.isEditing())
        for (const DireitoUsuario &d : DireitosDoUsuario())
            Table1.setValue(QString::fromLatin1(d.campo), true);
}

void TFmUsuario::falhaNoNome(const QString &mensagem)
{
    if (!mensagem.isEmpty())
        dialogos().erro(mensagem);
    PageControl1->setCurrentIndex(0);
    DBEdit1->setFocus();
}

// An empty rate is 0; a negative or unreadable one is refused.
bool TFmUsuario::leHonorarios()
{
    const QString texto = DBEdit13->text().trimmed();
    bool ok = true;
    // LeValor parses the text; a blank field counts as 0 and is not an error.
    const double valor = texto.isEmpty() ? 0.0 : LeValor(texto, &ok);
    if (!ok || valor < 0) {
        dialogos().erro(kHonorarioInvalido);
        PageControl1->setCurrentIndex(0);
        DBEdit13->setFocus();
        return false;
    }
    Table1.setValue(u"Honorarios"_s, valor);
    return true;
}

// The password typed twice becomes a new hash; left blank, the stored one
// stays, except on a new user, who must have one.
bool TFmUsuario::gravaSenha()
{
    const QString nova = DBEdit4->text();
    const QString confirma = edtConfirmaSenha->text();
    auto recusa = [this](const QString &mensagem) {
        dialogos().erro(mensagem);
        PageControl1->setCurrentIndex(0);
        DBEdit4->setFocus();
        return false;
    };
    if (SoBrancos(nova) && SoBrancos(confirma))
        return Table1.state() == Table::State::Insert ? recusa(kSemSenha) : true;
    // The two entries are compared ignoring case and surrounding blanks, while the hash is taken
    // from the first entry exactly as typed.
    if (nova.trimmed().toUpper() != confirma.trimmed().toUpper())
        return recusa(kSenhaNaoConfere);
    try {
        // Any exception from the hash becomes a refusal, so the save stops instead of writing a
        // partial record.
        Table1.setValue(u"Senha"_s, HashSenha(nova));
    } catch (const std::exception &) {
        return recusa(u"Não foi possível gravar a senha."_s);
    }
    return true;
}

bool TFmUsuario::valida()
{
    Table &t = Table1;
    // The text fields are trimmed before the checks, so the name test and the saved row both see
    // trimmed values.
    for (const char *c : {"Nome", "Endereco", "Cidade", "CEP", "DDD", "Fone", "Fax", "Cargo", "CPF", "OAB"})
        t.setValue(QString::fromLatin1(c), t.asString(QString::fromLatin1(c)).trimmed());

    // The login finds a user by name whatever the letter case, so two names
    // that differ only in case would be one.
    const QString nome = t.asString(u"Nome"_s);
    if (nome.isEmpty()) {
        falhaNoNome(kNomeInvalido);
        return false;
    }
    // A new row has no key yet; -1 matches no stored user, so every existing name counts against
    // it.
    const int seq = t.state() == Table::State::Insert ? -1 : t.asInteger(u"SeqUsuario"_s);
    store::Query outros(m_db, u"SELECT SeqUsuario, Nome FROM Usuario"_s);
    for (outros.open(); !outros.eof(); outros.next())
        if (outros.asInteger(u"SeqUsuario"_s) != seq
            && outros.asString(u"Nome"_s).compare(nome, Qt::CaseInsensitive) == 0) {
            falhaNoNome(kJaCadastrado);
            return false;
        }

    // A null area is replaced by the blank area before the reference check, so it passes as "no
    // area".
    if (t.isNull(u"SeqArea"_s))
        t.setValue(u"SeqArea"_s, Sessao->BrancoArea);
    Table area(m_db, u"Area"_s);
    // The range is a single key, so the check sees only the chosen area row.
    area.setRange({t.value(u"SeqArea"_s)}, {t.value(u"SeqArea"_s)});
    area.open();
    if (!ChecaReferencia(area, u"A"_s, u"Área"_s)) {
        PageControl1->setCurrentIndex(0);
        cmbArea->setFocus();
        return false;
    }

    if (!ValidaCPF(edtCic->displayText())) {
        PageControl1->setCurrentIndex(0);
        edtCic->setFocus();
        edtCic->selectAll();
        return false;
    }
    // The rate is checked before the password, and each shows its own error and focus; a bad rate
    // leaves the password unchecked.
    if (!leHonorarios() || !gravaSenha())
        return false;

    t.setValue(u"Auditoria"_s, rdbAudiSim->isChecked());
    t.setValue(u"Supervisor"_s, rdbSuperSim->isChecked());
    // Choosing supervisor grants every right at save time, even if some boxes were cleared after
    // clicking "Sim".
    if (rdbSuperSim->isChecked())
        MarcaTudo();
    // Only a user with the blank area gets OutrasAreas set; other users' flag is left as it was.
    if (t.asFloat(u"SeqArea"_s) == Sessao->BrancoArea)
        t.setValue(u"OutrasAreas"_s, true);
    return true;
}

QString TFmUsuario::textoLog() const
{
    return u"Usuário - "_s + Table1.asString(u"Nome"_s);
}

// The logged-in user saving his own record works under the new rights at once.
void TFmUsuario::depoisDeGravar()
{
    listaMudou();
    // Reloads the session's rights from the saved row, so screens the user just lost or gained
    // take effect without a new login.
    if (Table1.asInteger(u"SeqUsuario"_s) == Sessao->UsuarioAtual)
        CarregaDireitos(m_db, Table1, *Sessao);
}

void TFmUsuario::depoisDeCancelar()
{
    DBEdit4->clear();
    edtConfirmaSenha->clear();
}

// The rate must be a value before the rights pages are shown.
bool TFmUsuario::PageControl1Changing(int pagina)
{
    // Leaving the first page while editing with a blank rate is refused and the tab is sent back,
    // with its signal blocked so the check does not run again. m_pagina is updated only when the
    // change is allowed.
    if (m_pagina == 0 && pagina != 0 && Table1.isEditing() && DBEdit13->text().trimmed().isEmpty()) {
        dialogos().erro(kHonorarioInvalido);
        const QSignalBlocker b(PageControl1);
        PageControl1->setCurrentIndex(0);
        DBEdit13->setFocus();
        return false;
    }
    m_pagina = pagina;
    return true;
}

void TFmUsuario::btnAreaClick()
{
    if (!Table1.isEditing())
        return;
    // The area keys are taken before the area screen opens; afterwards the highest key not in that
    // set is chosen. For example, before {1, 2, 5} and after {1, 2, 5, 6, 7}, area 7 is selected;
    // with no new area, the choice is kept.
    QSet<int> antes;
    {
        Table areas(m_db, u"Area"_s);
        for (areas.open(); !areas.eof(); areas.next())
            antes.insert(areas.asInteger(u"SeqArea"_s));
    }
    AbreTela(u"TFmArea"_s, this);
    int nova = -1;
    {
        Table areas(m_db, u"Area"_s);
        for (areas.open(); !areas.eof(); areas.next())
            if (const int seq = areas.asInteger(u"SeqArea"_s); !antes.contains(seq))
                nova = qMax(nova, seq);
    }
    vinculo().recarregaLookup(cmbArea);
    if (nova >= 0)
        cmbArea->setCurrentIndex(cmbArea->findData(nova));
}

// ---- removing ------------------------------------------------------------------

bool TFmUsuario::AchouProc(int seqUsuario)
{
    Table processos(m_db, u"Processo"_s);
    processos.setIndexName(u"indUsuario"_s);
    processos.open();
    // Looks the user up through the process table's user index; any process under him blocks the
    // removal.
    return processos.findKey({seqUsuario});
}

bool TFmUsuario::AchouPauta(int seqUsuario)
{
    store::Query pauta(m_db, u"SELECT SeqAgenda FROM Agenda WHERE SeqUsuario = :SeqUsuario AND Tipo < 3 "
                             "AND DataPautaPessoal IS NOT NULL"_s);
    pauta.setParam(u"SeqUsuario"_s, seqUsuario);
    pauta.open();
    // Same selection as the blocking query in RemoveUsuario, checked here before the dialog opens.
    return !pauta.isEmpty();
}

void TFmUsuario::SBExcluirClick()
{
    // Nothing happens without a current row, during an edit, for a non-supervisor, or on one's own
    // record.
    if (!Table1.isActive() || Table1.isEmpty() || Table1.isEditing() || !Sessao->Supervisor || ehProprio())
        return;
    if (!dialogos().confirma(msg::ConfirmaRemocao))
        return;
    const int seq = Table1.asInteger(u"SeqUsuario"_s);
    const QString nome = Table1.asString(u"Nome"_s);
    if (AchouProc(seq)) {
        dialogos().erro(u"O Usuário não poderá ser removido.\rExiste(m) processo(s) de sua responsabilidade."_s);
        return;
    }
    if (AchouPauta(seq)) {
        dialogos().erro(u"O Usuário não poderá ser removido.\rExiste(m) Pauta(s) de sua responsabilidade."_s);
        return;
    }
    // Raised only for the duration of the ChecaRemocao call.
    m_sondando = true;
    const bool pode = ChecaRemocao(Table1, u"O"_s, u"usuário"_s);
    m_sondando = false;
    if (pode) {
        TFmDelUsu remocao(m_db, seq, this);
        dialogos().abreTela(remocao);
        // Back on the user's place in the list, or the next name.
        Table1.close();
        Table1.open();
        if (!Table1.gotoKey({seq}))
            Table1.findNearest({nome});
        recontar();
        listaMudou();
    }
    atualiza();
}

// ---- the user's diary and fees ---------------------------------------------------

// The other library's screen opens on the selected user; its re-entry flag
// stays cleared while it is open.
void TFmUsuario::abreDoUsuario(const QString &tela, bool TSessao::*liberada)
{
    const int seq = Table1.asInteger(u"SeqUsuario"_s);
    // The session flag is cleared while the other screen is open, which keeps its button off and
    // the screen from being opened twice. AoSair sets it back when the block ends, even if
    // AbreTela throws.
    Sessao->*liberada = false;
    Sessao->AnotacaoAtual = -1;
    Sessao->ProcessoAtual = -1;
    {
        AoSair libera([liberada] { Sessao->*liberada = true; });
        AbreTela(tela, this, [seq](QDialog &d) {
            // The screen is opened on its first page and on the selected user.
            d.setProperty("pagina", 0);
            d.setProperty("usuario", seq);
        });
    }
    // The hint setting may have been switched inside the other screen.
    mmoDica->aplicaSessao();
    ChecaBotoes();
}

void TFmUsuario::btnAgendaClick()
{
    // Acts only while the button is enabled, so a click cannot bypass the checks in ChecaBotoes.
    if (btnAgenda->isEnabled())
        abreDoUsuario(u"TFmAgenda"_s, &TSessao::AgendaLiberada);
}

void TFmUsuario::btnHonorarioClick()
{
    if (btnHonorario->isEnabled())
        abreDoUsuario(u"TFmHonorario"_s, &TSessao::HonorariosLiberados);
}

// ---- printing --------------------------------------------------------------------

void TFmUsuario::imprime()
{
    TFrmRlDestino destino(this);
    const int escolha = EscolheDestino(destino);
    // A negative choice means the destination dialog was cancelled and nothing is printed.
    if (escolha < 0)
        return;
    std::unique_ptr<TFRlUsu> rel;
    {
        CursorOcupado ocupado;
        // The busy cursor covers only building the report, not its output.
        rel = std::make_unique<TFRlUsu>(m_db);
    }
    rel->Executa(escolha);
}

} // namespace tvx
