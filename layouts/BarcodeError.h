#pragma once

#include <QString>
#include <stdexcept>

namespace klb {

// Raised by the barcode preparation with a text for the user (the message box shows it).
class BarcodeError : public std::runtime_error {
public:
    explicit BarcodeError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

} // namespace klb
