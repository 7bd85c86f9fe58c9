#include "print/DataFileCustody.h"

#include "intake/DataFileReader.h"
#include "platform/DataFileClaim.h"
#include "platform/Dialogs.h"
#include "platform/FreeFileName.h"
#include "platform/JobLog.h"
#include "platform/LogFile.h"
#include "platform/ProgramFolder.h"
#include "platform/RunFlags.h"
#include "print/HeldJobs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace klb {

namespace {

void showMessage(const QString& caption, const QString& text, MessageIcon icon) {
    dialogs().show(Message{caption, text, icon, {QStringLiteral("OK")}, 0});
}

// Moves the file into "Falhas" beside it under the name it had before the watched folder
// claimed it (a .klb the clerk can open again), numbering the name when one of the same name
// is there already. Returns the new path, or nothing when it cannot be moved (a read-only
// share).
std::optional<QString> moveIntoFailedFolder(const QString& file) {
    const QFileInfo info(file);
    const QString folder = info.absolutePath() + QStringLiteral("/Falhas");
    const QFileInfo folderInfo(folder);
    // A link there is not a folder of ours: the file is not moved to wherever it leads.
    if (folderInfo.isSymLink() || (!folderInfo.isDir() && !QDir().mkdir(folder)))
        return std::nullopt;
    return moveToFreeName(file, folder + u'/' + QFileInfo(unclaimedName(file)).fileName());
}

QSet<QString>& stuckDataFiles() {
    static QSet<QString> files;
    return files;
}

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// A watched file that stays in the folder goes back under its own name after the job, and is
// passed over by that name.
void rememberStuckDataFile(const QString& path) {
    stuckDataFiles().insert(absolute(unclaimedName(path)));
}

QString readerFailureText(const QString& readerMessage) {
    return readerMessage + QLatin1Char('\n') +
           QStringLiteral("Reveja As Opções E Faça O Download Novamente.") + QLatin1Char('\n') +
           QStringLiteral("Se Permanecer Com Dúvidas, Entre em contato com o Suporte Tarvos");
}

QString missingIntermediateFileText() {
    return QStringLiteral("Por Motivos Diversos, Não Foi Possivel Criar O Arquivo ImpKlb Utilizado "
                          "Pelo Sistema. Reveja As Permissões De Pasta No Diretório De Instalação "
                          "Do KLB (") +
           QDir::toNativeSeparators(programFolder()) + QStringLiteral(") E Tente Novamente.") +
           QLatin1Char('\n') +
           QStringLiteral("Em Caso De Maiores Dúvidas Ou O Erro Persistir Após Correção Das "
                          "Permissões, ") +
           QStringLiteral("Entre Em Contato Com O Suporte Da Tarvos");
}

} // namespace

bool isStuckDataFile(const QString& path) {
    return stuckDataFiles().contains(absolute(path));
}

// A data file that lies in the watched folder would be printed again by the folder timer five
// seconds later; one that did not print is therefore moved out of the way.
bool liesInWatchedFolder(const FolderPrintingSettings& watched, const QString& file) {
    if (!watched.on || watched.folder.trimmed().isEmpty())
        return false;
    const QString folder = QFileInfo(watched.folder).canonicalFilePath();
    return !folder.isEmpty() &&
           QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath() == folder;
}

void DataFileCustody::begin(const QString& dataFile, int tipoForcado,
                            const FolderPrintingSettings& watched) {
    *this = DataFileCustody{};
    dataFile_ = dataFile;
    tipoForcado_ = tipoForcado;
    watched_ = watched;
}

void DataFileCustody::recordsPrinted(const std::vector<RecordRange>& printed, int printedCount,
                                     int recordCount) {
    if (settled_ || outputMade_ || printed.empty())
        return;
    printedAny_ = true;
    printedRanges_ = printed;
    recordCount_ = recordCount;
    if (printedCount >= recordCount) {
        outputMade_ = true;
        return;
    }
    // The records that went to the spooler wait beside the ones kept here until their jobs end.
    if (!spooled_.empty() && !held_)
        holdForSpooledJobs(true);
    const QString failure = keepUnprintedRecords(dataFile_, printed, tipoForcado_);
    if (failure.isEmpty()) {
        unprintedRecords_ = recordCount - printedCount;
        return;
    }
    // The whole file stays: the clerk is told how many records printed, and that the file
    // still holds them.
    logJob(QStringLiteral("Registros não impressos não separados: ") + logValue(failure));
    printedStillInFile_ = printedCount;
    recordsInFile_ = recordCount;
}

void DataFileCustody::jobsSpooled(std::vector<SpooledJob> jobs) {
    for (SpooledJob& job : jobs)
        spooled_.push_back(std::move(job));
}

bool DataFileCustody::holdForSpooledJobs(bool keepOriginal) {
    HeldEntry entry;
    entry.queue = spooled_.front().queue;
    entry.tipoForcado = tipoForcado_;
    entry.recordCount = recordCount_;
    // A file of the watched folder fails where the clerk looks for its kind.
    entry.failedFolder = liesInWatchedFolder(watched_, dataFile_)
                             ? QFileInfo(dataFile_).absolutePath() + QStringLiteral("/Falhas")
                             : stationFailedFolder();
    // Each batch is one job; any other count (a preview printed twice) covers every record.
    const bool paired = printedRanges_.size() == spooled_.size();
    for (std::size_t i = 0; i < spooled_.size(); ++i)
        entry.jobs.push_back({spooled_[i].id, spooled_[i].title,
                              paired ? printedRanges_[i].first : 0,
                              paired ? printedRanges_[i].second : -1, spooled_[i].pageCount});
    QString failure;
    const std::optional<HeldEntry> placed = holdDataFile(dataFile_, keepOriginal, entry, &failure);
    if (!placed) {
        logJob(QStringLiteral("Arquivo de dados não pôde aguardar a impressora em EmImpressao: ") +
               logValue(failure));
        return false;
    }
    held_ = true;
    logJob(QStringLiteral("Arquivo de dados aguardando a impressora em ") +
           logValue(QDir::toNativeSeparators(placed->dataFile)));
    return true;
}

bool DataFileCustody::convert(WaitWindow& wait, const Settings& job) {
    const ReadResult result = LerArquivo(dataFile_, runFlags().bulkPrint, tipoForcado_, wait, job);
    if (!result.success) {
        showMessage(QStringLiteral("Atenção:"), withKeptFileNote(readerFailureText(result.message)),
                    MessageIcon::Information);
        return false;
    }
    if (!QFile::exists(intermediateFilePath())) {
        showMessage(QStringLiteral("Atenção:"), withKeptFileNote(missingIntermediateFileText()),
                    MessageIcon::Information);
        return false;
    }
    // The data file itself stays until the job's output exists (finish).
    return true;
}

QString DataFileCustody::withKeptFileNote(const QString& text) {
    const QString note = keptFileNote();
    return note.isEmpty() ? text : text + QStringLiteral("\n\n") + note;
}

QString DataFileCustody::keptFileNote() {
    if (settled_ || outputMade_ || dataFile_.isEmpty())
        return note_;
    settled_ = true;
    if (!QFileInfo::exists(dataFile_))
        return {};
    QString where = dataFile_;
    if (liesInWatchedFolder(watched_, dataFile_)) {
        if (const std::optional<QString> moved = moveIntoFailedFolder(dataFile_)) {
            where = *moved;
        } else {
            keptPath_ = unclaimedName(dataFile_);
            note_ = QStringLiteral("O Arquivo De Dados Não Pôde Ser Retirado Da Pasta "
                                   "Monitorada E Continua Em %1. Ele Não Será Impresso "
                                   "Novamente; Retire-o Da Pasta.")
                        .arg(logValue(QDir::toNativeSeparators(keptPath_)));
            return note_;
        }
    }
    keptPath_ = where;
    note_ = unprintedRecords_ < 0
                ? QStringLiteral("O Arquivo De Dados Foi Mantido Em %1.")
                      .arg(QDir::toNativeSeparators(where))
                : QStringLiteral("O Arquivo De Dados Foi Mantido Em %1 Com Os %2 Registros Que "
                                 "Não Foram Impressos.")
                      .arg(QDir::toNativeSeparators(where))
                      .arg(unprintedRecords_);
    if (printedStillInFile_ > 0)
        note_ += QStringLiteral(" %1 Dos %2 Registros Já Foram Impressos E O Arquivo Ainda "
                                "Os Contém: Retire-os Antes De Imprimi-lo Novamente.")
                     .arg(printedStillInFile_)
                     .arg(recordsInFile_);
    return note_;
}

void DataFileCustody::finish(
    const std::function<void(const QString& path, bool printedInPart)>& dataFileKept) {
    QFile::remove(intermediateFilePath());
    const bool watched = liesInWatchedFolder(watched_, dataFile_);
    if (outputMade_) {
        // Removed only once the spooler says its jobs completed.
        if (!spooled_.empty() && !held_ && holdForSpooledJobs(false))
            return;
        if (!QFile::remove(dataFile_) && QFileInfo::exists(dataFile_) && watched) {
            rememberStuckDataFile(dataFile_);
            showMessage(QStringLiteral("Atenção:"),
                        QStringLiteral("O Arquivo De Dados %1 Foi Impresso, Mas Não Pôde Ser "
                                       "Apagado Da Pasta Monitorada. Ele Não Será Impresso "
                                       "Novamente; Retire-o Da Pasta.")
                            .arg(QDir::toNativeSeparators(unclaimedName(dataFile_))),
                        MessageIcon::Warning);
        }
        return;
    }
    const bool toldAlready = settled_;
    const QString note = keptFileNote();
    const bool stuck = watched && QFileInfo::exists(dataFile_);
    if (stuck)
        rememberStuckDataFile(dataFile_);
    if (!keptPath_.isEmpty()) {
        logJob(QStringLiteral("Trabalho não impresso por inteiro; arquivo de dados mantido em ") +
               logValue(QDir::toNativeSeparators(keptPath_)));
        if (dataFileKept)
            dataFileKept(keptPath_, printedAny_);
    }
    // A job that ended without a message of ours (a declined question, a preparation that
    // reported itself) tells where the file is only when it is not where the clerk put it, or
    // when it stays in the watched folder for good.
    if (!toldAlready && (stuck || !QFileInfo::exists(dataFile_) || printedStillInFile_ > 0) &&
        !note.isEmpty())
        showMessage(QStringLiteral("Informação:"), note, MessageIcon::Information);
}

} // namespace klb
