/*
 * Read-only lookups over laid-out pages: the texts of every item except shapes and images, items
 * by name, and the first page whose texts contain a given string exactly.
 */
#include "reports/engine/pagemodel.h"

namespace tvx::report {

QStringList Page::texts() const
{
    QStringList out;
    for (const PageItem &i : items)
        if (i.kind != ItemKind::Shape && i.kind != ItemKind::Image)
            out << i.text;
    return out;
}

const PageItem *Page::item(const QString &name) const
{
    for (const PageItem &i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

QList<const PageItem *> Page::itemsNamed(const QString &name) const
{
    QList<const PageItem *> out;
    for (const PageItem &i : items)
        if (i.name == name)
            out << &i;
    return out;
}

QStringList PageModel::texts() const
{
    QStringList out;
    for (const Page &p : pages)
        out << p.texts();
    return out;
}

// Matches whole texts, so a system item's prefix matches only together with its value.
int PageModel::pageOf(const QString &text) const
{
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (pages.at(i).texts().contains(text))
            return int(i);
    return -1;
}

} // namespace tvx::report
