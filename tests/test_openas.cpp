/*
 * Drives an SQL query tool inside a fresh main window for each test and checks what its open-as
 * actions do: which workspace windows appear, with which numbered titles, which query and database
 * they show, and which message boxes come up. Each test opens a tool through openTool, fills input
 * tabs with setInput, triggers an action, and compares newWindowTitles against a window count
 * taken just before. Window numbers come from peekNextNumber, which uses up a number itself, so
 * expected numbers are offsets from that probe. Message boxes go to ScriptedPrompts, whose answers
 * are queued before the action, and cleanup requires every queued answer to have been used.
 */
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "builds/newest/PieWindow.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "views/query/QueryInputTab.h"
#include "views/query/QueryOutputTab.h"
#include "views/query/SQLQueryTool.h"
#include "views/query/SQLQueryToolHelp.h"
#include "views/query/SQLQueryToolOutputTab.h"
#include "builds/newest/TableWindow.h"

#include <QBuffer>
#include <QPointer>
#include <QTableView>

namespace {

// Title and text of the warning the tests expect when an action finds no query results to show.
const char* const noQueriesTitle = "No queries to display";
const char* const noQueriesText = "Type an SQL query and press execute, or click on the tree view "
                                  "to generate a query automatically.";

// Finds a tool action by its object name so data rows can refer to actions as strings; it returns
// null when nothing matches, and callers trigger the result without checking it.
QAction* actionNamed(SQLQueryTool* tool, const QString& name)
{
    return tool->findChild<QAction*>(name);
}

// Returns the query behind a result tab; a tab that is not a QueryOutputTab, such as Messages,
// gives an empty string.
QString resultQuery(SQLQueryTool* tool, int index)
{
    auto* page = dynamic_cast<QueryOutputTab*>(tool->tabWidget->widget(index));
    return page ? page->query : QString();
}

// Returns the text of the newest entry in the tool's message list, or an empty string when the
// list is empty.
QString lastMessage(SQLQueryTool* tool)
{
    const int n = tool->listWidget->count();
    return n ? tool->listWidget->item(n - 1)->text() : QString();
}

// PNG bytes as an SQLite blob literal.
QString pngBlobLiteral(const QImage& image)
{
    // Saves the image into memory through a QBuffer, then hex-encodes the bytes inside X'...' so
    // the literal can be placed straight into an INSERT.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "X'" + QString::fromLatin1(bytes.toHex()) + "'";
}

}

// Qt Test fixture: each private slot is a test or its _data table, and init and cleanup run around
// every test.
class TestOpenAs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void actionsWithoutResultsWarn_data();
    void actionsWithoutResultsWarn();
    void viewActionsOpenTitledWindows_data();
    void viewActionsOpenTitledWindows();
    void repeatedActionDoesNotRunAgain();
    void failedRunStillOpensPreviousResult();
    void cloneTakesResultsShownBeforePress();
    void cloneWithoutResultsStillOpensATool_data();
    void cloneWithoutResultsStillOpensATool();
    void imageDoubleClickOpensViewer();
    void unavailableViewsSayThatAndOpenNothing_data();
    void unavailableViewsSayThatAndOpenNothing();
    void unequalListsOpenOnlyCompletePairs_data();
    void unequalListsOpenOnlyCompletePairs();
    void helpBoxesDoNotBlockAndWizardInforms();

private:
    SQLQueryTool* openTool(const QStringList& databases);
    void setInput(SQLQueryTool* tool, int tab, const QString& text);
    void runInput(SQLQueryTool* tool, int tab, const QString& text);
    // Titles of the workspace windows opened since `before` windows were there.
    QStringList newWindowTitles(int before) const;
    int windowCount() const { return m_main->workspace()->windowList().size(); }
    QWidget* lastWindow() const { return m_main->workspace()->windowList().last(); }
    // The number the next numbered window would get (takes it, from a throwaway widget).
    int peekNextNumber();

    // Working directory entered once for the whole test case and deleted in cleanupTestCase.
    QTemporaryDir* m_workDir = nullptr;
    // Per-test directory for database files, created in init and removed in cleanup.
    QTemporaryDir* m_dataDir = nullptr;
    Lumivane* m_main = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    QString m_database;
};

void TestOpenAs::initTestCase()
{
    // Every test runs inside a single fresh working directory, set up once here.
    m_workDir = TestSupport::enterFreshWorkingDirectory();
}

void TestOpenAs::init()
{
    // Each test gets a new main window, a new prompt script and a 20-row logger database, so
    // window numbers and state do not carry over between tests.
    m_dataDir = new QTemporaryDir;
    m_prompts = new ScriptedPrompts;
    m_main = new Lumivane;
    // The window is registered both as the global main window and as the window host, so code that
    // reaches either one finds this test's instance.
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
    m_main->resize(1100, 800);
    m_database = m_dataDir->filePath("run.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(m_database, 20));
    QVERIFY(m_main->loadDatabase(m_database));
}

void TestOpenAs::cleanup()
{
    MainWindowFixture::stop(m_main);
    // Any queued answer still unused here means an expected box never appeared.
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    m_prompts = nullptr;
    delete m_dataDir;
    m_dataDir = nullptr;
}

void TestOpenAs::cleanupTestCase()
{
    delete m_workDir;
}

SQLQueryTool* TestOpenAs::openTool(const QStringList& databases)
{
    // A database the main window already knows is not loaded again; a failed load returns null
    // before any tool opens.
    for (const QString& path : databases) {
        if (!m_main->databases().contains(path) && !m_main->loadDatabase(path))
            return nullptr;
    }
    return m_main->openSQLQueryTool(QStringList(), databases);
}

void TestOpenAs::setInput(SQLQueryTool* tool, int tab, const QString& text)
{
    // A failing QVERIFY in this void helper returns only from the helper; the calling test keeps
    // running, but the failure is still recorded.
    QVector<QueryInputTab*> inputs;
    tool->inputTabs(inputs);
    QVERIFY(tab < inputs.size());
    inputs.at(tab)->replaceText(text);
}

void TestOpenAs::runInput(SQLQueryTool* tool, int tab, const QString& text)
{
    setInput(tool, tab, text);
    // Triggering actionQuery runs the input tabs and adds their result tabs, which the tests below
    // rely on.
    tool->actionQuery->trigger();
}

QStringList TestOpenAs::newWindowTitles(int before) const
{
    // The tests treat windowList as being in opening order, so entries from index `before` onward
    // are the windows opened since.
    QStringList titles;
    const QList<QWidget*> windows = m_main->workspace()->windowList();
    for (int i = before; i < windows.size(); ++i)
        titles << windows.at(i)->windowTitle();
    return titles;
}

int TestOpenAs::peekNextNumber()
{
    // The probe is titled like any numbered window, and the text after the first colon is parsed;
    // for example, a probe titled "x:7 " returns 7, and the next real window gets 8 because the
    // probe used 7.
    QWidget probe;
    m_main->setNumberedWindowTitle(&probe, "x", QString());
    return probe.windowTitle().section(':', 1).trimmed().toInt();
}

// ---------------------------------------------------------------------------------------------

void TestOpenAs::actionsWithoutResultsWarn_data()
{
    // Each row names an action and the input it runs against.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("input");
    QTest::newRow("Table, empty input") << "actionTable" << "";
    QTest::newRow("Pie Chart, empty input") << "actionPie_Chart" << "";
    QTest::newRow("Table, only a failing statement") << "actionTable" << "SELECT * FROM nowhere";
}

void TestOpenAs::actionsWithoutResultsWarn()
{
    QFETCH(QString, action);
    QFETCH(QString, input);
    SQLQueryTool* tool = openTool({ m_database });
    QVERIFY(tool);
    setInput(tool, 0, input);
    const int before = windowCount();
    const int number = peekNextNumber();

    // The answer is queued before the trigger because the warning box is shown during the trigger
    // call itself.
    m_prompts->answerButton(QMessageBox::Ok);
    actionNamed(tool, action)->trigger();

    QCOMPARE(m_prompts->asked.size(), 1);
    QCOMPARE(m_prompts->asked.first().icon, QMessageBox::Warning);
    QCOMPARE(m_prompts->asked.first().title, QString(noQueriesTitle));
    QCOMPARE(m_prompts->asked.first().text, QString(noQueriesText));
    QCOMPARE(m_prompts->asked.first().standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(newWindowTitles(before), QStringList());
    // Only the probes used numbers, so the action took none: a probe that returned N is followed
    // by N + 1.
    QCOMPARE(peekNextNumber(), number + 1);
}

void TestOpenAs::cloneWithoutResultsStillOpensATool_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("resultTabsAfter"); // of the tool that was cloned
    // Empty input leaves the original tool with only its Messages tab.
    QTest::newRow("empty input") << "" << QStringList("Messages");
    // The clone gets the results shown before the press (none); the press runs the input.
    QTest::newRow("unrun statement") << "SELECT 1" << QStringList({ "Result 1", "Messages" });
}

void TestOpenAs::cloneWithoutResultsStillOpensATool()
{
    QFETCH(QString, input);
    QFETCH(QStringList, resultTabsAfter);
    SQLQueryTool* tool = openTool({ m_database });
    QVERIFY(tool);
    setInput(tool, 0, input);
    const int before = windowCount();
    const int number = peekNextNumber();

    // actionNew clones the tool; with no results shown it still opens the clone, and without any
    // prompt.
    tool->actionNew->trigger();

    QVERIFY(m_prompts->asked.isEmpty());
    // Only the clone opened, and it took the number right after the probe's.
    QCOMPARE(newWindowTitles(before),
        QStringList("SQL Query Tool:" + QString::number(number + 1)));
    auto* clone = qobject_cast<SQLQueryTool*>(lastWindow());
    QVERIFY(clone);
    // The clone has a single tab because there were no results for it to take.
    QCOMPARE(clone->tabWidget->count(), 1);
    QStringList tabs;
    for (int i = 0; i < tool->tabWidget->count(); ++i)
        tabs << tool->tabWidget->tabText(i);
    QCOMPARE(tabs, resultTabsAfter);
}

void TestOpenAs::viewActionsOpenTitledWindows_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("base");
    // twoDatabases adds a second database and a second input tab.
    QTest::addColumn<bool>("twoDatabases");
    QTest::newRow("Table") << "actionTable" << "Table" << false;
    QTest::newRow("Pie Chart") << "actionPie_Chart" << "Pie Chart" << false;
    // Every result tab goes to the window; its last pair decides its result and title.
    QTest::newRow("Table, two result tabs") << "actionTable" << "Table" << true;
    QTest::newRow("Pie Chart, two result tabs") << "actionPie_Chart" << "Pie Chart" << true;
    QTest::newRow("Heat Map") << "actionHeat_Map" << "Heat Map" << false;
    QTest::newRow("Scatter Plot") << "actionScatter_Plot" << "Scatter Plot" << false;
}

void TestOpenAs::viewActionsOpenTitledWindows()
{
    QFETCH(QString, action);
    QFETCH(QString, base);
    QFETCH(bool, twoDatabases);
    // A second 5-row database is written for every row but added to the tool only when
    // twoDatabases is set.
    const QString second = m_dataDir->filePath("second.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(second, 5));
    const QStringList databases = twoDatabases ? QStringList({ m_database, second })
                                               : QStringList({ m_database });
    SQLQueryTool* tool = openTool(databases);
    QVERIFY(tool);
    setInput(tool, 0, "SELECT SourceLine, FunctionCallFriendlyText, TimestampNumeric FROM functionCalls");
    if (twoDatabases)
        setInput(tool, 1, "SELECT AutoTickCount, TimestampNumeric FROM defaultPacketLogTable");
    const int before = windowCount();
    // Number the action's window should get: one past the probe's.
    const int number = peekNextNumber() + 1;

    actionNamed(tool, action)->trigger();

    // The press ran the input tabs, without touching the last-query field.
    QCOMPARE(tool->tabWidget->count(), databases.size() + 1);
    QCOMPARE(m_main->lastQueryLineEdit->text(), QString());
    QCOMPARE(m_prompts->asked.size(), 0);

    // With two databases the window shows the last pair; for example, databases {run, second} give
    // a title of "Table:N " followed by the second path, and the query from result tab 1.
    const QString expectedDatabase = databases.last();
    const QString expectedQuery = resultQuery(tool, databases.size() - 1);
    QCOMPARE(newWindowTitles(before),
        QStringList(base + ":" + QString::number(number) + " " + expectedDatabase));
    // Table and pie windows are AnimatedModel objects themselves, while a scatter plot holds
    // models and its last one is checked; any other window is cast to PieWindow.
    AnimatedModel* model = nullptr;
    if (base == "Table")
        model = qobject_cast<TableWindow*>(lastWindow());
    else if (auto* scatter = qobject_cast<ScatterPlotWindow*>(lastWindow()))
        model = scatter->modelAt(scatter->modelCount() - 1);
    else
        model = qobject_cast<PieWindow*>(lastWindow());
    QVERIFY(model);
    QCOMPARE(model->databaseName(), expectedDatabase);
    QCOMPARE(model->queryText(), expectedQuery);
    QVERIFY(model->model()->rowCount() > 0);
    QVERIFY(lastWindow()->isVisibleTo(m_main));
}

void TestOpenAs::repeatedActionDoesNotRunAgain()
{
    SQLQueryTool* tool = openTool({ m_database });
    QVERIFY(tool);
    setInput(tool, 0, "SELECT * FROM functionCalls");
    const int before = windowCount();

    tool->actionTable->trigger();
    // QPointer becomes null if the page is deleted, so the comparison below also catches a page
    // that was replaced.
    QPointer<QWidget> page = tool->tabWidget->widget(0);
    QVERIFY(page);
    tool->actionTable->trigger();

    // The same result page: nothing ran the second time.
    QCOMPARE(tool->tabWidget->widget(0), page.data());
    const QStringList titles = newWindowTitles(before);
    // Two windows with different numbered titles, one for each press.
    QCOMPARE(titles.size(), 2);
    QVERIFY(titles.at(0).startsWith("Table:"));
    QVERIFY(titles.at(1).startsWith("Table:"));
    QVERIFY(titles.at(0) != titles.at(1));
}

void TestOpenAs::failedRunStillOpensPreviousResult()
{
    SQLQueryTool* tool = openTool({ m_database });
    QVERIFY(tool);
    // A first successful run leaves a valid result page, which the pie must fall back to.
    runInput(tool, 0, "SELECT SourceLine, FunctionCallFriendlyText FROM functionCalls");
    const QString valid = resultQuery(tool, 0);
    setInput(tool, 0, "SELECT missing FROM nowhere");
    const int messages = tool->listWidget->count();
    const int before = windowCount();

    tool->actionPie_Chart->trigger();

    // The failed run adds exactly one message naming the missing table, and the pie still opens
    // from the earlier valid result.
    QCOMPARE(tool->listWidget->count(), messages + 1);
    QVERIFY2(lastMessage(tool).contains("nowhere"), qPrintable(lastMessage(tool)));
    QCOMPARE(newWindowTitles(before).size(), 1);
    auto* pie = qobject_cast<PieWindow*>(lastWindow());
    QVERIFY(pie);
    QCOMPARE(pie->queryText(), valid);
    QCOMPARE(pie->databaseName(), m_database);
}

void TestOpenAs::cloneTakesResultsShownBeforePress()
{
    const QString second = m_dataDir->filePath("second.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(second, 5));
    SQLQueryTool* tool = openTool({ m_database, second });
    QVERIFY(tool);
    // Both inputs run, giving two result tabs plus Messages.
    setInput(tool, 0, "SELECT 1 AS first;");
    setInput(tool, 1, "SELECT 2 AS second;");
    tool->actionQuery->trigger();
    QCOMPARE(tool->tabWidget->count(), 3);
    const QStringList shown = { resultQuery(tool, 0), resultQuery(tool, 1) };
    // The inputs are changed after the run so the clone's contents show whether it took the shown
    // results or the new input.
    setInput(tool, 0, "SELECT 3 AS third;");
    setInput(tool, 1, "");
    const int before = windowCount();
    const int number = peekNextNumber() + 1;

    tool->actionNew->trigger();

    // This tool ran its edited input...
    QCOMPARE(resultQuery(tool, 0), QString("SELECT 3 AS third;"));
    // ...and the clone got what was shown before.
    QCOMPARE(newWindowTitles(before), QStringList("SQL Query Tool:" + QString::number(number)));
    auto* clone = qobject_cast<SQLQueryTool*>(lastWindow());
    QVERIFY(clone);
    QCOMPARE(clone->tabWidget->count(), 3);
    QCOMPARE(QStringList({ resultQuery(clone, 0), resultQuery(clone, 1) }), shown);
    // The clone keeps the database list of the last run, in the same order.
    QCOMPARE(clone->lastRunDatabases, QStringList({ m_database, second }));
    // The clone gets two input tabs, one per database.
    QCOMPARE(clone->sqlEntryTabWidget->count(), 2);
}

void TestOpenAs::imageDoubleClickOpensViewer()
{
    // A 7x5 solid image is stored as a PNG blob next to a row whose blob is not a valid image.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    const QString pictures = m_dataDir->filePath("pictures.sqlite");
    QVERIFY(TestSupport::execOnDatabase(pictures,
        { "CREATE TABLE pics (img BLOB, name TEXT)",
            "INSERT INTO pics VALUES (" + pngBlobLiteral(picture) + ", 'green')",
            "INSERT INTO pics VALUES (X'00010203', 'not an image')" }));
    SQLQueryTool* tool = openTool({ pictures });
    QVERIFY(tool);
    runInput(tool, 0, "SELECT img, name FROM pics");
    auto* page = dynamic_cast<QueryOutputTab*>(tool->tabWidget->widget(0));
    QVERIFY(page);
    QTableView* view = page->outputTab->tableView;
    const int before = windowCount();

    // Text and bytes that are no image do nothing.
    emit view->doubleClicked(view->model()->index(0, 1));
    emit view->doubleClicked(view->model()->index(1, 0));
    QCOMPARE(newWindowTitles(before), QStringList());

    // If the probe returns 4, the viewer takes 5 from the factory and 6 when it is retitled, so
    // its title ends in ":6 ".
    const int number = peekNextNumber();
    emit view->doubleClicked(view->model()->index(0, 0));
    // The factory numbers the viewer, then it is titled once more.
    QCOMPARE(newWindowTitles(before), QStringList("Image Viewer:" + QString::number(number + 2) + " "));
    auto* viewer = qobject_cast<ImageViewer*>(lastWindow());
    QVERIFY(viewer);
    // The image came from a blob, so the viewer has no file name.
    QCOMPARE(viewer->fileName(), QString());
    QVERIFY(viewer->imageLabel()->pixmap());
    const QImage shown = viewer->imageLabel()->pixmap()->toImage();
    QCOMPARE(shown.size(), picture.size());
    // The size and the centre pixel must both match the stored picture.
    QCOMPARE(shown.pixel(3, 2), picture.pixel(3, 2));
}

void TestOpenAs::unavailableViewsSayThatAndOpenNothing_data()
{
    // Views this build has are taken away for the test, as a build without them would be.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("view");
    // withheld is the ResultView whose opener is removed for the row.
    QTest::addColumn<int>("withheld");
    QTest::newRow("Line Graph") << "actionLine_Graph" << "Line Graph" << int(Lumivane::LineGraphResult);
    QTest::newRow("Histogram") << "actionHistogram" << "Histogram" << int(Lumivane::HistogramResult);
    QTest::newRow("Symbol Chart") << "actionBubble_Chart" << "Symbol Chart" << int(Lumivane::SymbolChartResult);
    QTest::newRow("Heat Map") << "actionHeat_Map" << "Heat Map" << int(Lumivane::HeatMapResult);
    QTest::newRow("Scatter Plot") << "actionScatter_Plot" << "Scatter Plot" << int(Lumivane::ScatterPlotResult);
}

void TestOpenAs::unavailableViewsSayThatAndOpenNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, view);
    QFETCH(int, withheld);
    // A null opener stands for a build that does not include this view.
    m_main->setResultViewOpener(Lumivane::ResultView(withheld), nullptr);
    SQLQueryTool* tool = openTool({ m_database });
    QVERIFY(tool);
    runInput(tool, 0, "SELECT * FROM functionCalls");
    // The last run is recorded so the check below can show that the press ran nothing.
    const QStringList lastRun = tool->lastRunQueries;
    setInput(tool, 0, "SELECT 42");
    const int before = windowCount();
    const int number = peekNextNumber();

    m_prompts->answerButton(QMessageBox::Ok);
    actionNamed(tool, action)->trigger();

    // Exactly one prompt was shown, with this title.
    QCOMPARE(m_prompts->titles(), QStringList("View not available"));
    QCOMPARE(m_prompts->asked.first().icon, QMessageBox::Information);
    QCOMPARE(m_prompts->asked.first().text,
        QString("The %1 view is not available in this build.").arg(view));
    QCOMPARE(newWindowTitles(before), QStringList());
    // Nothing ran and no window number was used.
    QCOMPARE(tool->lastRunQueries, lastRun);
    QCOMPARE(peekNextNumber(), number + 1);
}

void TestOpenAs::unequalListsOpenOnlyCompletePairs_data()
{
    // runs is true only when both lists are non-empty; then the first query is paired with the
    // first database.
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("queries");
    QTest::addColumn<int>("databases");
    QTest::addColumn<bool>("runs");
    for (const int view : { int(Lumivane::TableResult), int(Lumivane::PieChartResult) }) {
        const QByteArray name = view == Lumivane::TableResult ? "table" : "pie";
        // Two queries with one database, or the reverse, pair only the first of each; the second
        // path is never created.
        QTest::newRow(name + ", 2 queries 1 database") << view << 2 << 1 << true;
        QTest::newRow(name + ", 1 query 2 databases") << view << 1 << 2 << true;
        QTest::newRow(name + ", 1 query no database") << view << 1 << 0 << false;
        QTest::newRow(name + ", no query 1 database") << view << 0 << 1 << false;
        QTest::newRow(name + ", empty lists") << view << 0 << 0 << false;
    }
}

void TestOpenAs::unequalListsOpenOnlyCompletePairs()
{
    QFETCH(int, view);
    QFETCH(int, queries);
    QFETCH(int, databases);
    QFETCH(bool, runs);
    const QStringList allQueries = { "SELECT SourceLine, FunctionCallFriendlyText FROM functionCalls",
        "SELECT AutoTickCount, AutoIPAddress FROM defaultPacketLogTable" };
    const QStringList allDatabases = { m_database, m_dataDir->filePath("other.sqlite") };

    // databaseName is an out parameter; starting it as "stale" shows it gets overwritten, with an
    // empty string when nothing runs.
    QString databaseName = "stale";
    QWidget* window = m_main->openResultView(Lumivane::ResultView(view),
        allQueries.mid(0, queries), allDatabases.mid(0, databases), databaseName);

    QVERIFY(window);
    auto* model = dynamic_cast<AnimatedModel*>(window);
    QVERIFY(model);
    // Running cases pair the first query with m_database.
    QCOMPARE(databaseName, runs ? m_database : QString());
    QCOMPARE(model->queryText().isEmpty(), !runs);
    QCOMPARE(model->model()->rowCount() > 0, runs);
}

void TestOpenAs::helpBoxesDoNotBlockAndWizardInforms()
{
    SQLQueryTool* tool = openTool({ m_database });
    QVERIFY(tool);

    // Two presses give two separate help boxes, both open at once.
    tool->actionHow_Do_I->trigger();
    tool->actionHow_Do_I->trigger();
    const QList<SQLQueryToolHelp*> boxes = tool->findChildren<SQLQueryToolHelp*>();
    QCOMPARE(boxes.size(), 2);
    for (SQLQueryToolHelp* box : boxes) {
        QVERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QVERIFY(box->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(box->windowTitle(), QString("SQL Query Tool Help"));
        QCOMPARE(box->text(), QString("Not Done Yet"));
        QCOMPARE(box->icon(), QMessageBox::Information);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->objectName(), QString("SQLQueryToolHelpClass"));
    }
    // No modal widget is active and no scripted prompt was asked, so the boxes did not go through
    // ScriptedPrompts.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(m_prompts->asked.size(), 0);

    // The tool keeps working while they are open.
    runInput(tool, 0, "SELECT 5");
    // One result tab plus Messages.
    QCOMPARE(tool->tabWidget->count(), 2);

    QPointer<SQLQueryToolHelp> first = boxes.first();
    // WA_DeleteOnClose deletes the box later through the event loop, so QTRY_VERIFY waits until
    // the QPointer becomes null.
    first->close();
    QTRY_VERIFY(!first);

    m_prompts->answerButton(QMessageBox::Ok);
    // Unlike help, the wizard action shows a prompt, which the queued Ok answers.
    tool->actionWizard->trigger();
    QCOMPARE(m_prompts->asked.size(), 1);
    QCOMPARE(m_prompts->asked.first().icon, QMessageBox::Information);
    QCOMPARE(m_prompts->asked.first().title, QString("TODO"));
    QCOMPARE(m_prompts->asked.first().text, QString("Not done yet."));
    QCOMPARE(m_prompts->asked.first().standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

LV_TEST_MAIN(TestOpenAs)
#include "test_openas.moc"
