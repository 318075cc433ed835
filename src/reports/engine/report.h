// A small banded-report engine. A report is a list of bands, each with
// printable items; layout() browses the data source and places the bands on
// pages, giving a PageModel that the renderers paint.
//
// Order on the paper: page headers (every page), the title (first page),
// column headers (every page), then for each row the group headers whose
// key changed, the detail bands and the sub-details, then the group footers
// of the groups that end; the summary after the last row; page footers at
// the bottom of every page. A band that does not fit above the page footers
// goes to a new page.
//
//     Report r;
//     Band &d = r.addBand(BandKind::Detail, 5);
//     d.addField(QStringLiteral("Descricao"), {0, 0, 120, 5});
//     r.setDataSource(std::make_unique<TableSource>(tblAssunto));
//     PageModel m = r.layout();
//
// A long report bound for a printer or a file is laid out with a sink
// instead: each page is handed over as soon as it is complete and dropped,
// so memory holds one page whatever the length (layout(sink)).
//
// Positions and sizes are millimetres; x is measured from the left margin,
// y from the top of the band. A band is never shorter than its items.
#pragma once

#include "reports/engine/datasource.h"
#include "reports/engine/pagemodel.h"

#include <QPageLayout>
#include <functional>
#include <memory>
#include <vector>

namespace tvx::report {

class Band;
class Report;

enum class SystemData { PageNumber, PageCount, PageOfPages, Date, Time, DateTime, DetailCount };

class Item {
public:
    ItemKind kind = ItemKind::Text;
    QString name;
    QRectF rect;
    QString text;            // Text: the caption; also the prefix of a system-data item
    QString field;           // Field: a field of the band's data source
    std::function<QString()> expression; // Field: computes the text (wins over field)
    // Field: turns the source's value into text; default: dates dd/MM/yyyy,
    // numbers in the Brazilian form, logicals "Sim"/"Não".
    std::function<QString(const QVariant &)> format;
    SystemData systemData = SystemData::PageNumber;
    QFont font;
    QColor color = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    bool stretch = false;    // grows (and grows its band) to show all its text
    bool enabled = true;
    ShapeKind shape = ShapeKind::HorizontalLine;
    double penWidth = 0.2;
    QImage image;            // Image: the picture; or the bytes of `field`

    Item &setFont(const QFont &f)
    {
        font = f;
        return *this;
    }
    Item &setAlignment(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    Item &setStretch(bool on = true)
    {
        stretch = on;
        wordWrap = on || wordWrap;
        return *this;
    }
    Item &setText(const QString &t)
    {
        text = t;
        return *this;
    }
};

// Receives each page as soon as it is complete; returning false stops the
// layout there.
using PageSink = std::function<bool(const Page &page)>;

// Runs before a band prints; clearing printBand leaves it out this time.
using BeforePrint = std::function<void(Band &band, bool &printBand)>;

class Band {
public:
    Band(Report &report, BandKind kind, double height, QString name);
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    Report &report() const { return m_report; }
    BandKind kind() const { return m_kind; }
    QString name() const { return m_name; }

    double height = 0;
    bool enabled = true;          // a disabled band never prints
    bool repeatOnNewPage = false; // group headers: printed again at the top of each page of the group
    bool forceNewPage = false;    // starts a new page unless the page body is still empty
    BeforePrint beforePrint;

    Item &addText(const QString &text, const QRectF &rect, const QString &name = {});
    Item &addField(const QString &field, const QRectF &rect, const QString &name = {});
    Item &addField(std::function<QString()> expression, const QRectF &rect, const QString &name = {});
    // The prefix is printed before the value ("Página " gives "Página 3").
    Item &addSystemData(SystemData what, const QRectF &rect, const QString &prefix = {}, const QString &name = {});
    Item &addShape(ShapeKind shape, const QRectF &rect, const QString &name = {});
    Item &addImage(const QImage &image, const QRectF &rect, const QString &name = {});
    // A picture read from a graphic field of the data source.
    Item &addImageField(const QString &field, const QRectF &rect, const QString &name = {});

    Item *item(const QString &name) const;
    const std::vector<std::unique_ptr<Item>> &items() const { return m_items; }

    // The source its field items read (set by the report).
    DataSource *source() const;

private:
    friend class Report;
    Item &add(std::unique_ptr<Item> item);

    Report &m_report;
    BandKind m_kind;
    QString m_name;
    DataSource *m_source = nullptr; // null: the report's source
    std::vector<std::unique_ptr<Item>> m_items;
};

// A group: its header prints when the key of the current row differs from
// the previous row's, its footer after the group's last row.
struct Group {
    std::function<QVariant(const DataSource &)> key;
    Band *header = nullptr;
    Band *footer = nullptr;
};

// Rows of a second source printed under each row of the report's source
// (the detail of a master–detail pair), with optional header and footer.
struct SubDetail {
    std::unique_ptr<DataSource> source;
    Band *header = nullptr;
    Band *detail = nullptr;
    Band *footer = nullptr;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // Paper: A4 portrait with 10 mm margins unless set.
    void setPageLayout(const QPageLayout &layout) { m_layout = layout; }
    QPageLayout pageLayout() const { return m_layout; }
    double printableWidth() const;

    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    void setCopies(int copies) { m_copies = qMax(1, copies); }
    int copies() const { return m_copies; }

    // Title, PageHeader, ColumnHeader, Detail, Summary or PageFooter; bands of
    // one kind print in the order they were added.
    Band &addBand(BandKind kind, double height, const QString &name = {});
    // Groups nest in the order they are added (the first is the outermost).
    Group &addGroup(std::function<QVariant(const DataSource &)> key, double headerHeight, double footerHeight,
                    const QString &name = {});
    Group &addGroup(const QString &field, double headerHeight, double footerHeight, const QString &name = {});
    SubDetail &addSubDetail(std::unique_ptr<DataSource> source, double height, const QString &name = {});
    Band &addSubDetailHeader(SubDetail &sub, double height, const QString &name = {});
    Band &addSubDetailFooter(SubDetail &sub, double height, const QString &name = {});

    void setDataSource(std::unique_ptr<DataSource> source) { m_source = std::move(source); }
    DataSource *dataSource() const { return m_source.get(); }

    Band *band(const QString &name) const;
    // The first item of that name in any band.
    Item *item(const QString &name) const;
    const std::vector<std::unique_ptr<Band>> &bands() const { return m_bands; }

    // Lays the report out, keeping every page. Exceptions of callbacks and
    // sources propagate.
    PageModel layout();
    // The same, calling progress(pages so far) after each page; false from
    // progress stops it (`model` then holds the pages so far) and gives false.
    bool layout(PageModel &model, const std::function<bool(int pages)> &progress);
    // Lays the report out handing each page to `sink` and keeping none. A
    // report that prints the page count is laid out twice, the first time
    // only to count (its callbacks then run twice). Gives the number of
    // pages, or -1 when the sink stopped it.
    int layout(const PageSink &sink);
    // The paper, copies and title of the laid-out report, without pages.
    PageModel setup() const;
    // Whether an item prints the page count ("Página 3 de 7").
    bool printsPageCount() const;

    // While layout() runs, for before-print callbacks and expressions:
    int pageNumber() const { return m_pageNumber; }
    int detailCount() const { return m_detailCount; } // rows of the main source printed so far
    // The key of group `level` for the rows printed last (in a group
    // footer: the group being closed).
    QVariant groupValue(int level) const { return m_groupKeys.value(level); }

    // Default text of a field value (see Item::format).
    static QString formatValue(const QVariant &value);

private:
    friend class Layouter;

    QPageLayout m_layout;
    QString m_title;
    int m_copies = 1;
    std::vector<std::unique_ptr<Band>> m_bands;
    std::vector<std::unique_ptr<Group>> m_groups;
    std::vector<std::unique_ptr<SubDetail>> m_subDetails;
    std::unique_ptr<DataSource> m_source;

    int m_pageNumber = 0;
    int m_detailCount = 0;
    QVariantList m_groupKeys;
};

} // namespace tvx::report
