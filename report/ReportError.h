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

// The job was called off before anything reached the printer, because the user said so when
// asked (or nobody was there to say otherwise). Callers end the job quietly: the user has been
// told already, and nothing printed.
class PrintCancelled : public ReportError {
public:
    using ReportError::ReportError;
};

} // namespace klb
