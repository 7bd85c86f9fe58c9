/*
 * Builds the modal preview dialog over prepared pages and wires its toolbar. The page buttons and
 * the zoom box call showPage and setZoom, which clamp their input and then call render, so every
 * change of page or zoom redraws through one path. find searches the pages' text and moves there
 * through showPage. The print button runs the supplied print function and sends its errors to the
 * replaceable reporter or to a message box. The free functions at the end bind a Report to the
 * dialog by reference.
 */
#include "report/output/ReportPreview.h"

#include "report/PreparedPages.h"
#include "report/Report.h"
#include "report/ReportError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace klb {

namespace {
// Function-local static, built on first use; an empty function sends print errors to a message
// box.
PreviewErrorReporter& previewErrorReporter() {
    static PreviewErrorReporter reporter;
    return reporter;
}
} // namespace

// print reads the reporter at each error, so the change also reaches a preview that is already
// open.
void setPreviewErrorReporter(PreviewErrorReporter reporter) {
    previewErrorReporter() = std::move(reporter);
}

namespace {
// Auto-default is off because a QPushButton inside a QDialog otherwise takes part in the
// default-button handling, and Enter in the find field could also press a button, printing or
// closing the dialog.
QPushButton* button(const QString& caption, const QString& objectName, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    b->setAutoDefault(false);
    return b;
}
} // namespace

// The dialog keeps only a reference to the pages, so they must outlive it; an empty print function
// makes the print button do nothing.
ReportPreview::ReportPreview(const PreparedPages& pages, Print printPages, QWidget* parent)
    : QDialog(parent), pages_(pages), print_(std::move(printPages)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setModal(true);
    resize(900, 700);

    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    for (int percent : {50, 75, 100, 150, 200})
        zoomBox_->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100%, which matches zoom_'s starting 1.0; the choice is made before the signal is
    // connected, so it causes no extra render.
    zoomBox_->setCurrentIndex(2);
    auto* previous = button(QStringLiteral("<"), QStringLiteral("previousPage"), this);
    auto* next = button(QStringLiteral(">"), QStringLiteral("nextPage"), this);
    auto* print = button(QStringLiteral("Imprimir"), QStringLiteral("print"), this);
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("findText"));
    auto* find = button(QStringLiteral("Localizar"), QStringLiteral("find"), this);
    auto* help = button(QStringLiteral("Ajuda"), QStringLiteral("help"), this);
    auto* exit = button(QStringLiteral("Sair"), QStringLiteral("exit"), this);
    status_ = new QLabel(this);

    auto* tools = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{zoomBox_, previous, next, print, findText_,
                                                      find, help, exit, status_})
        tools->addWidget(w);
    tools->addStretch();

    // Created without a parent because setWidget hands it to the scroll area, which then owns it.
    image_ = new QLabel;
    image_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(image_);
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scroll_);

    connect(zoomBox_, &QComboBox::currentIndexChanged, this,
            [this] { setZoom(zoomBox_->currentData().toDouble()); });
    connect(previous, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(print, &QPushButton::clicked, this, &ReportPreview::print);
    connect(find, &QPushButton::clicked, this, [this] { this->find(findText_->text()); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { this->find(findText_->text()); });
    connect(help, &QPushButton::clicked, this, &ReportPreview::showHelp);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    render();
}

void ReportPreview::showPage(int page) {
    const int count = pages_.count();
    // The upper bound never drops below 0, so with no pages page_ stays 0; with 5 pages a request
    // for 7 shows page 4, and -1 shows page 0.
    page_ = qBound(0, page, qMax(0, count - 1));
    render();
}

void ReportPreview::setZoom(double zoom) {
    zoom_ = qBound(0.1, zoom, 8.0);
    render();
}

int ReportPreview::find(const QString& text) {
    const PreparedPages& pages = pages_;
    if (text.isEmpty() || pages.isEmpty())
        return -1;
    // From the page after the current one, round to the current one.
    for (int step = 1; step <= pages.count(); ++step) {
        // With 5 pages and page_ 2, the steps visit 3, 4, 0, 1 and finally 2, so the current page
        // is searched last and a repeated search moves on to the next match.
        const int page = (page_ + step) % pages.count();
        for (const QString& run : pages.pageText(page)) {
            if (run.contains(text, Qt::CaseInsensitive)) {
                showPage(page);
                return page;
            }
        }
    }
    status_->setText(QStringLiteral("\"%1\" não encontrado").arg(text));
    return -1;
}

void ReportPreview::render() {
    const PreparedPages& pages = pages_;
    if (pages.isEmpty()) {
        image_->clear();
        status_->setText(QStringLiteral("Nenhuma página"));
        return;
    }
    // Draws at the screen's physical resolution: at 150% zoom and pixel ratio 2 the page renders
    // at 288 dpi, and the image's ratio of 2 makes it show at the size of 144 dpi while staying
    // sharp.
    const double dpi = 96.0 * zoom_ * devicePixelRatioF();
    QImage page = pages.render(page_, dpi);
    page.setDevicePixelRatio(devicePixelRatioF());
    image_->setPixmap(QPixmap::fromImage(page));
    status_->setText(QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(pages.count()));
}

void ReportPreview::print() {
    QString error;
    try {
        if (print_)
            print_();
    } catch (const PrintCancelled&) {
        // The clerk kept the pages back when asked; the preview stays open.
        return;
    } catch (const ReportError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        // The station's printer layer reports in its own error type.
        error = QString::fromUtf8(e.what());
    }
    if (error.isEmpty())
        return;
    if (previewErrorReporter())
        previewErrorReporter()(error);
    else
        QMessageBox::critical(this, QStringLiteral("Erro:"), error);
}

void ReportPreview::showHelp() {
    QMessageBox::information(
        this, QStringLiteral("Ajuda"),
        QStringLiteral("Zoom: escolha o tamanho da página.\n< e >: página anterior e seguinte.\n"
                       "Imprimir: envia as páginas para a impressora do relatório.\n"
                       "Localizar: procura o texto nas páginas.\nSair: fecha a visualização."));
}

ReportPreview::Print printPreparedPages(Report& report) {
    // The captured reference must stay valid for as long as the returned function can be called.
    return [&report] { report.printPreparedReport({}, report.defaultCopies()); };
}

void showPreparedReport(Report& report) {
    // The preview lives only for this call, so the report it captured outlives the print button.
    ReportPreview preview(report.preparedPages(), printPreparedPages(report));
    preview.exec();
}

void showReport(Report& report) {
    if (report.prepareReport())
        showPreparedReport(report);
}

} // namespace klb
