// Time of a full-size job (4,000 records) for each preparation. Disabled in the normal run; run
// it with: build/tests/barcodes_tests --gtest_also_run_disabled_tests --gtest_filter='*Timing*'
#include "layouts/BarcodeImages.h"
#include "platform/ProgramFolder.h"
#include "platform/WaitWindow.h"
#include "tests/barcodes/BarcodeTestRecords.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace klb;
using namespace klb::testing;

// Builds a 4,000-line CSV of sample records and times each preparation routine over the same file.
TEST(BarcodeTiming, DISABLED_FourThousandRecords) {
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    QFile file(dir.path() + "/ImpKlb.csv");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each line gets its own tracking code, from PD100000000BR to PD100003999BR, and ends in CRLF.
    for (int i = 0; i < 4000; ++i)
        file.write(recordLine({{Field::ect_reg, "PD" + QByteArray::number(100000000 + i) + "BR"},
                               {Field::vol_obs1, "Pedido 123456"}}) +
                   "\r\n");
    file.close();
    NullWaitWindow wait;
    const BarcodeJob job{wait};
    // All three routines take the CSV path and the job, so one loop can run them in turn.
    const QList<std::pair<const char*, bool (*)(const QString&, const BarcodeJob&)>> routines = {
        {"GerarDataMatrix", GerarDataMatrix},
        {"GerarQRCode", GerarQRCode},
        {"GerarDataMatrixARDigital", GerarDataMatrixARDigital}};
    for (const auto& [name, routine] : routines) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(routine(file.fileName(), job));
        // QElapsedTimer::elapsed returns qint64, which matches %lld.
        std::printf("%s: %lld ms for 4000 records\n", name, timer.elapsed());
    }
    setProgramFolder({});
}
