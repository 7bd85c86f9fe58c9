#pragma once

#include "settings/Settings.h"
#include "settings/SettingsTable.h"

#include <functional>
#include <vector>

namespace klb {

// The station's settings while it runs: what the main window shows (current) and what
// ini/KLB.ini holds (saved). The main window is a view of it; the print engine takes a copy of
// current() per job; the remote client and maintenance read and change it. Every change is
// announced to the listeners, so the window's controls follow changes made elsewhere (a forced
// PDF job, a refused activation).
class SettingsModel {
public:
    SettingsModel() = default;
    explicit SettingsModel(const Settings& initial) : current_(initial), saved_(initial) {}
    SettingsModel(const SettingsModel&) = delete;
    SettingsModel& operator=(const SettingsModel&) = delete;

    const Settings& current() const { return current_; }
    // The values as last loaded from or written to the file.
    const Settings& saved() const { return saved_; }

    // Reads every setting from the file into both current() and saved().
    void load(const QString& firstInstalledPrinter = {});

    // The current settings for code that fills the model without a view to tell (tests, tools,
    // benchmarks); nothing is announced.
    Settings& edit() { return current_; }

    // Changes settings in memory only.
    void change(const std::function<void(Settings&)>& edit);

    // Writes the keys of one save moment from current(), in table order; saved() follows for
    // each key written. The first write that fails ends the writing (no retry) and raises
    // ConfigError.
    void save(SavedOn moment);

    // Writes one setting's key at once from current(), e.g.
    //     settings.writeNow(&Settings::search, &SearchSettings::printType);
    // Raises ConfigError when it cannot be written.
    template <class Group, class Member>
    void writeNow(Group Settings::*group, Member Group::*member) {
        storeField(&((current_.*group).*member));
    }

    // Changes one setting and writes its key at once. The change stays in memory when the write
    // fails (ConfigError is raised).
    template <class Group, class Member, class Value>
    void store(Group Settings::*group, Member Group::*member, const Value& value) {
        change([&](Settings& s) { (s.*group).*member = value; });
        writeNow(group, member);
    }

    // Called after every change, with no arguments; the listener reads current().
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }

private:
    void storeField(const void* field);
    void notify();

    Settings current_;
    Settings saved_;
    std::vector<std::function<void()>> listeners_;
};

} // namespace klb
