#pragma once

#include <QString>
#include <QStringList>

namespace klb {

// What the station was started for:
//   KLB.exe                          interactive start
//   KLB.exe path [OFFLINE|RIREVIZADU] print the data file, then end (RIREVIZADU is the
//                                     station's own, for its unauthenticated jobs; --help
//                                     leaves it out)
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

// "--help" (or "-h") and "--version" as the only argument ask for a text on standard output
// instead of a start. Any other argument, one that begins with '-' included, stays a data file.
enum class InformationRequest { None, Help, Version };
InformationRequest informationRequest(const QStringList& arguments);

// The text printed for the request, ending with a line break; empty for None.
QString informationText(InformationRequest request, const QString& version);

// The process's arguments, the program first, exactly as given. Qt is handed the program name
// alone: it would otherwise take arguments such as "-reverse" or "-style" for options of its own
// and drop them, so a data file of that name would never reach the station. Where the command
// line is Unicode (Windows), Qt's own copy of it is used once the application object exists.
// Elsewhere the bytes are read as file names are (fileNameFromSystem for the data file), so a
// file whose name is not UTF-8 prints as it does from the watched folder.
QStringList commandLineArguments(int argc, char** argv);

} // namespace klb
