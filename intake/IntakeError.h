#pragma once

#include <QString>
#include <stdexcept>

namespace klb {

// A data file that cannot be converted: the text is what the user is shown.
class IntakeError : public std::runtime_error {
public:
    explicit IntakeError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace klb
