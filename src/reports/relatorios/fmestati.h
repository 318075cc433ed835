// How much the office's database holds: individual and company clients,
// active and archived processes, progress entries and users, the last
// backup and the installation date. Figures are read again every time the
// screen becomes active.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

namespace tvx {

namespace store {
class Database;
}

class TFmEstati : public QDialog {
    Q_OBJECT
public:
    explicit TFmEstati(store::Database &db, QWidget *parent = nullptr);

    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5;
    QLabel *lblPFisica, *lblPJuridica, *lblProcAtivo, *lblProcMorto, *lblAndam, *lblUsuario, *lblBackup, *lblInstal;
    QTimer *Timer1;
    QPushButton *BitBtn1;

public slots:
    void MostraEstatistica();
    void Timer1Timer();

protected:
    bool event(QEvent *e) override;

private:
    store::Database &m_db;
};

} // namespace tvx
