// A laid-out report: pages of positioned items, in millimetres from the
// top-left corner of the paper. Renderers paint it; tests read it.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace tvx::report {

enum class ItemKind { Text, Field, SystemData, Shape, Image };
enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle };
enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, SubDetailHeader, SubDetail,
                      SubDetailFooter, GroupFooter, Summary, PageFooter };

struct PageItem {
    ItemKind kind = ItemKind::Text;
    BandKind band = BandKind::Detail;
    QString name;     // the item's name in its report, when it has one
    QString bandName;
    QString text;
    QRectF rect;      // millimetres on the page
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    ShapeKind shape = ShapeKind::HorizontalLine;
    double penWidth = 0.2; // millimetres
    QImage image;
};

struct Page {
    QList<PageItem> items; // in the order they were laid out

    QStringList texts() const;
    // The first item of that name on this page, or null.
    const PageItem *item(const QString &name) const;
    QList<const PageItem *> itemsNamed(const QString &name) const;
};

struct PageModel {
    QPageLayout layout;
    QList<Page> pages;
    int copies = 1;
    QString title; // the document name for print jobs and PDF files

    int pageCount() const { return int(pages.size()); }
    // Every text of every page, page after page.
    QStringList texts() const;
    // Index of the first page showing exactly this text, or -1.
    int pageOf(const QString &text) const;
};

} // namespace tvx::report
