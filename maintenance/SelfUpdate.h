#pragma once

#include "maintenance/MaintenanceWindow.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace klb {

class SettingsModel;

namespace maintenance {
class UpdatePage;
}

// The station keeps itself current through the maker's update service: it reads the update
// page, compares the build number of the archive it names with its own, and hands download and
// installation to the separate updater program, started without a shell and without waiting.
//
// The updater is only ever handed an HTTPS archive address on the configured update host whose
// whole text is checked (base path of plain segments, then "/klb64_<build>.zip", nothing after);
// a page that names anything else is treated as an error page and nothing is started.
class SelfUpdate {
public:
    SelfUpdate(MaintenanceWindow& window, SettingsModel& settings);

    // The own version text (`VersaoExe` unless a test sets another).
    void setOwnVersionText(const QString& versionText) { ownVersion_ = versionText; }
    QString ownVersionText() const { return ownVersion_; }
    // The folder the updater is looked for in and installs into; the process's current
    // directory, with a trailing separator, unless a test sets another.
    void setCurrentDirectory(const QString& folder);
    QString currentDirectory() const { return currentDirectory_; }
    // current directory + "AtualizadorKLB.exe" ("AtualizadorKLB" outside Windows)
    QString updaterPath() const;
    // Whether the station is installed with its updater: on Windows it is, so a missing one is
    // a broken installation. Packages elsewhere bring none and install new versions themselves;
    // there the check at close only notes a newer version in the day's "Atualizacoes.log".
    void setUpdaterShipped(bool shipped) { updaterShipped_ = shipped; }

    // On-demand check: true when the page names a newer archive, whatever the user answered
    // to "Deseja Atualizar Agora?".
    bool VerificaAtualizacao();
    // Immediate update (forced, or accepted): starts the updater and ends the program.
    void AtualizaAgora();
    // At-close check: when the page names a newer archive, `ExecutaAtualizador`. Asks nothing.
    void AtualizaAoFechar();
    // Starts the updater for the archive of the closing page; the program is not restarted.
    void ExecutaAtualizador();

    // The whole close step: unless "Não Atualizar Automaticamente" is on in the saved settings
    // and when the date of the last check is not today, stores today as the date (before
    // the check, so a failing check is not retried the same day) and runs `AtualizaAoFechar`.
    // Nothing raised by the check reaches the caller.
    void checkAtClose() {
        checkAtClose([this] { AtualizaAoFechar(); });
    }
    // The same with another check in place of `AtualizaAoFechar`: the main window passes its
    // own member, so a window that replaces it is the one asked.
    void checkAtClose(const std::function<void()>& check);

    // The on-demand check of the help menu: says so when the station is current.
    void checkForUpdates();
    void forceUpdate() { AtualizaAgora(); }

    // What the clerk is told where new versions come with the system's packages.
    static QString packageUpdateText() {
        return QStringLiteral("Neste Computador O KLB É Atualizado Pelos Pacotes Do Sistema "
                              "(Gerenciador De Pacotes).");
    }

private:
    // No updater shipped and none found: the system's packages bring new versions.
    bool installsThroughPackages() const;
    bool ensureUpdater() const;
    void noteNewerVersion() const;
    bool pageNamesNewerArchive(const maintenance::UpdatePage& page) const;
    std::optional<QString> archiveAddress(const maintenance::UpdatePage& page,
                                          const QString& archiveName, QString* reason) const;
    void startUpdater(const QString& archiveAddress, bool restart) const;

    MaintenanceWindow& window_;
    SettingsModel& settings_;
    QString ownVersion_;
    QString currentDirectory_;
#ifdef Q_OS_WIN
    bool updaterShipped_ = true;
#else
    bool updaterShipped_ = false;
#endif
};

} // namespace klb
