/*
 * Paints laid-out pages onto Qt paged devices. paintPage turns each item's millimetre frame into
 * device dots and draws its text, shape or image. PagePainter wraps paintPage as a page sink that
 * starts a new sheet before each page but the first and reports a running count to progress. A
 * feed, over either a stored model or a report laying itself out, pushes pages into that sink.
 * printPages runs the feed once per copy round; writePdfPages runs it once inside a QSaveFile, so
 * a stopped job leaves the target file as it was. PreviewDialog paints its own copy of the model
 * when the preview asks for it.
 */
#include "reports/engine/render.h"

#include "reports/engine/report.h"

#include <QAction>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>

namespace tvx::report {

namespace {

// Plain scaling of each coordinate: at 300 dpi dotsPerMm is about 11.81, so a 10 mm wide item
// becomes about 118 dots wide.
QRectF toDevice(const QRectF &mm, double dotsPerMm)
{
    return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
}

} // namespace

void paintPage(QPainter &painter, const Page &page, double dotsPerMm)
{
    for (const PageItem &i : page.items) {
        const QRectF r = toDevice(i.rect, dotsPerMm);
        switch (i.kind) {
        case ItemKind::Text:
        case ItemKind::Field:
        case ItemKind::SystemData: {
            painter.setFont(i.font);
            painter.setPen(i.color);
            // Alignment bits are passed as drawText flags; wrapping is added only for items that
            // ask for it.
            int flags = int(i.alignment);
            if (i.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(r, flags, i.text);
            break;
        }
        case ItemKind::Shape: {
            QPen pen(i.color);
            // Pen width in millimetres turned into dots, never below one dot: 0.2 mm at 72 dpi is
            // about 0.57 dots, raised to 1.
            pen.setWidthF(qMax(1.0, i.penWidth * dotsPerMm));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            switch (i.shape) {
            // Lines run through the middle of their frame, so a line item's frame height only
            // positions it.
            case ShapeKind::HorizontalLine: painter.drawLine(QLineF(r.left(), r.center().y(), r.right(), r.center().y())); break;
            case ShapeKind::VerticalLine: painter.drawLine(QLineF(r.center().x(), r.top(), r.center().x(), r.bottom())); break;
            case ShapeKind::Rectangle: painter.drawRect(r); break;
            }
            break;
        }
        case ItemKind::Image:
            if (!i.image.isNull()) {
                // Kept in proportion, at the top left of its frame.
                QSizeF s = QSizeF(i.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), s), i.image);
            }
            break;
        }
    }
}

namespace {

// Hands pages to a device as they come, starting a new sheet for each page
// after the first; stops when the device fails or progress says so.
class PagePainter {
public:
    // Holds references only, so the device, painter and progress must outlive every call.
    PagePainter(QPagedPaintDevice &device, QPainter &painter, double dotsPerMm, const Progress &progress)
        : m_device(device), m_painter(painter), m_dotsPerMm(dotsPerMm), m_progress(progress)
    {
    }
    bool operator()(const Page &page)
    {
        // No newPage before the very first page, as the device already starts on a blank sheet.
        // m_done is never reset, so later copy rounds also get a new sheet before their first
        // page.
        if (m_done > 0 && !m_device.newPage()) {
            m_failed = true;
            return false;
        }
        paintPage(m_painter, page, m_dotsPerMm);
        ++m_done;
        // Progress sees the count across all rounds: with 2 rounds of 3 pages it gets 1 to 6.
        if (m_progress && !m_progress(m_done)) {
            m_cancelled = true;
            return false;
        }
        return true;
    }
    // Checked after a feed returns, so a sink refusal is told apart from a feed that simply ran
    // out of pages.
    bool stopped() const { return m_failed || m_cancelled; }

private:
    QPagedPaintDevice &m_device;
    QPainter &m_painter;
    double m_dotsPerMm;
    const Progress &m_progress;
    int m_done = 0;
    bool m_failed = false, m_cancelled = false;
};

// How many times the pages go to the printer: once when it makes the
// copies itself.
int preparePrinter(QPrinter &printer, const PageModel &setup)
{
    // Full page puts the painter's origin at the paper's corner, matching the model's millimetres
    // from the top-left of the paper.
    printer.setFullPage(true);
    printer.setPageLayout(setup.layout);
    printer.setDocName(setup.title);
    // A copy count of zero or less counts as one.
    const int copies = qMax(1, setup.copies);
    // Only a native printer that says it makes copies gets the count; any other output gets 1 and
    // the pages are painted once per copy, so copies 3 gives 3 rounds.
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        return 1;
    }
    printer.setCopyCount(1);
    return copies;
}

// Paints what `feed` hands over, `rounds` times, onto the printer.
bool printPages(QPrinter &printer, int rounds, const std::function<bool(const PageSink &)> &feed, const Progress &progress)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // resolution() is in dots per inch; dividing by 25.4 gives dots per millimetre.
    PagePainter pages(printer, painter, printer.resolution() / 25.4, progress);
    for (int copy = 0; copy < rounds; ++copy) {
        // A failing feed, such as a report whose layout stopped, or a stopped painter aborts the
        // job instead of finishing it.
        if (!feed(std::ref(pages)) || pages.stopped()) {
            printer.abort();
            painter.end();
            return false;
        }
    }
    return painter.end();
}

// Writes what `feed` hands over as a PDF file, replacing the file only when
// the whole document was written.
bool writePdfPages(const PageModel &setup, const QString &fileName, const std::function<bool(const PageSink &)> &feed,
                   const Progress &progress)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The writer writes into the save file's temporary file, not into fileName itself.
    QPdfWriter writer(&file);
    writer.setTitle(setup.title);
    writer.setCreator(QStringLiteral("Tarvex"));
    // Zero margins: the pages' coordinates already include the report's margins, so the PDF page
    // must not add its own.
    writer.setPageLayout(QPageLayout(setup.layout.pageSize(), setup.layout.orientation(), QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    // Returning here drops the QSaveFile without commit, so the target file is not replaced.
    if (!painter.begin(&writer))
        return false;
    PagePainter pages(writer, painter, writer.resolution() / 25.4, progress);
    const bool whole = feed(std::ref(pages)) && !pages.stopped();
    // end() finishes the PDF output; both it and the whole feed must succeed before commit, else
    // the temporary file is discarded.
    if (!painter.end() || !whole) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Feeds: the pages of a model, or a report laid out as it goes.
std::function<bool(const PageSink &)> modelFeed(const PageModel &model)
{
    // Captures the model by reference, so the returned feed must not outlive it; stops at the
    // first page the sink refuses.
    return [&model](const PageSink &sink) {
        for (const Page &page : model.pages)
            if (!sink(page))
                return false;
        return true;
    };
}

std::function<bool(const PageSink &)> reportFeed(Report &report)
{
    // layout gives -1 when the sink stopped it; every call lays the report out afresh, so each
    // copy round repeats the layout.
    return [&report](const PageSink &sink) { return report.layout(sink) >= 0; };
}

} // namespace

bool print(QPrinter &printer, const PageModel &model, const std::function<bool(int, int)> &progress)
{
    const int rounds = preparePrinter(printer, model);
    // The progress total covers every round: 2 rounds of 5 pages gives 10; with printer-made
    // copies it is just the page count.
    const int total = rounds * model.pageCount();
    Progress p;
    if (progress)
        p = [&](int done) { return progress(done, total); };
    return printPages(printer, rounds, modelFeed(model), p);
}

bool print(QPrinter &printer, Report &report, const Progress &progress)
{
    // setup() supplies layout, title and copies without laying anything out.
    return printPages(printer, preparePrinter(printer, report.setup()), reportFeed(report), progress);
}

bool writePdf(const PageModel &model, const QString &fileName)
{
    return writePdfPages(model, fileName, modelFeed(model), {});
}

bool writePdf(Report &report, const QString &fileName, const Progress &progress)
{
    return writePdfPages(report.setup(), fileName, reportFeed(report), progress);
}

PreviewDialog::PreviewDialog(const PageModel &model, QWidget *parent) : QPrintPreviewDialog(parent), m_model(model)
{
    // An empty title falls back to a fixed window caption.
    setWindowTitle(model.title.isEmpty() ? QStringLiteral("Visualizar relatório") : model.title);
    printer()->setFullPage(true);
    printer()->setPageLayout(model.layout);
    printer()->setDocName(model.title);
    // The preview's own printing relies on this copy count, which is why paintAll paints one set.
    printer()->setCopyCount(qMax(1, model.copies));
    connect(this, &QPrintPreviewDialog::paintRequested, this, &PreviewDialog::paintAll);
    actSalvarPdf = new QAction(QIcon::fromTheme(QStringLiteral("document-save-as")), QStringLiteral("Salvar como PDF"), this);
    connect(actSalvarPdf, &QAction::triggered, this, &PreviewDialog::salvarPdf);
    // The action goes on the first toolbar found in the dialog; without one it exists but is not
    // shown.
    if (auto *bar = findChild<QToolBar *>()) {
        bar->addSeparator();
        bar->addAction(actSalvarPdf);
    }
}

void PreviewDialog::paintAll(QPrinter *printer)
{
    // One copy: the printer's own copy count makes the others.
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // Scale taken from the printer handed in, so the preview and a real print each use their own
    // resolution.
    const double dotsPerMm = printer->resolution() / 25.4;
    for (qsizetype i = 0; i < m_model.pages.size(); ++i) {
        if (i > 0)
            printer->newPage();
        paintPage(painter, m_model.pages.at(i), dotsPerMm);
    }
    painter.end();
}

} // namespace tvx::report
