#pragma once

#include <QString>
#include <QStringView>

namespace klb {

// What the printed documents show about a postal service. Every text is the exact content of
// the print-record field that receives it.
struct ServiceInfo {
    QString family;         // ctt_cbo: "1", "2", "3", "0" or empty
    QString serviceName;    // ser_dsc
    bool italics = false;   // Italico
    QString symbolPicture;  // SimboloRemessa, a file in img/
    int operationType = 0;  // tipo_oper: 1 express, 2 standard, 3 letters and printed matter
    QString indiciaPicture; // img_chancela
    bool postalCodeBarcode = false; // CepNet
    QString servicesSuffix;         // appended to ect_adc (" GF")
    QString volObs3Replacement;     // the re-posting codes replace vol_obs3 by this, else null
};

// One row of the main table as printed in the catalogue.
struct ServiceRow {
    const char* name;
    const char* family;
    bool italics;
    const char* symbol;
    int operationType;
    const char* indicia;
    const char* postalCodeBarcode; // "1", "0" or "" (keeps the starting "0")
    const char* suffix;
    bool indiciaDependent;
    const char* codes; // blank-separated
};

// The postal service catalogue: a fixed table inside the program.
class ServiceCatalogue {
public:
    // Answers for a normalised service code (decimal, no leading zeros, at most 5 digits).
    // recordLayoutCode is the record's own tip_rel, never a forced layout code: only the
    // non-postal label layouts use the long names. indiciaOn is the Chancela option.
    static ServiceInfo lookup(QStringView serviceCode, int recordLayoutCode, bool indiciaOn);

    // The main-table row of a code, or nullptr.
    static const ServiceRow* mainRow(QStringView serviceCode);
    // The long service name of a code, or a null string.
    static QString longName(QStringView serviceCode);

    // Table sizes, for the checks that the transcription is complete.
    static int mainRowCount();
    static int mainCodeCount();
    static int longNameCodeCount();
    static int longNameCount();
};

} // namespace klb
