// A post that reaches a server which closes without answering is never sent again, whichever
// of the remote system's pages it was for.
#include "platform/HttpClient.h"
#include "tests/remote/RemoteFixture.h"

#include <functional>

using namespace klb;
using namespace klb::test;

class SentOnceTest : public RemoteTest {};

TEST_F(SentOnceTest, APostUnansweredByAClosingServerGoesOutOnceOnEveryPath) {
    ScriptedAnswer closing;
    closing.delivery = Delivery::CloseWithoutAnswer;
    const struct {
        const char* name;
        QString path;
        std::function<void()> run;
    } cases[] = {
        {"login", loginPath, [&] { EXPECT_FALSE(remote.ValidaLogin("u", "p")); }},
        {"existence check", searchPath, [&] { EXPECT_FALSE(remote.VerificaExistencia("X1")); }},
        {"queue fetch", searchPath, [&] { EXPECT_FALSE(remote.queue().SalvaArquivo()); }},
        {"automatic fetch", automaticPath,
         [&] { EXPECT_FALSE(remote.automatic().ImprimirAutomatico(0)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window.queue = {"X1"};
        server.answer(c.path, closing);
        server.clearRequests();
        c.run();
        // A re-sent post would arrive before this one is answered.
        HttpClient().get(server.url("/after"));
        EXPECT_EQ(server.requestsTo(c.path).size(), 1);
        EXPECT_EQ(server.requests().size(), 2);
    }
}
