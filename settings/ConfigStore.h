#pragma once

#include <QString>
#include <stdexcept>

namespace klb::config {

// Raised when the configuration file cannot be written, when a value cannot be stored, or when a
// value that must be a whole number is not one. The text is the message shown to the clerk.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// program folder + "ini/KLB.ini"
QString iniFilePath();

// Reads one value. The file is opened anew on every call and never held open; a missing file,
// section or key gives the default. Section and key names are matched without regard to case,
// the value comes back without surrounding blanks, and a UTF-8 byte-order mark at the start
// of the file is skipped, as the Windows INI routines do.
QString readValue(const QString& section, const QString& key, const QString& defaultValue = {});

// Reads a whole number; a value that is not one raises ConfigError naming section and key.
int readInt(const QString& section, const QString& key, int defaultValue);

// On/off settings are on exactly when their value is "1".
bool readFlag(const QString& section, const QString& key, bool defaultValue);

// Writes one value at once, through a temporary file renamed into place, so a crash never
// leaves a half-written configuration. A value holding a line break or a NUL would end its line
// early and could add keys of its own: it is refused with ConfigError and nothing is written.
// Raises ConfigError as well when the file cannot be written.
void writeValue(const QString& section, const QString& key, const QString& value);
void writeFlag(const QString& section, const QString& key, bool on);

} // namespace klb::config
