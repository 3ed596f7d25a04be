#include "app/clave/CopiasAutomaticas.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kClave = QStringLiteral("clave de prueba");

} // namespace

// Starts on weekdays only, twice a day, from January to a Wednesday in August: the last 7 days
// that had a backup and the newest backup of each of the last 6 months are kept.
TEST(CopiasAutomaticas, OneADayAndOnlyTheLastSevenDaysAndSixMonthsAreKept) {
    QTemporaryDir dir;
    const QString carpeta = QDir(dir.path()).filePath(QStringLiteral("copias"));
    auto cx = db::Connection::open(QDir(dir.path()).filePath(QStringLiteral("Vorn.mdb")), kClave, true);
    cx->executeNative("CREATE TABLE PRUEBA (ID INTEGER)");
    int hechas = 0;
    for (QDate dia(2026, 1, 1); dia <= QDate(2026, 8, 19); dia = dia.addDays(1)) {
        if (dia.dayOfWeek() > 5) continue;
        for (const QTime hora : {QTime(8, 0, 0), QTime(15, 30, 0)})
            if (HacerCopiaAutomatica(*cx, kClave, carpeta, QDateTime(dia, hora))) ++hechas;
    }
    EXPECT_EQ(hechas, 165) << "one a day";
    QStringList guardadas = QDir(carpeta).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(guardadas, (QStringList{
                             "Vorn_20260331_080000.mdb", "Vorn_20260430_080000.mdb", "Vorn_20260529_080000.mdb",
                             "Vorn_20260630_080000.mdb", "Vorn_20260731_080000.mdb", "Vorn_20260811_080000.mdb",
                             "Vorn_20260812_080000.mdb", "Vorn_20260813_080000.mdb", "Vorn_20260814_080000.mdb",
                             "Vorn_20260817_080000.mdb", "Vorn_20260818_080000.mdb", "Vorn_20260819_080000.mdb",
                         }));
    // Files of the folder that are not its backups are never touched.
    const QString ajeno = QDir(carpeta).filePath(QStringLiteral("Vorn_notas.mdb"));
    QFile(ajeno).open(QIODevice::WriteOnly);
    ASSERT_TRUE(HacerCopiaAutomatica(*cx, kClave, carpeta, QDateTime(QDate(2026, 8, 20), QTime(7, 0))));
    EXPECT_TRUE(QFile::exists(ajeno));
    EXPECT_FALSE(QFile::exists(QDir(carpeta).filePath(QStringLiteral("Vorn_20260811_080000.mdb"))));
    const QList<CopiaEncontrada> copias = CopiasDeCarpeta(carpeta);
    ASSERT_FALSE(copias.isEmpty());
    EXPECT_EQ(copias.first().momento, QDateTime(QDate(2026, 8, 20), QTime(7, 0)));
}
