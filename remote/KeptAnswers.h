#pragma once

#include "platform/FreeFileName.h"

#include <QString>
#include <QStringList>

namespace klb {

// What an unattended run fetched and could not print is kept in TmpArqs under a name of its own
// that no later run writes over: the remote system has already handed those records out.

// Kept answers take the first free name after the plain one ("<stem>_2<ext>", "<stem>_3<ext>"
// ...) through platform/FreeFileName.h, whose moves never replace a file, so no other writer of
// TmpArqs can make a run lose one.

// The name an answer of print type `type` is fetched under ("TempImp_<type><ext>"), waits for
// the clerk's decision under ("Pendente_<type><ext>") or is kept under when it was refused as
// unreadable ("Recusado_<type><ext>"), all in TmpArqs; numbered when taken.
QString fetchedAnswerName(int type);
QString pendingAnswerName(int type);
QString refusedAnswerName(int type);

// What an unattended run could not tell anybody, kept in TmpArqs for the window's next start,
// each notice with the moment it was written.
void recordStationNotice(const QString& text);
// The kept notices, oldest first, each as "dd/MM/yyyy HH:mm: text"; they are removed once
// taken, so each is shown once.
QStringList takeStationNotices();

} // namespace klb
