#include "app/CommandLine.h"

#include "platform/RunFlags.h"

namespace klb {

CommandLine readCommandLine(const QStringList& arguments) {
    CommandLine result;
    const QString first = arguments.value(1);
    const QString second = arguments.value(2);
    // The second argument counts whatever the first one is, so "ImpressaoAutomatica OFFLINE"
    // runs unattended without fetching pictures.
    result.offlineMode = second == QLatin1String("OFFLINE");
    result.bulkPrint = second == QLatin1String("RIREVIZADU");
    result.automaticRun = first == QLatin1String("ImpressaoAutomatica");
    if (!result.automaticRun)
        result.firstArgument = first;
    return result;
}

void applyRunFlags(const CommandLine& commandLine) {
    runFlags().offlineMode = commandLine.offlineMode;
    runFlags().bulkPrint = commandLine.bulkPrint;
}

} // namespace klb
