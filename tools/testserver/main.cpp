// klb_sirk_standin: the remote shipping system's stand-in, run by hand for demos.
//
//   build/tools/testserver/klb_sirk_standin --porta 8080 --usuario demo --senha demo
//       --chave <authentication text of the stations> --registros OJ000000001BR,OJ000000002BR
//
// Then set "URLs"/"Sirk" = http://127.0.0.1:8080 in the station's ini/KLB.ini. Every listed
// registration code becomes a label record made today; Ctrl+C stops the server.
#include "tools/testserver/SirkStandIn.h"
#include "tools/testserver/TestServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the remote shipping system"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("porta"), QStringLiteral("Port on 127.0.0.1."),
                                  QStringLiteral("porta"), QStringLiteral("8080"));
    const QCommandLineOption user(QStringLiteral("usuario"), QStringLiteral("User name."),
                                  QStringLiteral("usuario"), QStringLiteral("demo"));
    const QCommandLineOption password(QStringLiteral("senha"), QStringLiteral("Password."),
                                      QStringLiteral("senha"), QStringLiteral("demo"));
    const QCommandLineOption key(QStringLiteral("chave"),
                                 QStringLiteral("Authentication text of the data files."),
                                 QStringLiteral("chave"));
    const QCommandLineOption records(
        QStringLiteral("registros"), QStringLiteral("Registration codes, comma-separated."),
        QStringLiteral("registros"), QStringLiteral("OJ000000001BR,OJ000000002BR,OJ000000003BR"));
    parser.addOptions({port, user, password, key, records});
    parser.process(app);

    klb::TestServer server(parser.value(port).toUShort());
    QTextStream out(stdout);
    if (!server.isListening()) {
        out << "Port " << parser.value(port) << " is not free\n";
        return 1;
    }
    klb::SirkStandIn sirk(server);
    sirk.addUser(parser.value(user), parser.value(password));
    sirk.setAuthenticationText(parser.value(key));
    for (const QString& code : parser.value(records).split(QLatin1Char(','), Qt::SkipEmptyParts))
        sirk.addRecord(klb::SirkStandIn::sampleRecord(code.trimmed()));
    if (!parser.isSet(key))
        out << "No --chave given: data files go out without aut_key\n";
    out << "Listening at " << server.baseUrl() << "\n";
    out.flush();
    return app.exec();
}
