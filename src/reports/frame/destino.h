// The destination dialogs of the single-list reports: preview, printer or
// a PDF file. TFrmRlDestx is the same dialog under its second name.
#pragma once

#include <QDialog>

class QPushButton;

namespace tvx {

class GrupoOpcoes;

// The destinations, as indexes of every rgpDestino. DestinoCsv writes the
// list's rows and columns as a CSV file (the destination dialog offers it;
// launchers with a choice of their own may).
enum Destino { DestinoTela = 0, DestinoImpressora = 1, DestinoPdf = 2, DestinoCsv = 3 };

// The destination choice every dialog and launcher shows ("rgpDestino",
// on preview), its entries in the order of Destino.
GrupoOpcoes *GrupoDestino(QWidget *parent);

class TFrmRlDestino : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRlDestino(QWidget *parent = nullptr);
    ~TFrmRlDestino() override;

    GrupoOpcoes *rgpDestino;
    QPushButton *btnOk;
    QPushButton *btnCancela;

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void cursorNormal(bool on);
    bool m_cursor = false;
};

class TFrmRlDestx : public TFrmRlDestino {
    Q_OBJECT
public:
    using TFrmRlDestino::TFrmRlDestino;
};

// Shows the dialog (through the dialog seam); the chosen destination, or -1
// when the user cancels.
int EscolheDestino(TFrmRlDestino &tela);

} // namespace tvx
