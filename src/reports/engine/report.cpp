/*
 * Builds a banded report and lays it out into pages. Report owns the bands, groups and
 * sub-details; a band's items read the current row of the report's main source or of a
 * sub-detail's own source. Layouter walks the main source row by row: it opens and closes group
 * levels when keys change, prints detail and sub-detail bands, and breaks the page when a band
 * would run into the space kept for page footers. Each finished page goes to a sink that can stop
 * the layout. Page-count texts come from an earlier counting pass or are filled in afterwards from
 * recorded entries.
 */
#include "reports/engine/report.h"

#include "data/relogio.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>

namespace tvx::report {

namespace {

// Tolerance for millimetre comparisons, so rounding neither forces a page break nor misses an item
// designed exactly below another.
constexpr double kEps = 1e-6;

// Text is measured on a 1200 dpi image so that layouts do not depend on the
// screen (or on there being one).
const QImage &metricsDevice()
{
    // Built once on first use; a 1x1 image is enough because only its resolution matters.
    static const QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // 1200 dots per inch expressed per metre: 1200 / 0.0254 is about 47244.
        const int dotsPerMeter = qRound(1200 / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return device;
}

double textHeightMm(const QFont &font, double widthMm, const QString &text, Qt::Alignment alignment, bool wrap)
{
    const QImage &dev = metricsDevice();
    const double pxPerMm = dev.logicalDpiY() / 25.4;
    QFontMetricsF fm(font, &dev);
    int flags = int(alignment);
    if (wrap)
        flags |= Qt::TextWordWrap;
    // Measured in a very tall box so that only the width limits wrapping; empty text is measured
    // as a space so an empty field still takes one line's height.
    const QRectF br = fm.boundingRect(QRectF(0, 0, widthMm * pxPerMm, 1e7), flags, text.isEmpty() ? QStringLiteral(" ") : text);
    return br.height() / pxPerMm;
}

// Index of the first group level whose key differs; invalid and null values count as equal to each
// other. [A, 1] against [A, 2] gives 1; equal lists give their length, meaning no level changed.
int firstDifference(const QVariantList &a, const QVariantList &b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QVariant &x = a.at(i), &y = b.at(i);
        const bool nx = !x.isValid() || x.isNull(), ny = !y.isValid() || y.isNull();
        if (nx != ny || (!nx && x != y))
            return int(i);
    }
    return int(n);
}

QString systemText(SystemData what, const Report &r, int pageCount)
{
    switch (what) {
    case SystemData::PageNumber: return QString::number(r.pageNumber());
    case SystemData::PageCount: return QString::number(pageCount);
    case SystemData::PageOfPages: return QStringLiteral("%1 de %2").arg(r.pageNumber()).arg(pageCount);
    case SystemData::Date: return Relogio::hoje().toString(QStringLiteral("dd/MM/yyyy"));
    case SystemData::Time: return Relogio::agora().toString(QStringLiteral("HH:mm"));
    case SystemData::DateTime: return Relogio::agoraCompleto().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // The number of main rows started so far, the current one included.
    case SystemData::DetailCount: return QString::number(r.detailCount());
    }
    return {};
}

bool dependsOnPage(SystemData what)
{
    // These texts depend on which page an item lands on, so prepare leaves them out and place()
    // fills them in.
    return what == SystemData::PageNumber || what == SystemData::PageCount || what == SystemData::PageOfPages;
}

} // namespace

// ---- bands -----------------------------------------------------------------------

Band::Band(Report &report, BandKind kind, double h, QString name)
    : height(h), m_report(report), m_kind(kind), m_name(std::move(name))
{
}

// Items are owned by the band; the returned reference stays valid as the vector grows, because
// each item lives behind its own unique_ptr.
Item &Band::add(std::unique_ptr<Item> item)
{
    m_items.push_back(std::move(item));
    return *m_items.back();
}

Item &Band::addText(const QString &text, const QRectF &rect, const QString &name)
{
    auto i = std::make_unique<Item>();
    i->kind = ItemKind::Text;
    i->text = text;
    i->rect = rect;
    i->name = name;
    return add(std::move(i));
}

Item &Band::addField(const QString &field, const QRectF &rect, const QString &name)
{
    auto i = std::make_unique<Item>();
    i->kind = ItemKind::Field;
    i->field = field;
    i->rect = rect;
    i->name = name;
    return add(std::move(i));
}

// The expression runs each time the band is prepared and takes precedence over a field name.
Item &Band::addField(std::function<QString()> expression, const QRectF &rect, const QString &name)
{
    auto i = std::make_unique<Item>();
    i->kind = ItemKind::Field;
    i->expression = std::move(expression);
    i->rect = rect;
    i->name = name;
    return add(std::move(i));
}

// The prefix is kept in text and printed before the value: prefix "Page " and page 3 give "Page
// 3".
Item &Band::addSystemData(SystemData what, const QRectF &rect, const QString &prefix, const QString &name)
{
    auto i = std::make_unique<Item>();
    i->kind = ItemKind::SystemData;
    i->systemData = what;
    i->text = prefix;
    i->rect = rect;
    i->name = name;
    return add(std::move(i));
}

Item &Band::addShape(ShapeKind shape, const QRectF &rect, const QString &name)
{
    auto i = std::make_unique<Item>();
    i->kind = ItemKind::Shape;
    i->shape = shape;
    i->rect = rect;
    i->name = name;
    return add(std::move(i));
}

Item &Band::addImage(const QImage &image, const QRectF &rect, const QString &name)
{
    auto i = std::make_unique<Item>();
    i->kind = ItemKind::Image;
    i->image = image;
    i->rect = rect;
    i->name = name;
    return add(std::move(i));
}

// An image item with no fixed image, so prepare decodes the bytes of the field from the band's
// source.
Item &Band::addImageField(const QString &field, const QRectF &rect, const QString &name)
{
    Item &i = addImage(QImage(), rect, name);
    i.field = field;
    return i;
}

Item *Band::item(const QString &name) const
{
    for (const auto &i : m_items)
        if (i->name == name)
            return i.get();
    return nullptr;
}

DataSource *Band::source() const
{
    // Sub-detail bands carry their own source; every other band reads the report's main source.
    return m_source ? m_source : m_report.dataSource();
}

// ---- report ----------------------------------------------------------------------

Report::Report()
    : m_layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter)
{
}

Report::~Report() = default;

// Width inside the margins: A4 portrait (210 mm) with 10 mm margins on each side gives 190 mm.
double Report::printableWidth() const
{
    return m_layout.paintRect(QPageLayout::Millimeter).width();
}

Band &Report::addBand(BandKind kind, double height, const QString &name)
{
    // Within one kind, bands print in the order they were added, because printKind walks this
    // list.
    m_bands.push_back(std::make_unique<Band>(*this, kind, height, name));
    return *m_bands.back();
}

Group &Report::addGroup(std::function<QVariant(const DataSource &)> key, double headerHeight, double footerHeight,
                        const QString &name)
{
    auto g = std::make_unique<Group>();
    g->key = std::move(key);
    // An unnamed group is named from its position: the second one becomes grupo2, with bands
    // grupo2Cabec and grupo2Rodape.
    const QString base = name.isEmpty() ? QStringLiteral("grupo%1").arg(m_groups.size() + 1) : name;
    g->header = &addBand(BandKind::GroupHeader, headerHeight, base + QStringLiteral("Cabec"));
    g->footer = &addBand(BandKind::GroupFooter, footerHeight, base + QStringLiteral("Rodape"));
    // Group order is nesting order: index 0 is the outermost level.
    m_groups.push_back(std::move(g));
    return *m_groups.back();
}

Group &Report::addGroup(const QString &field, double headerHeight, double footerHeight, const QString &name)
{
    // The field name is copied into the key function, so the caller's string need not outlive the
    // report.
    return addGroup([field](const DataSource &s) { return s.value(field); }, headerHeight, footerHeight, name);
}

SubDetail &Report::addSubDetail(std::unique_ptr<DataSource> source, double height, const QString &name)
{
    auto s = std::make_unique<SubDetail>();
    s->source = std::move(source);
    s->detail = &addBand(BandKind::SubDetail, height, name);
    // Points the band at the sub-detail's own source, which the SubDetail owns.
    s->detail->m_source = s->source.get();
    m_subDetails.push_back(std::move(s));
    return *m_subDetails.back();
}

Band &Report::addSubDetailHeader(SubDetail &sub, double height, const QString &name)
{
    sub.header = &addBand(BandKind::SubDetailHeader, height, name);
    sub.header->m_source = sub.source.get();
    return *sub.header;
}

Band &Report::addSubDetailFooter(SubDetail &sub, double height, const QString &name)
{
    sub.footer = &addBand(BandKind::SubDetailFooter, height, name);
    sub.footer->m_source = sub.source.get();
    return *sub.footer;
}

// First match in band order, so with duplicate names the earliest band wins.
Band *Report::band(const QString &name) const
{
    for (const auto &b : m_bands)
        if (b->name() == name)
            return b.get();
    return nullptr;
}

Item *Report::item(const QString &name) const
{
    for (const auto &b : m_bands)
        if (Item *i = b->item(name))
            return i;
    return nullptr;
}

QString Report::formatValue(const QVariant &value)
{
    // Invalid and null values print as empty text.
    if (!value.isValid() || value.isNull())
        return {};
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    // Numbers use Brazilian Portuguese formatting with the shortest exact digits: 1234.5 becomes
    // 1.234,5.
    case QMetaType::Double:
    case QMetaType::Float: return br.toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    default: return value.toString();
    }
}

// ---- layout ----------------------------------------------------------------------

class Layouter {
public:
    // knownTotal: the page count when a counting pass found it, else -1
    // (page-count texts are then left to fillPageCounts()).
    Layouter(Report &r, PageSink sink, int knownTotal = -1) : m_r(r), m_sink(std::move(sink)), m_total(knownTotal) {}
    // The number of pages, or -1 when the sink stopped the layout.
    int run();
    // Writes the page-count texts into the kept pages, once all are laid out.
    void fillPageCounts(PageModel &model) const;

private:
    // A page-dependent item of a prepared band: its index in Prepared::items, what it shows, and
    // its prefix.
    struct Pending {
        qsizetype item;
        SystemData what;
        QString prefix;
    };
    // A band ready to place: items relative to the band's top, the page-dependent ones among them,
    // and the band's height after stretching.
    struct Prepared {
        QList<PageItem> items;
        QList<Pending> pageDependent;
        double height = 0;
    };
    // A page-count text waiting for the total: page index, item index, and the page number it had
    // when it was placed.
    struct Fixup {
        qsizetype page, item;
        SystemData what;
        QString prefix;
        int pageNumber;
    };
    // Thrown by endPage when the sink refuses a page, unwinding the whole layout to run().
    struct Stopped {};

    bool prepare(Band &band, Prepared &out);
    void place(Prepared &p);
    void print(Band *band);
    void printNoBreak(Band *band);
    void printKind(BandKind kind, bool noBreak);
    void startPage(bool first);
    void endPage();
    void newPage();
    double nominalHeight(const Band &band) const;
    QVariantList keys(const DataSource &src) const;
    void runSubDetail(SubDetail &sub);
    void layoutAll();

    Report &m_r;
    PageSink m_sink;
    int m_total = -1;
    Page m_page; // the page being laid out; finished pages go to the sink
    // m_y is the next free position; body bands must end by m_bottom - m_footerReserve; m_bodyTop
    // is m_y after the page's headers, which lets print() tell whether the body is still empty.
    double m_y = 0, m_top = 0, m_bottom = 0, m_left = 0, m_footerReserve = 0, m_bodyTop = 0;
    // Group levels whose header has printed and whose footer is still due; startPage repeats the
    // headers of these levels.
    int m_openLevels = 0;
    QList<Fixup> m_fixups;
};

// A band's designed height, stretched items aside: at least its height, extended to its lowest
// enabled item. Used for the footer reserve.
double Layouter::nominalHeight(const Band &band) const
{
    double h = band.height;
    for (const auto &i : band.items())
        if (i->enabled)
            h = qMax(h, i->rect.bottom());
    return h;
}

bool Layouter::prepare(Band &band, Prepared &out)
{
    if (!band.enabled)
        return false;
    bool printBand = true;
    // beforePrint may change the band or clear printBand to skip the band for this row.
    if (band.beforePrint)
        band.beforePrint(band, printBand);
    if (!printBand)
        return false;

    DataSource *src = band.source();
    struct Placed {
        const Item *item;
        PageItem page;
        double growth = 0;
    };
    QList<Placed> placed;
    double lowestDesigned = 0;
    for (const auto &ip : band.items()) {
        const Item &i = *ip;
        if (!i.enabled)
            continue;
        PageItem p;
        p.kind = i.kind;
        p.band = band.kind();
        p.name = i.name;
        p.bandName = band.name();
        p.rect = i.rect;
        p.font = i.font;
        p.color = i.color;
        p.alignment = i.alignment;
        p.wordWrap = i.wordWrap;
        p.shape = i.shape;
        p.penWidth = i.penWidth;
        switch (i.kind) {
        case ItemKind::Text: p.text = i.text; break;
        case ItemKind::Field:
            // An expression wins over a field; a field with no source leaves the text empty.
            if (i.expression)
                p.text = i.expression();
            else if (!i.field.isEmpty() && src) {
                // Past the end (a summary) openings and queries still stand on their last row.
                const QVariant v = src->value(i.field);
                p.text = i.format ? i.format(v) : Report::formatValue(v);
            }
            break;
        case ItemKind::SystemData:
            // Page-dependent values are left out here; place() writes prefix plus value.
            p.text = i.text + (dependsOnPage(i.systemData) ? QString() : systemText(i.systemData, m_r, 0));
            break;
        case ItemKind::Shape: break;
        case ItemKind::Image:
            if (!i.image.isNull())
                p.image = i.image;
            else if (!i.field.isEmpty() && src)
                p.image = QImage::fromData(src->value(i.field).toByteArray());
            break;
        }
        Placed pl{&i, p};
        // Only text and field items stretch, and only downward: growth is the height the measured
        // text needs beyond the designed height, never negative.
        if (i.stretch && (i.kind == ItemKind::Text || i.kind == ItemKind::Field)) {
            const double h = textHeightMm(i.font, i.rect.width(), p.text, i.alignment, i.wordWrap);
            pl.growth = qMax(0.0, h - i.rect.height());
        }
        lowestDesigned = qMax(lowestDesigned, i.rect.bottom());
        placed.append(pl);
    }

    // A stretched item pushes down the items designed below it.
    QList<qsizetype> order(placed.size());
    for (qsizetype k = 0; k < placed.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return placed[a].item->rect.top() < placed[b].item->rect.top(); });
    QList<double> shift(placed.size(), 0.0);
    double lowest = 0;
    for (qsizetype a = 0; a < order.size(); ++a) {
        const qsizetype k = order[a];
        const QRectF designed = placed[k].item->rect;
        for (qsizetype b = 0; b < a; ++b) {
            const qsizetype j = order[b];
            // An item moves down by the largest shift plus growth among stretched items ending at
            // or above its top. If A at 0–5 grows by 4, B at 6–10 moves to 10–14, and C beside A
            // at 0–5 stays.
            if (placed[j].growth > 0 && placed[j].item->rect.bottom() <= designed.top() + kEps)
                shift[k] = qMax(shift[k], shift[j] + placed[j].growth);
        }
        QRectF &r = placed[k].page.rect;
        r.translate(0, shift[k]);
        r.setHeight(r.height() + placed[k].growth);
        lowest = qMax(lowest, r.bottom());
    }
    // The band keeps its designed space below the lowest item: height 12, lowest item at 10 that
    // stretches to 14 gives 14 + 2 = 16.
    const double nominal = qMax(band.height, lowestDesigned);
    out.height = qMax(nominal, lowest + (nominal - lowestDesigned));
    out.items.clear();
    out.pageDependent.clear();
    for (const Placed &pl : placed) {
        // Page-dependent items are recorded by their index in out.items, which place() offsets by
        // the page's item count so far.
        if (pl.item->kind == ItemKind::SystemData && dependsOnPage(pl.item->systemData))
            out.pageDependent.append({out.items.size(), pl.item->systemData, pl.item->text});
        out.items.append(pl.page);
    }
    return true;
}

// PageNumber and any other kind give the page number.
static QString pageText(SystemData what, int page, int total)
{
    switch (what) {
    case SystemData::PageCount: return QString::number(total);
    case SystemData::PageOfPages: return QStringLiteral("%1 de %2").arg(page).arg(total);
    default: return QString::number(page);
    }
}

void Layouter::place(Prepared &p)
{
    const qsizetype base = m_page.items.size();
    for (PageItem &i : p.items) {
        // Band coordinates become page coordinates: shifted by the left margin and the current y.
        i.rect.translate(m_left, m_y);
        m_page.items.append(i);
    }
    for (const Pending &d : p.pageDependent) {
        // Page numbers are known now. Totals are known only when a counting pass supplied m_total;
        // otherwise an entry with the page index (page number minus one) waits for
        // fillPageCounts().
        if (d.what == SystemData::PageNumber || m_total >= 0)
            m_page.items[base + d.item].text = d.prefix + pageText(d.what, m_r.m_pageNumber, m_total);
        else
            m_fixups.append({m_r.m_pageNumber - 1, base + d.item, d.what, d.prefix, m_r.m_pageNumber});
    }
    m_y += p.height;
}

// No page-break check; used for headers, titles and footers that belong to the page being built.
void Layouter::printNoBreak(Band *band)
{
    Prepared p;
    if (band && prepare(*band, p))
        place(p);
}

void Layouter::print(Band *band)
{
    Prepared p;
    if (!band || !prepare(*band, p))
        return;
    // Breaks before the band when forced or when it would cross into the footer reserve, but never
    // while the body is empty, so an oversized band is placed instead of starting page after page.
    if ((band->forceNewPage || m_y + p.height > m_bottom - m_footerReserve + kEps) && m_y > m_bodyTop + kEps)
        newPage();
    place(p);
}

void Layouter::printKind(BandKind kind, bool noBreak)
{
    // Every band of that kind, in the order added; group and sub-detail bands have their own kinds
    // and are printed elsewhere.
    for (const auto &b : m_r.m_bands)
        if (b->kind() == kind)
            noBreak ? printNoBreak(b.get()) : print(b.get());
}

void Layouter::startPage(bool first)
{
    m_page = Page();
    ++m_r.m_pageNumber;
    m_y = m_top;
    // Order on each page: page header, the title on the first page only, column header, then the
    // headers of open groups marked to repeat.
    printKind(BandKind::PageHeader, true);
    if (first)
        printKind(BandKind::Title, true);
    printKind(BandKind::ColumnHeader, true);
    for (int level = 0; !first && level < m_openLevels && level < int(m_r.m_groups.size()); ++level) {
        Band *h = m_r.m_groups[level]->header;
        if (h && h->repeatOnNewPage)
            printNoBreak(h);
    }
    m_bodyTop = m_y;
}

void Layouter::endPage()
{
    // The page footer goes into the reserved space at the bottom, however far the body reached.
    m_y = m_bottom - m_footerReserve;
    printKind(BandKind::PageFooter, true);
    // The sink decides whether layout goes on; a refusal unwinds run() through Stopped.
    const bool goOn = m_sink(m_page);
    m_page = Page();
    if (!goOn)
        throw Stopped();
}

void Layouter::newPage()
{
    endPage();
    startPage(false);
}

QVariantList Layouter::keys(const DataSource &src) const
{
    QVariantList out;
    for (const auto &g : m_r.m_groups)
        out << (g->key ? g->key(src) : QVariant());
    return out;
}

void Layouter::runSubDetail(SubDetail &sub)
{
    DataSource *src = sub.source.get();
    if (!src)
        return;
    // Each main row restarts the sub-detail source; when it is empty, neither header nor footer
    // prints.
    src->first();
    if (src->eof())
        return;
    print(sub.header);
    for (; !src->eof(); src->next())
        print(sub.detail);
    print(sub.footer);
}

int Layouter::run()
{
    // Counters live on the Report so band callbacks and system items can read them; they are reset
    // so each run, a counting pass included, starts over.
    m_r.m_pageNumber = 0;
    m_r.m_detailCount = 0;
    m_r.m_groupKeys.clear();
    m_fixups.clear();

    const QRectF paint = m_r.m_layout.paintRect(QPageLayout::Millimeter);
    m_top = paint.top();
    m_bottom = paint.bottom();
    m_left = paint.left();
    m_footerReserve = 0;
    // The reserve is the sum of the designed heights of the enabled page footers, so body bands
    // stop above them on every page.
    for (const auto &b : m_r.m_bands)
        if (b->kind() == BandKind::PageFooter && b->enabled)
            m_footerReserve += nominalHeight(*b);

    try {
        layoutAll();
    } catch (const Stopped &) {
        // Pages already handed to the sink stay with it.
        return -1;
    }
    return m_r.m_pageNumber;
}

void Layouter::layoutAll()
{
    startPage(true);
    const int levels = int(m_r.m_groups.size());
    if (DataSource *src = m_r.m_source.get()) {
        src->first();
        bool haveKeys = false;
        QVariantList current;
        while (!src->eof()) {
            const QVariantList k = keys(*src);
            // The first row opens every level (changed 0); later rows reopen from the first level
            // whose key differs. With keys [city, street], going from [A, x] to [A, y] gives 1, so
            // only the street header prints.
            const int changed = haveKeys ? firstDifference(current, k) : 0;
            current = k;
            haveKeys = true;
            m_r.m_groupKeys = k;
            // m_openLevels rises as each header is printed, so a page break during these headers
            // repeats only the ones already open.
            m_openLevels = changed;
            for (int level = changed; level < levels; ++level) {
                print(m_r.m_groups[level]->header);
                m_openLevels = level + 1;
            }
            ++m_r.m_detailCount;
            printKind(BandKind::Detail, false);
            for (const auto &sub : m_r.m_subDetails)
                runSubDetail(*sub);

            src->next();
            // closing is the first level whose key changes for the next row; at the end every
            // level closes (0); equal keys give levels and close nothing.
            const int closing = src->eof() ? 0 : firstDifference(current, keys(*src));
            if (closing < levels) {
                // Footers should see the closing group's last row, so a source that can step back
                // returns to it and moves on again afterwards. At eof no step back is tried.
                // m_groupKeys still holds the closing group's keys.
                const bool stepBack = !src->eof() && src->canStepBack();
                if (stepBack)
                    src->prior();
                // Footers close innermost first, down to the closing level; m_openLevels drops
                // after each one, so a page break before a footer still repeats that group's
                // header.
                for (int level = levels - 1; level >= closing; --level) {
                    print(m_r.m_groups[level]->footer);
                    m_openLevels = level;
                }
                if (stepBack)
                    src->next();
            }
        }
    }
    // Summary prints after the last row, with a page-break check, and the last page then ends with
    // its footer.
    printKind(BandKind::Summary, false);
    endPage();
}

void Layouter::fillPageCounts(PageModel &model) const
{
    // The total is the number of pages kept; each entry uses its own page number with that total,
    // so page 2 of 5 shows "2 de 5".
    const int total = model.pageCount();
    for (const Fixup &f : m_fixups)
        if (f.page < model.pages.size() && f.item < model.pages[f.page].items.size())
            model.pages[f.page].items[f.item].text = f.prefix + pageText(f.what, f.pageNumber, total);
}

// Page settings, copies and title with no pages; rendering uses it to set up printers and PDF
// files before streaming the layout.
PageModel Report::setup() const
{
    PageModel m;
    m.layout = m_layout;
    m.copies = m_copies;
    m.title = m_title;
    return m;
}

PageModel Report::layout()
{
    PageModel m;
    layout(m, {});
    return m;
}

bool Report::layout(PageModel &model, const std::function<bool(int)> &progress)
{
    model = setup();
    // Keeps every page in the model; progress sees the count so far and can stop the layout.
    Layouter l(*this, [&model, &progress](const Page &page) {
        model.pages.append(page);
        return !progress || progress(model.pageCount());
    });
    const int pages = l.run();
    // Page counts are filled in afterwards because this pass has no known total. This also runs
    // after a stop, with the total being the pages kept.
    l.fillPageCounts(model);
    return pages >= 0;
}

int Report::layout(const PageSink &sink)
{
    int total = -1;
    // Pages already streamed cannot be changed, so when any item shows a page count the report is
    // first laid out into a sink that discards pages, only to count them, then laid out again with
    // the total known.
    if (printsPageCount()) {
        Layouter counter(*this, [](const Page &) { return true; });
        total = counter.run();
    }
    Layouter l(*this, sink, total);
    return l.run();
}

// Every item is checked, enabled or not, so a disabled page-count item still causes the counting
// pass.
bool Report::printsPageCount() const
{
    for (const auto &b : m_bands)
        for (const auto &i : b->items())
            if (i->kind == ItemKind::SystemData
                && (i->systemData == SystemData::PageCount || i->systemData == SystemData::PageOfPages))
                return true;
    return false;
}

} // namespace tvx::report
