#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace klb {

// What the station asks of the operating system beyond files: open a document or web address
// with its associated application, and start other programs (never through a shell).
class OsActions {
public:
    virtual ~OsActions() = default;
    virtual bool openDocument(const QString& path) = 0;
    virtual bool openUrl(const QString& url) = 0;
    // Starts a program and returns at once.
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Starts a program without a window and waits for it; returns its exit code, -1 when it
    // could not be started.
    virtual int runAndWait(const QString& program, const QStringList& arguments) = 0;
};

class QtOsActions : public OsActions {
public:
    bool openDocument(const QString& path) override;
    bool openUrl(const QString& url) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    int runAndWait(const QString& program, const QStringList& arguments) override;
};

// The actions in use: the real ones unless replaced. Passing nullptr restores them.
OsActions& osActions();
void setOsActions(OsActions* replacement);

} // namespace klb
