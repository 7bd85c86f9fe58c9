// The objects the fill handlers address are in the forms that need them, and the label halves of
// the integrated forms leave room for the neighbour-delivery shift.

#include "report/ReportObject.h"
#include "report/ReportTemplate.h"

#include <QRectF>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<klb::ReportTemplate> loadForm(const QString& file) {
    return klb::ReportTemplate::load(QString(KLB_SOURCE_DIR) + "/assets/relatorios/" + file);
}

QStringList numbered(const QString& prefix, int last) {
    QStringList names;
    for (int n = 1; n <= last; ++n)
        names << prefix + QString("%1").arg(n, 2, 10, QChar('0'));
    return names;
}

const QStringList kDigitalAr{"DataMatrix", "Box", "txtAdicionais", "txtDestinatario1", "AgeStoMcu"};
const QStringList kDeclaration{"PicAssinatura", "txtCidade", "txtDia", "txtMes", "txtAno"};
// What the label rules of the integrated models address.
const QStringList kLabel{"DataMatrix",  "UsrLogo",   "SimboloRemessa", "premium",
                         "expressa",    "standard",  "economico",      "chancelacontrato",
                         "txtEtqSigla", "rfx_idx",   "lblservico",     "lblServicoItalico",
                         "txtNF",       "txtData",   "txtPeso",        "txtDestinatario",
                         "DivDest",     "TitDest",   "CepDest",        "BarDest",
                         "TitRem",      "txtEndRem", "Fechamento"};
// The 10x10 label has no room for the user logo; squeezed beside a DANFE it also drops the
// invoice and weight lines (the DANFE carries them).
const QStringList kShortLabel = [] {
    QStringList names = kLabel;
    names.removeOne("UsrLogo");
    return names;
}();
const QStringList kCompactLabel = [] {
    QStringList names = kShortLabel;
    for (const char* name : {"txtNF", "txtPeso"})
        names.removeOne(name);
    return names;
}();
const QStringList kNeighbour{"TitViz", "EndViz"};
const QStringList kLabelExtras{"txtNroNfeObs", "TxtObs",     "CodBarDecCont", "ObsDest",
                               "ImgDest",      "txtCepDest", "txtNomRem",     "NomAcf",
                               "NroEtq",       "CodRast",    "txtVolumePeso", "txtPLP"};

struct NamesCase {
    const char* file;
    QStringList names;
};

std::vector<NamesCase> namesCases() {
    const QStringList arDigitalIntegrated = kDigitalAr + QStringList{"txtDestinatario", "BarDest"};
    return {
        {"AR.lrf", {"txtDestinatarioAR", "txtData"}},
        {"ARCompacto.lrf", {"txtData"}},
        {"ARCompacto10x15.lrf", {"txtData", "DataMatrix"}},
        {"ARIntegrado.lrf", {"txtData", "txtDataAR"}},
        {"ARDigital2Digitos.lrf", kDigitalAr},
        {"ARDigital3Digitos.lrf", kDigitalAr},
        {"ARDigitalCompacto2Digitos.lrf", kDigitalAr},
        {"ARDigitalCompacto3Digitos.lrf", kDigitalAr},
        {"ARDigitalIntegrado2Digitos.lrf", arDigitalIntegrated},
        {"ARDigitalIntegrado3Digitos.lrf", arDigitalIntegrated},
        {"ARe3xFolha.lrf", kDigitalAr},
        {"ARe3xFolhaIntegrado.lrf", kDigitalAr + QStringList{"txtDestinatario", "BarDest"}},
        {"AREletronico10x15.lrf", kDigitalAr},
        {"DeclaracaoConteudo_v2.lrf", kDeclaration + numbered("txtCtd", 20)},
        {"DeclaracaoConteudo15.lrf", kDeclaration + numbered("txtCtd", 25)},
        // The compact declarations list their five items in one wrapping text.
        {"DeclaracaoConteudoZebra.lrf", kDeclaration + QStringList{"txtCttItens"}},
        {"DeclaracaoConteudoIntegrado4Folha.lrf",
         kDeclaration + QStringList{"txtCttItens"} + kLabel + kNeighbour + kLabelExtras},
        {"DeclaracaoConteudoIntegradoMercadoLivre.lrf",
         kDeclaration + numbered("txtCtd", 20) + kLabel + kNeighbour + kLabelExtras +
             QStringList{"mlivre_sku", "mlivre_quantidade", "mlivre_des_nick_email"}},
        {"MiniDanfeIntegrado10x10.lrf", kCompactLabel},
        {"MiniDanfeIntegrado6xFolha.lrf", kCompactLabel},
        {"MiniDanfeIntegrado10x15.lrf", kShortLabel + kNeighbour},
        {"MiniDanfeIntegradoItens10x15.lrf", kShortLabel + kNeighbour},
        {"MiniDanfeIntegrado4xFolha.lrf", kShortLabel + kNeighbour},
        {"MiniDanfeIntegradoItens4xFolha.lrf", kCompactLabel + kNeighbour},
    };
}

TEST(FormsObjects, HandlerNamesArePresentWithTheirExactSpelling) {
    for (const NamesCase& form : namesCases()) {
        const auto loaded = loadForm(form.file);
        QStringList present;
        for (const klb::ReportObject* object : loaded->objects())
            present << object->name();
        for (const QString& name : form.names)
            EXPECT_TRUE(present.contains(name)) << form.file << " lacks " << name.toStdString();
    }
}

// The captions the Correios require on every return receipt, however narrow its columns.
TEST(FormsObjects, ReturnReceiptsCarryTheirRequiredCaptions) {
    const QStringList captions{
        "AVISO DE RECEBIMENTO",  "CARIMBO UNIDADE DE ENTREGA", "RUBRICA E MATRÍCULA DO CARTEIRO",
        "TENTATIVAS DE ENTREGA", "MOTIVO DE DEVOLUÇÃO",        "ENDEREÇO PARA DEVOLUÇÃO DO AR"};
    for (const NamesCase& form : namesCases()) {
        if (!QString(form.file).startsWith("AR"))
            continue;
        const auto loaded = loadForm(form.file);
        QStringList texts;
        for (const klb::ReportObject* object : loaded->objects())
            texts << object->lines().join(' ');
        for (const QString& caption : captions)
            EXPECT_TRUE(texts.contains(caption))
                << form.file << " lacks \"" << caption.toStdString() << "\"";
    }
}

// What a simplified DANFE must show, wherever its layout puts it (the title beside the key
// bars on the strips shared with a label): title, key and protocol, issuer with its tax ids,
// operation, series, number and date of the invoice, and the addressee with its tax id.
TEST(FormsObjects, DanfesCarryTheirMandatoryContent) {
    const QStringList required{"DANFE SIMPLIFICADO - ETIQUETA",
                               "CHAVE DE ACESSO",
                               "[chave_acesso:key]",
                               "PROTOCOLO DE AUTORIZAÇÃO: [protocolo_autorizacao]",
                               "[rem_nom]",
                               "[rem_uf]",
                               "[rem_doc]",
                               "[rem_ie]",
                               "1 - SAÍDA",
                               "[not_ser]",
                               "[not_num]",
                               "[data_notafiscal]",
                               "[des_nom]",
                               "[des_uf]",
                               "[des_doc]"};
    for (const char* file :
         {"MiniDanfe10x10.lrf", "MiniDanfe10x15.lrf", "MiniDanfeItens10x15.lrf",
          "MiniDanfe4xFolha.lrf", "MiniDanfeItens4xFolha.lrf", "MiniDanfe6xFolha.lrf",
          "MiniDanfeIntegrado10x10.lrf", "MiniDanfeIntegrado10x15.lrf",
          "MiniDanfeIntegrado4xFolha.lrf", "MiniDanfeIntegrado6xFolha.lrf",
          "MiniDanfeIntegradoItens10x15.lrf", "MiniDanfeIntegradoItens4xFolha.lrf"}) {
        const auto loaded = loadForm(file);
        QString texts;
        bool keyBars = false;
        for (const klb::ReportObject* object : loaded->objects()) {
            texts += object->lines().join(' ') + '\n';
            keyBars = keyBars || object->name() == "CodBarChave";
        }
        EXPECT_TRUE(keyBars) << file << " lacks the key bars";
        for (const QString& text : required)
            EXPECT_TRUE(texts.contains(text)) << file << " lacks \"" << text.toStdString() << "\"";
    }
}

// The print job shows or hides txtData (and txtDataAR) by finding the first object of that
// name: a second one would be left as the template made it.
TEST(FormsObjects, DateObjectsTheJobSwitchesAreUnique) {
    for (const char* file :
         {"AR.lrf", "ARCompacto.lrf", "ARCompacto10x15.lrf", "ARIntegrado.lrf"}) {
        const auto loaded = loadForm(file);
        for (const QString name : {"txtData", "txtDataAR"}) {
            int count = 0;
            for (const klb::ReportObject* object : loaded->objects())
                count += object->name() == name;
            EXPECT_LE(count, 1) << file << " has " << count << " " << name.toStdString();
        }
    }
}

// Objects of the label rules other than the ones tested above would match by a part of their
// name ("NroEtq") or lower-cased; a pure DANFE or declaration must not carry them by accident,
// or the label handler would rewrite it.
TEST(FormsObjects, StandaloneFormsCarryNoLabelObjects) {
    const char* standalone[] = {
        "MiniDanfe10x10.lrf",        "MiniDanfe10x15.lrf",        "MiniDanfeItens10x15.lrf",
        "MiniDanfe4xFolha.lrf",      "MiniDanfeItens4xFolha.lrf", "MiniDanfe6xFolha.lrf",
        "DeclaracaoConteudo_v2.lrf", "DeclaracaoConteudo15.lrf",  "DeclaracaoConteudoZebra.lrf"};
    for (const char* file : standalone) {
        const auto loaded = loadForm(file);
        for (const klb::ReportObject* object : loaded->objects()) {
            const QString name = object->name();
            EXPECT_FALSE((kLabel + kNeighbour + kLabelExtras).contains(name) ||
                         name.contains("NroEtq") || name.toLower() == "txtendereco")
                << file << " has " << name.toStdString();
        }
    }
}

// With a neighbour delivery the handler shows TitViz/EndViz and moves these objects down 36
// units: the room they move into must hold nothing that stays put, inside the cell.
TEST(FormsObjects, NeighbourShiftMovesIntoFreeRoom) {
    const QStringList moved{"DivDest",   "TitDest",    "ImgDest",   "txtDestinatario",
                            "CepDest",   "txtCepDest", "BarDest",   "ObsDest",
                            "txtEndRem", "TitRem",     "txtNomRem", "Fechamento"};
    constexpr double shift = 36;
    for (const NamesCase& form : namesCases()) {
        if (!form.names.contains("TitViz"))
            continue;
        const auto loaded = loadForm(form.file);
        const klb::PageSetup& page = loaded->page;
        const double unitsPerMm = 96 / 25.4;
        const double cellHeight = (page.sizeMm.height() - page.marginTopMm - page.marginBottomMm) *
                                  unitsPerMm / std::max(1, page.rows);
        for (const klb::ReportObject* object : loaded->objects()) {
            if (!moved.contains(object->name()))
                continue;
            const QRectF from = object->geometry();
            EXPECT_LE(from.bottom() + shift, cellHeight + 0.5)
                << form.file << ": " << object->name().toStdString() << " leaves the cell";
            // The strip it sweeps into, less a hair so that touching edges do not count.
            const QRectF room(from.left() + 0.5, from.bottom() + 0.5,
                              std::max(0.0, from.width() - 1), shift - 1);
            for (const klb::ReportObject* other : loaded->objects()) {
                const QString name = other->name();
                if (moved.contains(name) || name == "TitViz" || name == "EndViz")
                    continue;
                const QRectF still = other->geometry().normalized().adjusted(0, 0, 0.01, 0.01);
                EXPECT_FALSE(room.intersects(still))
                    << form.file << ": " << object->name().toStdString() << " moves onto "
                    << (name.isEmpty() ? std::string("an unnamed object") : name.toStdString());
            }
        }
    }
}

} // namespace
