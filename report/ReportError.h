#pragma once

#include <QString>

#include <stdexcept>

namespace klb {

// What the engine throws when a template cannot be read or a job cannot be printed or
// exported. message() is the text the callers show to the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace klb
