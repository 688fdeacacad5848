/*
 * Exercises the main window's database handling: the quoteSqlIdentifier helper, loading and
 * unloading SQLite files through actions and direct calls, the message boxes for failed loads,
 * paths that hold URI characters, the merged timestamp-column combo box, and useDatabaseForQuery's
 * choice of a database for a query. Each test runs in a fresh temporary directory with a
 * ScriptedPrompts object, which records the dialogs shown and hands out scripted answers, and a
 * Lumivane window registered as g_mainWindow and as the WindowHost instance. cleanup clears those
 * registrations and unloads every database, then destroys the window, the prompts and the
 * directory in that order. The helpers write databases to disk and inspect them through their own
 * connections.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/AnimatedModel.h"
#include "core/SqlIdentifier.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace {

// Item texts in combo order, so the timestamp column list can be compared as a whole.
QStringList comboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Numeric columns in awkward tables: blanks, quotes, keywords and a name that would end the
// PRAGMA statement and start another one if it were pasted in unquoted.
bool writeAwkwardDatabase(const QString& path)
{
    return TestSupport::execOnDatabase(path, {
        "CREATE TABLE keep (Id INTEGER)",
        "INSERT INTO keep VALUES (1)",
        "CREATE TABLE \"weird table\" (Frame \"Double Precision\", cnt int, x NUMERIC(10,2), "
        "f FLOAT, TimestampNumeric INTEGER, AutoTickCount bigint)",
        "CREATE TABLE \"a\"\"b\" (\"Q\"\"uoted\" SMALLINT)",
        "CREATE TABLE \"order\" (Level serial, Label TEXT)",
        "CREATE TABLE \"x); DROP TABLE keep; --\" (Injected Real)",
    });
}

// Counts tables of that name through sqlite_master on a connection of its own. The connection is
// named "count-" plus the table, so it can't clash with the window's connections, which are named
// by path. Returns -1 if the file won't open or the query fails, and 0 if the table is absent.
int tableCount(const QString& path, const QString& table)
{
    const QString name = "count-" + table;
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            // The name is bound rather than pasted, so awkward names such as the injected one are
            // matched as plain text.
            q.prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
            q.addBindValue(table);
            if (q.exec() && q.next())
                count = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

}

class TestDatabases : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void quoting_data();
    void quoting();
    void loadTwoAndUnloadOne();
    void failures_data();
    void failures();
    void failedLoadCanBeRetried();
    void pathsAreNotReadAsUriParts_data();
    void pathsAreNotReadAsUriParts();
    void knownColumnsKeepCurrent();
    void unloadDialogCancelled();
    void databaseForQuery_data();
    void databaseForQuery();

private:
    // Paths under the test's temporary directory, where each test builds its databases.
    QString path(const QString& name) const { return m_dir->path() + "/" + name; }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Lumivane> m_window;
};

void TestDatabases::init()
{
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_window.reset(new Lumivane);
    // The window stays registered globally for the length of the test; cleanup clears both
    // registrations before destroying it.
    g_mainWindow = m_window.get();
    WindowHost::setInstance(m_window.get());
    // Drops anything recorded before the test body, so asked indexes start at 0 in every test.
    m_prompts->asked.clear();
}

void TestDatabases::cleanup()
{
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    if (m_window) {
        // Iterates over a copy, since each unloadDatabase call removes an entry from databases().
        for (const QString& db : QStringList(m_window->databases()))
            m_window->unloadDatabase(db);
    }
    m_window.reset();
    m_prompts.reset();
    m_dir.reset();
}

void TestDatabases::quoting_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "functionCalls" << "functionCalls";
    QTest::newRow("underscore and digits") << "_t2_x9" << "_t2_x9";
    // A leading digit, a keyword, a non-ASCII letter, a blank or an empty name each forces
    // quoting; plain ASCII letters, digits and underscores stay bare.
    QTest::newRow("leading digit") << "2d" << "\"2d\"";
    QTest::newRow("keyword in capitals") << "SELECT" << "\"SELECT\"";
    QTest::newRow("non-ASCII letter") << "gr\u00f6\u00dfe" << "\"gr\u00f6\u00dfe\"";
    QTest::newRow("blank") << "weird table" << "\"weird table\"";
    // Worked: the name a"b"" holds three quotes, each doubled to make six, and two more wrap the
    // result.
    QTest::newRow("quotes doubled") << "a\"b\"\"" << "\"a\"\"b\"\"\"\"\"";
    QTest::newRow("keyword") << "order" << "\"order\"";
    QTest::newRow("empty") << "" << "\"\"";
}

void TestDatabases::quoting()
{
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    QCOMPARE(quoteSqlIdentifier(name), quoted);
}

void TestDatabases::loadTwoAndUnloadOne()
{
    const QString logger = path("logger.sqlite");
    const QString awkward = path("awkward.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(logger));
    QVERIFY(writeAwkwardDatabase(awkward));
    QSignalSpy loaded(m_window.get(), &Lumivane::databaseLoaded);
    QSignalSpy unloaded(m_window.get(), &Lumivane::databaseUnloaded);
    QComboBox* combo = m_window->timestampColumnComboBox;

    // File > Load Database, twice.
    m_prompts->answerText(logger);
    m_window->actionLoad_Database->trigger();
    QCOMPARE(m_prompts->asked.size(), 1);
    QCOMPARE(m_prompts->asked[0].kind, QString("open"));
    QCOMPARE(m_prompts->asked[0].title, QString("Open Database"));
    QCOMPARE(m_prompts->asked[0].filter, QString("SQLite Files (*.sqlite);;All Files (*.*)"));
    QVERIFY(m_window->isModified());

    m_prompts->answerText(awkward);
    // promptLoadDatabase returns the path it loaded, here the scripted answer.
    QCOMPARE(m_window->promptLoadDatabase(), awkward);
    // The second dialog starts in the folder of the database loaded before.
    QCOMPARE(QDir(m_prompts->asked[1].initial), QDir(m_dir->path()));
    QCOMPARE(m_prompts->asked.size(), 2);

    // Loaded databases are listed in load order, and each has a Qt connection named by its path.
    QCOMPARE(m_window->databases(), QStringList({ logger, awkward }));
    QVERIFY(QSqlDatabase::contains(logger));
    QVERIFY(QSqlDatabase::contains(awkward));
    QVERIFY(!QSqlDatabase::contains("TEMP"));
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded[1][0].toString(), awkward);

    // Tables in name order, numeric declared types only; TimestampNumeric chosen although
    // other numeric columns come first.
    const QStringList loggerColumns { "BytesSent", "BytesReceived", "AutoTickCount",
        "TimestampNumeric", "BitsUsed", "SourceLine" };
    const QStringList awkwardColumns { "Q\"uoted", "Id", "Level", "Frame", "TimestampNumeric",
        "AutoTickCount", "Injected" };
    // The combo keeps the logger's columns first, then appends the awkward file's columns not yet
    // listed. Of the seven found, TimestampNumeric and AutoTickCount are already there, so five
    // are added, eleven in all.
    QStringList both = loggerColumns;
    both << "Q\"uoted" << "Id" << "Level" << "Frame" << "Injected";
    QCOMPARE(comboItems(combo), both);
    QCOMPARE(combo->currentText(), QString("TimestampNumeric"));
    QCOMPARE(m_window->timestampColumnName(), QString("TimestampNumeric"));
    // The table named after an SQL statement was read as a name only: keep is still there.
    QCOMPARE(tableCount(awkward, "keep"), 1);

    // Unload the logger through its dialog: no change a project keeps, though the timeline's
    // column list is rebuilt.
    m_window->setModified(false);
    m_prompts->answerText(logger);
    m_window->actionUnload_Database->trigger();
    QVERIFY(!m_window->isModified());
    QCOMPARE(m_prompts->asked.size(), 3);
    const ScriptedPrompts::Asked& dialog = m_prompts->asked[2];
    QCOMPARE(dialog.kind, QString("item"));
    QCOMPARE(dialog.title, QString("Unload Database"));
    QCOMPARE(dialog.text, QString("Select database to unload"));
    // The item dialog offers every loaded database in load order with the first preselected; the
    // scripted answer picks the logger.
    QCOMPARE(dialog.buttons, QStringList({ logger, awkward }));
    QCOMPARE(dialog.initial, logger);

    QCOMPARE(m_window->databases(), QStringList({ awkward }));
    QVERIFY(!QSqlDatabase::contains(logger));
    QCOMPARE(unloaded.size(), 1);
    QCOMPARE(unloaded[0][0].toString(), logger);
    // The list is rebuilt from the remaining database alone, and the current choice stays on
    // TimestampNumeric.
    QCOMPARE(comboItems(combo), awkwardColumns);
    QCOMPARE(combo->currentText(), QString("TimestampNumeric"));

    // Unloading the last one empties the combo box; a modified project stays modified.
    m_window->setModified(true);
    m_window->unloadDatabase(awkward);
    QVERIFY(m_window->isModified());
    QCOMPARE(combo->count(), 0);
    QVERIFY(m_window->databases().isEmpty());
    // Every scripted answer was used.
    QCOMPARE(m_prompts->unanswered, 0);
}

void TestDatabases::failures_data()
{
    // An icon of -1 marks a row where no message box is expected; %1 in textStart is replaced by
    // the file's path.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("textStart");

    // The cause is the driver's own.
    QTest::newRow("missing file") << "missing" << int(QMessageBox::Warning) << "Can't open file"
                                  << "Failed to open \"%1\". unable to open database file";
    QTest::newRow("text file named .sqlite")
        << "text" << int(QMessageBox::Critical) << "Can't query database tables"
        << "\"%1\" can't be queried. ";
    QTest::newRow("already loaded") << "twice" << -1 << QString() << QString();
    QTest::newRow("nothing to unload") << "unload" << int(QMessageBox::Warning) << "Can't unload"
                                       << "No databases are loaded.";
}

void TestDatabases::failures()
{
    QFETCH(QString, kind);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(QString, textStart);

    // Only the twice row uses logger.sqlite. broken.sqlite is created only in the text row, so the
    // missing row opens a path that doesn't exist.
    const QString file = path(kind == "twice" ? "logger.sqlite" : "broken.sqlite");
    bool result = true;
    if (kind == "missing") {
        result = m_window->loadDatabase(file);
        QVERIFY2(!QFile::exists(file), "a failed load created the file");
    } else if (kind == "text") {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("These are notes, not a database.\n");
        text.close();
        result = m_window->loadDatabase(file);
    } else if (kind == "twice") {
        QVERIFY(TestSupport::writeLoggerDatabase(file));
        QVERIFY(m_window->loadDatabase(file));
        // The second load of the same path fails without a prompt and without adding a duplicate
        // entry.
        result = m_window->loadDatabase(file);
        QCOMPARE(m_window->databases(), QStringList({ file }));
    } else {
        m_window->actionUnload_Database->trigger();
        // Triggering the action returns nothing, so the row records failure itself; the message
        // box is what gets checked.
        result = false;
    }
    QVERIFY(!result);

    if (icon < 0) {
        QVERIFY(m_prompts->asked.isEmpty());
        return;
    }
    QCOMPARE(m_prompts->asked.size(), 1);
    const ScriptedPrompts::Asked& box = m_prompts->asked[0];
    QCOMPARE(box.kind, QString("message"));
    QCOMPARE(int(box.icon), icon);
    QCOMPARE(box.title, title);
    QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The unload text has no placeholder, so arg is skipped; for the other rows the file path
    // fills %1.
    const QString start = textStart.contains("%1") ? textStart.arg(file) : textStart;
    QVERIFY2(box.text.startsWith(start), qPrintable(box.text));
    if (kind != "unload") {
        // The cause follows the fixed part.
        QVERIFY2(box.text.size() > start.size(), qPrintable(box.text));
        // After a failed load no entry, connection or combo item remains.
        QVERIFY(m_window->databases().isEmpty());
        QVERIFY(!QSqlDatabase::contains(file));
        QCOMPARE(m_window->timestampColumnComboBox->count(), 0);
    }
}

void TestDatabases::failedLoadCanBeRetried()
{
    const QString file = path("later.sqlite");
    // The file doesn't exist yet, so this load fails with one message box.
    QVERIFY(!m_window->loadDatabase(file));
    QVERIFY(!QSqlDatabase::contains(file));
    QCOMPARE(m_prompts->asked.size(), 1);

    // The file appears; the second attempt loads it without a word.
    QVERIFY(TestSupport::writeLoggerDatabase(file));
    // Succeeds silently, so the failed attempt left nothing under that path's connection name that
    // would block a retry.
    QVERIFY(m_window->loadDatabase(file));
    QCOMPARE(m_prompts->asked.size(), 1);
    QCOMPARE(m_window->timestampColumnName(), QString("TimestampNumeric"));
}

// The file is opened through SQLite's URI form; characters with a meaning there stay part of
// the file name.
void TestDatabases::pathsAreNotReadAsUriParts_data()
{
    QTest::addColumn<QString>("name"); // the file loaded
    QTest::addColumn<QString>("other"); // a file beside it that a misread name would reach
    QTest::addColumn<bool>("exists");
    // A reader that took the path as a URI would stop at ? or #, or decode %41 to A, and so reach
    // other instead of name.
    QTest::newRow("question mark") << "a?mode=ro.sqlite" << "a" << true;
    QTest::newRow("hash") << "b#frag.sqlite" << "b" << true;
    QTest::newRow("percent escape") << "c%41.sqlite" << "cA.sqlite" << true;
    // In the missing rows the load must fail rather than open other, which does exist.
    QTest::newRow("missing, escape names a file") << "d%41.sqlite" << "dA.sqlite" << false;
    QTest::newRow("missing, question mark") << "e?x.sqlite" << "e" << false;
}

void TestDatabases::pathsAreNotReadAsUriParts()
{
    QFETCH(QString, name);
    QFETCH(QString, other);
    QFETCH(bool, exists);
    const QString file = path(name);
    // other gets a table named other but no functionCalls, so a connection that reached it would
    // fail the count query below.
    QVERIFY(TestSupport::execOnDatabase(path(other), { "CREATE TABLE other (x INTEGER)" }));
    if (exists)
        QVERIFY(TestSupport::writeLoggerDatabase(file));
    QCOMPARE(m_window->loadDatabase(file), exists);
    QCOMPARE(QFile::exists(file), exists);
    // Two files when name exists, the logger file and other; one when it doesn't, so a failed load
    // created no file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), exists ? 2 : 1);
    if (exists) {
        // The connection, named by the path, reaches the file itself.
        QSqlQuery query(QSqlDatabase::database(file));
        QVERIFY(query.exec("SELECT count(*) FROM functionCalls"));
        QVERIFY(query.next());
        QVERIFY(query.value(0).toInt() > 0);
    } else {
        QCOMPARE(m_prompts->asked.size(), 1);
        QVERIFY2(m_prompts->asked[0].text.contains("unable to open database file"),
            qPrintable(m_prompts->asked[0].text));
    }
}

void TestDatabases::knownColumnsKeepCurrent()
{
    const QString first = path("first.sqlite");
    const QString second = path("second.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(first));
    QVERIFY(TestSupport::writeLoggerDatabase(second, 3));
    QVERIFY(m_window->loadDatabase(first));
    QComboBox* combo = m_window->timestampColumnComboBox;
    // Loading the second logger database adds no items and leaves the user's choice of BitsUsed in
    // place.
    const int items = combo->count();
    combo->setCurrentIndex(combo->findText("BitsUsed"));
    QVERIFY(m_window->loadDatabase(second));
    QCOMPARE(combo->count(), items);
    QCOMPARE(combo->currentText(), QString("BitsUsed"));
}

void TestDatabases::unloadDialogCancelled()
{
    const QString file = path("logger.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(file));
    QVERIFY(m_window->loadDatabase(file));
    m_window->setModified(false);
    // false cancels the item dialog, so nothing is unloaded and the timestamp column stays.
    m_prompts->answerText(file, false);
    m_window->actionUnload_Database->trigger();
    QCOMPARE(m_window->databases(), QStringList({ file }));
    QCOMPARE(m_window->timestampColumnName(), QString("TimestampNumeric"));
}

// Databases: "a" and "b" hold table t, "c" holds table u; "missing" does not exist.
void TestDatabases::databaseForQuery_data()
{
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("answer"); // "-" cancels the dialog, empty: no answer scripted
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("usedDatabase");
    QTest::addColumn<QStringList>("dialogItems");
    QTest::addColumn<QStringList>("loadedAfter");
    QTest::addColumn<QString>("message"); // title of the one message box expected, if any

    // a and b hold t, c holds u, and a2 is a database file without t. So t runs on a and b only,
    // and u runs on c only.
    const QString t = "SELECT TimestampNumeric FROM t";
    const QString u = "SELECT Value FROM u";
    QTest::newRow("saved database loaded and working")
        << QStringList { "a", "b" } << t << "b" << "" << true << "b" << QStringList()
        << QStringList { "a", "b" } << QString();
    // a2 is passed as saved but never loaded. Since u runs only on c, c is used and no dialog
    // appears.
    QTest::newRow("saved database not loaded, runs on one other")
        << QStringList { "a", "c" } << u << "a2" << "" << true << "c" << QStringList()
        << QStringList { "a", "c" } << QString();
    // Only c is loaded and t fails there, so the saved database a is loaded, appended after c, and
    // used.
    QTest::newRow("saved database not loaded and the only one")
        << QStringList { "c" } << t << "a" << "" << true << "a" << QStringList()
        << QStringList { "c", "a" } << QString();
    QTest::newRow("runs on two: the user picks")
        << QStringList { "a", "b", "c" } << t << "c" << "b" << true << "b"
        << QStringList { "a", "b" } << QStringList { "a", "b", "c" } << QString();
    // Cancelling the pick falls back to the first database in the list, a.
    QTest::newRow("runs on two: cancel takes the first")
        << QStringList { "a", "b" } << t << "c" << "-" << true << "a"
        << QStringList { "a", "b" } << QStringList { "a", "b" } << QString();
    QTest::newRow("runs on two: typed name that is none of them")
        << QStringList { "a", "b" } << t << "c" << "elsewhere.sqlite" << false << ""
        << QStringList { "a", "b" } << QStringList { "a", "b" } << QString();
    // The saved c is loaded during the search and stays loaded, though the query fails everywhere.
    QTest::newRow("runs nowhere: the saved database stays loaded")
        << QStringList { "a", "b" } << "SELECT nothing FROM nowhere" << "c" << "" << false << ""
        << QStringList() << QStringList { "a", "b", "c" } << QString();
    // A missing saved database is told only when the query found no database at all.
    QTest::newRow("saved database missing, runs on another: no message")
        << QStringList { "a", "c" } << u << "missing" << "" << true << "c" << QStringList()
        << QStringList { "a", "c" } << QString();
    QTest::newRow("saved database missing, runs nowhere: its message")
        << QStringList { "a" } << u << "missing" << "" << false << "" << QStringList()
        << QStringList { "a" } << "Can't open file";
}

void TestDatabases::databaseForQuery()
{
    QFETCH(QStringList, loaded);
    QFETCH(QString, query);
    QFETCH(QString, saved);
    QFETCH(QString, answer);
    QFETCH(bool, result);
    QFETCH(QString, usedDatabase);
    QFETCH(QStringList, dialogItems);
    QFETCH(QStringList, loadedAfter);
    QFETCH(QString, message);

    auto file = [this](const QString& name) { return path(name + ".sqlite"); };
    auto files = [&](const QStringList& names) {
        QStringList paths;
        for (const QString& n : names)
            paths << file(n);
        return paths;
    };
    // a2 is created with table t and then has t dropped, leaving a database file without it.
    for (const char* name : { "a", "a2", "b" }) {
        QVERIFY(TestSupport::execOnDatabase(file(name),
            { "CREATE TABLE t (TimestampNumeric INTEGER, AutoTickCount INTEGER)",
                "INSERT INTO t VALUES (1, 1)" }));
    }
    QVERIFY(TestSupport::execOnDatabase(file("a2"), { "DROP TABLE t" }));
    QVERIFY(TestSupport::execOnDatabase(file("c"),
        { "CREATE TABLE u (Value INTEGER)", "INSERT INTO u VALUES (7)" }));
    for (const QString& name : loaded)
        QVERIFY(m_window->loadDatabase(file(name)));
    if (answer == "-")
        m_prompts->answerText(QString(), false);
    else if (!answer.isEmpty())
        m_prompts->answerText(answer.endsWith(".sqlite") ? answer : file(answer));

    AnimatedModel model;
    // saved is passed as a full path; the result says whether the model got a database where the
    // query runs.
    QCOMPARE(m_window->useDatabaseForQuery(&model, query, file(saved)), result);
    if (result) {
        QCOMPARE(model.databaseName(), file(usedDatabase));
        QVERIFY(model.model()->rowCount() > 0);
        QCOMPARE(model.model()->query().lastQuery(), query);
        // The project's tick definition replaces the model's own.
        QCOMPARE(model.tickDefinition(), m_window->settings().postfixTickDefinition);
    }
    if (!message.isEmpty()) {
        QCOMPARE(m_prompts->asked.size(), 1);
        QCOMPARE(m_prompts->asked[0].title, message);
        // The message names the saved path, and the attempt must not create the missing file.
        QVERIFY2(m_prompts->asked[0].text.contains(file(saved)), qPrintable(m_prompts->asked[0].text));
        // The driver's own words, and no file made where the database was.
        QVERIFY2(m_prompts->asked[0].text.contains("unable to open database file"),
            qPrintable(m_prompts->asked[0].text));
        QVERIFY(!QFile::exists(file(saved)));
    } else if (dialogItems.isEmpty()) {
        QVERIFY(m_prompts->asked.isEmpty());
    } else {
        QCOMPARE(m_prompts->asked.size(), 1);
        QCOMPARE(m_prompts->asked[0].kind, QString("item"));
        QCOMPARE(m_prompts->asked[0].title, QString("Select database"));
        QCOMPARE(m_prompts->asked[0].text, QString("Select database to use with layout."));
        // The dialog lists only the databases where the query runs, in load order.
        QCOMPARE(m_prompts->asked[0].buttons, files(dialogItems));
    }
    // The final list includes any saved database loaded along the way.
    QCOMPARE(m_window->databases(), files(loadedAfter));
}

LV_TEST_MAIN(TestDatabases)
#include "test_databases.moc"
