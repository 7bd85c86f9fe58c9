#pragma once

#include <QString>
#include <stdexcept>

namespace klb::config {

// Raised when the configuration file cannot be written, or when a value that must be a whole
// number is not one.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// program folder + "ini/KLB.ini"
QString iniFilePath();

// Reads one value. The file is opened anew on every call and never held open; a missing file,
// section or key gives the default. Section and key names are matched without regard to case.
QString readValue(const QString& section, const QString& key, const QString& defaultValue = {});

// Reads a whole number; a value that is not one raises ConfigError naming section and key.
int readInt(const QString& section, const QString& key, int defaultValue);

// On/off settings are on exactly when their value is "1".
bool readFlag(const QString& section, const QString& key, bool defaultValue);

// Writes one value at once. The new file is written beside the old one and renamed into place,
// so a crash never leaves a half-written configuration. Raises ConfigError when that fails.
void writeValue(const QString& section, const QString& key, const QString& value);
void writeFlag(const QString& section, const QString& key, bool on);

} // namespace klb::config
