#pragma once

#include <QByteArray>
#include <QString>

namespace klb {

// The folder of the running executable, always ending with '/'. Every path the station
// reads or writes is built on it by plain concatenation; the paths below are the only place
// where their names are spelt.
QString programFolder();

// Points the program folder somewhere else (tests use a temporary directory). An empty
// path goes back to the executable's folder.
void setProgramFolder(const QString& folder);

// program folder + "ImpKlb.csv": the intermediate file of one print job.
QString intermediateFilePath();
// program folder + "relatorios/": the report templates (trailing separator).
QString templateFolder();
// program folder + "img": service symbols, logos and the signature (no trailing separator).
QString imageFolder();
// program folder + "TempImp.klb": the print queue fetched as one data file.
QString queueDataFilePath();
// program folder + "TesteKlb.xml": the sample data file of the test prints.
QString testDataFilePath();
// program folder + "TmpArqs": the files fetched by the automatic search.
QString downloadFolder();

// The station deletes, creates and rewrites its working files and folders (TempDM, ini and
// ini/KLB.ini, TmpArqs, img, Logs, ImpKlb.csv, EmImpressao, Falhas) without asking. Where several
// users can write the program folder, a symbolic link planted in their place would turn that onto
// another user's files, so such a link is refused: returns an empty text when the working paths are
// the station's own, else the message for the clerk naming the link. A link owned by the user
// who runs the station (one the station made, e.g. to the installed pictures) is accepted.
QString checkWorkingPaths();

// The rule of checkWorkingPaths for one entry `name` of the folder open as `folder` (AT_FDCWD
// for a path): true when it is a symbolic link made by another user.
bool isLinkOfAnotherUser(int folder, const QByteArray& name);

} // namespace klb
