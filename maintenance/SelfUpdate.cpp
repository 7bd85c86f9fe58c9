/*
 * Decides from the update page whether a newer build exists and, when the updater program is
 * present, hands it a checked archive address. Each entry fetches its page itself;
 * pageNamesNewerArchive compares the first "klb" archive's build with the own version,
 * archiveAddress builds and checks the address, and startUpdater launches the updater detached.
 * The on-demand path asks the clerk, restarts and ends the program; the close path asks nothing
 * and does not restart. Without an updater only a message or a log line results.
 */
#include "maintenance/SelfUpdate.h"

#include "maintenance/MaintenanceAddresses.h"
#include "maintenance/UpdatePage.h"
#include "maintenance/Version.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/LogFile.h"
#include "platform/OsActions.h"
#include "platform/UnattendedRun.h"
#include "settings/SettingsModel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace klb {

using maintenance::UpdatePage;

namespace {

#ifdef Q_OS_WIN
const QString updaterName = QStringLiteral("AtualizadorKLB.exe");
const QString programName = QStringLiteral("KLB.exe");
#else
const QString updaterName = QStringLiteral("AtualizadorKLB");
const QString programName = QStringLiteral("KLB");
#endif

// Only button 0, "Sim", counts as yes; any other result means no.
bool askUpdateNow() {
    const Message question{QStringLiteral("Informação:"),
                           QStringLiteral("Existe uma nova versão deste Executável.\r\r"
                                          "Deseja Atualizar Agora?"),
                           MessageIcon::Question,
                           {QStringLiteral("Sim"), QStringLiteral("Não")},
                           1};
    return dialogs().show(question) == 0;
}

// Adds a slash unless the folder already ends in either separator, so "/opt/klb" gives "/opt/klb/"
// and "C:\KLB\" stays as is; paths are then joined by plain concatenation.
QString withSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

SelfUpdate::SelfUpdate(MaintenanceWindow& window, SettingsModel& settings)
    : window_(window), settings_(settings), ownVersion_(VersaoExe()),
      currentDirectory_(withSeparator(QDir::currentPath())) {}

void SelfUpdate::setCurrentDirectory(const QString& folder) {
    currentDirectory_ = withSeparator(folder);
}

QString SelfUpdate::updaterPath() const {
    return QDir::toNativeSeparators(currentDirectory_ + updaterName);
}

bool SelfUpdate::installsThroughPackages() const {
    return !updaterShipped_ && !QFileInfo::exists(currentDirectory_ + updaterName);
}

bool SelfUpdate::ensureUpdater() const {
    if (QFileInfo::exists(currentDirectory_ + updaterName))
        return true;
    showError(QStringLiteral("O Atualizador do KLB Não Foi Localizado (") + updaterPath() +
              QStringLiteral("). Será necessário Re-instalar o Sistema"));
    return false;
}

// The first field beginning with "klb" decides, matched or not.
bool SelfUpdate::pageNamesNewerArchive(const UpdatePage& page) const {
    // No archive, or a name whose build number cannot be read, counts as nothing newer; the
    // comparison is unsigned 64-bit, so build 1200 against own version number 1150 gives true.
    const std::optional<QString> archive = page.firstArchive(QStringLiteral("klb"));
    if (!archive)
        return false;
    const std::optional<qulonglong> build = maintenance::archiveBuildNumber(*archive);
    return build && *build > qulonglong(versionNumberOf(ownVersion_));
}

std::optional<QString> SelfUpdate::archiveAddress(const UpdatePage& page,
                                                  const QString& archiveName,
                                                  QString* reason) const {
    const QString address = page.field1().trimmed() + QLatin1Char('/') + archiveName;
    // The whole address must match: no fragment, query, user part, encoded or climbing segment
    // can slip past a check of its beginning.
    const QString host = QRegularExpression::escape(QUrl(maintenance::updateAddress()).host());
    // The host is escaped so its dots match only dots; after it come an optional port, segments of
    // unreserved characters that are never "." or "..", and a final "klb64_" digits ".zip" with
    // nothing after.
    const QRegularExpression allowed(
        QStringLiteral("\\Ahttps://") + host +
            QStringLiteral("(:\\d{1,5})?(/(?!\\.{1,2}(/|\\z))[A-Za-z0-9._~-]+)*/"
                           "klb64_\\d+\\.zip\\z"),
        QRegularExpression::CaseInsensitiveOption);
    if (!allowed.match(address).hasMatch()) {
        *reason =
            QStringLiteral("Endereço De Atualização Não Permitido (") + address + QLatin1Char(')');
        return std::nullopt;
    }
    return address;
}

// The arguments go as a list to a detached process, so blanks in the folder need no quoting;
// --executar is added only for a restart, and --finaliza=1 always ends the list.
void SelfUpdate::startUpdater(const QString& archiveAddress, bool restart) const {
    const QString folder = QDir::toNativeSeparators(currentDirectory_);
    QStringList arguments{QStringLiteral("--url=") + archiveAddress,
                          QStringLiteral("--diretorio=") + folder};
    if (restart)
        arguments << QStringLiteral("--executar=") + folder + programName;
    arguments << QStringLiteral("--finaliza=1");
    osActions().startDetached(updaterPath(), arguments);
}

bool SelfUpdate::VerificaAtualizacao() {
    const UpdatePage page = UpdatePage::fetch(maintenance::updatePageAddress());
    // An invalid page is reported, and the check still goes on to compare whatever the page names.
    if (!page.isValid())
        showError(QStringLiteral("Erro ao baixar atualização: ") + page.field1());
    if (!pageNamesNewerArchive(page))
        return false;
    // Where the system's packages install new versions, there is nothing to start here.
    if (installsThroughPackages())
        showInformation(QStringLiteral("Existe uma nova versão deste Executável.\r\r") +
                        packageUpdateText());
    else if (askUpdateNow())
        AtualizaAgora();
    return true;
}

void SelfUpdate::checkForUpdates() {
    if (!VerificaAtualizacao())
        showInformation(QStringLiteral("A versão Do Seu Sistema Já Está Atualizada."));
}

void SelfUpdate::AtualizaAgora() {
    if (installsThroughPackages()) {
        showInformation(packageUpdateText());
        return;
    }
    if (!ensureUpdater())
        return;
    const UpdatePage page = UpdatePage::fetch(maintenance::updatePageAddress());
    // Each failure closes the wait window before showing its error; success does not, since the
    // program ends right after the updater starts.
    if (page.isErrorPage()) {
        window_.closeWaitWindow();
        showError(QStringLiteral("Erro Ao Baixar A Atualizações ") + page.field1());
        return;
    }
    QString reason = QStringLiteral("Nenhum Arquivo De Atualização Encontrado");
    // Only a "klb64_" archive is looked for here; with none, the preset reason is what the clerk
    // sees.
    const std::optional<QString> archive = page.firstArchive(QStringLiteral("klb64_"));
    const std::optional<QString> address =
        archive ? archiveAddress(page, *archive, &reason) : std::nullopt;
    if (!address) {
        window_.closeWaitWindow();
        showError(QStringLiteral("Erro ao baixar atualização: ") + reason);
        return;
    }
    startUpdater(*address, true);
    // Ends the program at once, without the closing steps; the updater was told to run it again.
    window_.terminateApplication();
}

void SelfUpdate::noteNewerVersion() const {
    const UpdatePage page = UpdatePage::fetch(maintenance::updatePageAddress());
    if (!pageNamesNewerArchive(page))
        return;
    // Nothing is shown, since this runs as the window closes; the archive name goes through
    // logValue into the day's log.
    appendToDayLog(QStringLiteral("Atualizacoes.log"),
                   QStringLiteral("Existe uma nova versão deste Executável (") +
                       logValue(page.firstArchive(QStringLiteral("klb")).value_or(QString())) +
                       QStringLiteral("); a atualização vem pelo pacote do sistema."));
}

void SelfUpdate::AtualizaAoFechar() {
    if (installsThroughPackages()) {
        noteNewerVersion();
        return;
    }
    if (!ensureUpdater())
        return;
    // An error page names no archive, so it simply finds nothing newer.
    if (pageNamesNewerArchive(UpdatePage::fetch(maintenance::updatePageAddress())))
        ExecutaAtualizador();
}

void SelfUpdate::ExecutaAtualizador() {
    if (!ensureUpdater())
        return;
    // Reads the closing page, not the update page the check used; its first "klb" archive must
    // still pass the address check.
    const UpdatePage page = UpdatePage::fetch(maintenance::closingPageAddress());
    QString reason;
    const std::optional<QString> archive = page.firstArchive(QStringLiteral("klb"));
    const std::optional<QString> address =
        !page.isErrorPage() && archive ? archiveAddress(page, *archive, &reason) : std::nullopt;
    if (!address) {
        // The window is closing: an unusable page stops the installation without a word.
        window_.closeWaitWindow();
        return;
    }
    // With restart off the updater is given no program to run afterwards, and the program is not
    // ended here.
    startUpdater(*address, false);
}

void SelfUpdate::checkAtClose(const std::function<void()>& check) {
    if (settings_.saved().updates.noAutomaticUpdates)
        return;
    // Dates are compared as "dd/MM/yyyy" text; a stored value in any other form never matches, so
    // the check runs.
    const QString today = clock().today().toString(QStringLiteral("dd/MM/yyyy"));
    if (today == settings_.current().updates.lastCheck)
        return;
    // If the store throws, the check does not run; either failure is swallowed.
    try {
        settings_.store(&Settings::updates, &UpdateSettings::lastCheck, today);
        check();
    } catch (...) {
        // Closing never fails because of the update check.
    }
}

} // namespace klb
