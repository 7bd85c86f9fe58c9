#pragma once

#include "platform/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <stdexcept>

namespace klb {

// A remote answer the station cannot read, e.g. a login answer that is not JSON. Its text is
// meant for the user.
class RemoteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The remote shipping system's transport: every request is a form post on a new HTTP client,
// carrying the credentials again in its body (never in the address). Nothing is logged.
class SirkClient {
public:
    static constexpr char formMimeType[] = "application/x-www-form-urlencoded";

    // A request succeeds only when a response arrives with status 200 (HttpResponse::ok). Its
    // size and total time are capped by the kind of answer it asks for (section "Rede").
    HttpResponse post(const QUrl& address, const QByteArray& body, TransferKind kind) const;

    // What the remote system said to a pair of credentials: accepted (status 200 and a JSON
    // object whose member "Status" is the number 1), refused (status 200 without that), an
    // answer with another status, or no answer at all.
    enum class LoginAnswer { Accepted, Refused, ServerError, NoResponse };
    struct LoginCheck {
        LoginAnswer answer = LoginAnswer::NoResponse;
        HttpResponse response;
    };
    // A status-200 body that is not JSON raises RemoteError with a message for the user.
    LoginCheck checkLogin(const QString& user, const QString& password) const;

    // True when the remote system accepts the pair (checkLogin gives Accepted).
    bool ValidaLogin(const QString& user, const QString& password) const;

private:
    HttpClient http_;
};

} // namespace klb
