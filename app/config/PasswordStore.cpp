/*
 * Seals the passwords kept in the configuration file and opens them again. A per-user key of 32
 * random bytes lives in its own file in the key folder. Sealing creates that file when it is
 * missing; unsealing only reads it. Each value gets a fresh random nonce and is XORed with an
 * HMAC-SHA256 keystream. It also carries an HMAC tag over the nonce and ciphertext, and everything
 * after the scheme prefix is Base64. readPassword and writePassword apply this to the "Senha" key
 * of a section.
 */
#include "app/config/PasswordStore.h"

#include "app/config/ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>

namespace klb::config {
namespace {

// Every sealed value starts with this prefix; a stored value without it unseals to an empty
// string.
const QByteArray scheme = "klbenc1:";
constexpr qsizetype keySize = 32;
constexpr qsizetype nonceSize = 16;
constexpr qsizetype tagSize = 32;
const QString keyFileName = QStringLiteral("senha.key");

// Set by setSecretKeyFolder; while it is non-empty it wins over the environment variable and the
// standard location.
QString& keyFolderOverride() {
    static QString folder;
    return folder;
}

QByteArray randomBytes(qsizetype count) {
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Separate keys for the keystream and the tag, both derived from the one stored key.
QByteArray encryptionKey(const QByteArray& key) {
    return hmac(key, "KLB senha cifra");
}
QByteArray authenticationKey(const QByteArray& key) {
    return hmac(key, "KLB senha tag");
}

// HMAC-SHA256(key, nonce | counter) blocks: a stream cipher with a fresh nonce per value.
QByteArray applyKeystream(const QByteArray& key, const QByteArray& nonce, const QByteArray& text) {
    const QByteArray streamKey = encryptionKey(key);
    QByteArray out = text;
    // Each HMAC-SHA256 block gives 32 keystream bytes from the nonce plus a big-endian 4-byte
    // counter. A 40-byte password takes blocks 0 and 1, and only the first 8 bytes of the second
    // block are used.
    for (qsizetype offset = 0, counter = 0; offset < out.size(); offset += 32, ++counter) {
        QByteArray block = nonce;
        char counterBytes[4];
        qToBigEndian(static_cast<quint32>(counter), counterBytes);
        block.append(counterBytes, 4);
        const QByteArray stream = hmac(streamKey, block);
        for (qsizetype i = 0; i < 32 && offset + i < out.size(); ++i)
            out[offset + i] = static_cast<char>(out[offset + i] ^ stream[i]);
    }
    return out;
}

QByteArray tagOf(const QByteArray& key, const QByteArray& nonce, const QByteArray& cipher) {
    return hmac(authenticationKey(key), nonce + cipher);
}

bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0; // no early exit: the time must not tell where they differ
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

QString keyFilePath() {
    return secretKeyFolder() + QLatin1Char('/') + keyFileName;
}

QByteArray readKeyFile() {
    QFile file(keyFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray key = file.readAll();
    // A key file of any other length counts as missing, the same as one that cannot be opened.
    return key.size() == keySize ? key : QByteArray();
}

// Creates the key file with owner-only permissions from the first byte on: it is written under
// a temporary name that nobody else can open and then renamed into place. When another process
// got there first, its key wins.
QByteArray createKeyFile() {
    const QString folder = secretKeyFolder();
    if (!QDir().mkpath(folder))
        throw ConfigError(
            QStringLiteral("Cannot create the key folder %1").arg(folder).toStdString());
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString temporary =
        keyFilePath() + QStringLiteral(".%1").arg(QRandomGenerator::system()->generate(), 0, 16);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ConfigError(file.errorString().toStdString());
    const QByteArray key = randomBytes(keySize);
    const bool written = file.write(key) == keySize && file.flush();
    file.close();
    // A short write or a failed rename both end here, because QFile::rename never replaces an
    // existing file. The temporary file goes, and when no valid key file exists either, sealing
    // raises ConfigError. That includes an existing key file of the wrong length.
    if (!written || !QFile::rename(temporary, keyFilePath())) {
        QFile::remove(temporary);
        const QByteArray existing = readKeyFile();
        if (existing.isEmpty())
            throw ConfigError(
                QStringLiteral("Cannot write the key file %1").arg(keyFilePath()).toStdString());
        return existing;
    }
    return key;
}

QByteArray userKey(bool createWhenMissing) {
    const QByteArray key = readKeyFile();
    // Unsealing passes false, so reading a password never creates a key file; without one, every
    // stored password reads as empty.
    if (!key.isEmpty() || !createWhenMissing)
        return key;
    return createKeyFile();
}

} // namespace

QString secretKeyFolder() {
    if (!keyFolderOverride().isEmpty())
        return keyFolderOverride();
    const QString fromEnvironment = qEnvironmentVariable("KLB_KEY_FOLDER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Tarvos/KLB");
}

void setSecretKeyFolder(const QString& folder) {
    keyFolderOverride() = folder;
}

QString sealPassword(const QString& password) {
    if (password.isEmpty())
        return {};
    const QByteArray key = userKey(true);
    const QByteArray nonce = randomBytes(nonceSize);
    const QByteArray cipher = applyKeystream(key, nonce, password.toUtf8());
    // The layout is 16 nonce bytes, then a ciphertext as long as the UTF-8 password, then 32 tag
    // bytes. A 5-byte password gives 53 bytes, which is 72 Base64 characters after the prefix. An
    // empty password is stored as an empty string, which unseals to empty again.
    return QString::fromLatin1(scheme + (nonce + cipher + tagOf(key, nonce, cipher)).toBase64());
}

QString unsealPassword(const QString& stored) {
    const QByteArray text = stored.toLatin1();
    if (!text.startsWith(scheme))
        return {};
    const auto result = QByteArray::fromBase64Encoding(text.mid(scheme.size()),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray& decoded = result.decoded;
    // Malformed Base64 or fewer than 48 decoded bytes gives an empty string; exactly 48 bytes is
    // an empty ciphertext.
    if (!result || decoded.size() < nonceSize + tagSize)
        return {};
    const QByteArray key = userKey(false);
    if (key.isEmpty())
        return {};
    const QByteArray nonce = decoded.left(nonceSize);
    const QByteArray cipher = decoded.mid(nonceSize, decoded.size() - nonceSize - tagSize);
    // The tag is checked before decrypting, so a value sealed under another key or altered in the
    // file reads as empty rather than as garbage.
    if (!sameBytes(decoded.right(tagSize), tagOf(key, nonce, cipher)))
        return {};
    return QString::fromUtf8(applyKeystream(key, nonce, cipher));
}

QString readPassword(const QString& section) {
    return unsealPassword(readValue(section, QStringLiteral("Senha")));
}

void writePassword(const QString& section, const QString& password) {
    writeValue(section, QStringLiteral("Senha"), sealPassword(password));
}

} // namespace klb::config
