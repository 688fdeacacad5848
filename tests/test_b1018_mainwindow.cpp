// lumivane-build-1018's main window: the query clipboard that fills itself and runs an entry on a
// single click, the Edit Query dialog of its view windows, the table window's query line, the
// "Loaded database" box and databases that keep no connection of their own.
#include "support/EarlierMainWindow.h"

#include <QDir>
#include <QInputDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QToolBar>

#include "app/Lumivane.h"
#include "builds/1018/Build1018.h"
#include "builds/earlier/ContainerPieWindow.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "core/QueryClipboardTarget.h"
#include "core/Workspace.h"
#include "widgets/StartupTips.h"

namespace {

// Stands in for the SQL query tool: records what a clipboard click hands it and, as the tool
// does after running, puts the statement back through the host.
class FakeClipboardTool : public QWidget, public QueryClipboardTarget
{
public:
    // Statements handed to this tool by clipboard clicks, in the order they came; the click tests
    // expect exactly one entry after a run, so a second run or a run in the wrong window shows up
    // here.
    QStringList ran;
    // Records the text and then passes it back through the host, as a real tool does after running
    // it. That second step is what moves a clicked entry to the top of the clipboard, which the
    // single-click test checks.
    void runFromClipboard(const QString& text) override
    {
        ran << text;
        WindowHost::instance()->recordStatement(text);
    }
    // A fixed size hint gives the window a definite size once it sits in the workspace.
    QSize sizeHint() const override { return QSize(320, 200); }
};

// A workspace window that is not a query clipboard target, used to make some other window the
// active one.
class PlainWindow : public QWidget
{
public:
    QSize sizeHint() const override { return QSize(320, 200); }
};

// Reads every row's text from top to bottom, so a test can compare the clipboard's whole order
// with one QStringList. An empty list gives an empty result.
QStringList entries(QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

}

using namespace EarlierMainWindow;

// Each test gets a fresh folder holding a.db and b.db, written with 1000 rows each, and a new main
// window. Cleanup expects stopAndLeaveFolder to return 0.
class TestB1018MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void clipboardWithoutLastQueryField();
    void addingMovesTheFirstEqualEntryToTheTop_data();
    void addingMovesTheFirstEqualEntryToTheTop();
    void singleClickRunsInTheActiveQueryToolOnly();
    void editQueryDialog_data();
    void editQueryDialog();
    void editQueryKeepsALongStatementWhole();
    void typedStatementRunsOnceAndGoesToTheClipboard();
    void loadDatabaseBox_data();
    void loadDatabaseBox();

private:
    // Creates a window, adds it to the workspace, titles it and makes it the active window. Which
    // window is active is what decides whether a clipboard click runs anywhere.
    template <class Window> Window* addWindow(const QString& title);
    QString dbPath(const QString& name) const { return QDir::current().absoluteFilePath(name); }
    // Clicks a clipboard row with the mouse, as a user does, rather than calling the run method
    // directly.
    void clickEntry(int row);

    // Filled by startInFreshFolder in init and handed back to stopAndLeaveFolder in cleanup.
    QTemporaryDir* m_dir = nullptr;
    // Scripted answers for the prompts, together with a record of every prompt asked; tests that
    // expect no prompt check that asked is empty.
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    MainWindowFiles1018* m_files = nullptr;
};

void TestB1018MainWindow::init()
{
    QVERIFY(startInFreshFolder(m_dir, m_prompts, m_main, m_files));
    QVERIFY(writeNumbers(dbPath("a.db"), 1000));
    QVERIFY(writeNumbers(dbPath("b.db"), 1000));
}

void TestB1018MainWindow::cleanup()
{
    QCOMPARE(stopAndLeaveFolder(m_dir, m_prompts, m_main), 0);
}

template <class Window> Window* TestB1018MainWindow::addWindow(const QString& title)
{
    auto* window = new Window;
    // Closing the window deletes it, so the workspace never keeps hidden windows that could still
    // count as active.
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_main->addWorkspaceWindow(window);
    window->setWindowTitle(title);
    // Activates the window explicitly, so the outcome does not depend on focus order.
    m_main->workspace()->setActiveWindow(window);
    return window;
}

void TestB1018MainWindow::clickEntry(int row)
{
    QListWidget* list = m_main->queryClipboard;
    // visualItemRect is empty for a row that isn't laid out on screen, for example while the dock
    // is hidden. QVERIFY then records the failure and returns from this helper before the mouse is
    // clicked.
    const QRect rect = list->visualItemRect(list->item(row));
    QVERIFY(!rect.isEmpty());
    // Clicks the centre of the row's rectangle on the viewport, which is the widget that receives
    // mouse events for the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

void TestB1018MainWindow::clipboardWithoutLastQueryField()
{
    // Unchecking first means that trigger() checks the action and shows the dock, whatever state
    // it was in before.
    m_main->actionQuery_Clipboard->setChecked(false);
    m_main->actionQuery_Clipboard->trigger();
    QVERIFY(m_main->dockWidget->isVisible());
    QVERIFY(m_main->queryClipboard->isVisible());
    // None of the Last Query widgets may show. The object name in the failure message says which
    // one was visible.
    for (QWidget* absent : { static_cast<QWidget*>(m_main->lastQueryLineEdit),
             static_cast<QWidget*>(m_main->addLastQueryPushButton),
             static_cast<QWidget*>(m_main->removeSelectedQueryPushButton),
             static_cast<QWidget*>(m_main->lastQueryLabel) })
        QVERIFY2(!absent->isVisible(), qPrintable(absent->objectName()));
    // The clipboard's tooltip and What's This text must match exactly.
    QCOMPARE(m_main->queryClipboard->toolTip(), QString("Click query to execute"));
    QCOMPARE(m_main->queryClipboard->whatsThis(), QString("Stores SQL queries manually entered"));

    // A statement that ran somewhere goes to the top, not into a Last Query field.
    m_main->recordStatement("SELECT 1");
    // Trace: SELECT 1 gives [SELECT 1]; SELECT 2 goes on top, giving [SELECT 2, SELECT 1]; SELECT
    // 1 again moves the existing entry up, giving [SELECT 1, SELECT 2], with no duplicate added.
    m_main->recordStatement("SELECT 2");
    m_main->recordStatement("SELECT 1");
    QCOMPARE(entries(m_main->queryClipboard), QStringList({ "SELECT 1", "SELECT 2" }));
    // The Last Query field stays empty even though statements were recorded.
    QVERIFY(m_main->lastQueryLineEdit->text().isEmpty());

    // The About action has nothing to show.
    m_main->actionAbout->trigger();
    // The About action asks no prompt at all.
    QVERIFY(m_prompts->asked.isEmpty());
}

// Each row fills the clipboard with before, adds one text and expects after. Only the first equal
// entry moves: in B,C,A,A the A at row 2 goes to the top, giving A,B,C,A, and the A at row 3
// stays. The comparison is case-sensitive, so "SELECT 1" is a new entry next to "select 1". An
// empty text leaves the list untouched.
void TestB1018MainWindow::addingMovesTheFirstEqualEntryToTheTop_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("first equal moves up, a later one stays")
        << QStringList({ "A", "B", "A" }) << "A" << QStringList({ "A", "B", "A" });
    QTest::newRow("lower entry moves to the top")
        << QStringList({ "B", "C", "A", "A" }) << "A" << QStringList({ "A", "B", "C", "A" });
    QTest::newRow("new text goes on top") << QStringList({ "A", "B" }) << "C"
                                          << QStringList({ "C", "A", "B" });
    QTest::newRow("case counts") << QStringList({ "select 1" }) << "SELECT 1"
                                 << QStringList({ "SELECT 1", "select 1" });
    QTest::newRow("empty text ignored") << QStringList({ "A", "B" }) << ""
                                        << QStringList({ "A", "B" });
    QTest::newRow("into an empty list") << QStringList() << "A" << QStringList({ "A" });
}

void TestB1018MainWindow::addingMovesTheFirstEqualEntryToTheTop()
{
    QFETCH(QStringList, before);
    QFETCH(QString, added);
    QFETCH(QStringList, after);
    m_main->queryClipboard->addItems(before);
    // Puts the current row on the last entry, so the check below that it became 0 means something.
    // On an empty list count()-1 is -1, which leaves no current row.
    m_main->queryClipboard->setCurrentRow(m_main->queryClipboard->count() - 1);
    m_main->addToQueryClipboard(added);
    QCOMPARE(entries(m_main->queryClipboard), after);
    // The current row is checked only when something was added, because an empty text changes
    // nothing.
    if (!added.isEmpty())
        QCOMPARE(m_main->queryClipboard->currentRow(), 0);
}

void TestB1018MainWindow::singleClickRunsInTheActiveQueryToolOnly()
{
    // Shows the dock so that the rows have on-screen rectangles to click.
    m_main->dockWidget->show();
    m_main->queryClipboard->addItems({ "SELECT 3", "SELECT 2", "SELECT 1" });
    auto* tool = addWindow<FakeClipboardTool>("SQL Query Tool:1");
    // Waits until the list is exposed; before that, visualItemRect and mouse clicks would not
    // reach the items.
    QVERIFY(QTest::qWaitForWindowExposed(m_main->queryClipboard));

    // One click (no double click) runs the entry, which comes back to the top.
    clickEntry(1);
    QCOMPARE(tool->ran, QStringList("SELECT 2"));
    QCOMPARE(entries(m_main->queryClipboard), QStringList({ "SELECT 2", "SELECT 3", "SELECT 1" }));

    // Another window active: nothing happens, even one that could take the statement.
    auto* other = addWindow<PlainWindow>("Table:2");
    QCOMPARE(m_main->workspace()->activeWindow(), static_cast<QWidget*>(other));
    clickEntry(2);
    // This window implements the same target interface but is titled as a pie chart. Clicking
    // while it is active must still run nothing, so implementing the interface alone is not
    // enough.
    auto* impostor = addWindow<FakeClipboardTool>("Pie Chart:3");
    clickEntry(2);
    // The first tool still holds only its one earlier run.
    QCOMPARE(tool->ran, QStringList("SELECT 2"));
    QVERIFY(impostor->ran.isEmpty());

    // No window at all: nothing either.
    for (QWidget* window : m_main->workspace()->windowList())
        delete window;
    QVERIFY(!m_main->workspace()->activeWindow());
    clickEntry(0);
    // With no window, a click runs nothing and so leaves the order as it was.
    QCOMPARE(entries(m_main->queryClipboard), QStringList({ "SELECT 2", "SELECT 3", "SELECT 1" }));
    // A click with no query tool asks no prompt either.
    QVERIFY(m_prompts->asked.isEmpty());
}

// The answers are consumed in order: a text, "<cancel>" for a cancelled dialog, or "<ok>" for a
// message box. rowsInA is the row count of a.db afterwards, which shows whether a statement
// actually ran against that file.
void TestB1018MainWindow::editQueryDialog_data()
{
    // Answers to the dialog: a text, or "<cancel>"; "<ok>" answers a message box.
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("asked");       // kind:title of each prompt
    QTest::addColumn<QString>("query");            // the window's query afterwards
    QTest::addColumn<int>("rows");                 // its rows afterwards
    QTest::addColumn<QStringList>("clipboard");
    QTest::addColumn<int>("rowsInA");

    // The starting query, which gives 20 rows in the window.
    const QString original = "SELECT name, id FROM t WHERE id <= 20";
    // Cancelling changes nothing and records nothing.
    QTest::newRow("cancelled") << QStringList("<cancel>") << QStringList("text:Edit Query")
                               << original << 20 << QStringList() << 1000;
    // An empty answer is treated like cancelling.
    QTest::newRow("empty") << QStringList("") << QStringList("text:Edit Query") << original << 20
                           << QStringList() << 1000;
    // Re-entering the same text does not count as an edit, so the clipboard stays empty.
    QTest::newRow("unchanged") << QStringList(original) << QStringList("text:Edit Query")
                               << original << 20 << QStringList() << 1000;
    // A failing statement brings up a warning box titled with the statement and then the dialog
    // again. Cancelling that second dialog keeps the original query.
    QTest::newRow("error, asked again, then cancelled")
        << QStringList({ "SELECT nope FROM t", "<ok>", "<cancel>" })
        << QStringList({ "text:Edit Query", "message:SELECT nope FROM t", "text:Edit Query" })
        << original << 20 << QStringList() << 1000;
    QTest::newRow("error, then a good one")
        << QStringList({ "SELECT nope FROM t", "<ok>", "SELECT name, id FROM t WHERE id <= 5" })
        << QStringList({ "text:Edit Query", "message:SELECT nope FROM t", "text:Edit Query" })
        << "SELECT name, id FROM t WHERE id <= 5" << 5
        << QStringList("SELECT name, id FROM t WHERE id <= 5") << 1000;
    // The INSERT changes a.db from 1000 to 1001 rows, which shows it ran exactly once and on the
    // pie window's own file. The window then shows 0 rows and keeps the INSERT as its query.
    QTest::newRow("insert runs once, on its own database")
        << QStringList("INSERT INTO t VALUES (5000, 1, 'x')") << QStringList("text:Edit Query")
        << "INSERT INTO t VALUES (5000, 1, 'x')" << 0
        << QStringList("INSERT INTO t VALUES (5000, 1, 'x')") << 1001;
}

void TestB1018MainWindow::editQueryDialog()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, asked);
    QFETCH(QString, query);
    QFETCH(int, rows);
    QFETCH(QStringList, clipboard);
    QFETCH(int, rowsInA);

    const QString original = "SELECT name, id FROM t WHERE id <= 20";
    // The pie window that is edited, on a.db.
    ContainerPieWindow* pie = m_files->createPieWindow("Pie Chart", original, dbPath("a.db"));
    // Made last, so the default connection (and any connection opened last) is b.db's.
    ContainerPieWindow* later = m_files->createPieWindow("Pie Chart", original, dbPath("b.db"));
    m_main->workspace()->setActiveWindow(pie);
    QVERIFY(QTest::qWaitForWindowExposed(pie));
    // The original query shows as 5 slices before the edit.
    QCOMPARE(pie->orderedSlices().size(), 5);

    // All answers are queued before the click, because the dialog and any message boxes are asked
    // during that one click.
    for (const QString& answer : answers) {
        if (answer == "<cancel>")
            m_prompts->answerText(QString(), false);
        else if (answer == "<ok>")
            m_prompts->answerButton(QMessageBox::Ok);
        else
            m_prompts->answerText(answer);
    }
    // Through the window's own toolbar button.
    QWidget* button = pie->mainToolBar->widgetForAction(pie->actionEdit_SQL);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);

    // Each prompt is reduced to "kind:title", so the whole sequence can be compared with the asked
    // column.
    QStringList seen;
    for (const ScriptedPrompts::Asked& prompt : m_prompts->asked) {
        seen << prompt.kind + ":" + prompt.title;
        if (prompt.kind == "text") {
            QCOMPARE(prompt.text, QString("SQL Query"));
            // Offered again with the window's (unchanged) query, not the failed one.
            QCOMPARE(prompt.initial, original);
        } else {
            QCOMPARE(prompt.icon, QMessageBox::Warning);
            QVERIFY2(prompt.text.contains("no such column"), qPrintable(prompt.text));
        }
    }
    // The prompts must come in exactly the expected order and number.
    QCOMPARE(seen, asked);
    QCOMPARE(pie->queryText(), query);
    QCOMPARE(rowCountFetchAll(pie->model()), rows);
    QCOMPARE(entries(m_main->queryClipboard), clipboard);
    // a.db shows whether the statement ran, and b.db, the database opened last, must never change.
    QCOMPARE(countRows(dbPath("a.db")), rowsInA);
    QCOMPARE(countRows(dbPath("b.db")), 1000);
    // The other pie window on b.db keeps its query.
    QCOMPARE(later->queryText(), original);
    // After a successful edit to the id <= 5 query, the chart again shows 5 slices.
    if (rows == 5)
        QCOMPARE(pie->orderedSlices().size(), 5);
}

void TestB1018MainWindow::editQueryKeepsALongStatementWhole()
{
    // Longer than a line edit keeps by default (32,767 characters).
    const QString longQuery
        = "SELECT name, id FROM t WHERE name <> '" + QString(40000, QLatin1Char('x')) + "'";
    ContainerPieWindow* pie = m_files->createPieWindow("Pie Chart", longQuery, dbPath("a.db"));
    // The window keeps the whole statement from the start.
    QCOMPARE(pie->queryText(), longQuery);

    // The real dialog: the user adds a condition at the end of the preset text and presses OK.
    Prompts::setInstance(nullptr);
    // -1 means no input dialog has been seen yet. Only the first dialog is edited, so if the
    // dialog came back after a failure it would be rejected and listed.
    int presetLength = -1;
    QStringList others; // any further dialog is closed, and fails the test below
    QTimer poll;
    // trigger() blocks inside the dialog's own event loop. This 20 ms timer still fires there and
    // drives whatever modal widget is on screen.
    connect(&poll, &QTimer::timeout, this, [&]() {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (dialog && presetLength < 0) {
            presetLength = dialog->textValue().size();
            dialog->setTextValue(dialog->textValue() + " AND id <= 5");
            dialog->accept();
        } else if (auto* box = qobject_cast<QDialog*>(modal)) {
            others << box->windowTitle();
            box->reject();
        }
    });
    poll.start(20);
    // Returns only after every dialog it opened has been closed.
    pie->actionEdit_SQL->trigger();
    poll.stop();
    Prompts::setInstance(m_prompts);

    QCOMPARE(others, QStringList());
    // The dialog was preset with all 40,039 characters, not cut short at the line edit's limit.
    QCOMPARE(presetLength, longQuery.size());
    QCOMPARE(pie->queryText(), longQuery + " AND id <= 5");
    // The appended condition leaves 5 rows.
    QCOMPARE(rowCountFetchAll(pie->model()), 5);
    QCOMPARE(m_main->queryClipboard->item(0)->text(), longQuery + " AND id <= 5");
}

void TestB1018MainWindow::typedStatementRunsOnceAndGoesToTheClipboard()
{
    // Three table windows, with a.db's window in the middle: a statement sent to the wrong
    // window's database would change b.db.
    m_files->createTableWindow("Table", "SELECT * FROM t", dbPath("b.db"));
    ContainerTableWindow* table = m_files->createTableWindow("Table", "SELECT * FROM t", dbPath("a.db"));
    // Made last, so b.db's window is not the one the default connection would name.
    m_files->createTableWindow("Table", "SELECT * FROM t", dbPath("b.db"));
    m_main->workspace()->setActiveWindow(table);
    QVERIFY(QTest::qWaitForWindowExposed(table));
    // One entry already in the clipboard, so the test can see the statement arrive on top of it.
    m_main->queryClipboard->addItems({ "SELECT 1" });

    const QString insert = "INSERT INTO t VALUES (5000, 1, 'x')";
    // Clears the line and types the statement key by key, then presses Return, as a user does.
    table->sqlQueryLineEdit->clear();
    table->sqlQueryLineEdit->setFocus();
    QTest::keyClicks(table->sqlQueryLineEdit, insert);
    QTest::keyClick(table->sqlQueryLineEdit, Qt::Key_Return);
    // One more row in a.db and none in b.db: the statement ran once, on the active window's own
    // file.
    QCOMPARE(countRows(dbPath("a.db")), 1001);
    QCOMPARE(countRows(dbPath("b.db")), 1000);
    // The INSERT goes to the top, above the entry already there.
    QCOMPARE(entries(m_main->queryClipboard), QStringList({ insert, "SELECT 1" }));
    // The window's query becomes the typed statement.
    QCOMPARE(table->queryText(), insert);

    // A failing statement: the line gets the window's query back, nothing else changes.
    table->sqlQueryLineEdit->selectAll();
    QTest::keyClicks(table->sqlQueryLineEdit, "SELECT nope FROM t");
    QTest::keyClick(table->sqlQueryLineEdit, Qt::Key_Return);
    // After the failure the line shows the window's query again, which is still the INSERT, and
    // the clipboard is unchanged.
    QCOMPARE(table->sqlQueryLineEdit->text(), insert);
    QCOMPARE(entries(m_main->queryClipboard), QStringList({ insert, "SELECT 1" }));

    // A working one replaces the view's rows.
    table->sqlQueryLineEdit->selectAll();
    QTest::keyClicks(table->sqlQueryLineEdit, "SELECT id FROM t WHERE id > 990");
    QTest::keyClick(table->sqlQueryLineEdit, Qt::Key_Return);
    // 11 rows, and the inserted row with id 5000 is one of them.
    QCOMPARE(rowCountFetchAll(table->model()), 11);
    QCOMPARE(m_main->queryClipboard->item(0)->text(), QString("SELECT id FROM t WHERE id > 990"));
    // Running the SELECT did not run the earlier INSERT again.
    QCOMPARE(countRows(dbPath("a.db")), 1001);
    // No prompt appeared, not even for the failed statement.
    QVERIFY(m_prompts->asked.isEmpty());
}

// The "Loaded database" box appears only when no query tool is open, and a file that cannot be
// loaded gets the "Can't open file" box instead.
void TestB1018MainWindow::loadDatabaseBox_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("toolOpen");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("no tool open") << "a.db" << false
                                  << QStringList({ "open:Open Database", "message:Loaded database" });
    QTest::newRow("a tool open") << "a.db" << true << QStringList("open:Open Database");
    QTest::newRow("load failed") << "missing.db" << false
                                 << QStringList({ "open:Open Database", "message:Can't open file" });
}

void TestB1018MainWindow::loadDatabaseBox()
{
    QFETCH(QString, file);
    QFETCH(bool, toolOpen);
    QFETCH(QStringList, asked);
    // A fake tool titled as an SQL query tool counts as an open query tool.
    if (toolOpen)
        addWindow<FakeClipboardTool>("SQL Query Tool:1");
    const QString path = dbPath(file);
    // First the file path for the open dialog, then one OK for each message box expected after it.
    m_prompts->answerText(path);
    for (int box = 1; box < asked.size(); ++box)
        m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionLoad_Database->trigger();

    QStringList seen;
    for (const ScriptedPrompts::Asked& prompt : m_prompts->asked)
        seen << prompt.kind + ":" + prompt.title;
    QCOMPARE(seen, asked);
    // Only a.db exists, so it is the only file that can load.
    const bool loaded = file == "a.db";
    QCOMPARE(m_main->databases().contains(path), loaded);
    if (loaded && !toolOpen) {
        // The loaded box is informational and names the full path.
        QCOMPARE(m_prompts->asked.last().icon, QMessageBox::Information);
        QCOMPARE(m_prompts->asked.last().text,
            "Loaded " + path
                + ". Execute Queries / SQL Query from the file menu to run SQL queries on this "
                  "database.");
    }
    // Loading only probed the file: no connection is left under its path or the probe's name.
    QVERIFY(!QSqlDatabase::contains(path));
    QVERIFY(!QSqlDatabase::contains("TEMP"));
    // Trying missing.db did not create the file.
    QVERIFY(!QFile::exists(dbPath("missing.db")));
    if (loaded) {
        // After loading, the timestamp column box selects TimestampNumeric.
        QCOMPARE(m_main->timestampColumnComboBox->currentText(), QString("TimestampNumeric"));
        // Unloads the database, so databases() is empty again before cleanup.
        m_main->unloadDatabase(path);
        QVERIFY(m_main->databases().isEmpty());
    }
}

// Builds main() for this test class.
LV_TEST_MAIN(TestB1018MainWindow)
#include "test_b1018_mainwindow.moc"
