// The users of the system: their personal data, password, hourly rate,
// practice area and the rights the login loads. Every user may browse the
// register; only supervisors add, change and remove users. The screen
// prints the users list and opens the selected user's diary and fees.
//
// The password is never shown to anyone: its field is write-only, left
// blank it keeps the stored hash, typed it is stored as a new Argon2id
// hash. A new user has no right until one is ticked and must be given a
// password.
#pragma once

#include "store/table.h"
#include "ui/telaregistro.h"

#include <QHash>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace tvx {

struct TSessao;

class TFmUsuario : public TelaRegistro {
    Q_OBJECT
public:
    explicit TFmUsuario(store::Database &db, QWidget *parent = nullptr);
    ~TFmUsuario() override;

    store::Table &Table1; // Usuario by name, the blank row left out

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3;
    QLabel *Panel2;               // " Usuário : " + name
    QComboBox *DBLookupComboBox1; // the name picker while browsing
    QLineEdit *DBEdit1;           // the name while adding or changing
    QLineEdit *DBEdit2, *DBEdit3; // Cargo, OAB
    QLineEdit *edtCic;            // CPF
    QLineEdit *DBEdit5, *DBEdit6, *DBEdit7; // Endereco, Cidade, CEP
    QLineEdit *DBEdit8, *DBEdit9, *DBEdit10; // DDD, Fone, Fax
    QComboBox *lucUF;
    QLabel *pnlUF;
    QComboBox *cmbArea;
    QLabel *pnlArea;
    QToolButton *btnArea;
    QGroupBox *grpSenha;
    QLineEdit *DBEdit4;           // the new password (write-only)
    QLineEdit *edtConfirmaSenha;
    QGroupBox *grpHonor;
    QLineEdit *DBEdit13;          // hourly rate
    QGroupBox *grpSuper, *grpAudi;
    QRadioButton *rdbSuperSim, *rdbSuperNao, *rdbAudiSim, *rdbAudiNao;
    QPlainTextEdit *DBMemo1;      // OBS
    QToolButton *btnHonorario, *btnAgenda;
    QHash<QString, QCheckBox *> DBCheckBox; // the tick box of each right, by column

    // Every right ticked (and, while editing, set in the row).
    void MarcaTudo();
    // Whether the user answers for a process / has a Pauta annotation.
    bool AchouProc(int seqUsuario);
    bool AchouPauta(int seqUsuario);

public slots:
    void SBExcluirClick();
    void btnAreaClick();
    void btnHonorarioClick();
    void btnAgendaClick();
    void DBLookupComboBox1Click(int indice);
    void rdbSuperSimClick();
    // False keeps the page (the rate is not a value).
    bool PageControl1Changing(int pagina);

protected:
    void abreTabelas() override;
    QWidget *campoEdicao() const override;
    void mostraRegistro() override;
    void listaMudou() override;
    bool valida() override;
    QString textoLog() const override;
    bool podeMexer() const override;
    void ajustaEstado(TStatus &s) override;
    void imprime() override;
    void depoisDeEditar() override;
    void depoisDeGravar() override;
    void depoisDeCancelar() override;

private:
    QWidget *montaDados();
    QLineEdit *ligado(QWidget *pai, const QString &nome, const QString &coluna);
    QWidget *montaDireitos(int de, int ate, const QString &titulo);
    void tblNewRecord(store::Table &t);
    void habilitaGrupos(bool editando);
    void ChecaBotoes();
    void abreDoUsuario(const QString &tela, bool TSessao::*liberada);
    bool ehProprio() const;
    bool leHonorarios();
    bool gravaSenha();
    void falhaNoNome(const QString &mensagem);

    store::Database &m_db;
    int m_pagina = 0;
};

} // namespace tvx
