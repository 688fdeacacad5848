/*
 * Supplies the shared pieces of the benchmark programs. It builds a statistics table in SQLite
 * through the raw sqlite3 API and caches it in the temp folder. It counts a query's rows through
 * that same API, as a baseline for comparison. It also keeps one shown main window, reads peak
 * memory from /proc, and runs the registered benchmarks under a QApplication once the newest build
 * and the SQLite driver are installed. cachedStatisticsDatabase trusts a ".done" marker written
 * only after a complete table. mainWindow needs the QApplication that runBenchmarks creates first.
 */
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/xml/XmlStateDocument.h"
#include "builds/newest/NewestBuild.h"
#include "core/SqliteDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <sqlite3.h>

namespace BenchSupport {

bool writeStatisticsTable(const QString& path, int rows, bool bursty)
{
    // An old file is removed so that CREATE TABLE starts on an empty database. Otherwise it would
    // fail on a table left by an earlier run.
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // Journaling and syncing are off for speed. The same call creates the table and opens the one
    // transaction that every insert shares until the COMMIT below. A failure here leaves ok false,
    // and no row is written.
    bool ok = sqlite3_exec(db,
                  "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                  "CREATE TABLE defaultNetworkStatisticsTable (BytesSent INTEGER, "
                  "BytesReceived INTEGER, PacketLoss DOUBLE, Ping DOUBLE, "
                  "ConnectionCount INTEGER, AutoTickCount INTEGER, AutoIPAddress TEXT, "
                  "TimestampNumeric REAL, Timestamp TEXT); BEGIN;",
                  nullptr, nullptr, nullptr)
        == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
               "INSERT INTO defaultNetworkStatisticsTable VALUES (?,?,?,?,?,?,?,?,?)", -1,
               &insert, nullptr)
            == SQLITE_OK;
    // With even spacing, row i sits at 10*i, so the timestamps cover [0, 10*rows).
    const double span = 10.0 * rows;
    // Example: rows=1000 gives burst=990. With fewer than 100 rows, rows/100 is 0, so burst equals
    // rows and every row lands in the first 1%.
    const int burst = rows - rows / 100; // rows that fall into the first 1% of the span
    for (int i = 0; ok && i < rows; ++i) {
        double ts = 10.0 * i;
        // Rows below burst are spread linearly over [0, 1% of span), and the rest over the
        // remaining 99%. Example: rows=1000 gives span=10000. Row 495 gets 50, row 990 gets 100,
        // and row 999 gets 100+9900*9/10=9010. The second branch runs only when rows>burst, so it
        // never divides by zero.
        if (bursty)
            ts = i < burst ? (span * 0.01) * i / burst : span * 0.01 + (span * 0.99) * (i - burst) / (rows - burst);
        // Every fourth row (i%4==0) gets the first address, and the other three get the second.
        const QByteArray ip = (i % 4) ? "10.0.0.2" : "10.0.0.1";
        // The text column repeats the numeric timestamp with three decimals, e.g. 50 becomes
        // "50.000".
        const QByteArray stamp = QByteArray::number(ts, 'f', 3);
        // The columns cycle with different moduli, so the data is fixed for a given row count.
        sqlite3_bind_int(insert, 1, 1000 + i % 977);
        sqlite3_bind_int(insert, 2, 900 + i % 631);
        sqlite3_bind_double(insert, 3, (i % 100) * 0.001);
        sqlite3_bind_double(insert, 4, 20 + (i % 37));
        sqlite3_bind_int(insert, 5, 1 + i % 8);
        // Four consecutive rows share one tick value.
        sqlite3_bind_int(insert, 6, i / 4);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because ip and stamp die at the end of
        // each iteration.
        sqlite3_bind_text(insert, 7, ip.constData(), ip.size(), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 8, ts);
        sqlite3_bind_text(insert, 9, stamp.constData(), stamp.size(), SQLITE_TRANSIENT);
        // A step that does not finish the row sets ok false and ends the loop. The reset lets the
        // one prepared statement take the next row's bindings.
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The transaction is committed only when every row was stepped.
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

QString cachedStatisticsDatabase(int rows, bool bursty)
{
    // Example: rows=1000 with bursty gives "lumivane-bench-1000-bursty.sqlite" in the temp folder,
    // so each row count and pattern gets its own file.
    const QString path = QDir::tempPath()
        + QString("/lumivane-bench-%1-%2.sqlite").arg(rows).arg(bursty ? "bursty" : "even");
    const QString done = path + ".done";
    // Without the marker, the table is written again from scratch. A failed write returns an empty
    // path and leaves no marker.
    if (!QFileInfo::exists(done)) {
        if (!writeStatisticsTable(path, rows, bursty))
            return QString();
        QFile marker(done);
        // The empty marker file is what later calls test. If it cannot be created, the next call
        // writes the table again.
        marker.open(QIODevice::WriteOnly);
    }
    return path;
}

int rawFetchAll(const QString& path, const char* query)
{
    sqlite3* db = nullptr;
    // The database is opened read-only. A file that cannot be opened gives -1.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt* stmt = nullptr;
    int rows = -1;
    // If prepare fails, rows stays -1. A query that yields nothing returns 0.
    if (sqlite3_prepare_v2(db, query, -1, &stmt, nullptr) == SQLITE_OK) {
        rows = 0;
        const int columns = sqlite3_column_count(stmt);
        // Stepping stops at the first result other than a row, so an error midway returns the rows
        // counted so far.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Read every cell as the query model does, so both sides touch the same values.
            for (int c = 0; c < columns; ++c) {
                // Text cells are read as text, and every other cell as a double. DoNotOptimize
                // keeps the compiler from dropping the reads.
                if (sqlite3_column_type(stmt, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
            }
            ++rows;
        }
    }
    // Finalize and close run on every path, including a failed prepare, where stmt is still null.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

Lumivane* mainWindow()
{
    // The window is created on the first call only and is never deleted. Every later call returns
    // the same one.
    static Lumivane* window = nullptr;
    if (!window) {
        window = new Lumivane;
        // The window is set as the global main window and as WindowHost's instance before it is
        // shown.
        g_mainWindow = window;
        WindowHost::setInstance(window);
        window->show();
    }
    return window;
}

double peakMemoryMiB()
{
    // A file that cannot be opened, or one with no VmHWM line, gives 0.
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&status);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        // Example: "VmHWM:   204800 kB" skips the label, keeps "204800", and divides by 1024 to
        // give 200 MiB.
        if (line.startsWith("VmHWM:"))
            return line.section(' ', 1, -1, QString::SectionSkipEmpty).section(' ', 0, 0).toDouble() / 1024.0;
    }
    return 0;
}

int runBenchmarks(int argc, char** argv)
{
    // The QApplication lives for the whole run, and the build and driver are installed before any
    // benchmark starts. Benchmark flags are taken from argc/argv by Initialize.
    QApplication app(argc, argv);
    NewestBuild::install();
    SqliteDriver::registerDriver();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The result is 0 whatever the benchmarks did.
    return 0;
}

}

void BenchSupport::saveLayout(Lumivane* window, const QString& path)
{
    // The window writes its layout into a document rooted at "Layout", and the document is then
    // saved to path. Nothing is returned to the caller.
    XmlStateDocument document("Layout");
    window->writeLayout(document);
    document.saveFile(path);
}

void BenchSupport::loadLayout(Lumivane* window, const QString& path)
{
    // The window reads from whatever the document holds after loadFile. No load result is returned
    // to the caller.
    XmlStateDocument document("Layout");
    document.loadFile(path);
    window->loadLayout(document);
}
