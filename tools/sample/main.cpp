// klb_sample: writes a sample data file, made today, that the station accepts as it is.
//
//   build/tools/sample/klb_sample [--tipo CODE] [--pasta PROGRAM_FOLDER] [FILE]
//
// The records are the ones the test prints use (Arquivo > Testar Impressão): six or eight
// shipments of the layout code CODE (1, the 10x15 thermal label, by default), each with the
// aut_key of today, made with the authentication text of the station whose program folder is
// PROGRAM_FOLDER (by default the staged one, build/stage/). FILE defaults to amostra.klb.
// The key holds for the calendar day only, and printing consumes the file: make a new one
// whenever needed.
#include "maintenance/TestFile.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "print/LayoutTable.h"
#include "settings/SettingsModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes a sample data file for today that the station accepts."));
    parser.addHelpOption();
    const QCommandLineOption code(QStringLiteral("tipo"),
                                  QStringLiteral("Layout code of the records (tip_rel)."),
                                  QStringLiteral("codigo"), QStringLiteral("1"));
    const QCommandLineOption folder(
        QStringLiteral("pasta"),
        QStringLiteral("Program folder whose ini/KLB.ini holds the authentication text."),
        QStringLiteral("pasta"), QStringLiteral(KLB_STAGE_DIR));
    parser.addOptions({code, folder});
    parser.addPositionalArgument(QStringLiteral("arquivo"),
                                 QStringLiteral("The data file to write (amostra.klb)."));
    parser.process(app);

    QTextStream err(stderr);
    bool isNumber = false;
    const int layoutCode = parser.value(code).toInt(&isNumber);
    if (!isNumber || !klb::layoutRow(layoutCode)) {
        err << "No layout code " << parser.value(code) << '\n';
        return 2;
    }
    const QString path = parser.positionalArguments().value(0, QStringLiteral("amostra.klb"));
    klb::setProgramFolder(parser.value(folder));
    // The text that station checks: its [Seguranca] ChaveArquivos, the built-in one when unset.
    klb::SettingsModel settings;
    settings.load();
    const QByteArray content =
        klb::testFileContent(layoutCode, 0, settings.current().security.authenticationText);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0 || !file.commit()) {
        err << "Cannot write " << path << ": " << file.errorString() << '\n';
        return 1;
    }
    QTextStream(stdout) << "Sample of layout code " << layoutCode << " written to "
                        << QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())
                        << ", valid on " << klb::clock().today().toString(Qt::ISODate) << '\n';
    return 0;
}
