// The key table is the one place where a setting is declared: these tests read it, never a copy.
#include "platform/ProgramFolder.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsTable.h"
#include "settings/TransferCaps.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace klb;

namespace {

class SettingsTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(programDir.path());
        klb::setSecretKeyFolder(keyDir.path());
    }
    void TearDown() override {
        klb::setSecretKeyFolder({});
        setProgramFolder({});
    }
    QTemporaryDir programDir;
    QTemporaryDir keyDir;
};

// The field's value as text, passwords in the clear.
QString held(const SettingKey& row, Settings settings) {
    const SettingField field = row.field(settings);
    if (auto* const* text = std::get_if<QString*>(&field))
        return **text;
    if (auto* const* on = std::get_if<bool*>(&field))
        return **on ? "1" : "0";
    return QString::number(*std::get<int*>(field));
}

} // namespace

TEST_F(SettingsTableTest, EveryRowHasItsOwnKeyAndItsOwnField) {
    Settings settings;
    QSet<QString> keys;
    QSet<const void*> fields;
    for (const SettingKey& row : settingKeys()) {
        const QString key = QString(row.section).toLower() + "/" + QString(row.key).toLower();
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
        const void* field =
            std::visit([](auto* pointer) -> const void* { return pointer; }, row.field(settings));
        EXPECT_FALSE(fields.contains(field)) << key.toStdString();
        fields.insert(field);
        EXPECT_EQ(settingKeyFor(settings, field), &row);
        EXPECT_EQ(settingKey(row.section, QString(row.key).toUpper()), &row);
    }
}

// The typed defaults and the table's defaults are the same, and an empty program folder loads
// them (the printer lists default to the first installed printer).
TEST_F(SettingsTableTest, AFreshFolderLoadsTheTablesDefaults) {
    const Settings loaded = loadSettings("Zebra ZD220");
    for (const SettingKey& row : settingKeys()) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.key);
        if (!row.defaultValue) {
            EXPECT_EQ(held(row, loaded), "Zebra ZD220");
            EXPECT_EQ(held(row, Settings{}), "");
            continue;
        }
        EXPECT_EQ(held(row, Settings{}), row.defaultValue);
        EXPECT_EQ(held(row, loaded), row.defaultValue);
    }
    // One default for each setting, whoever reads it: letters carry the indicia by default.
    EXPECT_TRUE(loaded.labels.indicia);
    EXPECT_FALSE(loaded.labels.numberRecords);
}

TEST_F(SettingsTableTest, EverySavedSettingComesBackFromTheFile) {
    SettingsModel model;
    Settings& s = model.edit();
    s.printers = {"Térmica", "Laser", 1, true, true, true, 700, false, "/pdf", true, "ab12"};
    s.labels = {true, true, false, true, false, true, true, true, true, true, true};
    s.search = {3, 7, true, 5, true, "loja", "s3nha\tcom tab", true, true};
    s.automatic = {"auto", "outra", 45, 12, 4, false, true, "20261213"};
    s.folderPrinting = {true, "/entrada"};
    s.updates = {true, "12/12/2026"};
    for (SavedOn moment :
         {SavedOn::AtOnce, SavedOn::PrintTab, SavedOn::CredentialsTab, SavedOn::AutomaticTab})
        model.save(moment);
    model.writeNow(&Settings::updates, &UpdateSettings::lastCheck);
    model.writeNow(&Settings::printers, &PrinterSettings::lastFileFingerprint);

    const Settings loaded = loadSettings();
    for (const SettingKey& row : settingKeys()) {
        if (row.savedOn == SavedOn::Never)
            continue;
        EXPECT_EQ(held(row, loaded), held(row, s)) << row.section << "/" << row.key;
        EXPECT_EQ(held(row, model.saved()), held(row, s)) << row.section << "/" << row.key;
    }
    // The passwords are sealed in the file.
    EXPECT_NE(klb::readValue("ImpressaoAR", "Senha"), "s3nha\tcom tab");
}

TEST_F(SettingsTableTest, HandEditedValuesLoadAsTheStationShowsThem) {
    klb::writeValue("ImpressaoAR", "QtdImpressao", "abc");      // not a number: the default
    klb::writeValue("Impressao", "chkNumerarImpressao", "sim"); // not a number: off
    klb::writeValue("Impressao", "ImprimeData", "sim");         // only "1" is on
    klb::writeValue("Impressao", "ImprimePeso", "1 ");          // blanks are no part of it
    klb::writeValue("Impressora", "chkPaginar", "0");
    klb::writeValue("Impressora", "spnQtde", "500"); // without batches the size is 200
    klb::writeValue("Impressao", "NovosModelos", "1");
    klb::writeValue("Impressao", "NovosModelos2", "1"); // the second model wins
    const Settings loaded = loadSettings();
    EXPECT_EQ(loaded.search.autoPrintCount, 3);
    EXPECT_FALSE(loaded.labels.numberRecords);
    EXPECT_FALSE(loaded.labels.printDate);
    EXPECT_TRUE(loaded.labels.printWeight);
    EXPECT_EQ(loaded.printers.batchSize, 200);
    EXPECT_FALSE(loaded.labels.newModel);
    EXPECT_TRUE(loaded.labels.newModel2);
}

// A write that fails keeps the change in memory and leaves saved() as the file is.
TEST_F(SettingsTableTest, AStoreThatFailsKeepsTheChangeButNotTheSavedValue) {
    SettingsModel model;
    ASSERT_TRUE(QDir().mkpath(programDir.path() + "/ini/KLB.ini")); // a folder in the way
    int told = 0;
    model.addListener([&] { ++told; });
    EXPECT_THROW(model.store(&Settings::search, &SearchSettings::printType, 4), klb::ConfigError);
    EXPECT_EQ(model.current().search.printType, 4);
    EXPECT_EQ(model.saved().search.printType, 0);
    EXPECT_EQ(told, 1);
}

TEST_F(SettingsTableTest, TransferCapsDefaultToTheTransferLimitsAndFollowTheFile) {
    const TransferKind kinds[] = {TransferKind::LoginAnswer, TransferKind::UpdatePage,
                                  TransferKind::DataFile,    TransferKind::Pdf,
                                  TransferKind::Picture,     TransferKind::Template};
    // The table's texts, the field defaults and TransferLimits say the same.
    const Settings fromTable = loadSettings();
    for (const TransferKind kind : kinds) {
        EXPECT_EQ(configuredTransferLimits(kind), defaultTransferLimits(kind));
        EXPECT_EQ(transferLimitsFor(kind, fromTable.transferCaps), defaultTransferLimits(kind));
        EXPECT_EQ(transferLimitsFor(kind, Settings{}.transferCaps), defaultTransferLimits(kind));
    }
    klb::writeValue("Rede", "ImagemKB", "100");
    klb::writeValue("Rede", "ImagemSegundos", "3");
    klb::writeValue("Rede", "PdfSegundos", "0"); // below 1: the default holds
    EXPECT_EQ(configuredTransferLimits(TransferKind::Picture), (TransferLimits{100 * 1024, 3000}));
    EXPECT_EQ(configuredTransferLimits(TransferKind::Pdf),
              defaultTransferLimits(TransferKind::Pdf));
}
