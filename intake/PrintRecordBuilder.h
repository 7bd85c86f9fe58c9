#pragma once

#include "intake/PrintRecord.h"

#include <QByteArray>
#include <QString>

namespace klb {

class DataRecord;

// What a record's print record depends on besides the record itself.
struct RecordContext {
    int forcedLayout = 0;   // TipoForcado: 1 or more replaces every tip_rel in the output
    bool indiciaOn = false; // the Chancela option
    bool numbering = false; // chkNumerarImpressao: NroEtq gets the record's position
    int position = 1;       // the record's position in the data file, from 1
    QString today;          // dta_ar for records without one ("DD/MM/YYYY"); empty: the clock's
};

// Flattens one data-file record. Raises IntakeError when ect_adc or ect_srv is missing, or when
// ect_srv or tip_rel is not a whole number.
PrintRecord buildPrintRecord(const DataRecord& record, const RecordContext& context);

// The same into a record that is reused from one data-file record to the next. Fields may refer
// to the data record's text without a copy: use the result while that record lives.
void fillPrintRecord(const DataRecord& record, const RecordContext& context, PrintRecord& out);

// Raises IntakeError naming the element and the record's position when the element is missing.
void requireElement(const DataRecord& record, int element, int position);

// The DANFE layouts print nothing without the invoice's authorisation: such records are
// dropped. The layout looked at is field 1 of the print record (the forced one, if any).
bool isDroppedRecord(const PrintRecord& record);

// Appends the record as one line of ImpKlb.csv: every value followed by ";", CR LF at the end,
// UTF-8. A ";" or a line break inside a value would shift the fields or split the line, so each
// is written as a blank.
void appendPrintRecordLine(const PrintRecord& record, QByteArray& out);

} // namespace klb
