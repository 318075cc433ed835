// What every screen shares: its first size on the monitor, the hint panel
// mmoDica, and "\r" line breaks in shown texts.
//
// Screens size from their layouts and the desktop's font; Qt's own high-DPI
// handling turns that into pixels. Nothing scales a font: a proportion of
// the available screen may only give a window its first size.
#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QSizeF>

namespace tvx {

// "\r" in a message is a line break wherever it is shown.
QString Quebras(const QString &texto);

// The first size of a window: the given fractions of the available area of
// its screen, never less than what its layout needs nor more than the area,
// and centred on it.
void TamanhoInicial(QWidget *janela, double fracaoLargura, double fracaoAltura);
// The same against a given available area (what the first one measures).
void TamanhoInicial(QWidget *janela, double fracaoLargura, double fracaoAltura, const QRect &area);

// Text fields of more characters than this take the width the window gives.
inline constexpr int kLarguraLonga = 40;
// Gives a line edit the width of what it holds: its maximum length in
// characters (or the count given), so a CEP, DDD, UF or telephone is no wider
// than its content; longer fields are left to grow with the window.
void LarguraPorConteudo(QLineEdit *campo, int caracteres = 0);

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
    void resizeEvent(QResizeEvent *e) override;

private:
    void ajustaAltura();
};

// A screen: a modal dialog with the shared behaviour above.
class Tela : public QDialog {
    Q_OBJECT
public:
    explicit Tela(QWidget *parent = nullptr);

    // The first size again, against another available area (a screen of
    // another size; the tests' three monitors).
    void reposiciona(const QRect &area) { TamanhoInicial(this, m_fracao.width(), m_fracao.height(), area); }

protected:
    // When shown, every grid of the screen offers "Exportar para CSV…".
    bool event(QEvent *e) override;

    // For the constructor of a screen: its first size (see TamanhoInicial).
    void tamanhoInicial(double fracaoLargura, double fracaoAltura)
    {
        m_fracao = QSizeF(fracaoLargura, fracaoAltura);
        TamanhoInicial(this, fracaoLargura, fracaoAltura);
    }

private:
    QSizeF m_fracao{0.3, 0.3};
};

} // namespace tvx
