// Painting a laid-out report: on a printer, in a preview window, in a PDF.
#pragma once

#include "reports/engine/pagemodel.h"

#include <QPrintPreviewDialog>
#include <functional>

class QAction;
class QPainter;
class QPrinter;

namespace tvx::report {

// Paints one page; dotsPerMm converts the model's millimetres to the device.
void paintPage(QPainter &painter, const Page &page, double dotsPerMm);

// Prints every page, model.copies times: by the printer's own copy count
// when it makes copies, else by painting the pages again, collated.
// progress(done, total) is called after each page; returning false cancels
// the job. Gives false when the printer could not start or was cancelled.
bool print(QPrinter &printer, const PageModel &model, const std::function<bool(int, int)> &progress = {});

// Writes one copy of the report to a PDF file; false when it cannot be written.
bool writePdf(const PageModel &model, const QString &fileName);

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
