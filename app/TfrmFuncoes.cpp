#include "app/TfrmFuncoes.h"
#include "ui_TfrmFuncoes.h"

#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QScreen>
#include <memory>

namespace {
std::unique_ptr<TfrmFuncoes>& theWaitWindow() {
    static std::unique_ptr<TfrmFuncoes> window;
    return window;
}
} // namespace

TfrmFuncoes& frmFuncoes() {
    if (!theWaitWindow())
        theWaitWindow() = std::make_unique<TfrmFuncoes>();
    return *theWaitWindow();
}

void destroyFrmFuncoes() {
    theWaitWindow().reset();
}

TfrmFuncoes::TfrmFuncoes(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TfrmFuncoes>()) {
    ui_->setupUi(this);
    QApplication::processEvents();
    klb::programFolder();
}

TfrmFuncoes::~TfrmFuncoes() = default;

void TfrmFuncoes::showWindow() {
    show();
    raise();
}

void TfrmFuncoes::closeWindow() {
    hide();
}

void TfrmFuncoes::setCaption(const QString& text) {
    ui_->mensagem->setText(text);
    repaintNow();
}

QString TfrmFuncoes::caption() const {
    return ui_->mensagem->text();
}

void TfrmFuncoes::setPosition(int position) {
    showProgress(position);
}

int TfrmFuncoes::position() const {
    return ui_->barra->value();
}

void TfrmFuncoes::advance() {
    showProgress(ui_->barra->value() + 1);
}

void TfrmFuncoes::setMarquee(bool on) {
    // A range of 0 to 0 is Qt's busy indicator.
    ui_->barra->setRange(0, on ? 0 : 100);
    repaintNow();
}

void TfrmFuncoes::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    centreOnScreen();
    QApplication::processEvents();
}

void TfrmFuncoes::repaintNow() {
    sinceRepaint_.start();
    if (isVisible())
        repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmFuncoes::showProgress(int position) {
    // A job moves the bar once per record or per hundredth: painting and letting messages
    // through each time cost more than the work on short jobs. The bar is painted when its value
    // changes, at most about ten times a second (each painting of the window took a twentieth of
    // a 1,000-label job at twenty); a skipped value is painted with the next one or as soon as
    // the job lets the event loop run.
    constexpr qint64 repaintIntervalMs = 100;
    const int before = ui_->barra->value();
    ui_->barra->setValue(position);
    if (ui_->barra->value() == before)
        return;
    if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < repaintIntervalMs)
        return;
    repaintNow();
}

void TfrmFuncoes::centreOnScreen() {
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
