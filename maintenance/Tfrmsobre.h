#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class Tfrmsobre;
}

namespace klb {
class SelfUpdate;
}

// The about box "Sobre o KLB:" (`frmsobre`): the program's picture, a short description with
// the build month, the version line, the links to the maker's help and contact pages, and
// "Atualizar Versão". Its widgets are declared in Tfrmsobre.ui, every control's objectName its
// control name.
class Tfrmsobre : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsobre(klb::SelfUpdate& updates, QWidget* parent = nullptr,
                       const QDate& buildDate = executableDate());
    ~Tfrmsobre() override;

    // "&Sobre" (F11): the box is made on first use and kept for the rest of the run.
    static void showAbout(klb::SelfUpdate& updates, QWidget* parent);

    // The date of the running executable file (its last change), not today's date.
    static QDate executableDate();
    // Label1: the description, the build month as "mmmm De yyyy" and the contact line.
    static QString descriptionText(const QDate& buildDate);

    // The links, as a click on each control runs them.
    void Label1Click();                  // contact page
    void Label2Click();                  // help page
    void lblVerificarAtualizacaoClick(); // on-demand update check, then its own question

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    klb::SelfUpdate& updates_;
    std::unique_ptr<Ui::Tfrmsobre> ui_;
};
