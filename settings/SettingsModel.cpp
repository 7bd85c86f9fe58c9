/*
 * Holds the settings twice: current_, which is changed in memory and announced to every listener,
 * and saved_, which follows the file key by key. load fills both from the file, while save and
 * storeField write rows of the key table and copy each written text back into saved_.
 */
#include "settings/SettingsModel.h"

#include "settings/ConfigStore.h"

namespace klb {

void SettingsModel::load(const QString& firstInstalledPrinter) {
    current_ = loadSettings(firstInstalledPrinter);
    saved_ = current_;
    notify();
}

void SettingsModel::change(const std::function<void(Settings&)>& edit) {
    edit(current_);
    notify();
}

void SettingsModel::save(SavedOn moment) {
    for (const SettingKey& row : settingKeys()) {
        if (row.savedOn != moment)
            continue;
        const QString text = storedText(row, current_);
        writeValue(QString::fromLatin1(row.section), QString::fromLatin1(row.key), text);
        // Set from the written text rather than copied from current_, so saved_ matches the file,
        // for example trimmed text.
        setFromStoredText(row, saved_, text);
    }
}

void SettingsModel::storeField(const void* field) {
    const SettingKey* row = settingKeyFor(current_, field);
    if (!row)
        throw ConfigError("A opção não está na tabela de configurações.");
    const QString text = storedText(*row, current_);
    writeValue(QString::fromLatin1(row->section), QString::fromLatin1(row->key), text);
    setFromStoredText(*row, saved_, text);
}

void SettingsModel::notify() {
    for (const auto& listener : listeners_)
        listener();
}

} // namespace klb
