#include "remote/PrintQueue.h"

#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FreeFileName.h"
#include "platform/ProgramFolder.h"
#include "print/LayoutTable.h"
#include "remote/AnswerContent.h"
#include "remote/FormEncoding.h"
#include "remote/SirkAddresses.h"
#include "remote/SirkForms.h"

#include <QDir>
#include <QFileInfo>

namespace klb {
namespace {

// Queue entries are equal without regard to ASCII letter case only: a code read in lower case
// is the same code, but accented letters are left as they are.
QString asciiFolded(const QString& text) {
    QString folded = text;
    for (QChar& c : folded)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return folded;
}

} // namespace

PrintQueue::PrintQueue(RemoteWindow& window, SettingsModel& settings, SearchPage& search,
                       const SirkClient& client, PrintJobs& jobs)
    : window_(window), settings_(settings), search_(search), client_(client), jobs_(jobs) {}

bool PrintQueue::alreadyQueued(const QString& entry) const {
    const QString wanted = asciiFolded(entry);
    for (const QString& queued : window_.queueEntries())
        if (asciiFolded(queued) == wanted)
            return true;
    return false;
}

void PrintQueue::IncluirRegistro() {
    const QString entry = trimBlanksAndControls(window_.registroText());
    if (alreadyQueued(entry)) {
        window_.setStatus(QStringLiteral("Registro ") + entry +
                              QStringLiteral(" Já inserido nessa lista"),
                          StatusColour::Red);
        window_.setRegistroText(QString());
        return;
    }
    const bool known = search_.VerificaExistencia(entry);
    window_.setRegistroText(QString());
    if (!known)
        return;
    window_.appendQueueEntry(entry);
    const SearchSettings& search = settings_.current().search;
    if (search.autoPrint && window_.queueEntries().size() >= search.autoPrintCount)
        ImprimeFila();
}

bool PrintQueue::keepEarlierDataFile() {
    // A TempImp.klb still here was not consumed: its preview was closed without printing or its
    // job failed, and the remote system may not hand those records out again.
    const QString path = queueDataFilePath();
    if (!QFileInfo::exists(path))
        return true;
    // The plain name counts as taken (it is the file itself), so it goes to "TempImp_2.klb"...
    int error = 0;
    const std::optional<QString> kept = moveToFreeName(path, path, &error);
    if (!kept) {
        // Fetching now would write over it: the queue stays for when the file can be kept.
        showError(QStringLiteral("O Arquivo De Dados Não Impresso %1 Não Pôde Ser Guardado Com "
                                 "Outro Nome (%2). Nada Foi Buscado.")
                      .arg(QDir::toNativeSeparators(path), systemErrorText(error)));
        return false;
    }
    window_.setStatus(QStringLiteral("Fila anterior não impressa: arquivo de dados mantido em ") +
                          QDir::toNativeSeparators(*kept),
                      StatusColour::BrightGreen);
    return true;
}

bool PrintQueue::SalvaArquivo() {
    const QStringList entries = window_.queueEntries();
    if (entries.isEmpty()) {
        showError(QStringLiteral("Nenhum Registro Na Fila De Impressão (Fila Vazia)"));
        return false;
    }
    if (!keepEarlierDataFile())
        return false;
    const HttpResponse response =
        client_.post(sirk::searchAddress(), sirk::queueFetchBody(search_.searchForm(), entries),
                     TransferKind::DataFile);
    if (!response.received)
        return false;
    if (!response.ok()) {
        search_.showAnswer(response);
        return false;
    }
    if (!isDataFile(response.body)) {
        // Nothing is stored and the queue stays, so the clerk can print it again.
        showError(notADataFileText());
        return false;
    }
    const QString failure = writeFileAtomically(queueDataFilePath(), response.body);
    if (!failure.isEmpty()) {
        // The queue stays, so the clerk can print it again once the folder is writable.
        showError(failure);
        return false;
    }
    window_.clearQueue();
    return true;
}

void PrintQueue::ImprimeFila() {
    if (!SalvaArquivo())
        return;
    const int type = settings_.current().search.printType;
    if (type < 0 || type >= int(printTypes().size()))
        return;
    jobs_.imprimir(queueDataFilePath(), layoutCodeForPrintType(type), false);
}

void PrintQueue::removeSelected() {
    const int selected = window_.selectedQueueEntry();
    if (selected >= 0 && selected < window_.queueEntries().size())
        window_.removeQueueEntry(selected);
}

void PrintQueue::clear() {
    window_.clearQueue();
}

void PrintQueue::printTypeChanged() {
    const int type = settings_.current().search.printType;
    settings_.writeNow(&Settings::search, &SearchSettings::printType);
    const bool known = type >= 0 && type < int(printTypes().size());
    settings_.store(&Settings::search, &SearchSettings::autoPrintCount,
                    known ? printTypes()[std::size_t(type)].autoPrintCount : 3);
}

void PrintQueue::autoPrintChanged() {
    settings_.writeNow(&Settings::search, &SearchSettings::autoPrint);
}

void PrintQueue::autoPrintCountChanged() {
    settings_.writeNow(&Settings::search, &SearchSettings::autoPrintCount);
}

} // namespace klb
