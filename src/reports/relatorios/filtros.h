// The selection dialogs of the process and client reports. Each gives its
// choice as keys and dates (selecao.h); checks keep the dialog open with
// their message, and chkOk tells the launcher to go on.
//
//   TfrmRlFiltros   process filter: catalogs, responsible, archived, period
//                   of distribution, order, a page per client
//   TfrmRlFPeriodo  progress entries: a period or a number per process
//   TfrmRlSemAndam  days without progress entries
//   TFrmRlGCli      client kinds of the general list
//   TFrmRlCliOrdem  client range, client and process order, a page per client
//   TfrmRlFCliData  client range and progress entries
//   TfrmRlFDiaMes   birthday period (day and month)
#pragma once

#include "reports/relatorios/selecao.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class QGroupBox;

namespace tvx {

class BotaoCalendario;
class GrupoOpcoes;

namespace store {
class Database;
}

// What every selection dialog has: OK, Cancel and the result flag.
class TfrmRlFiltroBase : public QDialog {
    Q_OBJECT
public:
    ~TfrmRlFiltroBase() override;
    QPushButton *btnOk;
    QPushButton *btnCancela;
    bool chkOk = false;

public slots:
    void btnOkClick();
    void btnCancelaClick();

protected:
    TfrmRlFiltroBase(const QString &titulo, QWidget *parent);
    // The checks and the choice; false keeps the dialog open.
    virtual bool confirma() = 0;
    QLineEdit *campoData(const QString &nome, bool diaMes = false);
    // "De: [..][cal]  Até: [..][cal]" for two date edits.
    QWidget *linhaPeriodo(QLineEdit *ini, QLineEdit *fim, bool diaMes = false);
    // A period of two edits: none, or both read; the message shown
    // otherwise. An empty final date becomes today.
    bool lePeriodo(QLineEdit *ini, QLineEdit *fim, QDate &dataI, QDate &dataF);
    // A list of clients of a kind by name.
    QComboBox *listaClientes(store::Database &db, const QString &nome, int juridica);
    // The from-name sorts after the to-name (names compared without case).
    static bool intervaloInvalido(const QString &de, const QString &ate);
    void monta(QWidget *corpo);
};

class TfrmRlFiltros : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    explicit TfrmRlFiltros(store::Database &db, QWidget *parent = nullptr);
    ~TfrmRlFiltros() override;

    QComboBox *lucAssunto, *lucArea, *lucForum, *lucNatureza, *lucResponsavel, *lucVara, *lucAdvContra, *lucContra;
    QCheckBox *chkMorto;
    QLineEdit *edtDataIni, *edtDataFim;
    QWidget *pnlOrdemde;
    QComboBox *cbxOrdem;
    QWidget *Panel3;
    QCheckBox *NovaPag;
    QGroupBox *GroupBox1;

    // The session's presets: the responsible fixed to the user unless a
    // supervisor or holder of OutrosProcessos, the area fixed to the
    // user's unless holder of OutrasAreas.
    void PreparaSessao();
    const FiltroProcessos &filtro() const { return m_filtro; }

protected:
    bool confirma() override;

private:
    FiltroProcessos m_filtro;
};

class TfrmRlFPeriodo : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    explicit TfrmRlFPeriodo(QWidget *parent = nullptr);
    QLineEdit *edtDataIni, *edtDataFim;
    QSpinBox *speNAndam;
    QWidget *Panel4;
    QCheckBox *NovaPag;
    int limite = 0;
    QDate dataI, dataF;

protected:
    bool confirma() override;
};

class TfrmRlSemAndam : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    explicit TfrmRlSemAndam(QWidget *parent = nullptr);
    QLineEdit *edtNumdias;
    QDate corte;
    void FormActivate();

protected:
    bool confirma() override;
};

class TFrmRlGCli : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    explicit TFrmRlGCli(QWidget *parent = nullptr);
    QCheckBox *ChkPFisica, *chkPJuridica;
    // -1 both kinds, 0 individuals, 1 companies.
    int juridica() const;

protected:
    bool confirma() override { return true; }
};

class TFrmRlCliOrdem : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    // The clients of a kind (0 individuals, 1 companies), preset to a name.
    TFrmRlCliOrdem(store::Database &db, int juridica, const QString &atual, QWidget *parent = nullptr);
    QComboBox *lucDeCliente, *lucAteCliente;
    GrupoOpcoes *rgpOrdemCli, *rgpOrdemProc;
    QCheckBox *NovaPag;

protected:
    bool confirma() override;
};

class TfrmRlFCliData : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    TfrmRlFCliData(store::Database &db, int juridica, const QString &atual, QWidget *parent = nullptr);
    QComboBox *lucDeCliente, *lucAteCliente;
    QLineEdit *edtDataIni, *edtDataFim;
    QSpinBox *speNAndam;
    QCheckBox *NovaPag;
    QDate dataI, dataF;

protected:
    bool confirma() override;
};

class TfrmRlFDiaMes : public TfrmRlFiltroBase {
    Q_OBJECT
public:
    explicit TfrmRlFDiaMes(QWidget *parent = nullptr);
    QLineEdit *edtDataIni, *edtDataFim;
    QDate inicio, fim; // in 1992

protected:
    bool confirma() override;
};

} // namespace tvx
