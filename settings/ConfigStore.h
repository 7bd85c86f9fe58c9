#pragma once

#include <QString>
#include <stdexcept>

namespace klb {

// Raised when the configuration file cannot be written, when a value cannot be stored, or when a
// value that must be a whole number is not one. The text is the message shown to the clerk.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const std::string& message, bool repeated = false)
        : std::runtime_error(message), repeated_(repeated) {}
    explicit ConfigError(const char* message) : ConfigError(std::string(message)) {}
    // The same failure as the one raised just before (an unreadable file met by every write of
    // the start-up): the clerk has seen its message already.
    bool repeated() const { return repeated_; }

private:
    bool repeated_ = false;
};

// program folder + "ini/KLB.ini"
QString iniFilePath();

// Reads one value. The file is never held open and is parsed again only when it has changed
// since the last read or write (size, time or identity), so a read costs no parse. A missing
// file, section or key gives the default. As the Windows INI routines do: section and key names
// are matched without regard to case, the value comes back without surrounding blanks, a UTF-8
// byte-order mark is skipped, a file that is not UTF-8 is read as Latin-1, and CR alone ends a
// line as well as CR LF and LF. A file that cannot be read, or a symbolic link in its place,
// reads as missing.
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

} // namespace klb
