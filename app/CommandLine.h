#pragma once

#include <QString>
#include <QStringList>

namespace klb {

// What the station was started for:
//   KLB.exe                          interactive start
//   KLB.exe path [OFFLINE|RIREVIZADU] print the data file, then end
//   KLB.exe ImpressaoAutomatica      unattended automatic run, then end
// Arguments are taken verbatim and compared exactly, letter case included.
struct CommandLine {
    QString firstArgument; // the data file to print; empty when nothing is to be printed
    bool automaticRun = false;
    bool offlineMode = false;
    bool bulkPrint = false;
};

// `arguments` as the process got them, the program itself first.
CommandLine readCommandLine(const QStringList& arguments);

// Sets the offline mode and the bulk-print flag of the whole run.
void applyRunFlags(const CommandLine& commandLine);

} // namespace klb
