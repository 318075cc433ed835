// Painting a report: on a printer, in a preview window, in a PDF. Printing
// and PDF files take either a laid-out model or the report itself, which is
// then laid out page by page straight onto the device (nothing but the page
// being painted is held).
#pragma once

#include "reports/engine/pagemodel.h"

#include <QPrintPreviewDialog>
#include <functional>

class QAction;
class QIODevice;
class QPainter;
class QPrinter;

namespace tvx::report {

class Report;

// Called with the number of pages done so far; returning false cancels.
using Progress = std::function<bool(int pages)>;

// Paints one page; dotsPerMm converts the model's millimetres to the device.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

// Prints every page, model.copies times: by the printer's own copy count
// when it makes copies, else by painting the pages again, collated.
// progress(done, total) is called after each page; returning false cancels
// the job. Gives false when the printer could not start or was cancelled.
bool print(QPrinter &printer, const PageModel &model, const std::function<bool(int, int)> &progress = {});
// The same, laying the report out as it prints; copies the printer does
// not make are laid out again. Gives false when the printer could not
// start or the job was cancelled (progress gave false).
bool print(QPrinter &printer, Report &report, const Progress &progress = {});

// Writes one copy of the report to a PDF file, through a temporary file in
// the same folder that replaces `fileName` only when the whole document is
// written: a failure or a cancel leaves no file (and an older file with
// that name as it was). False when it cannot be written or was cancelled.
bool writePdf(const PageModel &model, const QString &fileName);
bool writePdf(Report &report, const QString &fileName, const Progress &progress = {});

// The preview window: the platform's preview of the pages, with its own
// printing, plus a "Salvar como PDF" action that emits salvarPdf().
class PreviewDialog : public QPrintPreviewDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(const PageModel &model, QWidget *parent = nullptr);
    const PageModel &model() const { return m_model; }
    QAction *actSalvarPdf = nullptr;

signals:
    void salvarPdf();

private:
    void paintAll(QPrinter *printer);
    PageModel m_model;
};

} // namespace tvx::report
