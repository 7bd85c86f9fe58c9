#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <stdexcept>

namespace klb {

// Raised by the barcode preparation with a text for the user (the message box shows it).
class BarcodeError : public std::runtime_error {
public:
    explicit BarcodeError(const QString& text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

namespace barcode_detail {

// The few fields of the print record the payloads read, by their 1-based position in a line of
// `ImpKlb.csv`. Kept private to the barcode preparation until it reads through the shared
// record set.
enum class Field : int {
    rem_cep = 8,
    des_nro = 13,
    des_cpl = 14,
    des_cep = 18,
    ect_reg = 20,
    ect_adc = 23,
    ect_vdc = 24,
    vol_obs1 = 27,
    vol_pos = 30,
    ctt_car = 36,
    des_tel = 51,
    ect_srv = 58,
    sigla_AD = 71,
};

// One line of the intermediate file: the values as the UTF-8 bytes written, not unescaped.
class BarcodeRecord {
public:
    explicit BarcodeRecord(const QByteArray& line);
    // A missing value (a short line) reads as empty.
    QByteArray value(Field field) const;

private:
    QList<QByteArray> values_;
};

// Every non-empty line of the intermediate file, in file order; lines end with CR LF (a bare
// LF is taken too). Raises BarcodeError when the file cannot be read.
QList<BarcodeRecord> readBarcodeRecords(const QString& path);

} // namespace barcode_detail
} // namespace klb
