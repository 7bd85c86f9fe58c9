// The names the fill handlers look for: each one is in the label templates of its component,
// and no template spells one of them in another letter case (the handlers compare most names
// exactly, so such an object would silently print unfilled).

#include "report/ReportTemplate.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Family {
    const char* handler;
    QStringList templates;
    QStringList exact;      // compared exactly
    QStringList lowerCased; // compared after lower-casing the object's name
    QStringList contained;  // any name holding the text
    QStringList notOurs;    // names this family's label templates leave to other templates
};

const QStringList& ect4FolhaNames() {
    static const QStringList names = {"rfx_idx",
                                      "lblcorreios",
                                      "lblcontrato",
                                      "LogoPequeno",
                                      "txtEtqSigla",
                                      "DataMatrix",
                                      "SimboloRemessa",
                                      "UsrLogo",
                                      "txtPLP",
                                      "lblservico",
                                      "lblServicoItalico",
                                      "txtNF",
                                      "txtVolumePeso",
                                      "txtDestinatario",
                                      "txtDestinatario1",
                                      "txtData",
                                      "txtPeso",
                                      "mlivre_sku",
                                      "mlivre_quantidade",
                                      "mlivre_des_nick_email",
                                      "ObsDest",
                                      "NomAcf",
                                      "TitViz",
                                      "EndViz",
                                      "DivDest",
                                      "TitDest",
                                      "ImgDest",
                                      "CepDest",
                                      "txtCepDest",
                                      "BarDest",
                                      "txtEndRem",
                                      "TitRem",
                                      "txtNomRem",
                                      "CodRast",
                                      "Fechamento",
                                      "txtNroNfeObs",
                                      "txtNroNfeObsPequeno",
                                      "TxtObs",
                                      "CodBarDecCont",
                                      "PicAssinatura",
                                      "nomechancela",
                                      "txtCttItens"};
    return names;
}

QStringList ctdAndCttNames() {
    QStringList names;
    for (int n = 1; n <= 20; ++n)
        names << QStringLiteral("txtCtd%1").arg(n, 2, 10, QLatin1Char('0'));
    for (int n = 1; n <= 5; ++n)
        names << QStringLiteral("txtCtt%1").arg(n, 2, 10, QLatin1Char('0'));
    return names;
}

const std::vector<Family>& families() {
    static const std::vector<Family> all = {
        {"ZebraEnterRect",
         {"Zebra.lrf", "Ect10x10R2.lrf", "ZebraMercadoLivre.lrf", "ECT6Folha.lrf",
          "ECT6FolhaM2R2.lrf", "CartaRegistrada6xFolha.lrf"},
         {"rfx_idx", "DataMatrix", "Picture1", "SimboloRemessa", "UsrLogo", "lblservico",
          "lblServicoItalico", "txtData", "txtPeso", "txtEtqSigla", "txtNF", "txtDestinatario",
          "Fechamento", "CodRast", "lblcontrato", "nomechancela", "lblcorreios", "LogoPequeno"},
         {"economico", "expressa", "standard", "premium", "txtendereco", "chancelacontrato"},
         {"NroEtq"},
         // txtNF carries the weight on these labels; a second weight object would repeat it.
         // The indicia holds the contract and the client: under them the shapes have no room
         // for the small CORREIOS mark.
         {"txtPeso", "lblcorreios", "LogoPequeno"}},
        {"ECT4FolhaEnterRect",
         {"ZebraLogo.lrf", "Ect10x15R2.lrf", "Ect10x15M2R2.lrf", "Ect10x15.lrf",
          "ZebraMercadoEnvios.lrf", "ZebraLogoATM.lrf", "ZebraLogoNovoModeloATM.lrf",
          "CartaRegistradaEtiqueta.lrf", "CartaRegistrada4xFolha.lrf", "ECT4Folha.lrf",
          "Ect4xFolhaR2.lrf", "ECT4xFolhaM2R2.lrf", "Ect4xFolha.lrf", "ECT4FolhaMercadoLivre.lrf",
          "EctCtt10x15.lrf", "ZebraMercadoEnviosConteudos.lrf", "EctCttCarta.lrf",
          "EctCttCarta15.lrf", "EctCtd4xFolha.lrf"},
         ect4FolhaNames(),
         {"expressa", "economico", "standard", "premium", "chancelacontrato"},
         {"NroEtq"},
         // Every model prints the addressee in txtDestinatario, the object the neighbour shift
         // moves; txtDestinatario1 would stay behind under the moved title. No CORREIOS mark in
         // the indicia (see above).
         {"txtDestinatario1", "lblcorreios", "LogoPequeno"}},
        {"DiscConteudoEnterRect",
         {"EctCtt10x15.lrf", "ZebraMercadoEnviosConteudos.lrf", "EctCttCarta.lrf",
          "EctCttCarta15.lrf", "EctCtd4xFolha.lrf"},
         QStringList{"txtDia", "txtMes", "txtAno", "txtCidade", "mlivre_sku", "mlivre_quantidade",
                     "mlivre_des_nick_email", "txtNroNfeObs", "TxtObs", "CodBarDecCont",
                     "PicAssinatura"} +
             ctdAndCttNames(),
         {},
         {},
         // The date prints whole in txtDia: the record holds it as one text. The 10-line
         // sheets stop where their rows stop; the 10x15 lists its five items in one text
         // (txtCttItens), so the item rows are the forms' own.
         QStringList{"txtMes", "txtAno"} +
             ctdAndCttNames().filter(QRegularExpression("txtCtd(1[6-9]|20)|txtCtt0[1-5]"))},
        {"LumoEnterRect",
         {"Lumo.lrf", "LumoATM.lrf", "Lumo4Folha.lrf", "Lumo6Folha.lrf", "EnderecamentoZebra.lrf",
          "Enderecamento4Folha.lrf", "Enderecamento6Folha.lrf", "EntregaVizinhoZebraR2.lrf",
          "EntregaVizinho4Folha.lrf", "EntregaVizinho6Folha.lrf"},
         {"UsrLogo", "txtDestinatario", "txtTerceiraVia"},
         {},
         {},
         {}},
    };
    return all;
}

QStringList objectNames(const QString& file) {
    const auto t =
        klb::ReportTemplate::load(QStringLiteral(KLB_SOURCE_DIR "/assets/relatorios/") + file);
    QStringList names;
    for (const klb::ReportObject* object : t->objects())
        names << object->name();
    return names;
}

TEST(LabelNames, EveryNameAHandlerAddressesIsInItsFamily) {
    for (const Family& family : families()) {
        QSet<QString> exact, lower;
        QStringList all;
        for (const QString& file : family.templates)
            for (const QString& name : objectNames(file)) {
                exact.insert(name);
                lower.insert(name.toLower());
                all << name;
            }
        for (const QString& name : family.exact) {
            if (!family.notOurs.contains(name)) {
                EXPECT_TRUE(exact.contains(name)) << family.handler << ": " << name.toStdString();
            }
        }
        for (const QString& name : family.lowerCased)
            EXPECT_TRUE(lower.contains(name)) << family.handler << ": " << name.toStdString();
        for (const QString& part : family.contained)
            EXPECT_FALSE(all.filter(part).isEmpty())
                << family.handler << ": " << part.toStdString();
    }
}

TEST(LabelNames, NoTemplateMisspellsAnExactName) {
    for (const Family& family : families()) {
        QHash<QString, QString> byLower;
        for (const QString& name : family.exact)
            byLower.insert(name.toLower(), name);
        for (const QString& file : family.templates)
            for (const QString& name : objectNames(file)) {
                const QString wanted = byLower.value(name.toLower());
                EXPECT_TRUE(wanted.isEmpty() || wanted == name)
                    << file.toStdString() << ": " << name.toStdString() << " should read "
                    << wanted.toStdString();
            }
    }
}

TEST(LabelNames, EveryObjectOfATemplateHasItsOwnName) {
    // The print job finds objects by name (txtData, for one) and reaches only the first of
    // two equal names.
    for (const Family& family : families())
        for (const QString& file : family.templates) {
            QSet<QString> seen;
            for (const QString& name : objectNames(file)) {
                if (name.isEmpty())
                    continue;
                EXPECT_FALSE(seen.contains(name))
                    << file.toStdString() << ": " << name.toStdString();
                seen.insert(name);
            }
        }
}

} // namespace
