/*
 * Drives SelfUpdate against a scripted HTTP server, fake dialogs and a recording of OS actions,
 * and checks when an update page leads to a question, an error message, a started updater or a
 * logged note. Each test scripts the answer for the check page, and for the closing page in the
 * close-time checks, then calls one of SelfUpdate's entry points. It then inspects the dialogs
 * shown, the startDetached calls recorded and the window's termination count. The fixture gives
 * SelfUpdate a fixed own version and an install directory that holds an updater file, so tests
 * that need the updater missing delete it first.
 */
#include "fakes/RecordingOsActions.h"
#include "maintenance/SelfUpdate.h"
#include "maintenance/Version.h"
#include "tests/maintenance/MaintenanceFixture.h"

namespace klb::test {
namespace {

// Every entry point queries pagePath. closingPath is fetched only by the close-time install, after
// the check page has named a newer archive, and its archive is the one handed to the updater.
const QString pagePath = QStringLiteral("/index64.php");
const QString closingPath = QStringLiteral("/index.php");
// These are compared with dialog texts character for character, so any change of wording in
// SelfUpdate has to be mirrored here, including the two carriage returns in askText.
const QString upToDate = QStringLiteral("A versão Do Seu Sistema Já Está Atualizada.");
const QString askText = QStringLiteral("Existe uma nova versão deste Executável.\r\r"
                                       "Deseja Atualizar Agora?");

#ifdef Q_OS_WIN
// The two names differ only by the platform's executable suffix. They build the expected updater
// path and the --executar argument.
const QString updaterName = QStringLiteral("AtualizadorKLB.exe");
const QString programName = QStringLiteral("KLB.exe");
#else
const QString updaterName = QStringLiteral("AtualizadorKLB");
const QString programName = QStringLiteral("KLB");
#endif

// Wraps a body as a 200 OK answer. A lost connection is scripted with dropped() instead.
ScriptedAnswer page(const QByteArray& body) {
    return {200, "OK", body};
}

// SelfUpdate is built from the base fixture's window and model, so the dialogs, server and clock
// it uses are the ones the tests inspect.
class SelfUpdateTest : public MaintenanceTest {
protected:
    // An own version of 2.6.58 makes 2658 the number that archive builds are compared with.
    // Writing the updater file makes its presence the default case.
    void SetUp() override {
        MaintenanceTest::SetUp();
        updates.setOwnVersionText(QStringLiteral("2.6.58"));
        updates.setCurrentDirectory(installDir.path());
        writeFile(folder() + updaterName);
    }
    // Ends with a separator in native form, because the expected paths and arguments append names
    // directly to it.
    QString folder() const { return QDir::toNativeSeparators(installDir.path() + "/"); }
    // A valid page whose archives live on the update host over HTTPS.
    QByteArray validPage(const QByteArray& archive) const {
        // The page layout the tests rely on is fields separated by '|': an "A" status, the base
        // address, then archive entries whose name comes before the first ';'.
        return "A|https://127.0.0.1/arquivos|" + archive + ";12/02/2026;4 MB|\n";
    }
    // Keeps only process launches from the recorded OS calls. Tests use it to tell whether the
    // updater was started.
    QList<RecordingOsActions::Call> starts() const {
        QList<RecordingOsActions::Call> found;
        for (const auto& call : os.calls)
            if (call.action == "startDetached")
                found.append(call);
        return found;
    }

    // Removed together with the fixture, so each test starts from a fresh install directory.
    QTemporaryDir installDir;
    SelfUpdate updates{window, model};
};

TEST(VersionTest, TextSkipsTheThirdNumberAndComparesWithoutDots) {
    EXPECT_EQ(versionTextOf("2.6.0.58"), "2.6.58");
    // The dots are removed and the digits read as one number: "2.6.58" gives 2658.
    EXPECT_EQ(versionNumberOf("2.6.58"), 2658);
    // The platform named is the one the station runs on.
#ifdef Q_OS_LINUX
    EXPECT_EQ(runningPlatformName(), "Linux");
#endif
    // The status bar text and the about text differ only in the colon after the label.
    EXPECT_EQ(statusBarVersionText("2.6.58"),
              "Versão: 2.6.58 64, " + runningPlatformName() + "  64");
    EXPECT_EQ(aboutVersionText("2.6.58"), "Versão 2.6.58 64, " + runningPlatformName() + "  64");
    // The build's own version: the project's four numbers.
    EXPECT_EQ(VersaoExe(), versionTextOf(QStringLiteral(KLB_VERSION)));
    // KLB_VERSION must have exactly four numbers, three dots, for versionTextOf to drop the third.
    EXPECT_EQ(QString(KLB_VERSION).count('.'), 3);
}

TEST_F(SelfUpdateTest, ArchiveBuildIsComparedNumericallyWithTheOwnVersion) {
    struct Case {
        QByteArray archive;
        bool newer;
    };
    // The comparison is numeric: 2659 > 2658 is newer and 2658 == 2658 is not. 999 < 2658 is not
    // newer either, although as text "999" would sort after "2658".
    for (const Case& c : {Case{"klb64_2659.zip", true}, Case{"klb64_2658.zip", false},
                          Case{"klb64_999.zip", false}}) {
        SCOPED_TRACE(c.archive.toStdString());
        server.answer(pagePath, page(validPage(c.archive)));
        dialogs.shown.clear();
        // Declining keeps the updater from starting, so each pass shows exactly one dialog.
        dialogs.answers = {1}; // "Não"
        updates.checkForUpdates();
        ASSERT_EQ(dialogs.shown.size(), 1);
        const Message& shown = dialogs.shown.first();
        if (c.newer) {
            EXPECT_EQ(shown.text, askText);
            EXPECT_EQ(shown.caption, "Informação:");
            EXPECT_EQ(shown.icon, MessageIcon::Question);
            EXPECT_EQ(shown.buttons, QStringList({"Sim", "Não"}));
            // The default button is index 1, the "Não" button.
            EXPECT_EQ(shown.defaultButton, 1);
        } else {
            EXPECT_EQ(shown.text, upToDate);
            EXPECT_EQ(shown.icon, MessageIcon::Information);
        }
    }
    EXPECT_TRUE(starts().isEmpty());
    const auto requests = server.requestsTo(pagePath);
    // Each checkForUpdates call fetches the page once, so the three cases make three GET requests.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests.first().method, "GET");
    EXPECT_EQ(requests.first().query, "codsto=64900096");
}

TEST_F(SelfUpdateTest, AnsweringNoStillReportsANewerArchive) {
    server.answer(pagePath, page(validPage("klb64_2659.zip")));
    dialogs.answers = {1};
    // The result only says whether a newer archive exists. Declining neither starts the updater
    // nor ends the program.
    EXPECT_TRUE(updates.VerificaAtualizacao());
    EXPECT_EQ(window.terminations, 0);
}

TEST_F(SelfUpdateTest, AcceptingStartsTheUpdaterWithItsArgumentsAndEndsTheProgram) {
    server.answer(pagePath, page(validPage("klb64_2659.zip")));
    dialogs.answers = {0}; // "Sim"
    EXPECT_TRUE(updates.VerificaAtualizacao());
    ASSERT_EQ(starts().size(), 1);
    // The updater is run from the install folder. Its URL is the base plus "/" plus the archive
    // name, followed by the install directory, the program to run afterwards and --finaliza=1.
    EXPECT_EQ(starts().first().target, folder() + updaterName);
    EXPECT_EQ(
        starts().first().arguments,
        QStringList({"--url=https://127.0.0.1/arquivos/klb64_2659.zip", "--diretorio=" + folder(),
                     "--executar=" + folder() + programName, "--finaliza=1"}));
    // Accepting ends the running program exactly once.
    EXPECT_EQ(window.terminations, 1);
}

TEST_F(SelfUpdateTest, PagesWithoutAUsableArchiveSayTheVersionIsCurrent) {
    struct Case {
        const char* what;
        ScriptedAnswer answer;
        QStringList messages;
    };
    const QString error = QStringLiteral("Erro ao baixar atualização: ");
    // An "B" page shows its text after the error prefix, an empty body shows the prefix alone, and
    // a dropped connection shows a fixed text. Each of these is then followed by the up-to-date
    // message.
    const QList<Case> cases{
        {"error page",
         page("B|Servidor Em Manutencao"),
         {error + "Servidor Em Manutencao", upToDate}},
        {"empty answer", page(""), {error, upToDate}},
        {"no connection", dropped(), {error + "Aparentemente Sem Internet", upToDate}},
        // The first "klb" field decides even when a later one would match.
        {"first klb field does not match",
         page("A|https://127.0.0.1/arquivos|klb32_9999.zip;x|klb64_9999.zip;x|"),
         {upToDate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer(pagePath, c.answer);
        dialogs.shown.clear();
        updates.checkForUpdates();
        EXPECT_EQ(dialogs.texts(), c.messages);
        // The error cases are the ones with two dialogs, and their first dialog carries the
        // "Erro:" caption.
        if (c.messages.size() == 2) {
            EXPECT_EQ(dialogs.shown.first().caption, "Erro:");
        }
    }
    EXPECT_TRUE(starts().isEmpty());
}

TEST_F(SelfUpdateTest, ForcedUpdateInstallsWhateverArchiveThePageNames) {
    server.answer(pagePath, page("A|https://127.0.0.1/arquivos|leia-me.txt|klb64_999.zip;x|"));
    // Neither a version comparison nor a question takes place. The entry that does not name a klb
    // archive is skipped, and klb64_999 is installed even though it is older than 2658.
    updates.forceUpdate();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_EQ(starts().size(), 1);
    EXPECT_EQ(starts().first().arguments.first(), "--url=https://127.0.0.1/arquivos/klb64_999.zip");
    EXPECT_EQ(window.terminations, 1);
}

TEST_F(SelfUpdateTest, UpdaterIsOnlyHandedAnHttpsArchiveOnTheUpdateHost) {
    // A plain http scheme, another host, a file scheme and an empty base are each refused. The
    // message quotes the base and the archive joined by "/".
    for (const QByteArray& base :
         {QByteArray("http://127.0.0.1/arquivos"), QByteArray("https://outro.example/arquivos"),
          QByteArray("file:///tmp"), QByteArray("")}) {
        SCOPED_TRACE(base.toStdString());
        server.answer(pagePath, page("A|" + base + "|klb64_2659.zip;x|"));
        dialogs.shown.clear();
        updates.AtualizaAgora();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown.first().caption, "Erro:");
        EXPECT_EQ(dialogs.shown.first().text,
                  "Erro ao baixar atualização: Endereço De Atualização Não Permitido (" + base +
                      "/klb64_2659.zip)");
    }
    EXPECT_TRUE(starts().isEmpty());
    EXPECT_EQ(window.terminations, 0);
}

TEST_F(SelfUpdateTest, ArchiveAddressIsCheckedWhole) {
    const struct {
        QByteArray base, archive;
    } refused[] = {
        {"https://127.0.0.1/arquivos", "klb64_999999.zip#@evil.example/x"},
        {"https://127.0.0.1/arquivos", "klb64_999999.zip?u=https://evil.example/"},
        {"https://127.0.0.1/arquivos/../../evil", "klb64_999999.zip"},
        {"https://127.0.0.1/arquivos/%2e%2e", "klb64_999999.zip"},
        {"https://user@127.0.0.1/arquivos", "klb64_999999.zip"},
        {"https://127.0.0.1.evil.example/arquivos", "klb64_999999.zip"},
        {"https://127.0.0.1/arquivos", "klb64_999999.zip.exe"},
    };
    // There is no assertion inside the loop. Only the combined launch list checked after it shows
    // that every address was refused.
    for (const auto& c : refused) {
        SCOPED_TRACE((c.base + "/" + c.archive).toStdString());
        server.answer(pagePath, page("A|" + c.base + "|" + c.archive + ";x|"));
        updates.AtualizaAgora();
    }
    EXPECT_TRUE(starts().isEmpty());
    // A port and a deeper path with a hyphen are still accepted, so the check is not a fixed
    // prefix match.
    server.answer(pagePath, page("A|https://127.0.0.1:8443/a/b-c|klb64_2659.zip;x|"));
    updates.AtualizaAgora();
    ASSERT_EQ(starts().size(), 1);
    EXPECT_EQ(starts().first().arguments.first(),
              "--url=https://127.0.0.1:8443/a/b-c/klb64_2659.zip");
}

TEST_F(SelfUpdateTest, WithoutAShippedUpdaterTheCloseCheckOnlyNotesANewerVersion) {
    QFile::remove(folder() + updaterName);
    updates.setUpdaterShipped(false);
    server.answer(pagePath, page(validPage("klb64_2659.zip")));
    // Without a shipped updater the close-time check shows nothing and starts nothing. It only
    // writes the newer archive's name to the updates log in the current day's folder.
    updates.AtualizaAoFechar();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(starts().isEmpty());
    QFile log(programFolder() + "Logs/02032026/Atualizacoes.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("klb64_2659.zip"));
}

// Where the packages install new versions, neither the help menu's check nor the forced update
// asks for or looks for an updater: the clerk is told where the new version comes from.
TEST_F(SelfUpdateTest, WithoutAShippedUpdaterTheClerkIsToldThePackagesUpdate) {
    QFile::remove(folder() + updaterName);
    updates.setUpdaterShipped(false);
    server.answer(pagePath, page(validPage("klb64_2659.zip")));
    EXPECT_TRUE(updates.VerificaAtualizacao());
    updates.forceUpdate();
    // The menu check puts packageUpdateText where the question would be. The forced update shows
    // packageUpdateText alone.
    EXPECT_EQ(dialogs.texts(), QStringList({"Existe uma nova versão deste Executável.\r\r" +
                                                SelfUpdate::packageUpdateText(),
                                            SelfUpdate::packageUpdateText()}));
    EXPECT_EQ(dialogs.shown.first().icon, MessageIcon::Information);
    EXPECT_TRUE(starts().isEmpty());
    EXPECT_EQ(window.terminations, 0);
}

TEST_F(SelfUpdateTest, ForcedUpdateStopsAtAnErrorPage) {
    server.answer(pagePath, page("B|Aparentemente Sem Internet"));
    // AtualizaAgora words its error differently from checkForUpdates and shows no "Erro:" prefix
    // message.
    updates.AtualizaAgora();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Erro Ao Baixar A Atualizações Aparentemente Sem Internet"});
    // The wait window opened for the forced update is closed once, even on failure.
    EXPECT_EQ(window.waitClosed, 1);
    EXPECT_TRUE(starts().isEmpty());
    EXPECT_EQ(window.terminations, 0);
}

TEST_F(SelfUpdateTest, MissingUpdaterIsReportedAndNothingIsFetched) {
    QFile::remove(folder() + updaterName);
    updates.setUpdaterShipped(true);
    // With a shipped updater that is missing, both entry points report its full path and stop
    // before any request reaches the server.
    updates.AtualizaAgora();
    updates.AtualizaAoFechar();
    const QString message = "O Atualizador do KLB Não Foi Localizado (" + folder() + updaterName +
                            "). Será necessário Re-instalar o Sistema";
    EXPECT_EQ(dialogs.texts(), QStringList({message, message}));
    EXPECT_EQ(dialogs.shown.first().icon, MessageIcon::Error);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SelfUpdateTest, CloseCheckRunsOnceADayAndInstallsWithoutRestarting) {
    server.answer(pagePath, page(validPage("klb64_2659.zip")));
    server.answer(closingPath, page(validPage("klb64_2660.zip")));
    // The last check was on the day before the fixed clock's day, so this close check runs. It
    // then stores the current day both in the settings file and in memory.
    settings.updates.lastCheck = "01/03/2026";
    updates.checkAtClose();
    EXPECT_EQ(klb::readValue("Atualizacoes", "DtaUltAtu"), "02/03/2026");
    EXPECT_EQ(settings.updates.lastCheck, "02/03/2026");
    EXPECT_TRUE(dialogs.shown.isEmpty());
    ASSERT_EQ(starts().size(), 1);
    // The check page names 2659, but the closing page's 2660 is what gets installed. There is no
    // --executar argument and no termination, because the program is already closing.
    EXPECT_EQ(starts().first().arguments,
              QStringList({"--url=https://127.0.0.1/arquivos/klb64_2660.zip",
                           "--diretorio=" + folder(), "--finaliza=1"}));
    EXPECT_EQ(window.terminations, 0);
    EXPECT_EQ(server.requestsTo(closingPath).first().query, "codsto=64900096");

    // On the same day the stored date matches, so the check page is not fetched again.
    updates.checkAtClose(); // the same day
    EXPECT_EQ(server.requestsTo(pagePath).size(), 1);

    // Moving the clock to the next day makes the check run again.
    fixedClock.set(QDateTime(QDate(2026, 3, 3), QTime(8, 0)));
    updates.checkAtClose();
    EXPECT_EQ(server.requestsTo(pagePath).size(), 2);
}

TEST_F(SelfUpdateTest, CloseCheckNeverRunsWithTheOptOut) {
    model.edit().updates.noAutomaticUpdates = true;
    model.save(SavedOn::PrintTab);
    // A saved opt-out stops the check before any request and leaves DtaUltAtu unwritten.
    updates.checkAtClose();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(klb::readValue("Atualizacoes", "DtaUltAtu", "<none>"), "<none>");

    // Only the saved choice counts: the box unticked but not saved still keeps the check off.
    model.edit().updates.noAutomaticUpdates = false;
    updates.checkAtClose();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SelfUpdateTest, CloseCheckRunsWhenTheOptOutIsTickedButNotSaved) {
    server.answer(pagePath, page(validPage("klb64_2658.zip")));
    model.edit().updates.noAutomaticUpdates = true;
    // Ticking the box without saving does not stop the check, because only the saved choice is
    // read.
    updates.checkAtClose();
    EXPECT_EQ(server.requestsTo(pagePath).size(), 1);
}

TEST_F(SelfUpdateTest, CloseCheckIsSilentWhenNothingIsNewerOrThePageFails) {
    for (const ScriptedAnswer& answer :
         {page(validPage("klb64_2658.zip")), page("B|falhou"), dropped()}) {
        server.answer(pagePath, answer);
        // An archive that is not newer, an error page and a lost connection all end the close
        // check without a dialog.
        updates.AtualizaAoFechar();
    }
    // A newer archive but an unusable closing page: nothing is started, nothing is said.
    server.answer(pagePath, page(validPage("klb64_2659.zip")));
    // The closing page names an http address, which is refused, so the newer archive is never
    // installed.
    server.answer(closingPath, page("A|http://127.0.0.1/arquivos|klb64_2659.zip|"));
    updates.AtualizaAoFechar();
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_TRUE(starts().isEmpty());
    EXPECT_EQ(window.waitClosed, 1);
}

} // namespace
} // namespace klb::test
