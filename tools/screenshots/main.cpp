// Opens the real main window on a given program folder and saves a picture of each of its four
// tabs, and one of the print tab with PDF output chosen. Run by tools/screenshots.sh under Xvfb;
// never part of the station itself.
//
//     klb_screenshots <program folder> <output folder>
#include "app/CommandLine.h"
#include "app/TFrmPrincipal.h"
#include "fakes/FixedClock.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTextStream>
#include <cstdio>

namespace {

const char* const tabFiles[] = {"1-buscar-imprimir.png", "2-configuracoes-impressao.png",
                                "3-credenciais.png", "4-busca-automatica.png"};

void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool save(TFrmPrincipal& window, const QDir& output, const QString& name) {
    window.adjustSize();
    settle();
    const QString file = output.filePath(name);
    if (!window.grab().save(file, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return false;
    }
    QTextStream(stdout) << file << '\n';
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The application title. Qt would append a display name to every window caption, so the
    // title is the application's name instead: the main window's caption stays exactly its own.
    QApplication::setApplicationName(QStringLiteral("Central de Impressão Tarvos"));
    QApplication::setApplicationVersion(QStringLiteral(KLB_VERSION));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: klb_screenshots <program folder> <output folder>\n", stderr);
        return 2;
    }
    klb::setProgramFolder(arguments[1]);
    // A fixed moment, so the clock panel does not change the pictures from one run to the next.
    const klb::FixedClock moment(QDateTime(QDate(2026, 12, 13), QTime(9, 30, 0)));
    klb::setClock(&moment);

    TFrmPrincipal window;
    window.FormCreate(klb::readCommandLine({QStringLiteral("KLB")}));
    window.show();
    settle();

    const QDir output(arguments[2]);
    output.mkpath(QStringLiteral("."));
    for (int tab = 0; tab < 4; ++tab) {
        window.mostrarSomenteAba(tab);
        if (!save(window, output, QString::fromLatin1(tabFiles[tab])))
            return 1;
    }
    // The print tab once PDF output is chosen: the folder field and its button appear, filled
    // with the default folder (a fixed one here, so the picture does not name this machine).
    window.mostrarSomenteAba(1);
    for (const char* list : {"lst_impzebra", "lst_implazer"})
        window.control<QComboBox>(QString::fromLatin1(list))
            ->setCurrentText(QStringLiteral("SALVAR EM ARQUIVO PDF"));
    window.control<QLineEdit>(QStringLiteral("txtCaminhoPDF"))
        ->setText(QStringLiteral("/home/usuario/Documentos/KLB"));
    // A 4-up print type, so "Iniciar na etiqueta:" is enabled, and the status line after such a
    // job.
    window.control<QComboBox>(QStringLiteral("cmbAR"))->setCurrentIndex(7);
    const QString pdf =
        QStringLiteral("/home/usuario/Documentos/KLB/ECT_4_Folha13122026_093000.pdf");
    window.showPdfWritten(pdf);
    window.showSheetJobDone(3, pdf);
    if (!save(window, output, QStringLiteral("5-salvar-em-pdf.png")))
        return 1;
    klb::setClock(nullptr);
    return 0;
}
