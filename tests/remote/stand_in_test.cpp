// A clerk's day against the remote system's stand-in: credentials, reading codes into the
// queue, printing it, and the unattended run.
#include "tests/remote/RemoteFixture.h"
#include "tools/testserver/SirkStandIn.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace klb;
using namespace klb::test;

class StandInTest : public RemoteTest {
protected:
    void SetUp() override {
        RemoteTest::SetUp();
        sirk.addUser("loja", "s&nha 1");
        sirk.setAuthenticationText("texto-compartilhado");
        sirk.setToday(fixedClock.today());
        sirk.addRecord(SirkStandIn::sampleRecord("OJ000000001BR"));
        sirk.addRecord(SirkStandIn::sampleRecord("OJ000000002BR"));
        settings.search.user = " loja ";
        settings.search.password = "s&nha 1";
        settings.automatic.user = "loja";
        settings.automatic.password = "s&nha 1";
    }
    void read(const QString& code) {
        window.registro = code;
        remote.queue().IncluirRegistro();
    }
    SirkStandIn sirk{server};
};

// A lower-case code is found and queued as typed, and an unknown code is refused in red. The
// printed file holds both records as ISO-8859-1 XML, with 44-character record keys.
TEST_F(StandInTest, CredentialsQueueAndPrint) {
    remote.search().saveCredentials();
    EXPECT_EQ(dialogs.texts(), QStringList{"Gravado com Sucesso"});

    read("oj000000001br");
    EXPECT_EQ(window.colour, StatusColour::BrightGreen);
    read("OJ999999999BR");
    EXPECT_EQ(window.status, QString::fromUtf8("Registro: OJ999999999BR\rRegistro Não Encontrado"));
    EXPECT_EQ(window.colour, StatusColour::Red);
    read("OJ000000002BR");
    EXPECT_EQ(window.queue, (QStringList{"oj000000001br", "OJ000000002BR"}));

    settings.search.printType = 0;
    remote.queue().ImprimeFila();
    ASSERT_EQ(jobs.jobs.size(), 1);
    EXPECT_EQ(jobs.jobs[0].type, 1);
    const QByteArray file = jobs.jobs[0].content;
    EXPECT_TRUE(file.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\""));
    EXPECT_EQ(file.count("<RECORD>"), 2);
    EXPECT_TRUE(
        file.contains("<aut_key>" + sirk.recordKey("OJ000000002BR").toLatin1() + "</aut_key>"));
    EXPECT_TRUE(file.contains("<des_nom>Jos\xe9 da Silva</des_nom>"));
    EXPECT_EQ(sirk.recordKey("OJ000000002BR").size(), 44);
}

// With printType 1 and the new model, the request goes to the new-models page, and the system is
// asked once to open a one-page PDF, which pdfinfo checks. A second fetch finds nothing and opens
// nothing.
TEST_F(StandInTest, UnattendedRunOpensARealPdfAndFindsNothingTheSecondTime) {
    settings.automatic.printType = 1;
    settings.labels.newModel = true;
    remote.automatic().runUnattended();
    ASSERT_EQ(os.calls.size(), 1);
    const QString pdf = inProgramFolder("TmpArqs/TempImp_1.pdf");
    EXPECT_EQ(os.calls[0].target, pdf);
    EXPECT_EQ(server.requests()[0].path, "/sirk/remoto/NovaImpressaoRemotaNovosModelos.php");

    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {pdf});
    ASSERT_TRUE(pdfinfo.waitForFinished());
    EXPECT_EQ(pdfinfo.exitCode(), 0) << pdfinfo.readAllStandardError().toStdString();
    const QString info = QString::fromLatin1(pdfinfo.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();

    os.calls.clear();
    EXPECT_FALSE(remote.automatic().ImprimirAutomatico(-1));
    EXPECT_TRUE(os.calls.isEmpty());
}

// The wrong password fails the credentials save and the existence check alike, so the read is not
// queued.
TEST_F(StandInTest, WrongPasswordIsRefusedEverywhere) {
    settings.search.password = "errada";
    remote.search().saveCredentials();
    EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8("Usuário e/ou Senha Inválidos")});
    read("OJ000000001BR");
    EXPECT_EQ(window.status,
              QString::fromUtf8("Registro: OJ000000001BR\rUsuário ou Senha Inválidos"));
    EXPECT_TRUE(window.queue.isEmpty());
}
