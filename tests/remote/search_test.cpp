// Login check, existence check and the search and credentials pages, over real HTTP.
#include "remote/SirkAddresses.h"
#include "tests/remote/RemoteFixture.h"

using namespace klb;
using namespace klb::test;

namespace {

// Wraps a body as a 200 OK answer with a JSON content type, the form in which the login page is
// scripted.
ScriptedAnswer json(const char* body) {
    return {200, "OK", body, "application/json"};
}

// Listens on a port the system chooses and returns it. The probe closes when it goes out of scope,
// so nothing listens on the returned port afterwards.
quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class SearchTest : public RemoteTest {};

// Only a JSON object whose Status is the number 1 (1.0 counts) is valid. A string, another key, an
// array or a non-200 status gives false, while a body that is not JSON throws RemoteError.
TEST_F(SearchTest, LoginIsValidForTheNumberOneOnly) {
    const struct {
        ScriptedAnswer answer;
        bool valid;
    } cases[] = {
        {json(R"({"Status":1})"), true},           {json(R"({"Status":1.0,"Nome":"x"})"), true},
        {json(R"({"Status":0})"), false},          {json(R"({"Status":"1"})"), false},
        {json(R"({"Outro":1})"), false},           {json(R"([1])"), false},
        {{500, "Erro", R"({"Status":1})"}, false},
    };
    for (const auto& c : cases) {
        server.answer(loginPath, c.answer);
        EXPECT_EQ(remote.ValidaLogin("u", "p"), c.valid) << c.answer.body.toStdString();
    }
    server.answer(loginPath, json("<html>erro</html>"));
    EXPECT_THROW(remote.ValidaLogin("u", "p"), RemoteError);
}

// The LoginRemoto setting replaces the whole address. User and password are trimmed of blanks and
// controls and then form-encoded, so & and = in the password become %26 and %3D, and the space
// becomes +.
TEST_F(SearchTest, LoginBodyIsTrimmedAndEncodedAndTheOverrideAddressIsUsed) {
    server.answer("/outro/login", json(R"({"Status":1})"));
    klb::writeValue("URLs", "LoginRemoto", server.baseUrl() + "/outro/login");
    EXPECT_TRUE(remote.ValidaLogin(" \tJosé Silva ", " a&b=c d\r\n"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path, "/outro/login");
    EXPECT_EQ(server.requests()[0].query, "");
    EXPECT_EQ(server.requests()[0].body, "Login=Jos%C3%A9+Silva&Senha=a%26b%3Dc+d");
    EXPECT_EQ(server.requests()[0].headers.value("content-type"),
              "application/x-www-form-urlencoded");

    // * is kept, ~ becomes %7E, + and % are encoded, and non-ASCII goes out as UTF-8 bytes: €
    // becomes %E2%82%AC.
    EXPECT_TRUE(remote.ValidaLogin("*~%+ñ", "50% off+ ~x* €"));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[1].body,
              "Login=*%7E%25%2B%C3%B1&Senha=50%25+off%2B+%7Ex*+%E2%82%AC");
}

// saveCredentials logs in with the trimmed values, and only after Status 1 does it write the user,
// the sealed password and both automatic-print flags. unsealPassword recovers the trimmed
// password.
TEST_F(SearchTest, SavingCredentialsStoresTrimmedValuesAfterAValidLogin) {
    server.answer(loginPath, json(R"({"Status":1})"));
    settings.search.user = "  loja ";
    settings.search.password = " s&=nha ";
    settings.search.releaseAfterPrint = true;
    remote.search().saveCredentials();

    EXPECT_EQ(server.requests()[0].body, "Login=loja&Senha=s%26%3Dnha");
    EXPECT_EQ(ini("ImpressaoAR", "Usuario"), "loja");
    EXPECT_EQ(klb::unsealPassword(ini("ImpressaoAR", "Senha")), "s&=nha");
    EXPECT_EQ(ini("ImpressaoAutomatica", "LiberaAposImpressao"), "1");
    // createPostingAfterPrint is left unset, so its flag is written as 0.
    EXPECT_EQ(ini("ImpressaoAutomatica", "CriarPostagemAposImpressao"), "0");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Gravado com Sucesso");
    EXPECT_EQ(dialogs.shown[0].caption, "Informação:");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
}

// Offline: the server's port is closed.
TEST_F(SearchTest, SavingCredentialsWithoutTheServerSaysSoAndStoresNothing) {
    // A port with no listener makes the connection itself fail, instead of giving a bad answer.
    klb::writeValue("URLs", "LoginRemoto",
                    QStringLiteral("http://127.0.0.1:%1/login.php").arg(closedPort()));
    remote.search().saveCredentials();
    EXPECT_EQ(dialogs.texts(), QStringList{"Sem Conexão Com O Servidor. Verifique A Conexão Com A "
                                           "Internet E Tente Novamente; Nada Foi Gravado."});
    // The fixture's ini helper is checked against <missing>, the value it reports for an absent
    // key, so the user was not stored.
    EXPECT_EQ(ini("ImpressaoAR", "Usuario"), "<missing>");
}

// Each failure shows exactly one error dialog with its own text. Only Status 0 is reported as a
// wrong login; a 403 quotes its status and reason, and a dropped connection and unreadable text
// have their own messages.
TEST_F(SearchTest, SavingCredentialsStoresNothingWhenTheLoginFails) {
    const ScriptedAnswer drop{0, "", "", "", true};
    const struct {
        ScriptedAnswer answer;
        QString message;
    } cases[] = {
        {json(R"({"Status":0})"), "Usuário e/ou Senha Inválidos"},
        // Only a refusal is a wrong password: without an answer nothing could be checked.
        {{403, "Proibido", ""},
         "O Servidor Não Pôde Verificar O Usuário E A Senha (resposta 403 "
         "Proibido). Tente Novamente Mais Tarde; Nada Foi Gravado."},
        {drop, "Sem Conexão Com O Servidor. Verifique A Conexão Com A Internet E Tente Novamente; "
               "Nada Foi Gravado."},
        {json("nao e json"), "O Servidor Sirk Respondeu Ao Login Com Um Texto Que Não Pôde Ser "
                             "Lido. Tente Novamente Mais Tarde."},
    };
    for (const auto& c : cases) {
        dialogs.shown.clear();
        server.answer(loginPath, c.answer);
        remote.search().saveCredentials();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].caption, "Erro:");
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        // Neither the typed password nor anything else reaches the file.
        EXPECT_EQ(ini("ImpressaoAR", "Usuario"), "<missing>");
        // The release flag is missing too, which shows that the whole save is skipped, not just
        // the user.
        EXPECT_EQ(ini("ImpressaoAutomatica", "LiberaAposImpressao"), "<missing>");
        EXPECT_FALSE(dialogs.shown[0].text.contains(settings.search.password));
    }
}

// The reason phrase, not the body, is shown after the code, separated by \r. 200 is shown in
// bright green and 404 in red, and the 404 body is ignored.
TEST_F(SearchTest, ExistenceCheckShowsTheReasonPhraseInGreenOrRed) {
    // The padded input box is not what the status shows; the status uses the code passed to
    // VerificaExistencia.
    window.registro = "  OJ123456789BR ";
    server.answer(searchPath, {200, "Encontrado: Jo\xe3o", ""});
    EXPECT_TRUE(remote.VerificaExistencia("OJ123456789BR"));
    EXPECT_EQ(window.status, QString::fromUtf8("Registro: OJ123456789BR\rEncontrado: João"));
    EXPECT_EQ(window.colour, StatusColour::BrightGreen);

    server.answer(searchPath, {404, "Registro N\xe3o Encontrado", "corpo ignorado"});
    EXPECT_FALSE(remote.VerificaExistencia("OJ123456789BR"));
    EXPECT_EQ(window.status, QString::fromUtf8("Registro: OJ123456789BR\rRegistro Não Encontrado"));
    EXPECT_EQ(window.colour, StatusColour::Red);
}

// Without a response, the earlier status text and colour stay, and no dialog opens.
TEST_F(SearchTest, ExistenceCheckWithoutResponseLeavesTheStatusLine) {
    klb::writeValue("URLs", "ImpressaoRemota",
                    QStringLiteral("http://127.0.0.1:%1/x.php").arg(closedPort()));
    window.status = "anterior";
    window.colour = StatusColour::Red;
    EXPECT_FALSE(remote.VerificaExistencia("X"));
    EXPECT_EQ(window.status, "anterior");
    EXPECT_EQ(window.colour, StatusColour::Red);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

// The field index picks Filtro (1, 3 for DANFE, 6). The DANFE key is reduced to 12345 before it is
// encoded. LiberarRegistro and CriarPostagem are appended after Lista only when their setting is
// on.
TEST_F(SearchTest, ExistenceCheckBodies) {
    const QString danfeKey = "3521 0412 3456 7800 0199 5500 1000 0123 4510 0000 1234";
    const struct {
        int index;
        const char* field;
        QString record;
        bool release, posting;
        const char* body;
    } cases[] = {
        {1, "Etiqueta ECT", "OJ1 & 2=3", false, false,
         "Usr=loja&Pwd=segredo&VerificaExistencia=1&Ordem=1&Saida=0&NosDois=1&Filtro=1"
         "&Lista=OJ1+%26+2%3D3"},
        {5, "DANFE", danfeKey, true, true,
         "Usr=loja&Pwd=segredo&VerificaExistencia=1&Ordem=1&Saida=0&NosDois=1&Filtro=3"
         "&Lista=12345&LiberarRegistro=1&CriarPostagem=1"},
        {6, "Observação 2", "Ação", false, true,
         "Usr=loja&Pwd=segredo&VerificaExistencia=1&Ordem=1&Saida=0&NosDois=1&Filtro=6"
         "&Lista=A%C3%A7%C3%A3o&CriarPostagem=1"},
        {1, "Etiqueta ECT with marks", "a*b~c%d+e Ç", false, false,
         "Usr=loja&Pwd=segredo&VerificaExistencia=1&Ordem=1&Saida=0&NosDois=1&Filtro=1"
         "&Lista=a*b%7Ec%25d%2Be+%C3%87"},
    };
    server.answer(searchPath, {200, "OK", ""});
    for (const auto& c : cases) {
        // Requests are cleared on each pass, so requests()[0] is this case's check.
        server.clearRequests();
        settings.search.searchField = c.index;
        settings.search.releaseAfterPrint = c.release;
        settings.search.createPostingAfterPrint = c.posting;
        remote.VerificaExistencia(c.record);
        ASSERT_EQ(server.requestsTo(searchPath).size(), 1);
        EXPECT_EQ(server.requests()[0].body, QByteArray(c.body)) << c.field;
    }
}

// A field change clears the queue, re-enables the input and stores CampoBusca. With marketplace
// search on, fields 2 and 4 are refused in red and the input is disabled. No request is sent.
TEST_F(SearchTest, SearchFieldChangeResetsTheSearchAndForbidsMarketplaceFields) {
    window.queue = {"A", "B"};
    settings.search.searchField = 3;
    settings.search.searchMarketplace = true;
    window.registroEnabled = false;
    remote.search().searchFieldChanged();
    EXPECT_TRUE(window.queue.isEmpty());
    EXPECT_TRUE(window.registroEnabled);
    EXPECT_EQ(window.status, "Aguardando Leitura...");
    EXPECT_EQ(window.colour, StatusColour::BrightGreen);
    EXPECT_EQ(ini("ImpressaoAR", "CampoBusca"), "3");

    settings.search.searchField = 2;
    remote.search().searchFieldChanged();
    EXPECT_EQ(window.status, QString::fromUtf8("Você Não Pode Procurar No Campo Etiqueta "
                                               "Sirk/Lumo Na Integração MarketPlace"));
    EXPECT_EQ(window.colour, StatusColour::Red);
    EXPECT_FALSE(window.registroEnabled);
    EXPECT_EQ(ini("ImpressaoAR", "CampoBusca"), "2");

    settings.search.searchField = 4;
    remote.search().marketplaceSearchChanged();
    EXPECT_EQ(window.status,
              QString::fromUtf8("Você Não Pode Procurar Pelo Campo Número da PLP Em MarketPlace"));
    EXPECT_FALSE(window.registroEnabled);
    EXPECT_EQ(ini("ImpressaoAR", "chkProcurarMarketplace"), "1");

    // Turning marketplace search off re-runs the same reset: the queue is emptied and the input is
    // enabled.
    settings.search.searchMarketplace = false;
    window.queue = {"A"};
    remote.search().marketplaceSearchChanged();
    EXPECT_TRUE(window.registroEnabled);
    EXPECT_TRUE(window.queue.isEmpty());
    EXPECT_EQ(window.status, "Aguardando Leitura...");
    EXPECT_EQ(ini("ImpressaoAR", "chkProcurarMarketplace"), "0");
    EXPECT_TRUE(server.requests().isEmpty());
}

// An empty Sirk base falls back to the built-in host. A set base gets /sirk/remoto/ and the page
// name. A whole ImpressaoRemota override replaces only the search address; login still uses the
// base.
TEST_F(SearchTest, AddressesComeFromTheBaseSettingOrTheWholeOverrides) {
    klb::writeValue("URLs", "Sirk", "");
    EXPECT_EQ(sirk::loginAddress().toString(),
              "https://sirk.tarvos.com.br/sirk/remoto/LoginRemoto.php");
    klb::writeValue("URLs", "Sirk", "http://10.0.0.5:8080/");
    EXPECT_EQ(sirk::searchAddress().toString(),
              "http://10.0.0.5:8080/sirk/remoto/ImpressaoRemota.php");
    EXPECT_EQ(sirk::automaticAddress("NovaImpressaoRemota.php").toString(),
              "http://10.0.0.5:8080/sirk/remoto/NovaImpressaoRemota.php");
    klb::writeValue("URLs", "ImpressaoRemota", "https://outro.example/busca");
    EXPECT_EQ(sirk::searchAddress().toString(), "https://outro.example/busca");
    EXPECT_EQ(sirk::loginAddress().toString(), "http://10.0.0.5:8080/sirk/remoto/LoginRemoto.php");
}
