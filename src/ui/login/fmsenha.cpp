#include "ui/login/fmsenha.h"

#include "data/dados.h"
#include "ui/dialogos.h"
#include "data/relogio.h"
#include "data/senha.h"
#include "data/sessao.h"
#include "ui/formato.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace tvx {

using store::StoreError;
using store::Table;

namespace {

const QString kUsuario = QStringLiteral("Usuario");
const QString kArea = QStringLiteral("Area");
const QString kNome = QStringLiteral("Nome");
const QString kSenha = QStringLiteral("Senha");
// The last user who logged in on this workstation (a name, never a password).
const QString kUltimoUsuario = QStringLiteral("login/ultimoUsuario");
const QString kSenhaInvalida = QStringLiteral("Senha do usuário inválida.\rTente novamente.");

QLabel *painel(QStatusBar *barra, int stretch)
{
    auto *l = new QLabel(barra);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(4, 0, 4, 0);
    barra->addPermanentWidget(l, stretch);
    return l;
}

} // namespace

TFmSenha::TFmSenha(QWidget *parent) : TFmSenha(Dados->db(), parent) {}

TFmSenha::TFmSenha(store::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    Table1 = std::make_unique<Table>(m_db, kUsuario);
    Table1->setIndexName(QStringLiteral("indNomeUsu"));
    Table2 = std::make_unique<Table>(m_db, kArea);
    montaTela();
}

TFmSenha::~TFmSenha() = default;

void TFmSenha::montaTela()
{
    setWindowTitle(QStringLiteral("Tarvex - Entrada no Sistema"));
    setModal(true);

    Image1 = new QLabel(this);
    const QIcon cadeado = QIcon::fromTheme(QStringLiteral("dialog-password"),
                                           style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    Image1->setPixmap(cadeado.pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumContentsLength(24);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    Password->setMaxLength(64);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Usuário:"), ComboBox1);
    campos->addRow(QStringLiteral("&Senha:"), Password);

    // Enter anywhere on the screen presses OK (the default button); the
    // password edit passes Enter on to the dialog. Esc is the dialog's reject.
    Okbtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    Okbtn->setDefault(true);
    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"),
                                this);
    btnCancel->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(Okbtn);
    botoes->addWidget(btnCancel);

    auto *direita = new QVBoxLayout;
    direita->addLayout(campos);
    direita->addSpacing(6);
    direita->addLayout(botoes);

    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(12, 12, 12, 8);
    corpo->setSpacing(12);
    corpo->addWidget(Image1);
    corpo->addLayout(direita, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    Painel0 = painel(StatusBar1, 1);
    Painel1 = painel(StatusBar1, 2);
    Painel2 = painel(StatusBar1, 0);

    auto *tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    tudo->addLayout(corpo);
    tudo->addWidget(StatusBar1);
    tudo->setSizeConstraint(QLayout::SetFixedSize);

    // The clock panel is refreshed only when someone starts the timer; the
    // screen itself leaves it stopped.
    Timer1 = new QTimer(this);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, &TFmSenha::Timer1Timer);

    connect(Okbtn, &QPushButton::clicked, this, &TFmSenha::OKBtnClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFmSenha::btnCancelClick);
}

void TFmSenha::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TFmSenha::FormActivate()
{
    const QDate hoje = Relogio::hoje();
    Painel0->setText(DiaDaSemana(hoje));
    Painel1->setText(DataPorExtenso(hoje));
    Painel2->setText(Hora(Relogio::agora()));

    Timer1->stop();
    Password->clear();

    ComboBox1->clear();
    try {
        // Reopened each time so that users added or removed by other
        // workstations since the last login show up.
        Table1->close();
        Table1->open();
        for (Table1->first(); !Table1->eof(); Table1->next()) {
            // The catalog's blank row has no name; nobody logs in as it.
            const QString nome = Table1->asString(kNome);
            if (!nome.isEmpty())
                ComboBox1->addItem(nome);
        }
        if (!Table2->isActive())
            Table2->open();
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // The workstation's last user is chosen already: typing starts in the
    // password.
    if (ComboBox1->count() > 0) {
        const int ultimo = ComboBox1->findText(QSettings().value(kUltimoUsuario).toString());
        ComboBox1->setCurrentIndex(qMax(0, ultimo));
        Password->setFocus();
    } else {
        ComboBox1->setFocus();
    }
}

bool TFmSenha::SenhaOK()
{
    const QString nome = ComboBox1->currentText();
    const QString digitada = Password->text();
    Password->clear();

    const TSessao anterior = *Sessao;
    try {
        if (!Table1->isActive())
            Table1->open();
        if (!Table2->isActive())
            Table2->open();

        // An empty name would find the blank row, which is nobody.
        bool confere = false;
        QString armazenada;
        if (!nome.isEmpty() && Table1->findKey({nome})) {
            armazenada = Table1->asString(kSenha);
            confere = ConfereSenha(armazenada, digitada);
        }
        if (!confere) {
            dialogos().informacao(kSenhaInvalida);
            return false;
        }

        // Written before the session changes, so under the previous user's
        // name and audit right.
        if (Sessao->UsuarioAtual != -1)
            Dados->GravaLog(5, QStringLiteral("Saída do Sistema"));
        carregaSessao();
        renovaHash(armazenada, digitada);
        QSettings().setValue(kUltimoUsuario, nome);
        Dados->GravaLog(4, QStringLiteral("Entrada no Sistema"));
        return true;
    } catch (const StoreError &e) {
        *Sessao = anterior;
        dialogos().erro(e.message());
    } catch (const std::exception &) {
        *Sessao = anterior;
        dialogos().erro(QStringLiteral("Erro na verificação da senha."));
    }
    return false;
}

void TFmSenha::carregaSessao()
{
    TSessao &s = *Sessao;
    const Table &u = *Table1;
    s.UsuarioAtual = u.asInteger(QStringLiteral("SeqUsuario"));
    s.Supervisor = u.asBoolean(QStringLiteral("Supervisor"));
    s.NomeUsuario = u.asString(kNome);
    s.Auditoria = u.asBoolean(QStringLiteral("Auditoria"));
    s.Editar = u.asBoolean(QStringLiteral("Editar"));
    s.Adicionar = u.asBoolean(QStringLiteral("Adicionar"));
    s.Apagar = u.asBoolean(QStringLiteral("Apagar"));
    s.Imprimir = u.asBoolean(QStringLiteral("Imprimir"));
    s.OutrosProcessos = u.asBoolean(QStringLiteral("OutrosProcessos"));
    s.OutrasAgendas = u.asBoolean(QStringLiteral("OutrasAgendas"));
    s.OutrosHonorarios = u.asBoolean(QStringLiteral("OutrosHonorarios"));

    // A user without an area, or with the blank one, works with every area.
    s.OutrasAreas = true;
    s.DescricaoArea.clear();
    s.AreaUsuario = s.BrancoArea;
    if (!u.isNull(QStringLiteral("SeqArea"))) {
        const double area = u.asFloat(QStringLiteral("SeqArea"));
        if (Table2->findKey({area})) {
            s.DescricaoArea = Table2->asString(QStringLiteral("Descricao"));
            s.AreaUsuario = area;
            if (area != s.BrancoArea)
                s.OutrasAreas = u.asBoolean(QStringLiteral("OutrasAreas"));
        }
    }

    s.TelaProcAnd = u.asBoolean(QStringLiteral("TelaProcAnd"));
    s.TelaPessoa = u.asBoolean(QStringLiteral("TelaPessoa"));
    s.TelaContaCor = u.asBoolean(QStringLiteral("TelaContaCor"));
    s.TelaHonor = u.asBoolean(QStringLiteral("TelaHonor"));
    s.TelaIndice = u.asBoolean(QStringLiteral("TelaIndice"));
    s.TelaPContra = u.asBoolean(QStringLiteral("TelaPContra"));
    s.TelaAdvContra = u.asBoolean(QStringLiteral("TelaAdvContra"));
    s.TelaNatAsRitPro = u.asBoolean(QStringLiteral("TelaNatAsRitPro"));
    s.TelaForVar = u.asBoolean(QStringLiteral("TelaForVar"));
    s.TelaUsu = u.asBoolean(QStringLiteral("TelaUsu"));
    s.TelaConfig = u.asBoolean(QStringLiteral("TelaConfig"));
}

// A clear-text Senha (left from before passwords were hashed) or a hash with
// outdated parameters is replaced now that the typed password is known to be
// right. A row another workstation is editing keeps its old value until the
// next login; the login itself does not depend on this.
void TFmSenha::renovaHash(const QString &armazenada, const QString &digitada)
{
    if (!SenhaPrecisaNovoHash(armazenada))
        return;
    try {
        const QString novo = HashSenha(digitada);
        Table1->edit();
        if (Table1->asString(kSenha) == armazenada) { // unchanged since it was checked
            Table1->setValue(kSenha, novo);
            Table1->post();
            Table1->flush();
        } else {
            Table1->cancel();
        }
    } catch (const std::exception &) {
        if (Table1->isEditing())
            Table1->cancel();
    }
}

void TFmSenha::OKBtnClick()
{
    if (SenhaOK())
        accept();
    else
        Password->setFocus();
}

void TFmSenha::btnCancelClick()
{
    reject();
}

void TFmSenha::Timer1Timer()
{
    Timer1->stop();
    Painel2->setText(Hora(Relogio::agora()));
    try {
        if (Table1->state() == Table::State::Browse)
            Table1->refresh();
        if (Table2->state() == Table::State::Browse)
            Table2->refresh();
    } catch (const StoreError &) {
        // A clock tick is no place for an error box; the next login reports it.
    }
}

void TFmSenha::FormClose()
{
    Table1->close();
    Timer1->stop();
}

void TFmSenha::done(int r)
{
    FormClose();
    QDialog::done(r);
}

} // namespace tvx
