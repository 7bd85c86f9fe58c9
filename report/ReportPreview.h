#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class QComboBox;

namespace klb {

class Report;

// Where a print error of the preview goes: a message box, unless the station routes it through
// its own messages (which log every one). nullptr restores the message box.
using PreviewErrorReporter = std::function<void(const QString& text)>;
void setPreviewErrorReporter(PreviewErrorReporter reporter);

// The modal preview of a report's prepared pages: zoom, print, find (searches the prepared
// text), help and exit. Printing from here prints the prepared pages.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(Report& report, QWidget* parent = nullptr);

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

    Report& report_;
    int page_ = 0;
    double zoom_ = 1.0;
    QScrollArea* scroll_ = nullptr;
    QLabel* image_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
};

} // namespace klb
