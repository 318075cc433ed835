// The purge dialog: the day up to which the audit trail is removed,
// typed or chosen in the date picker.
#pragma once

#include "ui/tela.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tvx {

class BotaoCalendario;

class TFmDelAudi : public Tela {
    Q_OBJECT
public:
    explicit TFmDelAudi(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *edtDataIni;
    BotaoCalendario *btnDataIni;
    QPushButton *btnOk, *btnCancela;

    // The blank form of the date field: the dialog was cancelled.
    static const QString kSemData;

    // Presets today, shows the dialog and gives the date field's text
    // however it was closed (kSemData when cancelled).
    QString Executa();

public slots:
    void FormActivate();
    void edtDataIniChange();
    void btnOkClick();
    void btnCancelaClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    bool m_cancelou = false;
};

} // namespace tvx
