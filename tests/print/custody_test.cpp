// What becomes of a data file on every way a job can end: it goes only once its records are on
// paper or in a whole PDF; what stays is named where the clerk looks, and a second job of the
// same program folder never mixes its records or its PDF with the first one's.
#include "tests/print/CustodyTestSupport.h"

#include "platform/ProgramFolderLock.h"

#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>

#include <future>
#include <sys/mount.h>
#include <thread>

namespace klb::test {
namespace {

using enum Component;

class FailurePathTest;
struct FailureCase;
void PrintTo(const FailureCase& c, std::ostream* out);

struct FailureCase {
    const char* name;
    // Arranges the station, runs the job and says what must be left.
    Kept (*run)(FailurePathTest&);
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class FailurePathTest : public CustodyTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    QString unmount; // a small file system the case mounted
    friend struct Cases;
};

struct Cases {
    static Kept batchesDirect(FailurePathTest& t) {
        t.installTemplate("DeclaracaoConteudo_v2.lrf");
        t.settings.printers.laserDirect = true;
        t.settings.printers.batchSize = 2;
        t.printers.failWith = "A impressora ficou sem papel";
        t.printers.failFromJob = 2;
        const QString file = t.writeDataFile(5, 14);
        t.dispatcher.imprimir(file, 0, false);
        EXPECT_EQ(t.printers.calls.size(), 1);
        return {file, registrations(3, 5),
                "A impressora ficou sem papel\n\n2 De 5 Registros Foram Impressos Antes Do "
                "Erro.\n\nO Arquivo De Dados Foi Mantido Em " +
                    file + " Com Os 3 Registros Que Não Foram Impressos."};
    }
    static Kept previewClosedWithoutPrinting(FailurePathTest& t) {
        t.installTemplate("AR.lrf");
        startJobLog();
        const auto stop = qScopeGuard([] { stopJobLog(); });
        const QString file = t.writeDataFile(2, 5);
        t.dispatcher.imprimir(file, 0, false);
        EXPECT_EQ(t.previews.previews, 1);
        EXPECT_EQ(t.keptFiles, QStringList{file}); // the status line
        EXPECT_TRUE(t.jobLog().contains("Trabalho não impresso")) << t.jobLog().toStdString();
        EXPECT_FALSE(t.jobLog().contains("Trabalho concluído"));
        return {file, registrations(1, 2), {}};
    }
    static Kept batchesPreviewedInPart(FailurePathTest& t) {
        // Batch 1 printed from its preview, batch 2 closed without printing, then "Cancelar".
        t.installTemplate("DeclaracaoConteudo_v2.lrf");
        t.settings.printers.batchSize = 2;
        t.dialogs.answers = {0, 0, 1};
        t.previews.onPreview = [&t] { t.previews.printFromPreview = t.previews.previews == 1; };
        const QString file = t.writeDataFile(5, 14);
        t.dispatcher.imprimir(file, 0, false);
        EXPECT_EQ(t.printers.calls.size(), 1);
        return {file, registrations(3, 5), {}};
    }
    static Kept preparationFailingInPreview(FailurePathTest& t) {
        t.installTemplate("AR.lrf");
        t.failWhilePreparing(AR);
        const QString file = t.writeDataFile(2, 5);
        t.dispatcher.imprimir(file, 0, false);
        EXPECT_EQ(t.previews.previews, 0);
        return {file, registrations(1, 2),
                "A Visualização Não Pôde Ser Preparada: Falha ao preencher\n\nO Arquivo De Dados "
                "Foi Mantido Em " +
                    file + "."};
    }
    static Kept pdf(FailurePathTest& t) {
        t.installTemplate("AR.lrf");
        t.failWhilePreparing(AR);
        t.settings.printers.laser = SaveToPdfSelection;
        const QString file = t.writeDataFile(2, 5);
        t.dispatcher.imprimir(file, 0, false);
        // Neither a PDF nor its hidden temporary file is left.
        EXPECT_TRUE(
            QDir(t.settings.printers.pdfFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        return {file, registrations(1, 2),
                "O PDF Não Pôde Ser Preparado: Falha ao preencher\n\nO Arquivo De Dados Foi "
                "Mantido Em " +
                    file + "."};
    }
    static Kept fullDisk(FailurePathTest& t) {
        const QString full = t.dir.filePath("cheio");
        EXPECT_TRUE(QDir().mkpath(full));
        if (::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") != 0)
            return {}; // needs root: the case is skipped
        t.unmount = full;
        QFile filler(full + "/filler");
        EXPECT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        while (filler.write(QByteArray(4096, 'x')) == 4096) {
        }
        while (filler.write("x", 1) == 1) {
        }
        t.installTemplate("AR.lrf");
        t.settings.printers.laser = SaveToPdfSelection;
        t.settings.printers.pdfFolder = full;
        const QString file = t.writeDataFile(2, 5);
        t.dispatcher.imprimir(file, 0, false);
        EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden), QStringList{"filler"});
        return {file, registrations(1, 2), "O Arquivo De Dados Foi Mantido Em " + file + "."};
    }
    static Kept busyProgramFolder(FailurePathTest& t) {
        // Another job of the program folder holds it past the wait limit.
        std::promise<void> taken;
        std::promise<void> done;
        std::thread other([&] {
            ProgramFolderLock lock;
            lock.acquire();
            taken.set_value();
            done.get_future().wait();
        });
        taken.get_future().wait();
        t.installTemplate("AR.lrf");
        t.dispatcher.setLockWaitLimit(std::chrono::milliseconds(0));
        const QString file = t.writeDataFile(2, 5);
        t.dispatcher.imprimir(file, 0, false);
        done.set_value();
        other.join();
        EXPECT_FALSE(QFile::exists(intermediateFilePath()));
        EXPECT_TRUE(
            t.wait.events.contains("caption:Aguardando O Fim De Outro Trabalho De Impressão ..."));
        return {file, registrations(1, 2),
                "Outro Trabalho De Impressão Desta Pasta Do KLB Não Terminou A Tempo. Nada Foi "
                "Impresso.\n\nO Arquivo De Dados Foi Mantido Em " +
                    file + "."};
    }
};

TEST_P(FailurePathTest, KeepsTheRecordsThatDidNotPrintAndSaysWhere) {
    const auto cleanUp = qScopeGuard([this] {
        if (!unmount.isEmpty())
            ::umount2(QFile::encodeName(unmount).constData(), MNT_DETACH);
    });
    settings.labelSheet.startCell = 2;
    const Kept kept = GetParam().run(*this);
    if (kept.path.isEmpty())
        GTEST_SKIP() << "this case needs root";
    expectKeptAsSaid(kept);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, FailurePathTest,
    ::testing::Values(
        FailureCase{"batchesDirect", &Cases::batchesDirect},
        FailureCase{"previewClosedWithoutPrinting", &Cases::previewClosedWithoutPrinting},
        FailureCase{"batchesPreviewedInPart", &Cases::batchesPreviewedInPart},
        FailureCase{"preparationFailingInPreview", &Cases::preparationFailingInPreview},
        FailureCase{"pdf", &Cases::pdf}, FailureCase{"fullDisk", &Cases::fullDisk},
        FailureCase{"busyProgramFolder", &Cases::busyProgramFolder}),
    [](const auto& info) { return std::string(info.param.name); });

// The clerk who prints from the preview has the records on paper: the file is consumed.
// Batch 1 printed from its preview; the file was spoilt meanwhile, so it cannot be cut
// down to the other records: the clerk is told that it still holds the printed ones.
TEST_F(CustodyTest, AFileThatCannotBeCutDownSaysHowManyOfItsRecordsPrinted) {
    installTemplate("DeclaracaoConteudo_v2.lrf");
    settings.printers.batchSize = 2;
    dialogs.answers = {0, 0, 1};
    const QString file = writeDataFile(5, 14);
    previews.onPreview = [&] {
        previews.printFromPreview = previews.previews == 1;
        QFile data(file);
        if (previews.previews == 2 && data.open(QIODevice::WriteOnly | QIODevice::Truncate))
            data.write("quebrado");
    };
    dispatcher.imprimir(file, 0, false);
    ASSERT_EQ(printers.calls.size(), 1);
    QStringList messages;
    for (const Message& message : dialogs.shown)
        if (message.caption != "Confirme:")
            messages << message.text;
    ASSERT_EQ(messages.size(), 1) << messages.join("|").toStdString();
    EXPECT_TRUE(messages[0].contains("O Arquivo De Dados Foi Mantido Em " + file +
                                     ". 2 Dos 5 "
                                     "Registros Já Foram Impressos E O Arquivo Ainda Os Contém"))
        << messages[0].toStdString();
    EXPECT_EQ(keptFiles, QStringList{file});
    EXPECT_EQ(keptInPart, QList<bool>{true});
}

TEST_F(CustodyTest, APreviewPrintedFromConsumesTheDataFile) {
    installTemplate("AR.lrf");
    previews.printFromPreview = true;
    const QString file = writeDataFile(2, 5);
    dispatcher.imprimir(file, 0, false);
    EXPECT_EQ(printers.calls.size(), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(keptFiles.isEmpty());
}

// A data file's name is an outside value: its line breaks never make lines of their own.
TEST_F(CustodyTest, AFileNameWithLineBreaksIsOneLogLine) {
    installTemplate("AR.lrf");
    previews.printFromPreview = true;
    startJobLog();
    const auto stop = qScopeGuard([] { stopJobLog(); });
    const QString file = writeDataFile(2, 5, {}, "pedido\necho dono\r.klb");
    dispatcher.imprimir(file, 0, false);
    EXPECT_EQ(printers.calls.size(), 1);
    const QString log = jobLog();
    EXPECT_TRUE(log.contains("pedido\\necho dono\\r.klb")) << log.toStdString();
    for (const QString& line : log.split('\n'))
        EXPECT_FALSE(line.trimmed().startsWith("echo")) << log.toStdString();
}

// One job of the pair below, run in a process of its own.
TEST(CustodyChildJob, PrintsOneFileIntoAPdf) {
    const QString file = qEnvironmentVariable("KLB_CUSTODY_CHILD_FILE");
    if (file.isEmpty())
        GTEST_SKIP() << "run by TwoJobsOfOneProgramFolderKeepTheirRecordsAndTheirPdfs";
    const QString folder = qEnvironmentVariable("KLB_CUSTODY_CHILD_FOLDER");
    setProgramFolder(folder);
    FixedClock fixedClock{QDateTime(QDate(2026, 12, 13), QTime(10, 30, 5))};
    setClock(&fixedClock);
    runFlags() = RunFlags{};
    runFlags().bulkPrint = true;
    const auto restore = qScopeGuard([] {
        setClock(nullptr);
        setProgramFolder({});
        runFlags() = RunFlags{};
    });
    ScopedFakePrinterLayer printers{testPrinters()};
    ScopedRecordingDialogs dialogs;
    SettingsModel model;
    Settings& settings = model.edit();
    settings.labels.newModel = false;
    settings.printers.thermal = Thermal10x15;
    settings.printers.laser = SaveToPdfSelection;
    settings.printers.pdfFolder = folder + "/pdf";
    settings.printers.openPdf = false;
    ReportComponents components;
    const QString own = QFileInfo(file).completeBaseName().right(1).toUpper();
    PrintHooks hooks;
    // The symbol images are made from ImpKlb.csv while the job runs: it must hold this job's
    // records only, however long the preparation takes.
    hooks.prepareBarcodes = [&own](BarcodeRoutine, const QString& csv, WaitWindow&) {
        QThread::msleep(300);
        QFile intermediate(csv);
        EXPECT_TRUE(intermediate.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(intermediate.readAll());
        EXPECT_EQ(text.count("JOB"), text.count("JOB" + own));
        return true;
    };
    PrintDispatcher dispatcher(components, model, hooks);
    dispatcher.imprimir(file, 0, false);
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_FALSE(QFile::exists(file));
}

// Two jobs started together in one program folder, into one PDF folder, in the same second:
// each prints its own records, and each PDF is kept under its own name.
TEST_F(CustodyTest, TwoJobsOfOneProgramFolderKeepTheirRecordsAndTheirPdfs) {
    installTemplate("ARDigital3Digitos.lrf");
    QStringList files;
    for (const QString job : {"A", "B"}) {
        const QString path = writeDataFile(40, 2, {}, "job" + job.toLower() + ".klb");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray text = file.readAll().replace("<ect_reg>REG", "<ect_reg>JOB" + job.toUtf8());
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        files << path;
    }
    std::vector<std::unique_ptr<QProcess>> jobs;
    for (const QString& file : files) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KLB_CUSTODY_CHILD_FILE", file);
        environment.insert("KLB_CUSTODY_CHILD_FOLDER", dir.path());
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=CustodyChildJob.PrintsOneFileIntoAPdf"});
        jobs.push_back(std::move(process));
    }
    for (const auto& job : jobs) {
        ASSERT_TRUE(job->waitForFinished(120000));
        EXPECT_EQ(job->exitCode(), 0);
    }

    const QStringList pdfs = pdfFiles();
    ASSERT_EQ(pdfs,
              (QStringList{"AR_Digital_13122026_103005.pdf", "AR_Digital_13122026_103005_2.pdf"}));
    QStringList owners;
    for (const QString& pdf : pdfs) {
        const QString text = runTool("pdftotext", {dir.filePath("pdf/" + pdf), "-"});
        const QString owner = text.contains("JOBA") ? "A" : "B";
        owners << owner;
        EXPECT_EQ(text.count("Objeto JOB"), 40) << pdf.toStdString();
        EXPECT_EQ(text.count("Objeto JOB" + owner), 40) << pdf.toStdString();
    }
    owners.sort();
    EXPECT_EQ(owners, (QStringList{"A", "B"}));
    EXPECT_EQ(QDir(dir.filePath("pdf")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_FALSE(QFile::exists(intermediateFilePath()));
}

} // namespace
} // namespace klb::test
