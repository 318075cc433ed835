// The report launchers: which report, copies, destination; OK runs the
// chosen report's dialogs and produces it.
//
//   TFrmRlProc   the process reports, from the process screen's print
//                button (the current process is Sessao->ProcessoAtual)
//   TFrmRlCli    the client reports, from the client screens' print button
//                (dynamic property "PessoaFisica": which kind; the current
//                client is Sessao->PessoaAtual / NomePessoaAtual)
//   TFrmRlGeral  the general reports menu of the main window
//
// Each is registered under its class name (RegistraTelasRelatorios).
#pragma once

#include "reports/relatorios/selecao.h"

#include <QDialog>
#include <memory>

class QPushButton;
class QSpinBox;

namespace tvx {

class GrupoOpcoes;
class TFRlBase;
class TFRlSql;

namespace store {
class Database;
}

class TFrmRlLancador : public QDialog {
    Q_OBJECT
public:
    ~TFrmRlLancador() override;

    GrupoOpcoes *rgpOptRel;
    QSpinBox *speCopias;
    GrupoOpcoes *rgpDestino;
    QPushButton *btnOk;
    QPushButton *btnCancela;

public slots:
    void btnOkClick();

protected:
    TFrmRlLancador(store::Database &db, const QString &titulo, const QStringList &opcoes, QWidget *parent);
    virtual void executa(int opcao) = 0;

    // Copies and destination, then the report; a blank card is always
    // previewed. Gives false when nothing was produced.
    bool produz(TFRlBase &rel, bool sempreNaTela = false);
    // The same, after telling the user `semLinhas` when the report is empty.
    bool produzSeHouver(TFRlSql &rel, const QString &semLinhas);

    // The process filter dialog with the session's presets; false on Cancel.
    bool pedeFiltro(FiltroProcessos &f, int codigo, bool ordem, bool novaPagina);
    bool haProcessos(const FiltroProcessos &f);

    // The process reports the general menu shares with TFrmRlProc.
    void porPeriodo(bool completo);
    void semAndamentos();
    void listaResumida();
    // The client reports it shares with TFrmRlCli.
    void listaClientes();
    void clientesComProcessos(int juridica, bool detalhado, const QString &atual);
    void aniversariantes();

    store::Database &m_db;
};

class TFrmRlProc : public TFrmRlLancador {
    Q_OBJECT
public:
    explicit TFrmRlProc(store::Database &db, QWidget *parent = nullptr);

protected:
    void executa(int opcao) override;
};

class TFrmRlCli : public TFrmRlLancador {
    Q_OBJECT
public:
    explicit TFrmRlCli(store::Database &db, QWidget *parent = nullptr);
    // True from the individual-client screen, false from the company one.
    bool PessoaFisica = true;

protected:
    bool event(QEvent *e) override;
    void executa(int opcao) override;
};

class TFrmRlGeral : public TFrmRlLancador {
    Q_OBJECT
public:
    explicit TFrmRlGeral(store::Database &db, QWidget *parent = nullptr);

protected:
    void executa(int opcao) override;
};

} // namespace tvx
