/*
 * Turns the process's arguments into a CommandLine and into a help or version request.
 * commandLineArguments builds the list the other functions read. readCommandLine fills the struct,
 * and applyRunFlags then copies its offline and bulk-print flags into the run-wide flags.
 * informationRequest and informationText answer --help and --version before any start.
 */
#include "app/CommandLine.h"

#include "platform/FreeFileName.h"
#include "platform/RunFlags.h"

#include <QCoreApplication>
#include <QFile>

namespace klb {

// Missing positions read as empty strings through QStringList::value, so a bare start ({"klb"})
// gives an empty firstArgument and every flag false. Example: {"klb", "ImpressaoAutomatica",
// "OFFLINE"} gives automaticRun and offlineMode, with firstArgument empty.
CommandLine readCommandLine(const QStringList& arguments) {
    CommandLine result;
    const QString first = arguments.value(1);
    const QString second = arguments.value(2);
    // The second argument counts whatever the first one is, so "ImpressaoAutomatica OFFLINE"
    // runs unattended without fetching pictures.
    result.offlineMode = second == QLatin1String("OFFLINE");
    // At most one of offlineMode and bulkPrint is true, since both compare the same second
    // argument.
    result.bulkPrint = second == QLatin1String("RIREVIZADU");
    result.automaticRun = first == QLatin1String("ImpressaoAutomatica");
    // For an automatic run firstArgument stays empty, so the run's name is never taken for a data
    // file.
    if (!result.automaticRun)
        result.firstArgument = first;
    return result;
}

// Only these two flags reach runFlags; automaticRun and firstArgument are read from the struct
// itself.
void applyRunFlags(const CommandLine& commandLine) {
    runFlags().offlineMode = commandLine.offlineMode;
    runFlags().bulkPrint = commandLine.bulkPrint;
}

InformationRequest informationRequest(const QStringList& arguments) {
    // Only a list of exactly two counts. "klb --help x" yields None, and readCommandLine then
    // takes "--help" as the data file.
    if (arguments.size() != 2)
        return InformationRequest::None;
    const QString& argument = arguments.at(1);
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
        return InformationRequest::Help;
    if (argument == QLatin1String("--version"))
        return InformationRequest::Version;
    return InformationRequest::None;
}

// None and Version return at once; Help breaks out of the switch into the usage text below it.
QString informationText(InformationRequest request, const QString& version) {
    switch (request) {
    case InformationRequest::None:
        return {};
    case InformationRequest::Version:
        return QStringLiteral("Central de Impressão Tarvos (KLB) %1\n").arg(version);
    case InformationRequest::Help:
        break;
    }
    return QStringLiteral(
        "Uso: klb [ARQUIVO [OFFLINE]]\n"
        "     klb ImpressaoAutomatica [OFFLINE]\n"
        "     klb --help | --version\n"
        "\n"
        "Central de Impressão Tarvos: imprime etiquetas dos Correios, ARs, declarações de\n"
        "conteúdo e DANFEs simplificadas dos arquivos de dados .klb, na impressora térmica,\n"
        "na laser ou em PDF.\n"
        "\n"
        "  (sem argumentos)      abre a janela da central\n"
        "  ARQUIVO               imprime o arquivo .klb e encerra; o arquivo é consumido\n"
        "  ARQUIVO OFFLINE       o mesmo, sem buscar imagens na internet\n"
        "  ImpressaoAutomatica   faz a busca e impressão automática configurada e encerra\n"
        "  -h, --help            mostra esta ajuda e encerra\n"
        "  --version             mostra a versão e encerra\n"
        "\n"
        "Os argumentos valem como escritos, com maiúsculas e minúsculas; qualquer outro\n"
        "argumento é o caminho de um arquivo de dados, mesmo que comece com \"-\".\n");
}

QStringList commandLineArguments(int argc, char** argv) {
#ifdef Q_OS_WIN
    // On Windows, once the application object exists, argc and argv are ignored and Qt's own list
    // is returned.
    if (QCoreApplication::instance())
        return QCoreApplication::arguments();
#endif
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(i == 1 ? fileNameFromSystem(argv[i]) : QFile::decodeName(argv[i]));
    return arguments;
}

} // namespace klb
