#pragma once

// A stand-in for the maker's remote shipping system on top of TestServer, for tests and demos.
// It answers the four form posts under "/sirk/remoto/" the way the real system does:
//
//   LoginRemoto.php            200 {"Status":1} for a known pair, {"Status":0} otherwise
//   ImpressaoRemota.php        existence check (VerificaExistencia=1): 200 "Registro Encontrado"
//                              or 404 "Registro Não Encontrado" (Latin-1 reason phrase);
//                              queue fetch: 200 with a data file of the listed records
//   NovaImpressaoRemota.php    automatic fetch: the records not yet printed whose date lies in
//   NovaImpressaoRemotaNovosModelos.php   DataInicio..DataFim; reason phrase = their count;
//                              a data file, or a small PDF for the sheet types 1, 2, 4 and 5
//
// Wrong credentials on the record pages give 401 "Usuário ou Senha Inválidos". A fetch with no
// matching record gives 404 "Nenhum Registro Encontrado". Records fetched with "Impresso=1" are
// marked printed. Data files carry aut_key values made for today (or the day set with setToday)
// with the authentication text given to setAuthenticationText; without one, no aut_key is
// written.
//
//     klb::TestServer server;
//     klb::SirkStandIn sirk(server);
//     sirk.addUser("loja", "segredo");
//     sirk.addRecord(klb::SirkStandIn::sampleRecord("OJ123456789BR"));
//     // point the station at server.baseUrl() ("URLs"/"Sirk" in ini/KLB.ini)

#include "tools/testserver/TestServer.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace klb {

class SirkStandIn {
public:
    // One shipping record: its data-file elements in order, when it was made, whether printed.
    struct Record {
        QList<QPair<QString, QString>> fields;
        QDate made;
        bool printed = false;
        QString field(const QString& name) const;
    };

    explicit SirkStandIn(TestServer& server);

    void addUser(const QString& user, const QString& password);
    void addRecord(const Record& record);
    QList<Record> records() const { return records_; }

    void setAuthenticationText(const QString& text) { authentication_ = text; }
    void setToday(const QDate& day) { today_ = day; }
    QDate today() const;

    // A complete label record (layout code 1) with this postal registration code.
    static Record sampleRecord(const QString& registration, int layoutCode = 1);
    // The data file the stand-in writes for these records (ISO-8859-1 declared, as the real
    // system writes it).
    QByteArray dataFile(const QList<Record>& records) const;
    // The aut_key of a registration code for today.
    QString recordKey(const QString& registration) const;

private:
    ScriptedAnswer answer(const RecordedRequest& request);
    ScriptedAnswer login(const QHash<QString, QString>& form) const;
    ScriptedAnswer search(const QHash<QString, QString>& form);
    ScriptedAnswer automatic(const QHash<QString, QString>& form);
    bool knownUser(const QString& user, const QString& password) const;
    QList<int> matching(const QHash<QString, QString>& form) const;

    QHash<QString, QString> users_;
    QList<Record> records_;
    QString authentication_;
    QDate today_;
};

} // namespace klb
