// What every screen shares: scaling to the monitor it was laid out for, the
// hint panel mmoDica, and "\r" line breaks in shown texts.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QSize>

namespace tvx {

// "\r" in a message is a line break wherever it is shown.
QString Quebras(const QString &texto);

// Scales a screen laid out on a monitor of `desenhadaPara` to the monitor it
// is shown on (the available area of the primary screen): nothing when the
// widths are equal; else the height by the ratio of the heights, the width
// by the ratio of the widths, and fonts and hand-placed children by the
// width ratio. A screen is scaled once; calling again does nothing.
void EscalaTela(QWidget *tela, QSize desenhadaPara);
// The same against a given monitor size (what the first one measures).
void EscalaTela(QWidget *tela, QSize desenhadaPara, QSize monitor);

// The read-only hint panel of a screen. It follows the session's
// DicaVisivel: shown when hints are on, hidden when off.
class PainelDica : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit PainelDica(QWidget *parent = nullptr);
    explicit PainelDica(const QString &texto, QWidget *parent = nullptr);

    void defineTexto(const QString &texto); // "\r" becomes a line break
    // Shows or hides the panel by the session's DicaVisivel.
    void aplicaSessao();
    // Every panel of the program, after the hint switch changed the session.
    static void aplicaSessaoEmTodos();

protected:
    bool event(QEvent *e) override;
};

// A screen: a modal dialog with the shared behaviour above.
class Tela : public QDialog {
    Q_OBJECT
public:
    explicit Tela(QWidget *parent = nullptr);

protected:
    // For the constructor of a screen laid out by hand or in Designer.
    void escala(QSize desenhadaPara) { EscalaTela(this, desenhadaPara); }
};

} // namespace tvx
