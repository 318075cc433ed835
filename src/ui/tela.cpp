#include "ui/tela.h"

#include "data/sessao.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <cmath>

namespace tvx {

QString Quebras(const QString &texto)
{
    QString s = texto;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

namespace {

int escalado(int valor, double razao)
{
    return int(std::lround(valor * razao));
}

void escalaFonte(QWidget *w, double razao)
{
    QFont f = w->font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * razao);
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, escalado(f.pixelSize(), razao)));
    w->setFont(f);
}

// Fonts and hand-placed children; children in layouts follow their layout.
void escalaConteudo(QWidget *w, double razao)
{
    const bool posicionaFilhos = w->layout() == nullptr;
    for (QObject *o : w->children()) {
        auto *filho = qobject_cast<QWidget *>(o);
        if (!filho || filho->isWindow())
            continue;
        if (filho->testAttribute(Qt::WA_SetFont))
            escalaFonte(filho, razao);
        if (posicionaFilhos) {
            const QRect g = filho->geometry();
            filho->setGeometry(escalado(g.x(), razao), escalado(g.y(), razao), escalado(g.width(), razao),
                               escalado(g.height(), razao));
        }
        escalaConteudo(filho, razao);
    }
}

} // namespace

void EscalaTela(QWidget *tela, QSize desenhadaPara, QSize monitor)
{
    if (!tela || desenhadaPara.isEmpty() || monitor.isEmpty() || monitor.width() == desenhadaPara.width())
        return;
    if (tela->property("tvxEscalada").toBool())
        return;
    tela->setProperty("tvxEscalada", true);
    const double rw = double(monitor.width()) / desenhadaPara.width();
    const double rh = double(monitor.height()) / desenhadaPara.height();
    const QSize antes = tela->size();
    escalaFonte(tela, rw); // children inherit it unless they set their own
    escalaConteudo(tela, rw);
    tela->resize(escalado(antes.width(), rw), escalado(antes.height(), rh));
}

void EscalaTela(QWidget *tela, QSize desenhadaPara)
{
    const QScreen *screen = tela && tela->screen() ? tela->screen() : QGuiApplication::primaryScreen();
    if (screen)
        EscalaTela(tela, desenhadaPara, screen->availableGeometry().size());
}

PainelDica::PainelDica(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("mmoDica"));
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setWordWrapMode(QTextOption::WordWrap);
    aplicaSessao();
}

PainelDica::PainelDica(const QString &texto, QWidget *parent) : PainelDica(parent)
{
    defineTexto(texto);
}

void PainelDica::defineTexto(const QString &texto)
{
    setPlainText(Quebras(texto));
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
    if (e->type() == QEvent::ParentChange)
        aplicaSessao();
    return QPlainTextEdit::event(e);
}

void PainelDica::aplicaSessaoEmTodos()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *p = qobject_cast<PainelDica *>(w))
            p->aplicaSessao();
}

Tela::Tela(QWidget *parent) : QDialog(parent)
{
    setModal(true);
}

} // namespace tvx
