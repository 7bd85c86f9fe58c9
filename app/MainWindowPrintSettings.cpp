/*
 * Reads and writes the print settings directly in the main window's controls, found by objectName
 * through control() on every call. A missing control gives a neutral value: empty text, 0 or
 * unchecked. A write to a missing control is dropped. Printer selections go through select(),
 * which blocks the list's signals while it changes.
 */
#include "app/MainWindowPrintSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace klb {

// findChild searches all descendants of the window and returns null when no object of that name
// has type T.
template <class T> T* MainWindowPrintSettings::control(const char* name) const {
    return window_.findChild<T*>(QString::fromLatin1(name));
}

bool MainWindowPrintSettings::checked(const char* name) const {
    const auto* box = control<QCheckBox>(name);
    return box && box->isChecked();
}

QString MainWindowPrintSettings::selection(const char* list) const {
    const auto* printers = control<QComboBox>(list);
    return printers ? printers->currentText() : QString();
}

void MainWindowPrintSettings::select(const char* list, const QString& name) {
    auto* printers = control<QComboBox>(list);
    if (!printers)
        return;
    // The blocker restores the signals when it leaves scope, so no currentIndexChanged handler
    // sees this change.
    const QSignalBlocker quiet(printers);
    int index = printers->findText(name, Qt::MatchExactly);
    if (index < 0) { // a name the list does not offer is added, so the job reads it back
        printers->addItem(name);
        index = printers->count() - 1;
    }
    printers->setCurrentIndex(index);
}

QString MainWindowPrintSettings::thermalPrinter() const {
    return selection("lst_impzebra");
}

void MainWindowPrintSettings::setThermalPrinter(const QString& name) {
    select("lst_impzebra", name);
}

QString MainWindowPrintSettings::laserPrinter() const {
    return selection("lst_implazer");
}

void MainWindowPrintSettings::setLaserPrinter(const QString& name) {
    select("lst_implazer", name);
}

// The orientation is the combo's index, not its text. A missing combo counts as 0, and a combo
// with no selection gives -1.
int MainWindowPrintSettings::thermalOrientation() const {
    const auto* orientation = control<QComboBox>("cmbOrientacaoZebra");
    return orientation ? orientation->currentIndex() : 0;
}

QString MainWindowPrintSettings::pdfFolder() const {
    const auto* folder = control<QLineEdit>("txtCaminhoPDF");
    return folder ? folder->text() : QString();
}

void MainWindowPrintSettings::setPdfFolder(const QString& folder) {
    if (auto* field = control<QLineEdit>("txtCaminhoPDF"))
        field->setText(folder);
}

bool MainWindowPrintSettings::openPdfAfterWriting() const {
    return checked("chkOpenPDF");
}

bool MainWindowPrintSettings::paginate() const {
    return checked("chkPaginar");
}

// 0 when the spin box is missing; otherwise the value stays within the box's own range.
int MainWindowPrintSettings::batchSize() const {
    const auto* quantity = control<QSpinBox>("spnQtde");
    return quantity ? quantity->value() : 0;
}

bool MainWindowPrintSettings::askBeforeReprinting() const {
    return checked("chkImpressoAntes");
}

bool MainWindowPrintSettings::danfeWithoutItems() const {
    return checked("chkNaoItensDanfe");
}

} // namespace klb
