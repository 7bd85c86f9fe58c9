/*
 * These tests run the three barcode image preparations (label Data Matrix, label QR code and AR
 * Digital Data Matrix) on CRLF record files written under a temporary program folder. They then
 * decode each bitmap written to TempDM and compare it with the payload built for the same record.
 * The fixture's BarcodeJob shares a recording wait window and a termination counter, so each test
 * can check the progress caption and position, closing, error dialogs and end-of-program requests.
 * The cases cover emptying the image folder, image naming for shared, empty and path-like tracking
 * codes, progress steps, and failures that stop a run.
 */
#include "fakes/RecordingDialogs.h"
#include "layouts/BarcodeImages.h"
#include "layouts/BarcodeText.h"
#include "layouts/ImageNaming.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitWindow.h"
#include "tests/barcodes/BarcodeTestRecords.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

using namespace klb;
using namespace klb::testing;

namespace {

// Records closing and every progress step, so tests can tell a failure that closes the window
// apart from a run that leaves it open, and can count the steps.
class RecordingWaitWindow : public NullWaitWindow {
public:
    void closeWindow() override { closed = true; }
    void advance() override {
        NullWaitWindow::advance();
        ++advances;
    }
    bool closed = false;
    int advances = 0;
};

// What one image decodes to: the file format as the reader detects it, the symbology found, and
// the raw payload bytes.
struct Decoded {
    QByteArray format; // as the image reader names it
    ZXing::BarcodeFormat symbology = ZXing::BarcodeFormat::None;
    QByteArray bytes;
};

// Reads one barcode bitmap and decodes it with ZXing. If nothing reads, symbology stays None and
// bytes stay empty, so a later comparison fails instead of crashing.
Decoded decode(const QString& path) {
    QImageReader reader(path);
    Decoded decoded{reader.format(), {}, {}};
    // One pixel per module as written; a few pixels per module for the reader.
    const QImage written = reader.read();
    const QImage image =
        written.scaled(written.size() * 4).convertToFormat(QImage::Format_Grayscale8);
    const ZXing::Result result =
        ZXing::ReadBarcode({image.constBits(), image.width(), image.height(),
                            ZXing::ImageFormat::Lum, int(image.bytesPerLine())});
    decoded.symbology = result.format();
    decoded.bytes = QByteArray(reinterpret_cast<const char*>(result.bytes().data()),
                               qsizetype(result.bytes().size()));
    return decoded;
}

class BarcodeImagesTest : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(dir.path()); }
    void TearDown() override { setProgramFolder({}); }

    QString folder() const { return dir.path() + "/TempDM"; }

    // Writes the intermediate record file that the preparations read, with each line ending in
    // CRLF.
    QString writeRecords(const QList<QByteArray>& lines) {
        const QString path = dir.path() + "/ImpKlb.csv";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QByteArray& line : lines)
            file.write(line + "\r\n");
        return path;
    }

    void touch(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    RecordingWaitWindow wait;
    ScopedRecordingDialogs dialogs;
    int terminations = 0;
    // The -1 leaves the record count unset, so the preparation uses its own count; the lambda only
    // counts requests to end the program.
    BarcodeJob job{wait, -1, [this] { ++terminations; }};
};

} // namespace

// Three records with accents, a declared value and another CEP must each read back exactly as the
// payload built from that record.
TEST_F(BarcodeImagesTest, DataMatrixImagesDecodeToTheExactPayload) {
    const FieldValues first = {{Field::des_cpl, "Fundos ção"}, {Field::vol_obs1, "Pedido 7"}};
    const FieldValues second = {
        {Field::ect_reg, "OB123456789BR"}, {Field::ect_srv, "3921"}, {Field::ect_vdc, "35,00"}};
    const FieldValues third = {{Field::ect_reg, "JT000000001BR"}, {Field::des_cep, "55000-000"}};
    wait.setCaption("antes");
    wait.setPosition(40);

    // Three records are below 100, so the step is 1: the position goes from 0 to 3.
    ASSERT_TRUE(GerarDataMatrix(
        writeRecords({recordLine(first), recordLine(second), recordLine(third)}), job));

    EXPECT_EQ(wait.caption(), QString::fromUtf8("Aguarde, Criando Códigos De Barras ... "));
    EXPECT_EQ(wait.position(), 3); // reset to 0, then once per record below 100 records
    EXPECT_FALSE(wait.closed);
    EXPECT_TRUE(dialogs.shown.isEmpty());
    for (const FieldValues& values : {first, second, third}) {
        const SdfDataSet rec = record(values);
        const Decoded decoded = decode(barcodeImagePath(rec.fieldByName("ect_reg")));
        EXPECT_EQ(decoded.format, "bmp");
        EXPECT_EQ(decoded.symbology, ZXing::BarcodeFormat::DataMatrix);
        EXPECT_EQ(decoded.bytes, labelDataMatrixPayload(rec));
    }
    // One image per record, and nothing else, in TempDM.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 3);
}

// Files directly in TempDM are deleted, while sub-folders and their contents stay; a dot file is
// hidden from the listing and so also survives.
TEST_F(BarcodeImagesTest, DataMatrixEmptiesTheFolderButKeepsSubFolders) {
    ASSERT_TRUE(QDir().mkpath(folder() + "/keep"));
    touch(folder() + "/old.bmp");
    touch(folder() + "/keep/inner.bmp");
    touch(folder() + "/.hidden.bmp");
    const QString path = writeRecords({recordLine()});

    ASSERT_TRUE(GerarDataMatrix(path, job));

    EXPECT_FALSE(QFile::exists(folder() + "/old.bmp"));
    EXPECT_TRUE(QFile::exists(folder() + "/keep/inner.bmp"));
    EXPECT_TRUE(QFile::exists(folder() + "/.hidden.bmp")); // not listed, so not deleted
    EXPECT_TRUE(QFile::exists(folder() + "/PD325270157BR.bmp"));
}

// Records sharing a tracking code, or without one, each get their own image: the first of a code
// keeps the code's name, the others are named after their place in the job, and the path the
// fill handlers ask for is each record's own.
TEST_F(BarcodeImagesTest, EveryRecordGetsItsOwnImageWhateverItsTrackingCode) {
    const QList<FieldValues> records = {
        {{Field::des_cep, "01452-001"}},
        {{Field::des_cep, "69900-000"}},
        {{Field::ect_reg, ""}, {Field::des_cep, "13010-011"}},
        {{Field::ect_reg, ""}, {Field::des_cep, "04547-130"}},
        {{Field::ect_reg, "OB123456789BR"}},
    };
    QList<QByteArray> lines;
    for (const FieldValues& values : records)
        lines << recordLine(values);
    ASSERT_TRUE(GerarDataMatrix(writeRecords(lines), job));

    // The first PD325270157BR keeps its plain name and the second gets "%#1" for its index. The
    // two empty codes become "%#2" and "%#3", and OB123456789BR is unique.
    QStringList expected{"PD325270157BR.bmp", "PD325270157BR%#1.bmp", "%#2.bmp", "%#3.bmp",
                         "OB123456789BR.bmp"};
    QStringList written = QDir(folder()).entryList(QDir::Files);
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
    for (int index = 0; index < records.size(); ++index) {
        const SdfDataSet rec = record(records[index]);
        // The path for each record comes from its tracking code and its index in the job, so it
        // must lead to that record's own image and payload.
        const QString path = barcodeImagePathForRecord(rec.fieldByName("ect_reg"), index);
        EXPECT_EQ(decode(path).bytes, labelDataMatrixPayload(rec)) << index;
    }
}

// Advances are counted over the 250 records actually in the file; only the step changes.
TEST_F(BarcodeImagesTest, ProgressAdvancesOnceEveryStepRecords) {
    QList<QByteArray> lines;
    for (int i = 0; i < 250; ++i)
        lines.append(recordLine({{Field::ect_reg, QByteArray::number(i)}}));
    const QString path = writeRecords(lines);

    ASSERT_TRUE(GerarDataMatrix(path, job));
    // 250 records with step 2 give 250 / 2 = 125 advances.
    EXPECT_EQ(wait.advances, 125); // step 2

    // The step follows the reader's count when the dispatcher passes it on.
    wait.advances = 0;
    job.dataFileRecordCount = 550;
    // The step now comes from the count of 550 passed in, not from the 250 lines read: 250 / 5 =
    // 50 advances.
    ASSERT_TRUE(GerarDataMatrix(path, job));
    EXPECT_EQ(wait.advances, 50); // step 5
}

// The QR preparation removes the whole folder and makes it again, so even sub-folders go. It never
// touches the caption or position.
TEST_F(BarcodeImagesTest, QrCodeRecreatesTheFolderAndLeavesTheWaitWindowAlone) {
    ASSERT_TRUE(QDir().mkpath(folder() + "/sub"));
    wait.setCaption("lendo");
    wait.setPosition(17);
    const FieldValues values = {{Field::ect_srv, "3921"}, {Field::ect_vdc, "12"}};

    ASSERT_TRUE(GerarQRCode(writeRecords({recordLine(values)}), job));

    EXPECT_FALSE(QDir(folder() + "/sub").exists());
    EXPECT_EQ(wait.caption(), "lendo");
    EXPECT_EQ(wait.position(), 17);
    const Decoded decoded = decode(folder() + "/PD325270157BR.bmp");
    EXPECT_EQ(decoded.symbology, ZXing::BarcodeFormat::QRCode);
    EXPECT_EQ(decoded.bytes, labelQrPayload(record(values)));
}

TEST_F(BarcodeImagesTest, ArDigitalImageHoldsTrackingCodeAndAcronym) {
    // A file beside TempDM whose name begins with the folder's name must not count as part of the
    // folder.
    touch(dir.path() + "/TempDM-sibling.bmp");
    ASSERT_TRUE(QDir().mkpath(folder()));
    touch(folder() + "/stale.bmp");

    ASSERT_TRUE(GerarDataMatrixARDigital(writeRecords({recordLine()}), job));

    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"PD325270157BR.bmp"});
    const Decoded decoded = decode(folder() + "/PD325270157BR.bmp");
    EXPECT_EQ(decoded.symbology, ZXing::BarcodeFormat::DataMatrix);
    // The AR Digital payload begins with the tracking code's first eleven characters and ends with
    // the record's sigla_AD "ABC".
    EXPECT_EQ(decoded.bytes, "PD325270157AAABC");
    EXPECT_EQ(terminations, 0);
}

// Tracking codes that look like paths, a parent reference, an absolute path or a reserved device
// name must each become one file inside TempDM.
TEST_F(BarcodeImagesTest, HostileTrackingCodesWriteOnlyInsideTheImageFolder) {
    ASSERT_TRUE(QDir().mkpath(folder() + "/deeper"));
    const QList<QByteArray> hostile = {"../escaped", "..\\escaped",  "deeper/../../escaped",
                                       "..",         "/tmp/escaped", "CON"};
    QList<QByteArray> lines;
    for (const QByteArray& value : hostile)
        lines.append(recordLine({{Field::ect_reg, value}}));
    const QString path = writeRecords(lines);

    ASSERT_TRUE(GerarDataMatrix(path, job));

    // Nothing new appears in the program folder beside the record file, and each value gives
    // exactly one image in TempDM.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ImpKlb.csv"});
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), hostile.size());
    EXPECT_TRUE(QDir(folder() + "/deeper").isEmpty());
    for (const QByteArray& value : hostile)
        EXPECT_TRUE(QFile::exists(barcodeImagePath(QString::fromUtf8(value)))) << value.constData();
}

// The second record's CEP "ABC" cannot be encoded. The run stops there with one error dialog
// naming the value and closes the wait window. The first image stays and the third is never
// written.
TEST_F(BarcodeImagesTest, FailedRecordStopsDataMatrixAndClosesTheWaitWindow) {
    const QString path =
        writeRecords({recordLine(), recordLine({{Field::ect_reg, "BAD"}, {Field::des_cep, "ABC"}}),
                      recordLine({{Field::ect_reg, "AFTER"}})});

    EXPECT_FALSE(GerarDataMatrix(path, job));

    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialogs.shown[0].text.contains("ABC"));
    EXPECT_TRUE(wait.closed);
    EXPECT_TRUE(QFile::exists(folder() + "/PD325270157BR.bmp"));
    EXPECT_FALSE(QFile::exists(folder() + "/AFTER.bmp"));
}

TEST_F(BarcodeImagesTest, FolderThatCannotBeMadeFailsEachPreparation) {
    // With a plain file in the way, TempDM cannot be created, so each preparation fails before it
    // reads a record.
    touch(folder()); // a plain file where the folder belongs
    const QString path = writeRecords({recordLine()});

    EXPECT_FALSE(GerarDataMatrix(path, job));
    EXPECT_TRUE(wait.closed);
    // Only the AR Digital preparation asks the program to end; the other two just return false.
    EXPECT_FALSE(GerarQRCode(path, job));
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(GerarDataMatrixARDigital(path, job));
    EXPECT_EQ(terminations, 1);

    ASSERT_EQ(dialogs.shown.size(), 3);
    for (const Message& shown : dialogs.shown) {
        EXPECT_EQ(shown.caption, "Erro:");
        EXPECT_EQ(shown.icon, MessageIcon::Error);
    }
    EXPECT_EQ(dialogs.shown[2].text,
              QString::fromUtf8("Erro: Não Consegui Criar O Diretório TempDM. Dê Permissão Ao "
                                "Usuário Logado De Controle Total No Diretório (E Sub-diretórios) "
                                "Onde O KLB Foi Instalado"));
}

TEST_F(BarcodeImagesTest, ArDigitalRecordFailureAsksTheProgramToEnd) {
    // A program folder so deep that a long tracking code's image name passes the system's
    // path limit, while the short names beside it still fit: that one image cannot be saved.
    QString deep = dir.path();
    // Adds components of 200 characters until the path reaches 3900 bytes, so that only the
    // 300-character code's image name goes past the limit.
    while (deep.toUtf8().size() < 3900)
        deep += "/" + QString(200, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(deep));
    setProgramFolder(deep);
    const QString path =
        writeRecords({recordLine(), recordLine({{Field::ect_reg, QByteArray(300, 'A')}}),
                      recordLine({{Field::ect_reg, "AFTER"}})});

    EXPECT_FALSE(GerarDataMatrixARDigital(path, job));

    EXPECT_EQ(terminations, 1);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    EXPECT_TRUE(dialogs.shown[0].text.contains("TempDM"));
    // The image written before the failing record stays, and the run stops before the next one.
    EXPECT_TRUE(QFile::exists(deep + "/TempDM/PD325270157BR.bmp"));
    EXPECT_FALSE(QFile::exists(deep + "/TempDM/AFTER.bmp"));
}

// A record file that cannot be opened fails the run with a dialog naming the file and closes the
// wait window.
TEST_F(BarcodeImagesTest, MissingIntermediateFileFailsWithItsName) {
    EXPECT_FALSE(GerarDataMatrix(dir.path() + "/missing.csv", job));
    EXPECT_TRUE(wait.closed);
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("missing.csv"));
}

TEST_F(BarcodeImagesTest, PrintJobReactionAddsItsOwnMessageAndClosesTheWaitWindow) {
    const QString path = writeRecords({recordLine()});
    // A successful run adds no dialog and leaves the window open.
    ASSERT_TRUE(prepareBarcodeImages(BarcodePreparation::LabelQrCode, path, job));
    EXPECT_TRUE(dialogs.shown.isEmpty());
    EXPECT_FALSE(wait.closed);

    ASSERT_TRUE(QDir(folder()).removeRecursively());
    touch(folder()); // a plain file where the folder belongs
    // prepareBarcodeImages adds a second dialog after the preparation's own. The label QR
    // preparation uses the same text as the label Data Matrix one.
    const QList<std::pair<BarcodePreparation, const char*>> cases = {
        {BarcodePreparation::LabelDataMatrix, "Não Foi Possivel Criar O Data Matrix."},
        {BarcodePreparation::LabelQrCode, "Não Foi Possivel Criar O Data Matrix."},
        {BarcodePreparation::ArDigitalDataMatrix,
         "Não Foi Possivel Gerar O Código De Barras Data Matrix."},
    };
    for (const auto& [preparation, message] : cases) {
        dialogs.shown.clear();
        wait.closed = false;
        EXPECT_FALSE(prepareBarcodeImages(preparation, path, job));
        ASSERT_EQ(dialogs.shown.size(), 2);
        EXPECT_EQ(dialogs.shown[1].text, QString::fromUtf8(message));
        EXPECT_EQ(dialogs.shown[1].caption, "Erro:");
        EXPECT_EQ(dialogs.shown[1].icon, MessageIcon::Error);
        EXPECT_TRUE(wait.closed);
    }
}
