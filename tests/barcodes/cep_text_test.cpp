#include "tests/barcodes/BarcodeTestRecords.h"

#include "layouts/FillContext.h"
#include "layouts/FillHandlers.h"
#include "report/ReportObject.h"

#include <gtest/gtest.h>

#include <functional>

using namespace klb;
using namespace klb::testing;

namespace {

using Handler = std::function<void(const FillContext&, QStringList&, ReportObject&)>;

// The last line a handler writes into an address block: where the CEP is printed.
QString cepLine(const Handler& handler, const char* objectName, const QByteArray& cep) {
    const SdfDataSet records = record({{Field::des_cep, cep},
                                       {Field::des_cid, "CAMPINAS"},
                                       {Field::des_uf, "SP"},
                                       {Field::des_acd, ""}});
    FillContext context;
    context.records = &records;
    ReportObject object(ObjectKind::Memo, QString::fromLatin1(objectName));
    QStringList lines{QStringLiteral("modelo")};
    handler(context, lines, object);
    return lines.value(lines.size() - 1);
}

} // namespace

// The address blocks of the AR, AR digital and Lumo split the CEP's eight digits, however the
// record writes them.
TEST(CepText, AddressBlocksSplitTheDigitsOfTheCep) {
    struct Case {
        const char* cep;
        const char* ar;
        const char* arDigital;
        const char* lumo;
    };
    const Case cases[] = {
        {"13010011", "13010-011  -  CAMPINAS - SP", "13010-011 - CAMPINAS/SP", "13010 - 011"},
        {"13010-011", "13010-011  -  CAMPINAS - SP", "13010-011 - CAMPINAS/SP", "13010 - 011"},
        {"1310-100", "01310-100  -  CAMPINAS - SP", "01310-100 - CAMPINAS/SP", "01310 - 100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cepLine(AREnterRect, "txtDestinatarioAR", c.cep), QString::fromUtf8(c.ar))
            << c.cep;
        EXPECT_EQ(cepLine(ARDataMatrixEnterRect, "txtDestinatario1", c.cep),
                  QString::fromUtf8(c.arDigital))
            << c.cep;
        EXPECT_EQ(cepLine(LumoEnterRect, "txtDestinatario", c.cep), QString::fromUtf8(c.lumo))
            << c.cep;
    }
}

// The CEP bar code carries the eight digits whatever the template writes in it ("[des_cep]" in
// templates from the download service) and whichever component prints it, with or without a
// handler of its own.
TEST(CepText, TheCepBarCodeGetsTheEightDigits) {
    const char* cases[][2] = {
        {"01452-001", "01452001"}, {"1452001", "01452001"}, {"13010011", "13010011"}};
    for (const auto& [cep, digits] : cases) {
        const SdfDataSet records = record({{Field::des_cep, cep}});
        FillContext context;
        context.records = &records;
        for (const char* component : {"ZebraLogo", "ARCompacto", "ARIntegrado", "DiscConteudo"}) {
            const Report::FillHandler handler =
                fillHandlerFor(QString::fromLatin1(component), context);
            ASSERT_TRUE(bool(handler)) << component;
            ReportObject bars(ObjectKind::Barcode, QStringLiteral("BarDest"));
            QStringList lines{QStringLiteral("[des_cep]")};
            handler(lines, bars);
            EXPECT_EQ(lines, QStringList{QString::fromLatin1(digits)}) << component << " " << cep;
            // Other bar codes keep their expression.
            ReportObject tracking(ObjectKind::Barcode, QStringLiteral("BarObjeto"));
            QStringList trackingLines{QStringLiteral("[ect_reg]")};
            handler(trackingLines, tracking);
            EXPECT_EQ(trackingLines, QStringList{QStringLiteral("[ect_reg]")}) << component;
        }
    }
}
