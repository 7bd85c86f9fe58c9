#include "remote/AnswerHandOver.h"

#include "platform/ProcessIds.h"
#include "platform/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace klb {
namespace {

constexpr int connectWaitMs = 2000;
// The window answers from its event loop, which a print job or an open dialog keeps turning;
// a window that does not answer in this time is taken for none.
constexpr int answerWaitMs = 30000;
const QByteArray taken = "OK";
const QByteArray refused = "NAO";

#ifdef Q_OS_UNIX
// A folder only this user can enter: nobody else can put a socket there first.
bool isPrivateFolder(const QString& path) {
    const QFileInfo info(path);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return !path.isEmpty() && info.isDir() && !info.isSymLink() &&
           info.ownerId() == currentUserId() && !(info.permissions() & others);
}

// The user's runtime folder. A cron job is not told where it is (no XDG_RUNTIME_DIR), so the
// folder the login session made is looked for by its usual place before Qt's own fallback.
QString privateSocketFolder() {
    for (const QString& folder : {qEnvironmentVariable("XDG_RUNTIME_DIR"),
                                  QStringLiteral("/run/user/") + QString::number(::getuid())})
        if (isPrivateFolder(folder))
            return folder;
    // Qt's own fallback makes a private folder in the temporary folder (and says so).
    const QString fallback = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return isPrivateFolder(fallback) ? fallback : QString();
}
#endif

// The hand-over names a file the run kept in TmpArqs of this program folder, and nothing else:
// the window prints or removes what it is handed.
bool acceptable(const HandedOverAnswer& answer) {
    const QFileInfo file(answer.path);
    return file.isFile() && !file.isSymLink() &&
           file.absolutePath() == QFileInfo(downloadFolder()).absoluteFilePath();
}

} // namespace

QByteArray HandedOverAnswer::encoded() const {
    const QJsonObject object{{QStringLiteral("arquivo"), path},
                             {QStringLiteral("encontrados"), found},
                             {QStringLiteral("tipo"), type},
                             {QStringLiteral("layout"), layoutCode}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<HandedOverAnswer> HandedOverAnswer::decode(const QByteArray& bytes) {
    const QJsonObject object = QJsonDocument::fromJson(bytes.trimmed()).object();
    const QJsonValue path = object.value(QStringLiteral("arquivo"));
    if (!path.isString() || !object.value(QStringLiteral("tipo")).isDouble() ||
        !object.value(QStringLiteral("layout")).isDouble())
        return std::nullopt;
    HandedOverAnswer answer;
    answer.path = path.toString();
    answer.found = object.value(QStringLiteral("encontrados")).toString();
    answer.type = object.value(QStringLiteral("tipo")).toInt();
    answer.layoutCode = object.value(QStringLiteral("layout")).toInt();
    return answer;
}

QString handOverServerName(const QString& programFolder) {
    QString canonical = QFileInfo(programFolder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    const QString name =
        QStringLiteral("klb-") +
        QString::fromLatin1(QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256)
                                .toHex()
                                .left(32));
#ifdef Q_OS_UNIX
    const QString folder = privateSocketFolder();
    // Without a private folder there is no safe place: no window is found, and the run keeps
    // its answer as it would without one.
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + name;
#else
    return name;
#endif
}

bool handOverToWindow(const HandedOverAnswer& answer) {
    const QString name = handOverServerName(programFolder());
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(connectWaitMs))
        return false;
    socket.write(answer.encoded() + '\n');
    if (!socket.waitForBytesWritten(connectWaitMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(answerWaitMs))
            return false;
    return socket.readLine().trimmed() == taken;
}

HandOverServer::HandOverServer(Receiver received, QObject* parent)
    : QObject(parent), received_(std::move(received)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &HandOverServer::accept);
}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::listen(const QString& programFolder) {
    const QString name = handOverServerName(programFolder);
    if (name.isEmpty())
        return false;
    {
        // Another window of this folder listens already: the runs keep asking that one.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(connectWaitMs / 4))
            return false;
    }
    // A socket left behind by a window that ended without closing it.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

bool HandOverServer::isListening() const {
    return server_->isListening();
}

void HandOverServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        if (socket->canReadLine())
            read(socket);
    }
}

void HandOverServer::read(QLocalSocket* socket) {
    if (!socket->canReadLine())
        return;
    const std::optional<HandedOverAnswer> answer = HandedOverAnswer::decode(socket->readLine());
    const bool ok = answer && acceptable(*answer);
    socket->write((ok ? taken : refused) + '\n');
    socket->flush();
    socket->disconnectFromServer();
    if (!ok)
        return;
    // The run is told first; the clerk's answer may take as long as the clerk likes.
    QTimer::singleShot(0, this, [this, answer = *answer] { received_(answer); });
}

} // namespace klb
