#include "reports/engine/render.h"

#include <QAction>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QToolBar>

namespace tvx::report {

namespace {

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
            int flags = int(i.alignment);
            if (i.wordWrap)
                flags |= Qt::TextWordWrap;
            painter.drawText(r, flags, i.text);
            break;
        }
        case ItemKind::Shape: {
            QPen pen(i.color);
            pen.setWidthF(qMax(1.0, i.penWidth * dotsPerMm));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            switch (i.shape) {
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

bool print(QPrinter &printer, const PageModel &model, const std::function<bool(int, int)> &progress)
{
    printer.setFullPage(true);
    printer.setPageLayout(model.layout);
    printer.setDocName(model.title);
    int rounds = qMax(1, model.copies);
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
        printer.setCopyCount(rounds);
        rounds = 1;
    } else {
        printer.setCopyCount(1);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dotsPerMm = printer.resolution() / 25.4;
    const int total = rounds * model.pageCount();
    int done = 0;
    for (int copy = 0; copy < rounds; ++copy) {
        for (const Page &page : model.pages) {
            if (done > 0 && !printer.newPage()) {
                painter.end();
                return false;
            }
            paintPage(painter, page, dotsPerMm);
            ++done;
            if (progress && !progress(done, total)) {
                printer.abort();
                painter.end();
                return false;
            }
        }
    }
    return painter.end();
}

bool writePdf(const PageModel &model, const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setTitle(model.title);
    writer.setCreator(QStringLiteral("Tarvex"));
    writer.setPageLayout(QPageLayout(model.layout.pageSize(), model.layout.orientation(), QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    const double dotsPerMm = writer.resolution() / 25.4;
    for (qsizetype i = 0; i < model.pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        paintPage(painter, model.pages.at(i), dotsPerMm);
    }
    return painter.end();
}

PreviewDialog::PreviewDialog(const PageModel &model, QWidget *parent) : QPrintPreviewDialog(parent), m_model(model)
{
    setWindowTitle(model.title.isEmpty() ? QStringLiteral("Visualizar relatório") : model.title);
    printer()->setFullPage(true);
    printer()->setPageLayout(model.layout);
    printer()->setDocName(model.title);
    printer()->setCopyCount(qMax(1, model.copies));
    connect(this, &QPrintPreviewDialog::paintRequested, this, &PreviewDialog::paintAll);
    actSalvarPdf = new QAction(QIcon::fromTheme(QStringLiteral("document-save-as")), QStringLiteral("Salvar como PDF"), this);
    connect(actSalvarPdf, &QAction::triggered, this, &PreviewDialog::salvarPdf);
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
    const double dotsPerMm = printer->resolution() / 25.4;
    for (qsizetype i = 0; i < m_model.pages.size(); ++i) {
        if (i > 0)
            printer->newPage();
        paintPage(painter, m_model.pages.at(i), dotsPerMm);
    }
    painter.end();
}

} // namespace tvx::report
