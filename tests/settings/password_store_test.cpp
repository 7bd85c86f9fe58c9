#include "fakes/RecordingDialogs.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "settings/ConfigStore.h"
#include "settings/PasswordStore.h"
#include "settings/SettingsTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace klb;

class PasswordStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        setProgramFolder(programDir.path());
        klb::setSecretKeyFolder(keyDir.path() + "/chave");
    }
    void TearDown() override {
        klb::setSecretKeyFolder({});
        setProgramFolder({});
    }
    QByteArray iniText() const {
        QFile file(klb::iniFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir programDir;
    QTemporaryDir keyDir;
};

TEST_F(PasswordStoreTest, EveryPasswordComesBackExactlyFromBothSections) {
    const QStringList passwords = {
        "segredo",   "com\ttab",          "ação-çÃõ€𝄞", " espaços ", QString(255, QChar('x')),
        "=;[]#\r\n", QString(QChar(0xFF))};
    for (const QString& password : passwords) {
        SCOPED_TRACE(password.toStdString());
        klb::writePassword("ImpressaoAR", password);
        klb::writePassword("ImpressaoAutomatica", password + "2");
        EXPECT_EQ(klb::readPassword("ImpressaoAR"), password);
        EXPECT_EQ(klb::readPassword("ImpressaoAutomatica"), password + "2");
    }
}

TEST_F(PasswordStoreTest, IniHoldsNeitherTheClearNorAShiftedForm) {
    const QString password = "MinhaSenhaSecreta";
    klb::writePassword("ImpressaoAR", password);
    const QByteArray ini = iniText();
    EXPECT_FALSE(ini.contains(password.toUtf8()));
    EXPECT_TRUE(ini.contains("Senha=klbenc2:"));
    // No constant byte shift of the password appears in the stored value either.
    const QByteArray stored = klb::readValue("ImpressaoAR", "Senha").toLatin1();
    const QByteArray decoded = QByteArray::fromBase64(stored.mid(8));
    for (int shift = 0; shift < 256; ++shift) {
        QByteArray shifted = password.toUtf8();
        for (char& c : shifted)
            c = static_cast<char>(static_cast<unsigned char>(c) + shift);
        EXPECT_FALSE(stored.contains(shifted)) << shift;
        EXPECT_FALSE(decoded.contains(shifted)) << shift;
    }
    // The same password sealed twice looks different (a fresh nonce each time).
    EXPECT_NE(klb::sealPassword(password), klb::sealPassword(password));
}

TEST_F(PasswordStoreTest, KeyFileIsOwnerOnlyAndOutsideTheProgramFolder) {
    klb::writePassword("ImpressaoAR", "x");
    const QString keyFile = klb::secretKeyFolder() + "/senha.key";
    ASSERT_TRUE(QFile::exists(keyFile));
    EXPECT_FALSE(keyFile.startsWith(programDir.path()));
    EXPECT_EQ(QFile(keyFile).size(), 32);
    EXPECT_EQ(QFile::permissions(keyFile) & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(PasswordStoreTest, EmptyDamagedForeignOrUnknownValuesReadAsEmpty) {
    klb::writePassword("ImpressaoAR", "");
    EXPECT_EQ(klb::readValue("ImpressaoAR", "Senha", "?"), "");
    EXPECT_EQ(klb::readPassword("ImpressaoAR"), "");

    const QString sealed = klb::sealPassword("segredo");
    QString tampered = sealed;
    tampered[20] = tampered[20] == 'A' ? 'B' : 'A';
    EXPECT_EQ(klb::unsealPassword(tampered), "");
    EXPECT_EQ(klb::unsealPassword(sealed.left(20)), "");
    EXPECT_EQ(klb::unsealPassword("klbenc1:***"), "");

    // Another user's key cannot open it.
    QTemporaryDir otherUser;
    klb::setSecretKeyFolder(otherUser.path());
    EXPECT_EQ(klb::unsealPassword(sealed), "");
    EXPECT_FALSE(QFile::exists(otherUser.path() + "/senha.key")); // reading creates no key
}

// A password sealed by an earlier version reads with the same key file and is sealed anew in the
// current form at its next save.
TEST_F(PasswordStoreTest, EarlierSealedFormStillReadsAndIsResealedAtTheNextSave) {
    QByteArray key;
    for (int i = 0; i < 32; ++i)
        key.append(char(i));
    ASSERT_TRUE(QDir().mkpath(klb::secretKeyFolder()));
    QFile keyFile(klb::secretKeyFolder() + "/senha.key");
    ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly));
    keyFile.write(key);
    keyFile.close();
    const QString earlier =
        "klbenc1:oKGio6SlpqeoqaqrrK2ur6GW6wyOrWqyvWbxlW6LR+356SmAhbck/CQqDSPczTE"
        "lchB1yliqMbm7JttrREP8GexqjA==";
    klb::writeValue("ImpressaoAR", "Senha", earlier);
    EXPECT_EQ(klb::readPassword("ImpressaoAR"), "senha antiga ação");

    klb::writePassword("ImpressaoAR", klb::readPassword("ImpressaoAR"));
    EXPECT_TRUE(klb::readValue("ImpressaoAR", "Senha").startsWith("klbenc2:"));
    EXPECT_EQ(klb::readPassword("ImpressaoAR"), "senha antiga ação");
    // A changed byte of the earlier form is refused as well.
    QString tampered = earlier;
    tampered[30] = tampered[30] == 'A' ? 'B' : 'A';
    EXPECT_EQ(klb::unsealPassword(tampered), "");
}

// The older stations stored each byte of the UTF-8 password shifted by a fixed key (10 here),
// bytes below 32 and 255 counting as 255; their INI files are ANSI. Such a file brought over
// loads its passwords, and the next save of each tab seals them.
TEST_F(PasswordStoreTest, OldIniWithShiftedPasswordsLoadsThemAndTheNextSaveSealsThem) {
    const auto shifted = [](const QString& password) {
        QByteArray bytes = password.toUtf8();
        for (char& byte : bytes)
            byte = char((quint8(byte) + 10) % 256);
        return bytes;
    };
    ASSERT_TRUE(QDir().mkpath(programDir.path() + "/ini"));
    QFile ini(klb::iniFilePath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[ImpressaoAR]\r\nUsuario=loja\r\nSenha=" + shifted("segredo") +
              "\r\n[ImpressaoAutomatica]\r\nUsuario=loja\r\nSenha=" + shifted("ação~!9") + "\r\n");
    ini.close();

    Settings settings = loadSettings();
    EXPECT_EQ(settings.search.password, "segredo");
    EXPECT_EQ(settings.automatic.password, "ação~!9");

    const SettingKey* row = settingKey("ImpressaoAR", "Senha");
    ASSERT_NE(row, nullptr);
    klb::writeValue("ImpressaoAR", "Senha", storedText(*row, settings));
    EXPECT_TRUE(klb::readValue("ImpressaoAR", "Senha").startsWith("klbenc2:"));
    EXPECT_EQ(loadSettings().search.password, "segredo");
}

// A key file of the wrong size is said once, and the next save replaces it with a good key
// instead of failing from then on.
TEST_F(PasswordStoreTest, DamagedKeyFileIsReportedOnceAndReplacedAtTheNextSave) {
    klb::writePassword("ImpressaoAR", "antes");
    const QString keyPath = klb::secretKeyFolder() + "/senha.key";
    {
        QFile keyFile(keyPath);
        ASSERT_TRUE(keyFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        keyFile.write("curta");
    }
    ScopedRecordingDialogs dialogs;
    EXPECT_EQ(klb::readPassword("ImpressaoAR"), "");
    EXPECT_EQ(klb::readPassword("ImpressaoAR"), "");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
    EXPECT_TRUE(dialogs.shown[0].text.contains("senha.key"));

    EXPECT_NO_THROW(klb::writePassword("ImpressaoAR", "depois"));
    EXPECT_EQ(QFile(keyPath).size(), 32);
    EXPECT_EQ(klb::readPassword("ImpressaoAR"), "depois");
    EXPECT_EQ(dialogs.shown.size(), 1);
}
