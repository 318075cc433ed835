/*
 * The send dialog builds its widgets once in the constructor and refills them each time the
 * program shows it. FormActivate reloads the recipient list from UsuariosPorNome, leaving out the
 * logged-in user's own name, and clears subject and text. Marca ticks entries of the list as it
 * stands, so it only finds names after FormActivate has filled it. BitBtn1 goes through Grava,
 * which collects the ticked users' numbers kept under Qt::UserRole and hands them with date,
 * subject and text to EnviaMensagem. The dialog accepts only when Grava returns true.
 */
#include "users/correio/fmmail.h"

#include "data/relogio.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/dialogos.h"
#include "ui/icones.h"
#include "ui/ocupado.h"
#include "users/correio/correio.h"
#include "users/usuarios/usuarios.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;

TFmMail::TFmMail(store::Database &db, QWidget *parent) : Tela(parent), m_db(db)
{
    setWindowTitle(u"Enviar Mensagem"_s);
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(u"CheckListBox1"_s);
    tmrData = new QDateEdit(this);
    tmrData->setObjectName(u"tmrData"_s);
    tmrData->setDisplayFormat(u"dd/MM/yyyy"_s);
    tmrData->setCalendarPopup(true);
    edtAssunto = new QLineEdit(this);
    edtAssunto->setObjectName(u"edtAssunto"_s);
    edtAssunto->setMaxLength(100);
    mmoMensagem = new QPlainTextEdit(this);
    mmoMensagem->setObjectName(u"mmoMensagem"_s);
    mmoMensagem->setTabChangesFocus(true);

    BitBtn1 = new QPushButton(u"&Enviar"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    DefineGlifo(BitBtn1, u"ENVMAIL"_s);
    BitBtn2 = new QPushButton(u"&Fechar"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    DefineGlifo(BitBtn2, u"CANCELAR"_s);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TFmMail::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFmMail::BitBtn2Click);

    auto *destinos = new QVBoxLayout;
    auto *Label1 = new QLabel(u"&Para:"_s, this);
    Label1->setBuddy(CheckListBox1);
    destinos->addWidget(Label1);
    destinos->addWidget(CheckListBox1, 1);

    auto *form = new QFormLayout;
    auto *Label2 = new QLabel(u"&Data de envio:"_s, this);
    Label2->setBuddy(tmrData);
    auto *data = new QHBoxLayout;
    data->addWidget(tmrData);
    data->addStretch();
    form->addRow(Label2, data);
    auto *Label3 = new QLabel(u"&Assunto:"_s, this);
    Label3->setBuddy(edtAssunto);
    form->addRow(Label3, edtAssunto);
    auto *texto = new QVBoxLayout;
    texto->addLayout(form);
    auto *Label5 = new QLabel(u"&Mensagem:"_s, this);
    Label5->setBuddy(mmoMensagem);
    texto->addWidget(Label5);
    texto->addWidget(mmoMensagem, 1);

    auto *meio = new QHBoxLayout;
    meio->addLayout(destinos, 1);
    meio->addLayout(texto, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(u"Marque os destinatários da mensagem."_s);

    auto *v = new QVBoxLayout(this);
    v->addLayout(meio, 1);
    v->addLayout(botoes);
    v->addWidget(StatusBar1);
    tamanhoInicial(0.45, 0.5);
}

// Only a non-spontaneous show, one the program asked for, resets the form. A spontaneous one, such
// as the window system showing it again, keeps the ticks and the text already typed.
void TFmMail::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    if (!e->spontaneous())
        FormActivate();
}

// Every other user with a name, in name order, none ticked; today's date.
void TFmMail::FormActivate()
{
    CheckListBox1->clear();
    try {
        // Each user's number is stored with its item under Qt::UserRole, so Grava sends by number
        // and not by the name shown.
        for (const auto &[seq, nome] : UsuariosPorNome(m_db)) {
            if (nome == Sessao->NomeUsuario)
                continue;
            auto *item = new QListWidgetItem(nome, CheckListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(Qt::UserRole, seq);
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // This only gives the list a current row for the keyboard; no user is ticked.
    if (CheckListBox1->count() > 0)
        CheckListBox1->setCurrentRow(0);
    mmoMensagem->clear();
    edtAssunto->clear();
    // A message may wait for a later day, not go back in time.
    tmrData->setMinimumDate(Relogio::hoje());
    tmrData->setDate(Relogio::hoje());
    CheckListBox1->setFocus();
}

bool TFmMail::Marca(const QString &nome)
{
    // An exact match means a partial name ticks nobody. Every item with that name is ticked, and
    // one match is enough to return true.
    const auto achados = CheckListBox1->findItems(nome, Qt::MatchExactly);
    for (QListWidgetItem *i : achados)
        i->setCheckState(Qt::Checked);
    return !achados.isEmpty();
}

bool TFmMail::Grava()
{
    QList<int> destinos;
    // Recipients are collected in list order, which is name order.
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            destinos << CheckListBox1->item(i)->data(Qt::UserRole).toInt();
    if (destinos.isEmpty()) {
        dialogos().informacao(u"Sua mensagem não será enviada. \rÉ preciso escolher algum usuário do  \rsistema para "
                              "receber a mensagem."_s);
        return false;
    }
    try {
        // ocupado lives only inside the try block, so it ends before the error dialog in the catch
        // is shown.
        CursorOcupado ocupado;
        EnviaMensagem(m_db, Sessao->UsuarioAtual, destinos, tmrData->date(), edtAssunto->text(),
                      mmoMensagem->toPlainText());
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
        return false;
    }
    return true;
}

void TFmMail::BitBtn1Click()
{
    // On false the dialog stays open with its ticks and text intact, so the user can correct and
    // send again.
    if (Grava())
        accept();
}

void TFmMail::BitBtn2Click()
{
    // Closing sends nothing and drops what was typed, because the next show resets the form.
    reject();
}

} // namespace tvx
