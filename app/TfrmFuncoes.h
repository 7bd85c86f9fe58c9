#pragma once

#include "platform/WaitWindow.h"

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

namespace Ui {
class TfrmFuncoes;
}

// The "Aguarde..." window that every long job shows (TfrmFuncoes.ui). It stays on top, has no
// border icons and lets pending window messages through whenever it changes, so it stays painted
// while a job keeps the user-interface thread busy.
class TfrmFuncoes : public QWidget, public klb::WaitWindow {
    Q_OBJECT
public:
    explicit TfrmFuncoes(QWidget* parent = nullptr);
    ~TfrmFuncoes() override;

    void showWindow() override;
    void closeWindow() override;
    void setCaption(const QString& text) override;
    QString caption() const override;
    void setPosition(int position) override;
    int position() const override;
    void advance() override;
    void setMarquee(bool on) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showProgress(int position);
    void repaintNow();
    void centreOnScreen();

    std::unique_ptr<Ui::TfrmFuncoes> ui_;
    QElapsedTimer sinceRepaint_; // since the last forced paint
};

// The station's one wait window, created on first use: by the program body after the main
// window, or earlier by a job that starts while the main window is still being created.
TfrmFuncoes& frmFuncoes();
// Destroys it; the program body calls this before the application object goes away.
void destroyFrmFuncoes();
