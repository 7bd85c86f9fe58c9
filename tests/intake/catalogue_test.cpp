/*
 * Checks ServiceCatalogue's static tables and its lookup, which maps a service code, a layout
 * number and the indicia flag to a ServiceInfo. Table sizes and rows shared between codes come
 * first. Then one case per kind of main row compares every ServiceInfo field, followed by the two
 * reposting codes, whose service name also depends on the layout. The long names come last: they
 * replace the row's service name only for some layouts and leave the other fields of the row
 * untouched.
 */
#include "intake/ServiceCatalogue.h"

#include <gtest/gtest.h>

using namespace klb;

TEST(ServiceCatalogueTest, TablesAreComplete) {
    // Fixed counts pin the table sizes, so adding or dropping a row or code makes this test fail.
    EXPECT_EQ(ServiceCatalogue::mainRowCount(), 29);
    // 193 codes in the rows plus the 84 letter codes from 80080, none listed twice.
    EXPECT_EQ(ServiceCatalogue::mainCodeCount(), 193 + 84);
    EXPECT_EQ(ServiceCatalogue::longNameCodeCount(), 281);
    EXPECT_EQ(ServiceCatalogue::longNameCount(), 208);
    // Letter codes resolve to the very row of 10014, compared as row pointers; 80081 lies outside
    // that set and has no row, so the lookup gives nullptr.
    EXPECT_EQ(ServiceCatalogue::mainRow(u"80080"), ServiceCatalogue::mainRow(u"10014"));
    EXPECT_EQ(ServiceCatalogue::mainRow(u"80993"), ServiceCatalogue::mainRow(u"10014"));
    EXPECT_EQ(ServiceCatalogue::mainRow(u"80081"), nullptr);
}

TEST(ServiceCatalogueTest, SpreadOfMainRows) {
    // One expected ServiceInfo per case; the layout stays 1 in the loop below, where no long name
    // applies, so each row's own name shows.
    struct Case {
        QString code;
        bool indiciaOn;
        QString family, name;
        bool italics;
        QString symbol;
        int type;
        QString indicia;
        bool cepNet;
        QString suffix;
    };
    // Several codes appear with indicia both on and off: 10014 with the flag off loses its family,
    // symbol and indicia picture but keeps its postal-code barcode flag. The unknown code 99999
    // and the empty code give empty fields and type 0.
    const Case cases[] = {
        {"81868", true, "2", "e-SEDEX", true, "Premium.png", 1, "", false, ""},
        {"3042", false, "2", "SEDEX", true, "Expressa.png", 1, "", false, ""},
        {"41556", false, "2", "SEDEX", true, "Expressa.png", 1, "", false, ""},
        {"40010", false, "2", "SEDEX", false, "Expressa.png", 1, "", false, ""},
        {"41564", false, "2", "SEDEX 10", false, "Premium.png", 1, "", false, ""},
        {"40797", false, "2", "SEDEX 10 Reverso", false, "Premium.png", 1, "", false, ""},
        {"5691", false, "2", "SEDEX 12", true, "Premium.png", 1, "", false, ""},
        {"3174", false, "2", "SEDEX 12 Reverso", true, "Premium.png", 1, "", false, ""},
        {"41599", false, "2", "SEDEX Hoje", false, "Premium.png", 1, "", false, ""},
        {"3190", false, "2", "SEDEX Hoje Reverso", false, "Premium.png", 1, "", false, ""},
        {"4561", false, "2", "SEDEX Pgto Entrega", true, "Expressa.png", 1, "", false, ""},
        {"40614", false, "2", "SEDEX Reverso", true, "Expressa.png", 1, "", false, ""},
        {"76678", false, "2", "OBJETO CARGO", true, "Cargo.png", 1, "", false, ""},
        {"10001", false, "1", "", false, "Expressa3v.png", 1, "", false, ""},
        {"41661", false, "1", "PAC", false, "Standard.png", 2, "", false, ""},
        {"4693", false, "1", "PAC", false, "Standard.png", 2, "", false, " GF"},
        {"4391", false, "1", "PAC Mini", false, "Economico.png", 2, "", false, ""},
        {"4707", false, "1", "PAC Pgto Entrega", false, "Standard.png", 2, "", false, ""},
        {"41220", false, "1", "PAC Reverso", false, "Standard.png", 2, "", false, ""},
        {"10101", false, "1", "", false, "Standard3v.png", 2, "", false, ""},
        {"10014", true, "3", "CARTA", false, "Carta.jpg", 3, "carta", true, ""},
        {"10014", false, "0", "CARTA", false, "", 3, "", true, ""},
        {"80339", true, "3", "CARTA", false, "Carta.jpg", 3, "carta", true, ""},
        {"14982", true, "1", "Mala Direta", false, "mdbasica.jpg", 3, "mdbasica", true, ""},
        {"15326", true, "1", "Mala Direta Basica", false, "mdbasica.jpg", 3, "mdbasica", true, ""},
        {"14338", true, "1", "Mala Direta Especial", false, "mdespecial.jpg", 3, "mdespecial", true,
         ""},
        {"15024", true, "3", "Mala Direta URGENTE", false, "mdurgente.jpg", 3, "mdurgente", true,
         ""},
        {"20419", true, "1", "Impresso Normal", false, "inormal.jpg", 3, "inormal", false, ""},
        {"20010", false, "0", "Impresso Normal Registrado", false, "", 3, "", true, ""},
        {"20141", true, "3", "Impresso Urgente", false, "iurgente.jpg", 3, "iurgente", false, ""},
        {"20214", true, "3", "Impresso Urgente Modico", false, "iurgente.jpg", 3, "iurgente", true,
         ""},
        {"20014", true, "3", "Impresso Urgente Registrado", false, "iurgente.jpg", 3, "iurgente",
         true, ""},
        {"99999", true, "", "", false, "", 0, "", false, ""},
        {"", true, "", "", false, "", 0, "", false, ""},
    };
    for (const Case& c : cases) {
        const ServiceInfo info = ServiceCatalogue::lookup(c.code, 1, c.indiciaOn);
        // Labels each failure with the code and the flag, because codes repeat across cases.
        const std::string what = c.code.toStdString() + (c.indiciaOn ? " on" : " off");
        EXPECT_EQ(info.family, c.family) << what;
        EXPECT_EQ(info.serviceName, c.name) << what;
        EXPECT_EQ(info.italics, c.italics) << what;
        EXPECT_EQ(info.symbolPicture, c.symbol) << what;
        EXPECT_EQ(info.operationType, c.type) << what;
        EXPECT_EQ(info.indiciaPicture, c.indicia) << what;
        EXPECT_EQ(info.postalCodeBarcode, c.cepNet) << what;
        EXPECT_EQ(info.servicesSuffix, c.suffix) << what;
        // None of these rows sets the vol_obs3 replacement; only the reposting codes below do.
        EXPECT_TRUE(info.volObs3Replacement.isNull()) << what;
    }
}

TEST(ServiceCatalogueTest, RepostingCodes) {
    // Both reposting codes keep a family, name and symbol like ordinary rows, but they report
    // operation type 0, no italics, no barcode and a fixed replacement text for vol_obs3.
    for (const auto& [code, family, name, symbol] :
         {std::tuple{u"41408", "2", "SEDEX", "Expressa.png"},
          std::tuple{u"41491", "1", "PAC", "Standard.png"}}) {
        const ServiceInfo info = ServiceCatalogue::lookup(code, 1, true);
        EXPECT_EQ(info.family, family);
        EXPECT_EQ(info.serviceName, name);
        EXPECT_EQ(info.symbolPicture, symbol);
        EXPECT_EQ(info.operationType, 0);
        EXPECT_FALSE(info.italics);
        EXPECT_FALSE(info.postalCodeBarcode);
        EXPECT_EQ(info.volObs3Replacement, "Repostagem - Entregue pelos Correios");
    }
    // Under layout 4 the same code answers with its long name instead of the row's name.
    EXPECT_EQ(ServiceCatalogue::lookup(u"41408", 4, true).serviceName, "Sedex Redespacho");
}

TEST(ServiceCatalogueTest, LongNamesOnlyForTheNonPostalLabels) {
    // The long name appears on these layouts even with indicia off, so the indicia flag does not
    // gate it.
    for (int layout : {4, 11, 12, 21})
        EXPECT_EQ(ServiceCatalogue::lookup(u"81914", layout, false).serviceName,
                  "E-SEDEX Reverso G2");
    // Layouts outside that set leave 81914 with its row's empty name.
    for (int layout : {0, 1, 5, 13, 22})
        EXPECT_EQ(ServiceCatalogue::lookup(u"81914", layout, false).serviceName, "");
    // Samples across the long-name table. The non-ASCII name is compared through QString::fromUtf8
    // so the byte literal matches the stored text.
    const std::pair<const char16_t*, const char*> spread[] = {
        {u"3042", "Sedex Grandes Formatos"},
        {u"4081", "Protocolo Postal"},
        {u"12505", "Carta não Comercial Registrada"},
        {u"60070", "Telegrama Nacional"},
        {u"80339", "CARTA"}, // a letter code without a long name keeps the row's name
        {u"80569", "CARTA"},
        {u"80560", "Carta Reg O3 Selo e SE"},
        {u"10001", "Expresso"},
        {u"41629", "PAC AGRUPADO"},
    };
    for (const auto& [code, name] : spread)
        EXPECT_EQ(ServiceCatalogue::lookup(code, 4, true).serviceName, QString::fromUtf8(name))
            << QString::fromUtf16(code).toStdString();
    // The long name does not change the rest of the row.
    EXPECT_EQ(ServiceCatalogue::lookup(u"60070", 4, true).family, "");
    EXPECT_EQ(ServiceCatalogue::lookup(u"12505", 4, true).family, "3");
    // The replacement is limited to serviceName: 60070 keeps an empty family, 12505 keeps family
    // 3, and 10014 keeps its indicia picture under layout 4.
    EXPECT_EQ(ServiceCatalogue::lookup(u"10014", 4, true).indiciaPicture, "carta");
}
