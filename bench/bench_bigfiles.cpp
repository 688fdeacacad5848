// Big files a user opens: a layout of 1,000 table windows on one small database against
// creating 1,000 QMdiArea sub-windows each holding a QTableView over the same query; and
// loading a database of 100,000 tables against one sqlite_master scan plus PRAGMA table_info
// per table. Compare the pairs of one run. Needs a display (run under xvfb-run).
#include "BenchSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "builds/newest/TableWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {
// kWindows sets the count for both window benchmarks, so that pair compares like with like.
const int kWindows = 1000;
const int kTables = 100000;
const char* const kQuery = "SELECT * FROM defaultNetworkStatisticsTable";

QTemporaryDir& folder()
{
    // One temporary folder is shared by every benchmark in the run and removed with it at exit.
    static QTemporaryDir dir;
    return dir;
}

QString smallDatabase()
{
    static QString path;
    // Written on the first call and reused by every later one.
    if (path.isEmpty()) {
        path = folder().filePath("small.sqlite");
        BenchSupport::writeStatisticsTable(path, 100, false);
    }
    return path;
}

// Tables written as schema rows sharing one table's pages: creating them one by one costs the
// square of their number in SQLite itself.
QString manyTablesDatabase()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    path = folder().filePath("tables.sqlite");
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    // t0 is created normally so that the inserted schema rows can point at its root page, page 2.
    // writable_schema allows the INSERT into sqlite_master, and BEGIN puts the whole loop in one
    // transaction.
    sqlite3_exec(db, "CREATE TABLE t0 (c0 INTEGER, name TEXT); PRAGMA writable_schema = ON; BEGIN;",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // ?1 is bound once and fills both name and tbl_name.
    sqlite3_prepare_v2(db,
        "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
        "SELECT 'table', ?1, ?1, 2, ?2",
        -1, &insert, nullptr);
    // Starts at 1 because t0 already exists, giving kTables tables in all.
    for (int i = 1; i < kTables; ++i) {
        const QByteArray name = "t" + QByteArray::number(i);
        const QByteArray sql
            = "CREATE TABLE " + name + " (c" + QByteArray::number(i) + " INTEGER, name TEXT)";
        // SQLITE_TRANSIENT makes SQLite copy the text, since name and sql are destroyed at the end
        // of each pass.
        sqlite3_bind_text(insert, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, sql.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // Resetting lets the one prepared statement serve every row.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_LayoutLoad1000Tables(benchmark::State& state)
{
    Lumivane* w = BenchSupport::mainWindow();
    w->loadDatabase(smallDatabase());
    w->closeAllWorkspaceWindows();
    // Setup, untimed: the 1,000 windows are created once and saved as a layout, which each
    // iteration then loads.
    for (int i = 0; i < kWindows; ++i) {
        TableWindow* table = w->createTableWindow(
            QStringList(QString(kQuery)), QStringList(smallDatabase()));
        w->setNumberedWindowTitle(table, "Table", smallDatabase());
    }
    const QString path = folder().filePath("tables.lvt");
    BenchSupport::saveLayout(w, path);
    for (auto _ : state) {
        // Closing and the events it queues are handled outside the timed part, so only the layout
        // load and its events are measured.
        state.PauseTiming();
        w->closeAllWorkspaceWindows();
        QApplication::processEvents();
        state.ResumeTiming();
        BenchSupport::loadLayout(w, path);
        QApplication::processEvents();
    }
    // The counters report the state after the last iteration, confirming the layout restored every
    // window.
    state.counters["windows"] = w->workspace()->windowList().size();
    state.counters["peakMiB"] = BenchSupport::peakMemoryMiB();
    w->closeAllWorkspaceWindows();
    QApplication::processEvents();
}

void BM_SubWindows1000(benchmark::State& state)
{
    const QString path = smallDatabase();
    {
        // The braces drop the local handle, leaving only the named connection registered; each
        // query fetches it by name.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "baseline");
        db.setDatabaseName(path);
    }
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    for (auto _ : state) {
        state.PauseTiming();
        area.closeAllSubWindows();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int i = 0; i < kWindows; ++i) {
            auto* view = new QTableView;
            // The model is the view's child and the frame deletes itself on close, so
            // closeAllSubWindows frees all three.
            auto* model = new QSqlQueryModel(view);
            model->setQuery(kQuery, QSqlDatabase::database("baseline"));
            view->setModel(model);
            QMdiSubWindow* frame = area.addSubWindow(view);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->show();
        }
        QApplication::processEvents();
    }
    area.closeAllSubWindows();
    QApplication::processEvents();
    state.counters["windows"] = kWindows;
}

void BM_LoadDatabase100000Tables(benchmark::State& state)
{
    Lumivane* w = BenchSupport::mainWindow();
    const QString path = manyTablesDatabase();
    for (auto _ : state) {
        state.PauseTiming();
        // Unloading happens untimed, so each timed load starts from an unloaded database.
        w->unloadDatabase(path);
        state.ResumeTiming();
        benchmark::DoNotOptimize(w->loadDatabase(path));
    }
    // The column count is read from the timestamp combo box after the last load.
    state.counters["columns"] = w->timestampColumnComboBox->count();
    w->unloadDatabase(path);
}

void BM_ScanAndTableInfo100000Tables(benchmark::State& state)
{
    const QString path = manyTablesDatabase();
    for (auto _ : state) {
        // Opened afresh, as the program's load does, so that both parse the schema.
        sqlite3* db = nullptr;
        // Read-only, because this baseline only reads the schema.
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        QList<QByteArray> tables;
        sqlite3_stmt* listing = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;",
            -1, &listing, nullptr);
        while (sqlite3_step(listing) == SQLITE_ROW)
            tables.append(reinterpret_cast<const char*>(sqlite3_column_text(listing, 0)));
        sqlite3_finalize(listing);
        long columns = 0;
        for (const QByteArray& table : tables) {
            sqlite3_stmt* info = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA table_info(\"" + table + "\");", -1, &info, nullptr);
            while (sqlite3_step(info) == SQLITE_ROW)
                columns += sqlite3_column_bytes(info, 2) > 0;
            sqlite3_finalize(info);
        }
        sqlite3_close(db);
        benchmark::DoNotOptimize(columns);
    }
}
}

// Iteration counts are fixed because each pass builds or loads very large sets.
BENCHMARK(BM_LayoutLoad1000Tables)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SubWindows1000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadDatabase100000Tables)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScanAndTableInfo100000Tables)->Unit(benchmark::kMillisecond)->Iterations(1);

LV_BENCHMARK_MAIN()
