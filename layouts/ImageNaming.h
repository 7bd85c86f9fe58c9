#pragma once

#include <QString>

namespace klb {

// Picture file names come from the data files (`ect_reg` for the barcode images, `usr_logo` for
// the user logos), so a value must never lead a read or a write out of its folder. Every place
// that turns such a value into a path goes through these two routines.
//
// safeImageFileName returns the name unchanged when it is a plain file name; otherwise every
// character that could leave the folder, that Windows refuses in a name, or that would hide
// the file is written as "%XX" (the bytes of its UTF-8 form). '%' itself is always written as
// "%25", so two different values never share one file.
QString safeImageFileName(const QString& fileName);

// folder + separator + safeImageFileName(fileName); the folder may end with '/' or not.
QString imagePathFor(const QString& folder, const QString& fileName);

// The same, but a name with "/" keeps its folders below `folder` ("sirk/logo.png" gives
// folder/sirk/logo.png): each segment goes through safeImageFileName, so ".." or an empty
// segment becomes a plain name and nothing leaves `folder`.
QString imagePathKeepingFolders(const QString& folder, const QString& fileName);

// The folder of the two-dimensional code images: program folder + "TempDM".
QString barcodeImageFolder();

// The image of one record: program folder + "TempDM/" + `ect_reg` + ".bmp", made safe.
// `ect_reg` is taken exactly as read (not trimmed).
QString barcodeImagePath(const QString& ectReg);

// Records that share an `ect_reg` with an earlier record of the job, and records without one,
// each get an image of their own, named after their position in the job's record set:
// "TempDM/" + `ect_reg` made safe + "%#" + position + ".bmp". No tracking code gives that name,
// since a "%" of a code is always written "%" and two hex digits.
QString ownBarcodeImagePath(const QString& ectReg, int recordIndex);

// The image the fill handlers load for the record at `recordIndex`: its own image when the
// preparation wrote one, else barcodeImagePath(`ect_reg`).
QString barcodeImagePathForRecord(const QString& ectReg, int recordIndex);

} // namespace klb
