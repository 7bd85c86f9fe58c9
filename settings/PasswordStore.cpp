/*
 * Turns the "Senha" setting into a sealed form and back. Writing runs from writePassword to
 * sealPassword and then sealingKey, which reads the per-user key file or writes a new one. The
 * UTF-8 text is then sealed with libsodium's secretbox under a fresh nonce and stored, through
 * writeValue, as the scheme prefix plus Base64 of the nonce and the box. Reading runs from
 * readValue to unsealPassword, which picks the opener by prefix: the current sealed form, the
 * earlier HMAC form, or the byte-shifted form for anything else. The key file is read again on
 * every call, and only the folder override and the list of reported damaged files persist between
 * calls.
 */
#include "settings/PasswordStore.h"

#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "settings/ConfigStore.h"

#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QStandardPaths>
#include <QStringList>
#include <QtEndian>

#include <sodium.h>

#include <algorithm>

namespace klb {
namespace {

const QByteArray sealedScheme = "klbenc2:";
const QByteArray legacyScheme = "klbenc1:";
// Ties the key file's length to the secretbox key size, so readKeyFile's single size check serves
// both the sealed and the HMAC forms.
static_assert(crypto_secretbox_KEYBYTES == 32, "the key file holds 32 bytes");
constexpr qsizetype keySize = crypto_secretbox_KEYBYTES;
const QString keyFileName = QStringLiteral("senha.key");

QString& keyFolderOverride() {
    static QString folder;
    return folder;
}

// Called before each libsodium use; later calls after the first succeed without repeating the
// setup, so only a negative result raises.
void requireSodium() {
    if (sodium_init() < 0)
        throw ConfigError("A biblioteca de criptografia (libsodium) não pôde ser iniciada.");
}

QString keyFilePath() {
    return secretKeyFolder() + QLatin1Char('/') + keyFileName;
}

enum class KeyState { Missing, Damaged, Good };

struct KeyFile {
    KeyState state = KeyState::Missing;
    QByteArray key;
};

// A missing file gives Missing with an empty key, and an unopenable file gives Damaged; any length
// other than 32 is also Damaged, so a 31- or 33-byte file counts as damaged.
KeyFile readKeyFile() {
    QFile file(keyFilePath());
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return {KeyState::Damaged, {}};
    const QByteArray key = file.readAll();
    if (key.size() != keySize)
        return {KeyState::Damaged, {}};
    return {KeyState::Good, key};
}

// Said once per run and key file: every later password read would only repeat it.
void reportDamagedKeyFile() {
    // Keyed by path, so pointing the folder elsewhere lets a damaged file there be reported too.
    static QStringList reported;
    if (reported.contains(keyFilePath()))
        return;
    reported.append(keyFilePath());
    showError(QStringLiteral("O arquivo de chave das senhas %1 está danificado. As senhas "
                             "gravadas não puderam ser lidas: digite-as de novo e salve; uma "
                             "nova chave será criada.")
                  .arg(QDir::toNativeSeparators(keyFilePath())));
}

// Writes a new random key with owner-only permissions from the first byte on, in a folder only
// the owner can enter; a damaged key file is replaced as a whole.
QByteArray createKeyFile() {
    const QString folder = secretKeyFolder();
    if (!QDir().mkpath(folder))
        throw ConfigError(QStringLiteral("Não foi possível criar a pasta da chave das senhas %1.")
                              .arg(folder)
                              .toStdString());
    // Applied even when the folder already existed, because mkpath also succeeds for an existing
    // folder.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QByteArray key(keySize, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
    const QString failure =
        writeFileAtomically(keyFilePath(), key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!failure.isEmpty())
        throw ConfigError(failure.toStdString());
    return key;
}

QByteArray sealingKey() {
    const KeyFile file = readKeyFile();
    // A missing or damaged file is replaced by a new key here, and values sealed under the old key
    // no longer open.
    return file.state == KeyState::Good ? file.key : createKeyFile();
}

// Reading never creates a key: a missing file gives an empty key silently, while a damaged one is
// reported first.
QByteArray unsealingKey() {
    const KeyFile file = readKeyFile();
    if (file.state == KeyState::Damaged)
        reportDamagedKeyFile();
    return file.key;
}

const unsigned char* bytes(const QByteArray& array) {
    return reinterpret_cast<const unsigned char*>(array.constData());
}

QByteArray decodedBody(const QByteArray& text, const QByteArray& scheme) {
    // Any invalid Base64 character gives an empty body, which then fails the caller's size check.
    const auto result = QByteArray::fromBase64Encoding(text.mid(scheme.size()),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    return result ? result.decoded : QByteArray();
}

// The body holds the 24-byte nonce, then the 16-byte MAC and the ciphertext. A 5-byte password
// gives a 45-byte body, which is 60 Base64 characters after the prefix.
QString openSealed(const QByteArray& text) {
    const QByteArray body = decodedBody(text, sealedScheme);
    constexpr qsizetype headerSize = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (body.size() < headerSize)
        return {};
    const QByteArray key = unsealingKey();
    if (key.isEmpty())
        return {};
    const QByteArray box = body.mid(crypto_secretbox_NONCEBYTES);
    QByteArray plain(box.size() - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // bytes(body) points at the body's start, whose first NONCEBYTES bytes are the nonce; a wrong
    // key or altered bytes make the call fail, and the result is an empty password.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), bytes(box),
                                   static_cast<unsigned long long>(box.size()), bytes(body),
                                   bytes(key)) != 0)
        return {};
    return QString::fromUtf8(plain);
}

// The form of earlier versions: HMAC-SHA256 keystream and tag over the same key file. Kept for
// reading only.
namespace legacy {

constexpr qsizetype nonceSize = 16;
constexpr qsizetype tagSize = 32;

QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Block n is the HMAC of nonce plus big-endian counter n, and its 32 bytes are XORed in, so a
// 40-byte text uses blocks 0 and 1. Applying the same call again reverses it.
QByteArray applyKeystream(const QByteArray& key, const QByteArray& nonce, const QByteArray& text) {
    const QByteArray streamKey = hmac(key, "KLB senha cifra");
    QByteArray out = text;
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

QString open(const QByteArray& text) {
    const QByteArray body = decodedBody(text, legacyScheme);
    if (body.size() < nonceSize + tagSize)
        return {};
    const QByteArray key = unsealingKey();
    if (key.isEmpty())
        return {};
    const QByteArray nonce = body.left(nonceSize);
    const QByteArray cipher = body.mid(nonceSize, body.size() - nonceSize - tagSize);
    // The tag is checked in constant time before anything is decrypted, so altered text never
    // reaches applyKeystream.
    const QByteArray tag = hmac(hmac(key, "KLB senha tag"), nonce + cipher);
    const QByteArray stored = body.right(tagSize);
    if (sodium_memcmp(stored.constData(), tag.constData(), tagSize) != 0)
        return {};
    return QString::fromUtf8(applyKeystream(key, nonce, cipher));
}

} // namespace legacy

// The older stations' form: every byte of the UTF-8 password shifted by a fixed key, with
// bytes below 32 and 255 read as 255. Read only; the next save of its tab seals it.
namespace shifted {

constexpr int shiftKey = 10;

QString open(const QString& stored) {
    // An INI that is not UTF-8 was read as Latin-1, one character per stored byte; a UTF-8 one
    // holds the bytes as its characters' UTF-8.
    const bool oneBytePerCharacter =
        std::all_of(stored.cbegin(), stored.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    QByteArray bytes = oneBytePerCharacter ? stored.toLatin1() : stored.toUtf8();
    for (char& byte : bytes) {
        // Byte 107 becomes 97; a byte of 5 or 255 is first read as 255 and becomes 245.
        const int c = quint8(byte) >= 32 && quint8(byte) <= 254 ? quint8(byte) : 255;
        byte = char((c - shiftKey + 256) % 256);
    }
    return QString::fromUtf8(bytes);
}

} // namespace shifted

} // namespace

// Precedence: the set override, then KLB_KEY_FOLDER, then the standard configuration folder.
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
    // Returns before any key work, so saving an empty password never creates a key file.
    if (password.isEmpty())
        return {};
    requireSodium();
    const QByteArray key = sealingKey();
    const QByteArray plain = password.toUtf8();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    // A fresh nonce on each call makes the same password seal differently on each save.
    randombytes_buf(nonce.data(), static_cast<size_t>(nonce.size()));
    QByteArray box(plain.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()), bytes(plain),
                          static_cast<unsigned long long>(plain.size()), bytes(nonce), bytes(key));
    return QString::fromLatin1(sealedScheme + (nonce + box).toBase64());
}

QString unsealPassword(const QString& stored) {
    // The Latin-1 bytes serve only the prefix checks and the ASCII sealed bodies; the shifted form
    // gets the original string.
    const QByteArray text = stored.toLatin1();
    if (text.startsWith(sealedScheme)) {
        requireSodium();
        return openSealed(text);
    }
    if (text.startsWith(legacyScheme)) {
        requireSodium();
        return legacy::open(text);
    }
    return shifted::open(stored);
}

QString readPassword(const QString& section) {
    // A missing key reads as empty, and the shifted form opens that as an empty password.
    return unsealPassword(readValue(section, QStringLiteral("Senha")));
}

void writePassword(const QString& section, const QString& password) {
    // Sealing may create the key file even when the write that follows raises ConfigError.
    writeValue(section, QStringLiteral("Senha"), sealPassword(password));
}

} // namespace klb
