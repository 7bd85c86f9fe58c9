#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace klb {

// An unattended run's answer that waits for the clerk: the kept file, the number of records the
// remote system said it found, the automatic print type it was fetched for and the layout code
// it prints with (0: the file's own).
struct HandedOverAnswer {
    QString path;
    QString found;
    int type = 0;
    int layoutCode = 0;

    QByteArray encoded() const;
    // Nothing when the bytes are not a hand-over.
    static std::optional<HandedOverAnswer> decode(const QByteArray& bytes);
};

// The local socket of the window of a program folder. Its name is a hash of the folder's
// canonical path, so any folder gives a safe name and two folders never meet. On Linux it lies
// in the user's private runtime folder (also found by a cron job, which is not told where that
// is), so no other user can take the name first.
QString handOverServerName(const QString& programFolder);

// The unattended run's side: hands the answer to the window open for the same program folder.
// True only when a window took it; false at once when none listens.
bool handOverToWindow(const HandedOverAnswer& answer);

// The window's side: listens while the window lives and calls `received` for each answer, from
// the event loop and after the run has been told that the answer was taken (the run must not
// wait for the clerk). Only the same user can connect.
class HandOverServer : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const HandedOverAnswer&)>;
    explicit HandOverServer(Receiver received, QObject* parent = nullptr);
    ~HandOverServer() override;

    // False when the socket cannot be made or another window of this folder listens already
    // (that one is asked).
    bool listen(const QString& programFolder);
    bool isListening() const;

private:
    void accept();
    void read(QLocalSocket* socket);

    Receiver received_;
    QLocalServer* server_ = nullptr;
};

} // namespace klb
