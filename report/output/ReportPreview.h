#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QComboBox;

namespace klb {

class PreparedPages;
class Report;

// Where a print error of the preview goes: a message box, unless the station routes it through
// its own messages (which log every one). nullptr restores the message box.
using PreviewErrorReporter = std::function<void(const QString& text)>;
void setPreviewErrorReporter(PreviewErrorReporter reporter);

// The modal preview of prepared pages: zoom, print, find (searches the prepared text), help and
// exit. It shows the pages it is given; its print button runs `printPages`, whose errors
// (ReportError or the printer layer's) it reports.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    using Print = std::function<void()>;
    ReportPreview(const PreparedPages& pages, Print printPages, QWidget* parent = nullptr);

    int currentPage() const { return page_; }
    void showPage(int page);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // Next page (from the current one) whose text holds `text`; -1 when none.
    int find(const QString& text);

private:
    void render();
    void print();
    void showHelp();

    const PreparedPages& pages_;
    Print print_;
    int page_ = 0;
    double zoom_ = 1.0;
    QScrollArea* scroll_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
};

// What the preview's print button does for a report: its prepared pages on its printer, with
// its default copies.
ReportPreview::Print printPreparedPages(Report& report);

// Shows a report's prepared pages in the modal preview; returns when it is closed.
void showPreparedReport(Report& report);
// Prepares the report and shows its pages; nothing when nothing was prepared.
void showReport(Report& report);

} // namespace klb
