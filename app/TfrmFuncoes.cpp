#include "app/TfrmFuncoes.h"

#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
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
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmFuncoes"));
    setWindowTitle(QStringLiteral("Aguarde..."));

    mensagem = new QLabel(QStringLiteral("Aguarde..."), this);
    mensagem->setObjectName(QStringLiteral("mensagem"));
    mensagem->setAlignment(Qt::AlignCenter);
    QFont font = mensagem->font();
    font.setPointSize(16);
    font.setBold(true);
    mensagem->setFont(font);

    barra = new QProgressBar(this);
    barra->setObjectName(QStringLiteral("barra"));
    barra->setRange(0, 100);
    barra->setValue(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mensagem);
    layout->addWidget(barra);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);

    QApplication::processEvents();
    klb::programFolder();
}

void TfrmFuncoes::showWindow() {
    show();
    raise();
}

void TfrmFuncoes::closeWindow() {
    hide();
}

void TfrmFuncoes::setCaption(const QString& text) {
    mensagem->setText(text);
    repaintNow();
}

QString TfrmFuncoes::caption() const {
    return mensagem->text();
}

void TfrmFuncoes::setPosition(int position) {
    showProgress(position);
}

int TfrmFuncoes::position() const {
    return barra->value();
}

void TfrmFuncoes::advance() {
    showProgress(barra->value() + 1);
}

void TfrmFuncoes::setMarquee(bool on) {
    // A range of 0 to 0 is Qt's busy indicator.
    barra->setRange(0, on ? 0 : 100);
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
    // changes, at most about twenty times a second; a skipped value is painted with the next one
    // or as soon as the job lets the event loop run.
    constexpr qint64 repaintIntervalMs = 50;
    const int before = barra->value();
    barra->setValue(position);
    if (barra->value() == before)
        return;
    if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < repaintIntervalMs)
        return;
    repaintNow();
}

void TfrmFuncoes::centreOnScreen() {
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
