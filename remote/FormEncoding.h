#pragma once

#include <QByteArray>
#include <QString>

namespace klb {

// Value encoding of application/x-www-form-urlencoded: the UTF-8 bytes, with ASCII letters,
// digits and "-", "_", ".", "*" as they are, a blank as "+", every other byte as "%XX".
QByteArray formEncode(const QString& value);

// Removes leading and trailing blanks and control characters (everything up to U+0020), the
// way credentials are cleaned before they are sent or stored.
QString trimBlanksAndControls(const QString& text);

// A form body: "key=value" pairs joined by "&", keys written as given, values encoded.
class FormBody {
public:
    FormBody& add(const char* key, const QString& value);
    QByteArray bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

} // namespace klb
