/*
 * Paints each row of a day list as a rounded card: a bold one-line title, a body wrapped over
 * three lines and clipped to them, and a one-line footer in the placeholder colour. The texts come
 * from the callback given at construction, which paint calls with the row each time it draws.
 * sizeHint reserves room for exactly those lines and margins, so the painted parts fit the row.
 */
#include "agenda/diario/cartoes.h"

#include <QApplication>
#include <QPainter>
#include <QTextOption>

namespace tvx {

namespace {

// The body's height in lines; sizeHint and paint must agree on it.
constexpr int kLinhasTexto = 3;
constexpr int kMargem = 6;

} // namespace

DelegadoCartao::DelegadoCartao(std::function<Cartao(int)> cartao, QObject *parent)
    : QStyledItemDelegate(parent), m_cartao(std::move(cartao))
{
}

QSize DelegadoCartao::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Five line spacings (title, three body lines, footer) plus four margins: with a 16-pixel line
    // spacing the card is 16*5 + 24 = 104 pixels high.
    const int linha = option.fontMetrics.lineSpacing();
    // Before the view has given the item a width, 300 pixels is used.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 300, linha * (kLinhasTexto + 2) + 4 * kMargem);
}

void DelegadoCartao::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Cartao c = m_cartao(index.row());
    const QPalette &pal = option.palette;
    const bool selecionado = option.state & QStyle::State_Selected;
    // The 3-pixel inset leaves a gap between neighbouring cards and room for the thicker selected
    // border.
    const QRect caixa = option.rect.adjusted(3, 3, -3, -3);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A selected card gets a 2-pixel border in the highlight colour; others get a 1-pixel border
    // in the mid colour.
    painter->setPen(QPen(selecionado ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid), selecionado ? 2 : 1));
    painter->setBrush(pal.color(QPalette::Base));
    painter->drawRoundedRect(caixa, 4, 4);

    const QFontMetrics fm = option.fontMetrics;
    const int passo = fm.lineSpacing();
    QRect area = caixa.adjusted(kMargem, kMargem, -kMargem, -kMargem);
    QFont negrito = option.font;
    negrito.setBold(true);
    painter->setFont(negrito);
    painter->setPen(pal.color(QPalette::Text));
    painter->drawText(QRect(area.left(), area.top(), area.width(), passo), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(negrito).elidedText(c.titulo, Qt::ElideRight, area.width()));

    painter->setFont(option.font);
    // The body starts half a margin below the title and is exactly kLinhasTexto lines tall.
    const QRect texto(area.left(), area.top() + passo + kMargem / 2, area.width(), passo * kLinhasTexto);
    QTextOption quebra(Qt::AlignLeft | Qt::AlignTop);
    quebra.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The nested save lets the clip be dropped again before the footer is drawn.
    painter->save();
    // Without the clip a long text would run over the footer and the next card.
    painter->setClipRect(texto);
    painter->drawText(texto, c.texto, quebra);
    painter->restore();

    // Footer text uses the placeholder colour and the normal font set for the body.
    painter->setPen(pal.color(QPalette::PlaceholderText));
    painter->drawText(QRect(area.left(), texto.bottom() + kMargem / 2, area.width(), passo),
                      Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(c.rodape, Qt::ElideRight, area.width()));
    painter->restore();
}

} // namespace tvx
