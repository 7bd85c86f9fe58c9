#pragma once

#include "print/PrintJobs.h"
#include "remote/RemoteWindow.h"
#include "remote/SearchPage.h"
#include "remote/SirkClient.h"

#include <QString>

namespace klb {

// One entry of the print types of the search page (cmbAR): its item text and the auto-print
// count that choosing the type puts into SpinQtd. The layout code the queue is printed with
// comes from the print engine's table (layoutCodeForPrintType), by the same index.
struct QueuePrintType {
    const char* item; // UTF-8 item text of cmbAR
    int autoPrintCount;
};

// The 19 print types in cmbAR order.
const QList<QueuePrintType>& queuePrintTypes();

// The print queue `Lista` of the search page: records read one by one, checked with the remote
// system, then fetched together as one data file and printed.
class PrintQueue {
public:
    PrintQueue(RemoteWindow& window, SearchPage& search, const SirkClient& client, PrintJobs& jobs);

    // Where the fetched queue is written: program folder + "TempImp.klb".
    static QString fetchedFilePath();

    // Enter (key code 13) in txtRegistro runs IncluirRegistro; other keys do nothing.
    void txtRegistroKeyPress(int key);
    // Queues the text of txtRegistro when the remote system knows it.
    void IncluirRegistro();
    // Fetches the queued records into TempImp.klb; true when the file was written.
    bool SalvaArquivo();
    // SalvaArquivo, then prints the file with the layout code of the chosen print type.
    void ImprimeFila();

    void CmdImprimirFilaClick() { ImprimeFila(); }
    void cmdRemoverDaFilaClick();
    void cmdLimparFilaClick();
    void cmbARChange();
    void chkImpChange();
    void SpinQtdChange();

private:
    bool alreadyQueued(const QString& entry) const;

    RemoteWindow& window_;
    SearchPage& search_;
    const SirkClient& client_;
    PrintJobs& jobs_;
};

} // namespace klb
