#pragma once

#include "print/PrintJobs.h"
#include "remote/RemoteWindow.h"
#include "remote/SearchPage.h"
#include "remote/SirkClient.h"
#include "settings/SettingsModel.h"

#include <QString>

namespace klb {

// The print types of the search page (cmbAR, the item texts, layout codes and auto-print counts)
// are the print engine's (printTypes()); the data file fetched for the queue is written to
// queueDataFilePath() (program folder + "TempImp.klb").

// The print queue `Lista` of the search page: records read one by one, checked with the remote
// system, then fetched together as one data file and printed.
class PrintQueue {
public:
    PrintQueue(RemoteWindow& window, SettingsModel& settings, SearchPage& search,
               const SirkClient& client, PrintJobs& jobs);

    // Queues the text of txtRegistro when the remote system knows it.
    void IncluirRegistro();
    // Fetches the queued records into TempImp.klb; true when the file was written. A TempImp.klb
    // an earlier job kept is moved aside first ("TempImp_2.klb"...), never written over.
    bool SalvaArquivo();
    // SalvaArquivo, then prints the file with the layout code of the chosen print type.
    void ImprimeFila();

    // Removes the selected entry; nothing when none is selected.
    void removeSelected();
    void clear();
    // The print type changed in the settings: stored at once, and the auto-print count follows
    // the type (stored at once too).
    void printTypeChanged();
    // The auto-print option or its count changed in the settings: stored at once.
    void autoPrintChanged();
    void autoPrintCountChanged();

private:
    bool alreadyQueued(const QString& entry) const;
    // Moves a TempImp.klb an earlier queue job left unprinted to a free numbered name before a
    // fetch could write over it, and says where; false (the clerk told) when it cannot.
    bool keepEarlierDataFile();

    RemoteWindow& window_;
    SettingsModel& settings_;
    SearchPage& search_;
    const SirkClient& client_;
    PrintJobs& jobs_;
};

} // namespace klb
