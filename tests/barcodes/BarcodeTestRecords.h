#pragma once

#include "layouts/BarcodeRecordFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace klb::testing {

using barcode_detail::Field;
using FieldValues = QList<std::pair<Field, QByteArray>>;

// A line of the intermediate file (232 values, each followed by ";") holding a plain label
// record, with some values replaced.
inline QByteArray recordLine(const FieldValues& changes = {}) {
    FieldValues values = {
        {Field::rem_cep, "04547-130"},
        {Field::des_nro, "12"},
        {Field::des_cpl, "APTO 3"},
        {Field::des_cep, "01310-100"},
        {Field::ect_reg, "PD325270157BR"},
        {Field::ect_adc, "AR"},
        {Field::ect_vdc, ""},
        {Field::vol_obs1, ""},
        {Field::vol_pos, "1"},
        {Field::ctt_car, "0067599079"},
        {Field::des_tel, "11987654321"},
        {Field::ect_srv, "3298"},
        {Field::sigla_AD, "ABC"},
    };
    values += changes; // later entries win
    QList<QByteArray> fields(232, QByteArray("x"));
    for (const auto& [field, value] : values)
        fields[static_cast<int>(field) - 1] = value;
    QByteArray line;
    for (const QByteArray& value : fields)
        line += value + ';';
    return line;
}

inline barcode_detail::BarcodeRecord record(const FieldValues& changes = {}) {
    return barcode_detail::BarcodeRecord(recordLine(changes));
}

} // namespace klb::testing
