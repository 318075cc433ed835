/*
 * Supports a first run: PrecisaPrimeiroUsuario tells whether Usuario has any named row,
 * CriaPrimeiroSupervisor inserts one row with every listed right and every "Tela" column set, and
 * TFmPrimeiroUsuario collects the name and a password typed twice. The dialog checks its fields,
 * refuses a name already present, then calls CriaPrimeiroSupervisor on its own database. Store
 * errors and other standard exceptions are shown as messages and leave the dialog open for another
 * try; only a created row leads to accept().
 */
#include "ui/login/primeirousuario.h"

#include "ui/dialogos.h"
#include "data/senha.h"
#include "data/sessao.h"
#include "store/table.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace tvx {

using store::Condition;
using store::StoreError;
using store::Table;

namespace {

const QString kUsuario = QStringLiteral("Usuario");
const QString kNome = QStringLiteral("Nome");

// The rights a supervisor's row carries besides the screens (every column
// whose name starts with "Tela").
const char *const kDireitos[] = {"Supervisor", "Auditoria", "Editar", "Adicionar", "Apagar", "Imprimir",
                                 "OutrosProcessos", "OutrasAgendas", "OutrosHonorarios", "OutrasAreas"};

} // namespace

bool PrecisaPrimeiroUsuario(store::Database &db)
{
    Table t(db, kUsuario);
    // The filter leaves out rows with an empty name, so a table holding only a blank-named row
    // still counts as empty.
    t.setFilter(QStringLiteral("Nome <> ''"));
    t.open();
    return t.isEmpty();
}

void CriaPrimeiroSupervisor(store::Database &db, const QString &nome, const QString &senha)
{
    const QString limpo = nome.trimmed();
    if (limpo.isEmpty())
        throw StoreError(Condition::Other, QStringLiteral("Entre com o nome do usuário."));
    // Hashing takes a noticeable moment; do it before any row is touched.
    const QString hash = HashSenha(senha);

    // The insert happens outside the try so that the catch can assume a pending row; any failure
    // while filling or posting cancels that row if it is still being edited and rethrows the
    // original exception unchanged.
    Table t(db, kUsuario);
    t.open();
    t.insert();
    try {
        t.setValue(kNome, limpo);
        t.setValue(QStringLiteral("Senha"), hash);
        for (const char *direito : kDireitos)
            t.setValue(QLatin1String(direito), true);
        // The match ignores case, so columns such as "TelaClientes" and "telaagenda" are both set.
        for (const QString &campo : t.fieldNames())
            if (campo.startsWith(QLatin1String("Tela"), Qt::CaseInsensitive))
                t.setValue(campo, true);
        // Reads the global session, which must already exist when this runs.
        t.setValue(QStringLiteral("SeqArea"), Sessao->BrancoArea);
        t.post();
    } catch (...) {
        if (t.isEditing())
            t.cancel();
        throw;
    }
    // The flush comes after the row is posted and outside the try, so a failure here propagates
    // without any cancel.
    t.flush();
}

TFmPrimeiroUsuario::TFmPrimeiroUsuario(store::Database &db, QWidget *parent) : QDialog(parent), m_db(db)
{
    setWindowTitle(QStringLiteral("Tarvex - Primeiro Supervisor"));
    setModal(true);

    lblExplica = new QLabel(QStringLiteral("Nenhum usuário está cadastrado.\n"
                                           "Cadastre o supervisor do sistema: ele terá todos os direitos\n"
                                           "e poderá cadastrar os demais usuários."),
                            this);

    edtNome = new QLineEdit(this);
    edtNome->setMaxLength(60);
    edtSenha = new QLineEdit(this);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setMaxLength(64);
    edtConfirma = new QLineEdit(this);
    edtConfirma->setEchoMode(QLineEdit::Password);
    edtConfirma->setMaxLength(64);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Nome:"), edtNome);
    campos->addRow(QStringLiteral("&Senha:"), edtSenha);
    campos->addRow(QStringLiteral("&Confirme a senha:"), edtConfirma);

    btnOk = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancelar"),
                                this);
    // With auto-default off, Enter pressed while Cancel has focus still goes to the default OK
    // button.
    btnCancel->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancel);

    auto *tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(12, 12, 12, 12);
    tudo->addWidget(lblExplica);
    tudo->addSpacing(6);
    tudo->addLayout(campos);
    tudo->addSpacing(6);
    tudo->addLayout(botoes);
    // The dialog takes exactly the size its layout needs and cannot be resized.
    tudo->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOk, &QPushButton::clicked, this, &TFmPrimeiroUsuario::btnOkClick);
    // Cancel rejects the dialog, and the caller takes that as "no user created".
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFmPrimeiroUsuario::nomeJaCadastrado(const QString &nome)
{
    Table t(m_db, kUsuario);
    t.open();
    // Reads the whole table, blank row included; the case-insensitive match means "ANA" blocks
    // "ana".
    return t.locate(kNome, nome, {.caseInsensitive = true});
}

void TFmPrimeiroUsuario::btnOkClick()
{
    const QString nome = edtNome->text().trimmed();
    if (nome.isEmpty()) {
        dialogos().erro(QStringLiteral("Entre com o nome do usuário."));
        edtNome->setFocus();
        return;
    }
    // A supervisor without a password would leave every right open to
    // whoever sits at the workstation.
    if (edtSenha->text().trimmed().isEmpty()) {
        dialogos().erro(QStringLiteral("Entre com a senha do supervisor."));
        edtSenha->setFocus();
        return;
    }
    // Letter case does not matter at login, so it does not here either.
    if (edtSenha->text().trimmed().toUpper() != edtConfirma->text().trimmed().toUpper()) {
        dialogos().erro(QStringLiteral("As senhas digitadas não conferem.\rDigite a senha novamente."));
        edtSenha->clear();
        edtConfirma->clear();
        edtSenha->setFocus();
        return;
    }
    // The duplicate check and the creation share one handler: a StoreError shows its own message,
    // and any other standard exception shows a generic one.
    try {
        if (nomeJaCadastrado(nome)) {
            dialogos().erro(QStringLiteral("Usuário já cadastrado."));
            edtNome->setFocus();
            return;
        }
        // What gets hashed is the first field's text as typed, untrimmed.
        CriaPrimeiroSupervisor(m_db, nome, edtSenha->text());
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return;
    } catch (const std::exception &) {
        dialogos().erro(QStringLiteral("Erro na gravação do registro."));
        return;
    }
    // Both password fields are cleared before the dialog closes.
    edtSenha->clear();
    edtConfirma->clear();
    accept();
}

} // namespace tvx
