// The filter dialogs of the diary reports: a period (masked date edits with
// the date picker beside them) and, for the personal diary, a user; for the
// Pauta, a kind and a user (or, from the process reports, the current
// process instead of the user). OK checks the period and gives the
// selection as keys and dates.
#pragma once

#include "agenda/relatorios/selecao.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tvx {

class BotaoCalendario;
class GrupoOpcoes;

namespace store {
class Database;
}

// What both dialogs share: the period and the buttons.
class TfrmRlFPeriodoAgenda : public QDialog {
    Q_OBJECT
public:
    ~TfrmRlFPeriodoAgenda() override;

    QLineEdit *edtDataIni;
    QLineEdit *edtDataFim;
    BotaoCalendario *btnDataIni;
    BotaoCalendario *btnDataFim;
    QPushButton *btnOk;
    QPushButton *btnCancela;

    // The selection after OK.
    const SelecaoAgenda &selecao() const { return m_selecao; }
    // Presets the period (the general reports menu opens on today–today).
    void definePeriodo(const QDate &inicio, const QDate &fim);

public slots:
    void FormActivate();
    void btnOkClick();

protected:
    TfrmRlFPeriodoAgenda(store::Database &db, const QString &titulo, QWidget *parent);
    // The list of users by name, "(Todos os usuários)" first.
    QComboBox *listaUsuarios(QWidget *pai);
    // The body between the period and the buttons.
    void montaCorpo(QWidget *corpo);
    // The dialog's own part of the selection; false keeps it open.
    virtual bool completaSelecao(SelecaoAgenda &) { return true; }

    store::Database &m_db;
    SelecaoAgenda m_selecao;

private:
    bool checaPeriodo(SelecaoAgenda &s);
    QDate m_presetIni, m_presetFim;
};

// Personal diary: period and user.
class TfrmRlFPerUsu : public TfrmRlFPeriodoAgenda {
    Q_OBJECT
public:
    explicit TfrmRlFPerUsu(store::Database &db, QWidget *parent = nullptr);
    ~TfrmRlFPerUsu() override;

    QComboBox *lucUsuario;

protected:
    bool completaSelecao(SelecaoAgenda &s) override;
};

// Pauta: period, kind and user; with pnlUsuario hidden, the process
// SeqProcesso instead of the user.
class TfrmRlFPerAgenda : public TfrmRlFPeriodoAgenda {
    Q_OBJECT
public:
    explicit TfrmRlFPerAgenda(store::Database &db, QWidget *parent = nullptr);
    ~TfrmRlFPerAgenda() override;

    GrupoOpcoes *rgpTipoAge; // 0 Audiência, 1 Prazo, 2 Compromisso, 3 the three
    QWidget *pnlUsuario;
    QComboBox *lucUsuario;
    double SeqProcesso = -1;

protected:
    bool completaSelecao(SelecaoAgenda &s) override;
};

} // namespace tvx
