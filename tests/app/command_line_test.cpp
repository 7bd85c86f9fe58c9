#include "app/CommandLine.h"
#include "platform/RunFlags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace klb;

namespace {
struct Case {
    QStringList arguments; // after the program name
    QString firstArgument;
    bool automaticRun;
    bool offline;
    bool bulk;
};
} // namespace

TEST(CommandLine, ReadsBothArgumentsExactly) {
    const QList<Case> cases = {
        {{}, "", false, false, false},
        {{"C:/dados/envio.klb"}, "C:/dados/envio.klb", false, false, false},
        {{"envio.klb", "OFFLINE"}, "envio.klb", false, true, false},
        {{"envio.klb", "RIREVIZADU"}, "envio.klb", false, false, true},
        {{"envio.klb", "offline"}, "envio.klb", false, false, false},
        {{"envio.klb", "Offline"}, "envio.klb", false, false, false},
        {{"envio.klb", "rirevizadu"}, "envio.klb", false, false, false},
        {{"envio.klb", " OFFLINE"}, "envio.klb", false, false, false},
        {{"ImpressaoAutomatica"}, "", true, false, false},
        {{"ImpressaoAutomatica", "OFFLINE"}, "", true, true, false},
        {{"impressaoautomatica"}, "impressaoautomatica", false, false, false},
        {{"pasta com espaço/ação.klb", "RIREVIZADU", "extra"},
         "pasta com espaço/ação.klb",
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = readCommandLine(QStringList{"KLB.exe"} + c.arguments);
        EXPECT_EQ(line.firstArgument, c.firstArgument);
        EXPECT_EQ(line.automaticRun, c.automaticRun);
        EXPECT_EQ(line.offlineMode, c.offline);
        EXPECT_EQ(line.bulkPrint, c.bulk);
    }
}

TEST(CommandLine, AppliesTheFlagsOfTheRun) {
    applyRunFlags(readCommandLine({"KLB.exe", "a.klb", "RIREVIZADU"}));
    EXPECT_TRUE(runFlags().bulkPrint);
    EXPECT_FALSE(runFlags().offlineMode);
    applyRunFlags(readCommandLine({"KLB.exe", "a.klb", "OFFLINE"}));
    EXPECT_FALSE(runFlags().bulkPrint);
    EXPECT_TRUE(runFlags().offlineMode);
    applyRunFlags(readCommandLine({"KLB.exe"}));
    EXPECT_FALSE(runFlags().offlineMode);
}

TEST(CommandLine, OnlyHelpOrVersionAloneAskForInformation) {
    const struct {
        QStringList arguments;
        InformationRequest request;
    } cases[] = {
        {{"--help"}, InformationRequest::Help},
        {{"-h"}, InformationRequest::Help},
        {{"--version"}, InformationRequest::Version},
        {{}, InformationRequest::None},
        {{"--HELP"}, InformationRequest::None},
        {{"-reverse"}, InformationRequest::None},
        {{"-x.klb"}, InformationRequest::None},
        {{"--help", "OFFLINE"}, InformationRequest::None},
        {{"envio.klb", "--version"}, InformationRequest::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(informationRequest(QStringList{"KLB"} + c.arguments), c.request);
    }
    EXPECT_TRUE(informationText(InformationRequest::Version, "2.6.0.58")
                    .startsWith("Central de Impressão Tarvos (KLB) 2.6.0.58"));
    EXPECT_TRUE(informationText(InformationRequest::Help, "1").contains("ImpressaoAutomatica"));
    EXPECT_EQ(informationText(InformationRequest::None, "1"), "");
}

TEST(CommandLine, ArgumentsThatLookLikeQtOptionsStayTheStations) {
    QByteArray program("KLB"), reverse("-reverse"), style("-style"), name("ação.klb");
    char* argv[] = {program.data(), reverse.data(), style.data(), name.data(), nullptr};
    EXPECT_EQ(commandLineArguments(4, argv),
              (QStringList{"KLB", "-reverse", "-style", QString::fromUtf8("ação.klb")}));
}

// A data file written on Windows in Latin-1 has a name that is not UTF-8: it is taken as the
// system gives it and named as the watched folder names it, so the job finds it.
TEST(CommandLine, ADataFileNamedInLatin1IsFoundUnderItsLatin1Reading) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/";
    const QByteArray latin1Name = folder + "pedido_S\xe3o_\xe9.klb";
    QFile raw;
    ASSERT_TRUE(raw.open(::fopen(latin1Name.constData(), "w"), QIODevice::WriteOnly,
                         QFileDevice::AutoCloseHandle));
    raw.write("<RECORDS/>");
    raw.close();

    QByteArray program("KLB"), offline("OFFLINE"), path(latin1Name);
    char* argv[] = {program.data(), path.data(), offline.data(), nullptr};
    const QStringList arguments = commandLineArguments(3, argv);
    const QString expected = dir.path() + QString::fromUtf8("/pedido_São_é.klb");
    EXPECT_EQ(arguments, (QStringList{"KLB", expected, "OFFLINE"}));
    QFile renamed(expected);
    ASSERT_TRUE(renamed.open(QIODevice::ReadOnly));
    EXPECT_EQ(renamed.readAll(), "<RECORDS/>");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList{renamed.fileName().section('/', -1)});

    // A name that names nothing is only read, for the message that says so.
    QByteArray missing = folder + "falta_\xe9.klb";
    char* again[] = {program.data(), missing.data(), nullptr};
    EXPECT_EQ(commandLineArguments(2, again).at(1), dir.path() + QString::fromUtf8("/falta_é.klb"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QString::fromUtf8("/falta_é.klb")));
}

namespace {

QString stagedStation() {
    return QStringLiteral(KLB_BINARY_DIR "/stage/KLB");
}

// Runs a program with the given environment changes; returns its exit code, -1 when it did not
// end within the time limit.
int runProgram(const QString& program, const QStringList& arguments, const QString& folder,
               const QMap<QString, QString>& environment, QByteArray* output = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.begin(); it != environment.end(); ++it) {
        if (it.value().isNull())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// A program folder of its own with the staged station, printing both kinds into PDFs under
// work/pdf, and the environment a clerk's session gives it.
struct PdfStation {
    QTemporaryDir work;
    QString folder = work.path() + "/programa/";
    QMap<QString, QString> environment{{"QT_QPA_PLATFORM", "offscreen"},
                                       {"KLB_KEY_FOLDER", work.path() + "/chave"},
                                       {"HOME", work.path()}};

    bool stage() {
        QDir().mkpath(folder);
        QDir().mkpath(work.path() + "/pdf");
        if (!QFile::copy(stagedStation(), folder + "KLB"))
            return false;
        QFile::setPermissions(folder + "KLB", QFile::permissions(stagedStation()));
        for (const char* assets : {"relatorios", "img"})
            if (!QFile::link(KLB_BINARY_DIR "/stage/" + QString(assets), folder + assets))
                return false;
        writeText(folder + "ini/KLB.ini",
                  "[Impressora]\nPrtZebra=SALVAR EM ARQUIVO PDF\n"
                  "PrtLaser=SALVAR EM ARQUIVO PDF\n[Impressao]\nCaminhoPDF=" +
                      work.path() + "/pdf\nOpenPDF=0\n");
        return true;
    }
};

} // namespace

TEST(StationProcess, HelpAndVersionPrintAndEndWithoutADisplay) {
    const QMap<QString, QString> noDisplay{
        {"DISPLAY", {}}, {"WAYLAND_DISPLAY", {}}, {"QT_QPA_PLATFORM", {}}};
    QByteArray output;
    ASSERT_EQ(runProgram(stagedStation(), {"--help"}, QDir::tempPath(), noDisplay, &output), 0);
    EXPECT_TRUE(output.startsWith("Uso: klb")) << output.toStdString();
    // The flag the station gives itself for its own jobs is not the clerk's.
    EXPECT_FALSE(output.contains("RIREVIZADU")) << output.toStdString();
    ASSERT_EQ(runProgram(stagedStation(), {"--version"}, QDir::tempPath(), noDisplay, &output), 0);
    EXPECT_TRUE(output.startsWith("Central de Impressão Tarvos (KLB) ")) << output.toStdString();
}

// The newcomer's road on a machine without printers: a sample made by the sample tool, printed
// from the command line into a PDF. The file is named like one of Qt's own options, which the
// station must still take for a data file.
TEST(StationProcess, PrintsASampleNamedLikeAQtOptionIntoAPdf) {
    PdfStation station;
    ASSERT_TRUE(station.stage());
    const QTemporaryDir& work = station.work;
    const QString& folder = station.folder;
    const QMap<QString, QString>& environment = station.environment;

    ASSERT_EQ(runProgram(KLB_BINARY_DIR "/tools/sample/klb_sample",
                         {"--pasta", folder, "--", "-reverse"}, work.path(), environment),
              0);
    ASSERT_TRUE(QFileInfo::exists(work.path() + "/-reverse"));
    ASSERT_EQ(runProgram(folder + "KLB", {"-reverse", "OFFLINE"}, work.path(), environment), 0);

    const QStringList pdfs = QDir(work.path() + "/pdf").entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.first().startsWith("Zebra_")) << pdfs.first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(work.path() + "/-reverse")) << "printing consumes the file";
}

// The whole road of a file written on Windows in Latin-1, handed over on the command line: it
// prints (into a PDF here) and is consumed like any other.
TEST(StationProcess, PrintsADataFileNamedInLatin1) {
    PdfStation station;
    ASSERT_TRUE(station.stage());
    const QTemporaryDir& work = station.work;
    const QString& folder = station.folder;
    const QMap<QString, QString>& environment = station.environment;
    ASSERT_EQ(runProgram(KLB_BINARY_DIR "/tools/sample/klb_sample",
                         {"--pasta", folder, "--", "amostra.klb"}, work.path(), environment),
              0);
    const QByteArray latin1Name = QFile::encodeName(work.path()) + "/pedido_\xe9.klb";
    ASSERT_EQ(::rename(QFile::encodeName(work.path() + "/amostra.klb").constData(),
                       latin1Name.constData()),
              0);

    // The bytes go to the station as they are: through a shell, since a QString would be UTF-8.
    ASSERT_EQ(
        runProgram("/bin/sh",
                   {"-c", "exec \"$0\" \"$(printf 'pedido_\\351.klb')\" OFFLINE", folder + "KLB"},
                   work.path(), environment),
        0);
    EXPECT_EQ(QDir(work.path() + "/pdf").entryList({"*.pdf"}, QDir::Files).size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(latin1Name)));
    EXPECT_FALSE(QFileInfo::exists(work.path() + QString::fromUtf8("/pedido_é.klb")))
        << "printing consumes the file";
}
