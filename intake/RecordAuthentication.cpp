/*
 * Builds a record's expected aut_key for a day and checks a raw key against it by exact
 * comparison, computing the expected key again on every check.
 */
#include "intake/RecordAuthentication.h"

#include <QCryptographicHash>

namespace klb {

QString expectedRecordKey(QStringView rawRegistration, const QDate& day,
                          const QString& authentication) {
    QString text = day.toString(QStringLiteral("yyyyMMdd"));
    text += rawRegistration;
    text += authentication;
    const QByteArray hex = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
    // MD5's 32 hex characters become a 44-character Base64 key.
    return QString::fromLatin1(hex.toBase64());
}

bool recordKeyMatches(QStringView rawKey, QStringView rawRegistration, const QDate& day,
                      const QString& authentication) {
    return rawKey == expectedRecordKey(rawRegistration, day, authentication);
}

} // namespace klb
