#pragma once

#include <QString>
#include <functional>
#include <utility>

namespace klb {

class WaitWindow;

// What the barcode preparation needs of the job that runs it.
struct BarcodeJob {
    explicit BarcodeJob(WaitWindow& window, int recordCount = -1,
                        std::function<void()> terminate = {})
        : wait(window), dataFileRecordCount(recordCount), requestTermination(std::move(terminate)) {
    }

    // The "Aguarde..." window: its caption, progress bar, and closing on failure.
    WaitWindow& wait;
    // Records the data-file reader counted (the progress step is this div 100); -1 counts the
    // lines of the intermediate file instead.
    int dataFileRecordCount = -1;
    // Called where the AR-digital preparation gives up and asks the program to end; empty
    // posts a quit to the event loop, which ends the program once control returns to it.
    std::function<void()> requestTermination;
};

// Messages the dispatcher shows (caption "Erro:", error icon) when a preparation returns
// false, before it closes the wait window and abandons the job.
inline constexpr char kDataMatrixFailedMessage[] = "Não Foi Possivel Criar O Data Matrix.";
inline constexpr char kArDigitalFailedMessage[] =
    "Não Foi Possivel Gerar O Código De Barras Data Matrix.";

// Each routine reads every record of the intermediate file (`ImpKlb.csv`) through a record set
// with the print record's field names, as the report reads it, and saves one bitmap per record
// as barcodeImagePath(`ect_reg`); a record whose tracking code an earlier record already has,
// or that has none, gets its own image (ownBarcodeImagePath), which the fill handlers find
// through barcodeImagePathForRecord. They return true when every record's image was saved.

// Label DataMatrix: empties TempDM (LimparPasta) or creates it, shows "Aguarde, Criando Códigos
// De Barras ... " and advances the bar. On failure it shows the error, closes the wait window
// and returns false.
bool GerarDataMatrix(const QString& intermediateFile, const BarcodeJob& job);

// Label QR code of the ATM labels: recreates TempDM; the wait window's caption and bar are left
// alone. On failure it shows the error and returns false at the first failing record.
bool GerarQRCode(const QString& intermediateFile, const BarcodeJob& job);

// AR-digital DataMatrix: recreates TempDM. On failure it shows the error, asks the program to
// end and returns false.
bool GerarDataMatrixARDigital(const QString& intermediateFile, const BarcodeJob& job);

// Which preparation a layout needs (the print job's layout table names it per layout code).
enum class BarcodePreparation { LabelDataMatrix, LabelQrCode, ArDigitalDataMatrix };

// Runs one preparation as the print job does: on false it shows the job's own message
// (kDataMatrixFailedMessage for the label symbols, kArDigitalFailedMessage for AR digital;
// caption "Erro:", error icon) after the routine's own box, closes the wait window and returns
// false, and the job is abandoned.
bool prepareBarcodeImages(BarcodePreparation preparation, const QString& intermediateFile,
                          const BarcodeJob& job);

// Deletes the plain files directly inside the folder (not sub-folders, hidden or system files).
// Always true: a file that cannot be deleted is left where it is.
bool LimparPasta(const QString& folder);

} // namespace klb
