/*
 * Lays out one radio button per entry in a QButtonGroup whose ids are the entries' positions. The
 * index read and set is that id, and mudou reports a newly checked entry.
 */
#include "reports/frame/grupoopcoes.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tvx {

GrupoOpcoes::GrupoOpcoes(const QString &titulo, const QStringList &itens, QWidget *parent)
    : QGroupBox(titulo, parent), m_grupo(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (qsizetype i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), this);
        // Ids are positions, so an index is both the entry's order and its id.
        m_grupo->addButton(b, int(i));
        layout->addWidget(b);
    }
    connect(m_grupo, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // idToggled also fires for the button being unchecked; only the newly checked one emits
        // mudou.
        if (on)
            emit mudou(id);
    });
}

int GrupoOpcoes::itemIndex() const
{
    return m_grupo->checkedId();
}

void GrupoOpcoes::setItemIndex(int index)
{
    if (QAbstractButton *b = m_grupo->button(index)) {
        b->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted to clear
    // them all; an index with no button leaves none checked and itemIndex() at -1.
    m_grupo->setExclusive(false);
    for (QAbstractButton *b : m_grupo->buttons())
        b->setChecked(false);
    m_grupo->setExclusive(true);
}

int GrupoOpcoes::count() const
{
    return int(m_grupo->buttons().size());
}

QRadioButton *GrupoOpcoes::botao(int index) const
{
    return qobject_cast<QRadioButton *>(m_grupo->button(index));
}

} // namespace tvx
