// The launcher of the diary reports, from the calendar's print button: which
// report (personal diary or Pauta), copies and destination; OK asks the
// report's filter and produces it.
//
// Registered as "TFrmRlOptAgenda" (agenda/diario/entradas.h): a launcher of
// another library presets it through dynamic properties before it is shown:
// "relatorio" (0 personal diary, 1 Pauta), "copias", "destino" (the report
// frame's destinations) and "periodoHoje" (the filter opens on today-today).
#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace tvx {

class GrupoOpcoes;
struct SelecaoAgenda;

namespace store {
class Database;
}

class TFrmRlOptAgenda : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRlOptAgenda(store::Database &db, QWidget *parent = nullptr);
    ~TFrmRlOptAgenda() override;

    GrupoOpcoes *rgpAgenda; // 0 personal diary, 1 Pauta
    QSpinBox *speCopias;
    GrupoOpcoes *rgpDestino;
    QPushButton *btnOk;
    QPushButton *btnCancela;
    // The filter dialog opens on today-today instead of an empty period.
    bool PeriodoHoje = false;

public slots:
    void btnOkClick();

protected:
    bool event(QEvent *e) override;

private:
    // Produces a report of the selection; false when nothing was selected.
    template <typename Relatorio> bool produz(const SelecaoAgenda &s, const QString &semLinhas);

    store::Database &m_db;
};

} // namespace tvx
