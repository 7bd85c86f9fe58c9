#pragma once

#include <QString>

#include <functional>

namespace klb {

class WaitWindow;

// The barcode preparations a layout can ask for before its report is prepared.
enum class BarcodeRoutine { GerarDataMatrix, GerarQRCode, GerarDataMatrixARDigital };

// What a print job needs from outside the print engine. The program wires these once; every
// hook may be left empty, and then does what its comment says.
struct PrintHooks {
    // Runs one barcode preparation over the intermediate file the way a job does (the program
    // wraps the label layouts' prepareBarcodeImages). False abandons the job: the preparation
    // has then shown its message and closed the wait window. Empty: nothing to prepare, true.
    std::function<bool(BarcodeRoutine routine, const QString& intermediateFile, WaitWindow& wait)>
        prepareBarcodes;
    // BaixarRelatorio: fetches a missing template into the template folder. The job only looks
    // whether the file exists afterwards. Empty: nothing is fetched.
    std::function<void(const QString& fileName)> BaixarRelatorio;
    // Ends the program without the shutdown steps of the main window. Empty: a quit is posted to
    // the event loop.
    std::function<void()> terminate;
    // The wait window frmFuncoes, created on first use. Empty: a window that shows nothing.
    std::function<WaitWindow&()> waitWindow;
    // Told the absolute path of every PDF file a job has written, e.g. for the status line.
    // Empty: nobody is told.
    std::function<void(const QString& path)> pdfWritten;
    // Told at the end of a job that printed on label sheets (SheetCells.h): the first free cell
    // of its last sheet, counted from 1, or 0 when that sheet is full; and the PDF file the job
    // wrote (empty when it printed). Empty: nobody is told.
    std::function<void(int nextFreeCell, const QString& pdfFile)> sheetJobDone;
    // Told where a job's data file stays when the job printed none or only part of it (a preview
    // closed without printing, a failure), and whether some of it printed, e.g. for the status
    // line. Empty: nobody is told.
    std::function<void(const QString& path, bool printedInPart)> dataFileKept;
    // Told at the end of a job whose data file (or the part of it that printed) went into the
    // holding folder to wait for its spooler jobs (HeldJobs.h), e.g. to follow them
    // (JobFollower.h). Empty: nobody is told; the next start looks at them.
    std::function<void()> jobsHeld;
};

} // namespace klb
