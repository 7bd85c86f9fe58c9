#pragma once

#include <QString>
#include <QStringList>

namespace klb {

// What an unattended run fetched and could not print is kept in TmpArqs under a name of its own
// that no later run writes over: the remote system has already handed those records out.

// `path` itself when nothing is there, otherwise the first free "<stem>_2<ext>", "<stem>_3<ext>"...
// Only one unattended run writes into TmpArqs at a time (its lock), so the name stays free.
QString nextFreeName(const QString& path);

// The free name for an answer of print type `type` that waits for the clerk's decision
// ("Pendente_<type><ext>") or that was refused as unreadable ("Recusado_<type><ext>").
QString pendingAnswerPath(int type);
QString refusedAnswerPath(int type);

// Moves `path` to `target`, never replacing a file; false when it could not.
bool moveWithoutReplacing(const QString& path, const QString& target);

// What an unattended run could not tell anybody, kept in TmpArqs for the window's next start,
// each notice with the moment it was written.
void recordStationNotice(const QString& text);
// The kept notices, oldest first, each as "dd/MM/yyyy HH:mm: text"; they are removed once
// taken, so each is shown once.
QStringList takeStationNotices();

} // namespace klb
