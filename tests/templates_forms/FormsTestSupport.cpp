/*
 * Builds two sample shipments, writes them as semicolon-separated lines and opens that file as the
 * reports' record set, so form tests can fill real templates. It also reads the barcodes on a
 * rendered page. The page is split into half-overlapping tiles, each handed to ZXing, and the
 * texts found are gathered in tile order.
 */
#include "tests/templates_forms/FormsTestSupport.h"

#include "report/SdfDataSet.h"

#include <ZXing/ReadBarcode.h>

#include <QFile>
#include <QString>

#include <algorithm>

namespace klb::test {

using pf::Field;

PrintRecord sampleRecord(int which) {
    PrintRecord r;
    // Only 0 selects the first shipment; any other value gives the second.
    const bool first = which == 0;
    r[Field::tip_rel] = first ? "5" : "2";
    r[Field::rem_nom] = first ? "Papelaria Horizonte Ltda" : "Casa das Ferramentas Sao Joao";
    r[Field::rem_log] = "AV. PAULISTA";
    r[Field::rem_nro] = "1578";
    r[Field::rem_cpl] = "Sala 12";
    r[Field::rem_brr] = "Bela Vista";
    r[Field::rem_cid] = "São Paulo";
    r[Field::rem_cep] = "01310200";
    r[Field::rem_uf] = "SP ";
    r[Field::rem_doc] = "12.345.678/0001-90";
    r[Field::rem_ie] = "110.042.490.114";
    r[Field::des_nom] = first ? "Mariana Quintela Borges" : "Joaquim Ferreira Lopes";
    r[Field::des_log] =
        first ? "RUA DAS FLORES, 12" : "AVENIDA PRESIDENTE JUSCELINO KUBITSCHEK, 4500";
    r[Field::des_cpl] = first ? "Apto 31" : "Bloco B Conjunto 1203";
    r[Field::des_brr] = first ? "Jardim Botânico" : "Itaim Bibi";
    r[Field::des_cid] = first ? "Curitiba" : "São José dos Campos";
    r[Field::des_uf] = first ? "PR" : "SP";
    r[Field::des_cep] = first ? "80210090" : "12245000";
    r[Field::des_doc] = first ? "123.456.789-09" : "98.765.432/0001-10";
    r[Field::ect_reg] = first ? "PD325270157BR" : "OB123456785BR";
    r[Field::ect_adc] = first ? "AR MP" : "e-AR VD";
    r[Field::MP] = first ? "MP" : "";
    r[Field::sigla_AD] = first ? "ABC" : "AB";
    r[Field::ser_dsc] = first ? "SEDEX CONTRATO AG" : "PAC CONTRATO AG";
    r[Field::ctt_nro] = "9912345678";
    r[Field::nom_acf] = "AC CENTRAL DE CURITIBA";
    r[Field::sto_mcu] = "00012345";
    r[Field::dta_ar] = "12/12/2026";
    r[Field::vol_pos] = "1";
    r[Field::vol_qtd] = "1";
    r[Field::vol_pes] = "850";
    r[Field::vol_obs1] = first ? "Frágil" : "Entregar em horário comercial";
    r[Field::conteudo] = "Material de escritório";
    r[Field::not_num] = first ? "123456" : "7654321";
    r[Field::not_ser] = "1";
    r[Field::not_vlr] = first ? "1.234,50" : "98.765,43";
    r[Field::nro_pedido] = "PED4521";
    r[Field::data_notafiscal] = "11/12/2026";
    r[Field::protocolo_autorizacao] = "135260000123456 11/12/2026 14:32:10";
    r[Field::chave_acesso] = first ? "35261212345678000190550010001234561000012345"
                                   : "41261298765432000110550020076543211987654321";
    r[Field::obs_notafiscal] = "Documento emitido por ME ou EPP optante pelo Simples Nacional.";
    r[Field::SimboloRemessa] = first ? "Expressa.png" : "Standard.png";
    const int items = first ? 3 : 25;
    for (int n = 1; n <= items; ++n) {
        // Quantities cycle 2, 3, 4, 1 as n runs 1 to 4, so the first shipment's three items sum to
        // its total of 9.
        r[pf::discQuantity(n)] = QString::number(n % 4 + 1);
        r[pf::discDescription(n)] =
            n == 2 && !first ? QString("Jogo De Chaves Combinadas Em Aco Cromo Vanadio Com "
                                       "Estojo Plastico Reforcado E Alca, 12 Pecas")
                             : QString("Item De Teste Numero %1").arg(n);
        r[pf::discValue(n)] = QString("%1,90").arg(n * 10);
        r[pf::discWeight(n)] = "100";
    }
    r[Field::disc_total_qntd] = first ? "9" : "63";
    r[Field::disc_total_valor] = first ? "64,70" : "3.272,50";
    r[Field::disc_total_peso] = first ? "0,300" : "2,500";
    return r;
}

namespace {

// Every value is followed by ';', so each line ends with one. Values are written in the record's
// own iteration order, which must match printRecordFieldNames for SdfDataSet to map them.
QString csvLine(const PrintRecord& record) {
    QString line;
    for (const QString& value : record)
        line += value + u';';
    return line;
}

} // namespace

std::unique_ptr<SdfDataSet> openSampleRecords(const QString& fileName) {
    QFile file(fileName);
    // If the file cannot be opened nothing is written, yet the record set is still opened on that
    // name.
    if (file.open(QIODevice::WriteOnly)) {
        for (int n = 0; n < 2; ++n)
            file.write((csvLine(sampleRecord(n)) + "\r\n").toUtf8());
    }
    // Closing flushes the lines before SdfDataSet opens the same file for reading.
    file.close();
    auto data = std::make_unique<SdfDataSet>(printRecordFieldNames());
    data->setFileName(fileName);
    data->open();
    return data;
}

std::vector<std::string> decodedTexts(const QImage& page, ZXing::BarcodeFormat format, QSize tile) {
    // Grayscale8 gives one byte per pixel, which is the layout ZXing's Lum view expects.
    const QImage image = page.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    std::vector<std::string> texts;
    // Tiles step by half their size. For example, a 400-wide tile on a 1000-wide page starts at 0,
    // 200, 400 and 600. At 600 the width is min(400, 400) = 400, and 600 + 400 reaches the edge,
    // so the row stops there. Tile sides must be at least 2, or the step is zero.
    for (int top = 0; top < image.height(); top += tile.height() / 2) {
        for (int left = 0; left < image.width(); left += tile.width() / 2) {
            const int width = std::min(tile.width(), image.width() - left);
            const int height = std::min(tile.height(), image.height() - top);
            // The view starts mid-row and uses bytesPerLine as its stride, so it reads the tile in
            // place without copying it.
            const ZXing::ImageView view(image.constScanLine(top) + left, width, height,
                                        ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
            // A symbol whole in several overlapping tiles is added once per tile, so texts can
            // hold the same value more than once.
            for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints))
                texts.push_back(QString::fromStdWString(result.text()).toStdString());
            // Once a tile reaches the right edge, further lefts would only give narrower tiles
            // inside this one.
            if (left + width >= image.width())
                break;
        }
        // Stops after the first tile row that reaches the bottom, the same way the inner loop
        // stops at the right edge.
        if (top + tile.height() >= image.height())
            break;
    }
    return texts;
}

} // namespace klb::test
