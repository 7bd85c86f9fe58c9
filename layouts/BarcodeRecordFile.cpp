/*
 * Reads the whole intermediate file into memory, splits it into lines, and splits each line at ';'
 * into raw byte values that BarcodeRecord hands out by Field position.
 */
#include "layouts/BarcodeRecordFile.h"

#include <QFile>

namespace klb::barcode_detail {

BarcodeRecord::BarcodeRecord(const QByteArray& line) : values_(line.split(';')) {}

QByteArray BarcodeRecord::value(Field field) const {
    // Field numbers are 1-based and the list is 0-based, so ect_reg (20) reads values_[19]; a
    // position past the end reads as empty.
    return values_.value(static_cast<int>(field) - 1);
}

QList<BarcodeRecord> readBarcodeRecords(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BarcodeError(QStringLiteral("Não Foi Possível Abrir O Arquivo %1: %2")
                               .arg(path, file.errorString()));
    QList<BarcodeRecord> records;
    for (QByteArray line : file.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            records.append(BarcodeRecord(line));
    }
    return records;
}

} // namespace klb::barcode_detail
