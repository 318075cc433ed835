// The day lists "with detail": each annotation as a card (time and kind,
// the text over a few lines, the reminder and execution notes) in a list
// view that shares the table view's model and selection.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace tvx {

struct Cartao {
    QString titulo;  // "09:30  Audiência"
    QString texto;   // the annotation's text
    QString rodape;  // "Já Avisou? Não   Já executou? Sim"
};

class DelegadoCartao : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `cartao` reads the card of a model row.
    DelegadoCartao(std::function<Cartao(int linha)> cartao, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<Cartao(int)> m_cartao;
};

} // namespace tvx
