/*
 * Clears what a killed job left in the program folder, under the folder's job lock: the
 * intermediate file, its hidden temporary copies, and then the barcode image folder when that
 * folder exists.
 */
#include "layouts/LeftoverJobFiles.h"

#include "layouts/BarcodeImages.h"
#include "layouts/ImageNaming.h"
#include "platform/ProgramFolder.h"
#include "platform/ProgramFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace klb {

bool removeLeftoverJobFiles() {
    ProgramFolderLock lock;
    // The wait is zero, so when another job holds the lock nothing is touched and false is
    // returned.
    if (lock.acquire(std::chrono::milliseconds(0)) != ProgramFolderLock::Result::Taken)
        return false;
    const QFileInfo intermediate(intermediateFilePath());
    QFile::remove(intermediate.absoluteFilePath());
    // The writer's temporary copy: a hidden "." + name + ".XXXXXX" beside it.
    const QDir programDir = intermediate.absoluteDir();
    for (const QString& name :
         programDir.entryList({QLatin1Char('.') + intermediate.fileName() + QStringLiteral(".*")},
                              QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(programDir.filePath(name));
    if (QFileInfo(barcodeImageFolder()).isDir())
        LimparPasta(barcodeImageFolder());
    return true;
}

} // namespace klb
