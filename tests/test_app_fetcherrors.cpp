// The earlier programs' view windows when the rows of their query stop short while they are
// read (a damaged page, a value SQLite cannot compute in a later row): the window keeps the rows
// read before and a message box names the query and the cause; a statement typed into a table
// window that fails changes nothing in the window.
#include "support/EarlierMainWindow.h"
#include "support/FetchFailures.h"

#include <QTableView>

#include "builds/1012/Build1012.h"
#include "views/table/TableWindowState.h"

using namespace EarlierMainWindow;

namespace {

void programRows()
{
    QTest::addColumn<int>("program");
}

// A string as the stream files hold it (UTF-16, big-endian), for patching a saved layout.
QByteArray streamText(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    return bytes;
}

}

class TestAppFetchErrors : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void layoutWindowsKeepTheRowsAndTellTheError_data();
    void layoutWindowsKeepTheRowsAndTellTheError();
    void tableTellsAnErrorFoundWhileScrolling_data();
    void tableTellsAnErrorFoundWhileScrolling();
    void typedQueryThatFailsChangesNothing_data();
    void typedQueryThatFailsChangesNothing();

private:
    bool startProgram(Program program);
    QString database() const { return QDir::current().absoluteFilePath("damaged.sqlite"); }

    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    MainWindowFiles1018* m_files = nullptr;
};

void TestAppFetchErrors::cleanup()
{
    if (m_dir)
        QCOMPARE(stopAndLeaveFolder(m_dir, m_prompts, m_main), 0);
}

bool TestAppFetchErrors::startProgram(Program program)
{
    install(program);
    return startInFreshFolder(m_dir, m_prompts, m_main, m_files)
        && FetchFailures::writeDamagedDatabase(database(), 100, 3000);
}

void TestAppFetchErrors::layoutWindowsKeepTheRowsAndTellTheError_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("query");
    for (const Program program : { B1018, B1012 }) {
        const char* name = program == B1018 ? "1018" : "1012";
        QTest::addRow("%s table", name) << int(program) << "table" << "SELECT * FROM early";
        QTest::addRow("%s pie chart", name) << int(program) << "pie" << "SELECT note, id FROM early";
    }
}

// A layout whose windows read a damaged database, loaded as a user loads one: each window keeps
// the rows read before the damaged page, one message names the query and the cause, and the
// database and the layout file stay as they were.
void TestAppFetchErrors::layoutWindowsKeepTheRowsAndTellTheError()
{
    QFETCH(int, program);
    QFETCH(QString, kind);
    QFETCH(QString, query);
    QVERIFY(startProgram(Program(program)));
    // Saved while the query still ends before the damaged page; the same length afterwards.
    const QString ending = " LIMIT 0040";
    const QString widened = " LIMIT 9999";
    if (kind == "table")
        m_files->createTableWindow("Table", query + ending, database());
    else
        m_files->createPieWindow("Pie Chart", query + ending, database());
    QCOMPARE(m_prompts->titles(), QStringList());
    const QString layout = QDir::current().absoluteFilePath("damaged.lvt");
    QVERIFY(m_files->saveLayout(layout));
    QByteArray bytes = fileBytes(layout);
    QVERIFY(bytes.contains(streamText(ending)));
    bytes.replace(streamText(ending), streamText(widened));
    QVERIFY(writeBytes(layout, bytes));
    m_files->closeAllWorkspaceWindows();
    QCoreApplication::processEvents();
    const QByteArray databaseBytes = fileBytes(database());

    m_prompts->answerText(layout);
    m_prompts->answerButton(QMessageBox::Ok);
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionLoad_Layout->trigger();

    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout", "Cannot run queries", "Layout Loaded" }));
    const QString told = m_prompts->asked.at(1).text;
    QVERIFY2(told.contains(query + widened) && told.contains(database())
            && told.contains("database disk image is malformed"),
        qPrintable(told));
    const QList<QWidget*> windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), 1);
    auto* rows = dynamic_cast<AnimatedRowSet*>(windows.first());
    QVERIFY(rows);
    const int read = rowCountFetchAll(rows->model());
    QVERIFY2(read > 40 && read < 100, qPrintable(QString::number(read)));
    QCOMPARE(rows->queryText(), query + widened);
    QCOMPARE(fileBytes(database()), databaseBytes);
    QCOMPARE(fileBytes(layout), bytes);
}

void TestAppFetchErrors::tableTellsAnErrorFoundWhileScrolling_data()
{
    programRows();
    QTest::newRow("1018") << int(B1018);
    QTest::newRow("1012") << int(B1012);
}

// The table view reads rows as it needs them: the damaged page of table "late" lies past the
// rows shown first, and scrolling to the end reaches it. The rows read stay, and the window
// tells the error then.
void TestAppFetchErrors::tableTellsAnErrorFoundWhileScrolling()
{
    QFETCH(int, program);
    QVERIFY(startProgram(Program(program)));
    ContainerTableWindow* window = m_files->createTableWindow("Table", "SELECT * FROM late", database());
    QVERIFY(window && window->tableView());
    QVERIFY(m_prompts->asked.isEmpty());
    QTableView* view = window->tableView();
    QTRY_VERIFY(view->isVisible());
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 0));
    m_prompts->answerButton(QMessageBox::Ok);
    for (int i = 0; i < 40 && m_prompts->asked.isEmpty(); ++i) {
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        QTest::qWait(10);
    }
    QCOMPARE(m_prompts->titles(), QStringList("Cannot run query"));
    const QString told = m_prompts->asked.first().text;
    QVERIFY2(told.contains("SELECT * FROM late") && told.contains("database disk image is malformed"),
        qPrintable(told));
    const int read = window->model()->rowCount();
    QVERIFY2(read > 2900 && read < 3000, qPrintable(QString::number(read)));
    QCOMPARE(window->model()->index(read - 1, 0).data().toInt(), read - 1);
}

void TestAppFetchErrors::typedQueryThatFailsChangesNothing_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("typed");
    for (const Program program : { B1018, B1012 }) {
        const char* name = program == B1018 ? "1018" : "1012";
        QTest::addRow("%s unknown table", name) << int(program) << "SELECT * FROM nowhere";
        QTest::addRow("%s damaged page", name) << int(program) << "SELECT * FROM late";
        QTest::addRow("%s integer overflow at row 500", name)
            << int(program) << QString(FetchFailures::OverflowAt500Query);
    }
}

// A statement typed into the table window's query line that fails, when SQLite compiles it or
// part way through its rows, leaves the window's rows, view and saved query as they were and puts
// the window's query back into the line.
void TestAppFetchErrors::typedQueryThatFailsChangesNothing()
{
    QFETCH(int, program);
    QFETCH(QString, typed);
    QVERIFY(startProgram(Program(program)));
    const QString query = "SELECT * FROM early LIMIT 40";
    ContainerTableWindow* window = m_files->createTableWindow("Table", query, database());
    QVERIFY(window && window->tableView());
    QTableView* view = window->tableView();
    TableWindowState before;
    window->captureState(before);
    const QByteArray databaseBytes = fileBytes(database());
    const int clipboardRows = m_main->queryClipboard->count();

    window->sqlQueryLineEdit->clear();
    window->sqlQueryLineEdit->setFocus();
    QTest::keyClicks(window->sqlQueryLineEdit, typed);
    QTest::keyClick(window->sqlQueryLineEdit, Qt::Key_Return);

    // The line getting the window's query back is the whole answer: no box is shown.
    QVERIFY2(m_prompts->asked.isEmpty(), qPrintable(m_prompts->titles().join(", ")));
    QCOMPARE(window->sqlQueryLineEdit->text(), query);
    QCOMPARE(window->tableView(), view);
    QCOMPARE(rowCountFetchAll(window->model()), 40);
    TableWindowState after;
    window->captureState(after);
    QCOMPARE(after.queries, before.queries);
    QCOMPARE(after.databaseNames, before.databaseNames);
    QCOMPARE(fileBytes(database()), databaseBytes);
    QCOMPARE(m_main->queryClipboard->count(), clipboardRows);
}

LV_TEST_MAIN(TestAppFetchErrors)
#include "test_app_fetcherrors.moc"
