#include "layouts/BarcodeImages.h"

#include "intake/PrintRecord.h"
#include "layouts/BarcodeError.h"
#include "layouts/BarcodeText.h"
#include "layouts/ImageNaming.h"
#include "platform/Dialogs.h"
#include "platform/WaitWindow.h"
#include "report/BitmapFile.h"
#include "report/ReportError.h"
#include "report/SdfDataSet.h"
#include "report/SymbolEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <ZXing/BitMatrix.h>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

namespace klb {

namespace {

const char kCreatingCaption[] = "Aguarde, Criando Códigos De Barras ... ";
const char kArDigitalFolderMessage[] =
    "Erro: Não Consegui Criar O Diretório TempDM. Dê Permissão Ao Usuário Logado De Controle "
    "Total No Diretório (E Sub-diretórios) Onde O KLB Foi Instalado";

// One pixel per module: the report engine draws a 1-bit picture with every pixel a whole number
// of the printer's dots, so each module comes out the same width on the label.
constexpr int kModulePixels = 1;

// Renders payloads into 1-bit bitmaps with one writer for the whole job.
class SymbolRenderer {
public:
    SymbolRenderer(ZXing::BarcodeFormat format, int quietModules)
        : format_(format), quietModules_(quietModules) {}

    QImage render(const QByteArray& payload) const {
        const ZXing::BitMatrix matrix = encode(payload);
        const int side = kModulePixels;
        const int width = (matrix.width() + 2 * quietModules_) * side;
        const int height = (matrix.height() + 2 * quietModules_) * side;
        QImage image(width, height, QImage::Format_Mono);
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        image.fill(0);
        for (int y = 0; y < matrix.height(); ++y) {
            const int top = (y + quietModules_) * side;
            uchar* line = image.scanLine(top);
            for (int x = 0; x < matrix.width(); ++x) {
                if (!matrix.get(x, y))
                    continue;
                for (int px = (x + quietModules_) * side, end = px + side; px < end; ++px)
                    line[px >> 3] |= uchar(0x80 >> (px & 7));
            }
            for (int row = 1; row < side; ++row)
                std::memcpy(image.scanLine(top + row), line, image.bytesPerLine());
        }
        return image;
    }

private:
    // Each byte of the payload becomes one character of the symbol's data as it stands: the
    // UTF-8 bytes of the record go into the symbol unchanged, with no conversion of their own.
    ZXing::BitMatrix encode(const QByteArray& payload) const {
        std::wstring text;
        text.reserve(payload.size());
        for (char c : payload)
            text.push_back(static_cast<unsigned char>(c));
        try {
            return encodeSymbol(format_, text);
        } catch (const std::exception& error) {
            throw BarcodeError(
                QStringLiteral("Não Foi Possível Gerar O Código De Barras \"%1\": %2")
                    .arg(QString::fromUtf8(payload), QString::fromUtf8(error.what())));
        }
    }

    ZXing::BarcodeFormat format_;
    int quietModules_;
};

// The progress bar moves about 100 times per job: once every `step` records, or on every
// record when there are fewer than 100.
class ProgressSteps {
public:
    explicit ProgressSteps(int recordCount) : step_(recordCount / 100) {}
    void next(WaitWindow& wait) {
        if (++counter_ >= step_) {
            counter_ = 0;
            wait.advance();
        }
    }

private:
    int step_;
    int counter_ = 0;
};

void createFolder(const QString& folder) {
    if (!QDir().mkpath(folder) || !QDir(folder).exists())
        throw BarcodeError(QStringLiteral("Não Consegui Criar O Diretório %1").arg(folder));
}

// Empties the image folder when it exists, creates it otherwise.
void emptyImageFolder() {
    const QString folder = barcodeImageFolder();
    if (QDir(folder).exists())
        LimparPasta(folder);
    createFolder(folder);
}

// Removes the image folder with everything in it and creates it again.
void recreateImageFolder() {
    const QString folder = barcodeImageFolder();
    if (QDir(folder).exists())
        QDir(folder).removeRecursively();
    createFolder(folder);
}

// The record set over the intermediate file, with the print record's field names, opened on its
// first record.
SdfDataSet openRecords(const QString& intermediateFile) {
    SdfDataSet records(printRecordFieldNames());
    records.setFileName(intermediateFile);
    try {
        records.open();
    } catch (const ReportError& error) {
        throw BarcodeError(error.message());
    }
    return records;
}

using PayloadBuilder = QByteArray (*)(const SdfDataSet&);

// The bitmap goes to the file in one write, with the bytes Qt's BMP writer gives it.
void saveImage(const SymbolRenderer& renderer, PayloadBuilder payload, const SdfDataSet& record,
               const QString& path) {
    const QByteArray bitmap = encodeMonoBitmap(renderer.render(payload(record)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        file.write(bitmap) != bitmap.size())
        throw BarcodeError(QStringLiteral("Não Foi Possível Gravar A Imagem %1").arg(path));
}

// One image per record, in file order; stops at the first record that fails. beforeEach runs
// ahead of every record (the progress bar). The first record of a tracking code gets the image
// named after the code; a later record with the same code, and a record without one, gets an
// image of its own, so no label carries another record's symbol.
void saveImages(SdfDataSet& records, const SymbolRenderer& renderer, PayloadBuilder payload,
                const std::function<void()>& beforeEach = {}) {
    QSet<QString> codesWritten;
    for (records.first(); !records.eof(); records.next()) {
        if (beforeEach)
            beforeEach();
        const QString code = records.fieldByName(QStringLiteral("ect_reg"));
        const bool first = !code.isEmpty() && !codesWritten.contains(code);
        codesWritten.insert(code);
        saveImage(renderer, payload, records,
                  first ? barcodeImagePath(code) : ownBarcodeImagePath(code, records.recNo()));
    }
}

void requestTermination(const BarcodeJob& job) {
    if (job.requestTermination)
        job.requestTermination();
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
}

} // namespace

bool GerarDataMatrix(const QString& intermediateFile, const BarcodeJob& job) {
    try {
        emptyImageFolder();
        SdfDataSet records = openRecords(intermediateFile);
        job.wait.setCaption(QString::fromUtf8(kCreatingCaption));
        job.wait.setPosition(0);
        ProgressSteps progress(job.dataFileRecordCount >= 0 ? job.dataFileRecordCount
                                                            : records.recordCount());
        saveImages(records, SymbolRenderer(ZXing::BarcodeFormat::DataMatrix, 1),
                   labelDataMatrixPayload, [&] { progress.next(job.wait); });
        return true;
    } catch (const BarcodeError& error) {
        showError(error.text());
        job.wait.closeWindow();
        return false;
    }
}

bool GerarQRCode(const QString& intermediateFile, const BarcodeJob&) {
    // Stops at the first record that fails: going on would print labels without their code, and
    // the same fault (a full disk, a folder without rights) would raise one box per record.
    try {
        recreateImageFolder();
        SdfDataSet records = openRecords(intermediateFile);
        saveImages(records, SymbolRenderer(ZXing::BarcodeFormat::QRCode, 4), labelQrPayload);
        return true;
    } catch (const BarcodeError& error) {
        showError(error.text());
        return false;
    }
}

bool GerarDataMatrixARDigital(const QString& intermediateFile, const BarcodeJob& job) {
    try {
        recreateImageFolder();
    } catch (const BarcodeError&) {
        showError(QString::fromUtf8(kArDigitalFolderMessage));
        requestTermination(job);
        return false;
    }
    try {
        SdfDataSet records = openRecords(intermediateFile);
        saveImages(records, SymbolRenderer(ZXing::BarcodeFormat::DataMatrix, 1), arDigitalPayload);
        return true;
    } catch (const BarcodeError& error) {
        showError(error.text());
        requestTermination(job);
        return false;
    }
}

bool prepareBarcodeImages(BarcodePreparation preparation, const QString& intermediateFile,
                          const BarcodeJob& job) {
    bool prepared = false;
    const char* failure = kDataMatrixFailedMessage;
    switch (preparation) {
    case BarcodePreparation::LabelDataMatrix:
        prepared = GerarDataMatrix(intermediateFile, job);
        break;
    case BarcodePreparation::LabelQrCode:
        prepared = GerarQRCode(intermediateFile, job);
        break;
    case BarcodePreparation::ArDigitalDataMatrix:
        prepared = GerarDataMatrixARDigital(intermediateFile, job);
        failure = kArDigitalFailedMessage;
        break;
    }
    if (!prepared) {
        showError(QString::fromUtf8(failure));
        job.wait.closeWindow();
    }
    return prepared;
}

bool LimparPasta(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        QFile::remove(dir.filePath(name));
    return true;
}

} // namespace klb
