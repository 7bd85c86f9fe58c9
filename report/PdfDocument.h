#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QSaveFile>
#include <QString>

#include <memory>

class QPdfWriter;

namespace klb {

// Resolution the PDF export lays text out at.
constexpr int pdfResolution = 1200;

// A PDF file written page by page beside its name and renamed into place once it is whole: a
// failed export leaves no half file behind. Throws ReportError when the file cannot be made.
class PdfDocument {
public:
    PdfDocument(const QString& fileName, const QPageLayout& layout, const QString& title);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The painter on a fresh page.
    QPainter& nextPage();
    // Ends the file and puts it in place; throws ReportError when it cannot be written.
    void commit();

private:
    QString fileName_;
    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    int pages_ = 0;
};

} // namespace klb
