/*
 * Writes a PDF through a QSaveFile. The constructor opens the file and starts one painter on a
 * QPdfWriter. nextPage hands out that same painter for each page, and commit ends painting,
 * releases the writer and then commits the save file. If commit is never reached, the destructor
 * only ends the painter, and the uncommitted QSaveFile discards what was written.
 */
#include "report/PdfDocument.h"

#include "report/ReportError.h"

#include <QPdfWriter>

namespace klb {

PdfDocument::PdfDocument(const QString& fileName, const QPageLayout& layout, const QString& title)
    : fileName_(fileName), file_(fileName) {
    if (!file_.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("O arquivo \"%1\" não pôde ser criado: %2")
                              .arg(fileName, file_.errorString()));
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setResolution(pdfResolution);
    writer_->setPageLayout(layout);
    // Zero margins put the painter's origin at the page corner, which is where prepared
    // coordinates start.
    writer_->setPageMargins(QMarginsF(0, 0, 0, 0));
    writer_->setCreator(QStringLiteral("KLB"));
    writer_->setTitle(title);
    if (!painter_.begin(writer_.get()))
        throw ReportError(QStringLiteral("O PDF \"%1\" não pôde ser gerado.").arg(fileName));
}

PdfDocument::~PdfDocument() {
    if (painter_.isActive())
        painter_.end();
}

QPainter& PdfDocument::nextPage() {
    // The first call draws on the page the writer starts with; each later call opens a new page
    // first.
    if (pages_++ > 0)
        writer_->newPage();
    return painter_;
}

void PdfDocument::commit() {
    painter_.end();
    writer_.reset();
    if (!file_.commit())
        throw ReportError(QStringLiteral("O arquivo \"%1\" não pôde ser gravado: %2")
                              .arg(fileName_, file_.errorString()));
}

} // namespace klb
