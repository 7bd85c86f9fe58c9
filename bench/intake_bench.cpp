// Converts a data file the way a print job does and reports records per second.
//   intake_bench --generate <count> <file.klb>   writes a data file keyed for today
//   intake_bench --generate-tiny <count> <file>  writes tiny records (bulk print, no keys)
//   intake_bench <file.klb>                      converts it (authentication on)
//   intake_bench --convert-only <file.klb>       converts it in bulk mode (no keys needed)
//                                                without the parse-only pass, so the peak
//                                                memory is the conversion's alone
#include "intake/DataFileReader.h"
#include "intake/RecordAuthentication.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

using namespace klb;

namespace {

void writeField(QString& xml, const QString& name, const QString& value) {
    xml += u'<' + name + u'>' + value.toHtmlEscaped() + QStringLiteral("</") + name + u'>';
}

// A record as the remote system sends for a contract label: sender, addressee, services,
// invoice and a few content items.
void writeRecord(QString& xml, int i, const QString& authentication) {
    const QString registration = QStringLiteral("JT%1BR").arg(i, 9, 10, QLatin1Char('0'));
    const QString n = QString::number(i);
    xml += QStringLiteral("<RECORD>");
    const std::pair<const char*, QString> fields[] = {
        {"tip_rel", "1"},
        {"rem_nom", "Comércio de Livros Exemplo Ltda"},
        {"rem_log", "Avenida Paulista"},
        {"rem_nro", "1000"},
        {"rem_cpl", "Conjunto 52"},
        {"rem_brr", "Bela Vista"},
        {"rem_cid", "São Paulo"},
        {"rem_cep", "01310100"},
        {"rem_uf", "SP"},
        {"rem_pais", "Brasil"},
        {"rem_tel", "11 3333-4444"},
        {"rem_doc", "12.345.678/0001-90"},
        {"rem_ie", "123.456.789.110"},
        {"des_nom", "Destinatário Número " + n},
        {"des_log",
         i % 3 ? "Rua das Flores" : "Avenida Presidente Juscelino Kubitschek de Oliveira"},
        {"des_nro", QString::number(i % 2000)},
        {"des_cpl", "Apto " + QString::number(i % 90)},
        {"des_brr", "Centro"},
        {"des_cid", "Campinas"},
        {"des_uf", "SP"},
        {"des_cep", "13010000"},
        {"des_pais", "Brasil"},
        {"des_tel", "19 98888-7777"},
        {"des_doc", "123.456.789-09"},
        {"ect_reg", registration},
        {"aut_key", expectedRecordKey(registration, klb::clock().today(), authentication)},
        {"ect_adc", i % 2 ? "ATMP" : "AR"},
        {"ect_vdc", "1.500,00"},
        {"ect_srv", i % 4 ? "04162" : "04669"},
        {"vol_pes", "350"},
        {"vol_obs1", "Pedido " + n},
        {"vol_obs2", "Frágil"},
        {"vol_qtd", "1"},
        {"not_ser", "1"},
        {"not_num", n},
        {"not_vlr", "150,00"},
        {"ctt_nro", "9912345678"},
        {"ctt_car", "0067599079"},
        {"ctt_adm", "12345678"},
        {"ctt_der", "SE/SPM"},
        {"ctt_ano", "2026"},
        {"lot_nom", "Lote 7"},
        {"exe_ver", "1.0"},
        {"conteudo", "Livros"},
        {"plp_num", "998877"},
        {"cod_rast", registration},
        {"nro_pedido", "PED-" + n},
        {"disc_conteudo_1", "2|LIVRO DE receitas|1.234,50|350"},
        {"disc_conteudo_2", "1|caderno|12,90|200"},
        {"disc_conteudo_3", "3|caneta azul|2,50|30"},
    };
    for (const auto& [name, value] : fields)
        writeField(xml, QString::fromLatin1(name), value);
    xml += QStringLiteral("</RECORD>");
}

int generate(int count, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    // Written as the station writes its own data files: ISO-8859-1, all on one line.
    const QString authentication = Settings{}.security.authenticationText;
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\" standalone=\"yes\"?><RECORDS>");
    for (int i = 1; i <= count; ++i)
        writeRecord(xml, i, authentication);
    xml += QStringLiteral("</RECORDS>\r\n");
    file.write(xml.toLatin1());
    return 0;
}

// The smallest records a file can hold: a million of them make a file of about 50 MB whose
// conversion must stay within memory.
int generateTiny(int count, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    file.write("<RECORDS>");
    const QByteArray record = "<R><ect_adc/><ect_srv>4014</ect_srv><tip_rel>1</tip_rel></R>";
    QByteArray piece;
    for (int i = 0; i < count; ++i) {
        piece += record;
        if (piece.size() > (1 << 20)) {
            file.write(piece);
            piece.clear();
        }
    }
    file.write(piece + "</RECORDS>\n");
    return 0;
}

// The machine is shared: processor time shows the cost of the conversion itself.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

int convert(const QString& path, bool parseFirst, bool bulkPrint) {
    NullWaitWindow wait;
    QElapsedTimer timer;
    timer.start();
    double cpuStart = processCpuSeconds();
    if (parseFirst) {
        // The XML part alone, to tell parsing from flattening.
        const qint64 parsed = qint64(readDataFile(path).size());
        std::printf("parse only: %lld records in %.3f s (processor time %.3f)\n", parsed,
                    double(timer.nsecsElapsed()) / 1e9, processCpuSeconds() - cpuStart);
    }
    timer.restart();
    cpuStart = processCpuSeconds();
    const ReadResult result = LerArquivo(path, bulkPrint, 0, wait);
    const qint64 elapsed = timer.nsecsElapsed();
    const double cpuSeconds = processCpuSeconds() - cpuStart;
    if (!result.success) {
        std::fprintf(stderr, "conversion failed: %s\n", qPrintable(result.message));
        return 1;
    }
    QFile output(programFolder() + "ImpKlb.csv");
    // Counted in pieces: reading the whole output at once would be the run's peak memory.
    qint64 lines = 0;
    if (output.open(QIODevice::ReadOnly))
        while (!output.atEnd())
            lines += output.read(1 << 20).count('\n');
    const double seconds = double(elapsed) / 1e9;
    std::printf("records: %lld\nseconds: %.3f (processor time %.3f)\nrecords/second: %.0f "
                "(by processor time %.0f)\n",
                lines, seconds, cpuSeconds, double(lines) / seconds, double(lines) / cpuSeconds);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The configuration and ImpKlb.csv go to a folder of their own, never beside the build.
    QTemporaryDir folder;
    setProgramFolder(folder.path());
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--generate")
        return generate(args[2].toInt(), args[3]);
    if (args.size() == 4 && args[1] == "--generate-tiny")
        return generateTiny(args[2].toInt(), args[3]);
    if (args.size() == 2)
        return convert(args[1], true, false);
    if (args.size() == 3 && args[1] == "--convert-only")
        return convert(args[2], false, true);
    std::fprintf(stderr, "usage: intake_bench [--generate[-tiny] <count>] [--convert-only] "
                         "<file.klb>\n");
    return 2;
}
