/*
 * Implements the helpers that screens share: turning "\r" into line breaks, a window's first size
 * and position on its screen, line-edit widths from a character count, and the hint panel. The
 * hint panel sets its own height from its text and takes its visibility from the session. Tela,
 * the modal base dialog, offers CSV export on its grids each time it is shown.
 */
#include "ui/tela.h"

#include "ui/exportacao.h"

#include "data/sessao.h"

#include <QApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QTextDocument>
#include <QStyle>
#include <QStyleOptionFrame>

namespace tvx {

QString Quebras(const QString &texto)
{
    QString s = texto;
    // "\r\n" is replaced first so the pair becomes one break, not two: "a\r\nb\rc" gives
    // "a\nb\nc".
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void TamanhoInicial(QWidget *janela, double fw, double fh, const QRect &area)
{
    if (!janela || area.isEmpty())
        return;
    const QSize precisa = janela->layout() ? janela->layout()->totalMinimumSize().expandedTo(janela->sizeHint())
                                            : janela->sizeHint();
    // Example: a 1920x1040 area with fractions 0.5 and 0.6 gives 960x624, which is then grown to
    // what the layout needs and cut down to the area.
    QSize tamanho(int(area.width() * fw), int(area.height() * fh));
    tamanho = tamanho.expandedTo(precisa).boundedTo(area.size());
    janela->resize(tamanho);
    // The frame is not known before the window is shown; leave room for it.
    QRect g(QPoint(), tamanho);
    g.moveCenter(area.center());
    // After centring, the top-left corner is clamped into the area, so the title bar never starts
    // above or left of it.
    g.moveTop(qMax(area.top(), g.top()));
    g.moveLeft(qMax(area.left(), g.left()));
    janela->move(g.topLeft());
}

void TamanhoInicial(QWidget *janela, double fw, double fh)
{
    // Uses the window's own screen, falling back to the primary screen; with no screen at all
    // nothing is changed.
    const QScreen *screen = janela && janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    if (screen)
        TamanhoInicial(janela, fw, fh, screen->availableGeometry());
}

void LarguraPorConteudo(QLineEdit *campo, int caracteres)
{
    if (!campo)
        return;
    // With no count given, maxLength decides; Qt's default of 32767 for a field with no limit
    // lands in the wide branch below.
    const int n = caracteres > 0 ? caracteres : campo->maxLength();
    const QFontMetrics fm = campo->fontMetrics();
    const int letra = qMax(fm.horizontalAdvance(QLatin1Char('0')), fm.averageCharWidth());
    QStyleOptionFrame opcao;
    opcao.initFrom(campo);
    const QMargins m = campo->textMargins();
    // The extra width is two frame widths, the text margins and one spare letter. Example: letra
    // 8, frame 2, no margins and n = 8 give 8*8 + 4 + 8 = 76 pixels.
    const int moldura = campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, campo) * 2 + m.left()
                        + m.right() + letra;
    // Long fields or fields with no count get a minimum of 24 letters and grow horizontally; their
    // vertical policy is kept.
    if (n <= 0 || n > kLarguraLonga) {
        campo->setMinimumWidth(letra * 24 + moldura);
        campo->setSizePolicy(QSizePolicy::Expanding, campo->sizePolicy().verticalPolicy());
        return;
    }
    campo->setFixedWidth(letra * n + moldura);
}

PainelDica::PainelDica(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("mmoDica"));
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setWordWrapMode(QTextOption::WordWrap);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    aplicaSessao();
}

PainelDica::PainelDica(const QString &texto, QWidget *parent) : PainelDica(parent)
{
    defineTexto(texto);
}

void PainelDica::defineTexto(const QString &texto)
{
    setPlainText(Quebras(texto));
    ajustaAltura();
}

void PainelDica::resizeEvent(QResizeEvent *e)
{
    QPlainTextEdit::resizeEvent(e);
    ajustaAltura();
}

// As tall as its text at the panel's width (at most six lines, then it
// scrolls): never cut mid-line, never half the screen.
void PainelDica::ajustaAltura()
{
    const QFontMetrics fm = fontMetrics();
    const int margem = int(document()->documentMargin()) * 2;
    // The floor of 20 average characters covers a viewport that has not been laid out yet and
    // still has no useful width.
    const int largura = qMax(fm.averageCharWidth() * 20, viewport()->width() - margem);
    const QRect r = fm.boundingRect(QRect(0, 0, largura, 100000), Qt::TextWordWrap, toPlainText());
    // This rounds up: a text 50 pixels high with 16-pixel lines gives 4 lines, then kept between 1
    // and 6.
    const int linhas = qBound(1, (r.height() + fm.lineSpacing() - 1) / fm.lineSpacing(), 6);
    const int altura = linhas * fm.lineSpacing() + margem + frameWidth() * 2 + 2;
    if (altura != height())
        setFixedHeight(altura);
}

void PainelDica::aplicaSessao()
{
    // A panel without a parent would pop up as a window of its own; it
    // takes the session's choice when it is placed on its screen.
    if (parentWidget())
        setVisible(Sessao ? Sessao->DicaVisivel : true);
}

bool PainelDica::event(QEvent *e)
{
    // A panel built without a parent takes the session's choice when it is put on a screen.
    if (e->type() == QEvent::ParentChange)
        aplicaSessao();
    return QPlainTextEdit::event(e);
}

void PainelDica::aplicaSessaoEmTodos()
{
    // Goes through every widget of the application, so panels on screens that are open but hidden
    // change too.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *p = qobject_cast<PainelDica *>(w))
            p->aplicaSessao();
}

Tela::Tela(QWidget *parent) : QDialog(parent)
{
    setModal(true);
}

bool Tela::event(QEvent *e)
{
    // Runs on every Show event, not only the first one.
    if (e->type() == QEvent::Show)
        OfereceExportacaoEmTodas(this);
    return QDialog::event(e);
}

} // namespace tvx
