/*
 * Shows preparation progress in a QProgressDialog whose value follows the number of records
 * placed; makeProgressDialog builds one only when the running application is a QApplication.
 */
#include "report/output/ProgressDialog.h"

#include <QApplication>
#include <QProgressDialog>

namespace klb {

namespace {

class ProgressDialog : public PreparationProgress {
public:
    explicit ProgressDialog(int records)
        : dialog_(QStringLiteral("Preparando..."), QString(), 0, records) {
        dialog_.setMinimumDuration(1000);
        dialog_.setWindowModality(Qt::NonModal);
    }
    void recordsPlaced(int count) override { dialog_.setValue(count); }

private:
    QProgressDialog dialog_;
};

} // namespace

std::unique_ptr<PreparationProgress> makeProgressDialog(int records) {
    // qobject_cast yields null for a non-widget application and for no application at all, and the
    // caller then gets nullptr.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return std::make_unique<ProgressDialog>(records);
}

} // namespace klb
