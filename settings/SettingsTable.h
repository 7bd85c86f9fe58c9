#pragma once

#include "settings/Settings.h"

#include <QList>
#include <QString>
#include <variant>

namespace klb {

// When a setting reaches ini/KLB.ini.
enum class SavedOn {
    AtOnce,         // as soon as its control changes
    PrintTab,       // "Salvar" of "Configurações/Impressão" (and the silent save at start-up)
    CredentialsTab, // "Salvar" of "Configurações - Buscar (Credenciais)"
    AutomaticTab,   // "Salvar" of "Configurações Busca Automática"
    ByItsOwner,     // written at once by the one routine that keeps it (update date, fingerprint)
    Never,          // read only: edited by hand
};

// How the text of the file maps to the field.
enum class ValueKind {
    Text,     // as stored (values are read without surrounding blanks)
    Flag,     // on exactly when "1"; written as "1" or "0"
    Number,   // a whole number; a value that is not one loads as the default
    Password, // sealed (PasswordStore); the field holds the password in the clear
};

using SettingField = std::variant<QString*, bool*, int*>;

// One row per setting: the one place where a setting is declared.
struct SettingKey {
    const char* section;
    const char* key;
    // Text of the default; nullptr for the printer selections, whose default is the first
    // installed printer.
    const char* defaultValue;
    ValueKind kind;
    SavedOn savedOn;
    SettingField (*field)(Settings&);
};

// Every setting, in the order a save writes them (that order decides where a new key lands in
// a new file).
const QList<SettingKey>& settingKeys();

// The row whose field is `field` inside `settings`; nullptr when there is none.
const SettingKey* settingKeyFor(Settings& settings, const void* field);

// The row of a section and key (matched without regard to case); nullptr when there is none.
const SettingKey* settingKey(const QString& section, const QString& key);

// The stored text of a row's field, and the field set from a stored text.
QString storedText(const SettingKey& row, Settings& settings);
void setFromStoredText(const SettingKey& row, Settings& settings, const QString& text);

// The rules that tie settings together, applied after loading and before the print tab is
// saved: without batches the batch size is 200; of the two label models only one can be on, and
// the second one wins.
void normaliseSettings(Settings& settings);

// The address overrides (section URLs), read anew from the file on every call: they are edited
// by hand, and a test or a support call may change them while the station runs.
AddressSettings loadAddresses();

// Reads every setting from ini/KLB.ini (missing keys give their defaults). The printer
// selections default to `firstInstalledPrinter`.
Settings loadSettings(const QString& firstInstalledPrinter = {});

} // namespace klb
