#pragma once

#include "intake/PrintRecord.h"
#include "report/SdfDataSet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace klb::testing {

using Field = pf::Field;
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
    QList<QByteArray> fields(PrintRecordFieldCount, QByteArray("x"));
    for (const auto& [field, value] : values)
        fields[field] = value;
    QByteArray line;
    for (const QByteArray& value : fields)
        line += value + ';';
    return line;
}

// A record set holding that one line as its current record, as the preparation reads it.
inline SdfDataSet record(const FieldValues& changes = {}) {
    SdfDataSet records(printRecordFieldNames());
    records.openFromText(QString::fromUtf8(recordLine(changes)));
    return records;
}

} // namespace klb::testing
