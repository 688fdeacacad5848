/*
 * Tests drive the main window through its project features: the query clipboard list, the recent
 * projects menu with the file that stores it, and saving, opening, resetting and quitting
 * projects. Each test starts in a fresh working directory that holds a "Projects" folder, with a
 * newly started main window. Every dialog answer is queued on a ScriptedPrompts object before the
 * action that asks, and cleanup requires its unanswered count to be zero. Saved projects are read
 * back as XML, so tests compare element names, list values and whole element trees rather than raw
 * bytes. FakeSaveableWindow windows added through the fixture carry a payload string, which shows
 * whether a window came back from a project.
 */
#include "support/DockButtons.h"
#include "support/FakeSaveableWindow.h"
#include "support/HandXmlLayout.h"
#include "support/MainWindowFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "views/query/QueryInputTab.h"
#include "views/query/SQLQueryTool.h"
#include "widgets/StartupTips.h"

#include <QDomDocument>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSqlDatabase>

namespace {

// Succeeds only when the file opens and every byte is written, so a short write counts as failure.
// Opening with WriteOnly truncates an existing file, which lets a test replace an earlier project.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened reads as a null array. That compares equal to the null content the
// missing-file case uses, so a missing file and an empty file read the same here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns a null element when the file is unreadable or is not well-formed XML, so a caller's
// tagName check fails instead of reading garbage. QDom nodes share their document, so the returned
// element keeps the parsed tree alive after the local document goes out of scope.
QDomElement rootOfFile(const QString& path)
{
    QDomDocument document;
    if (!document.setContent(readFile(path)))
        return QDomElement();
    return document.documentElement();
}

// Same tag, same attributes (in any order), same child elements in the same order.
bool sameElement(const QDomElement& a, const QDomElement& b)
{
    // The attribute count is compared first. This catches b having extra attributes, because the
    // loop below only walks a's attributes.
    if (a.tagName() != b.tagName() || a.attributes().count() != b.attributes().count())
        return false;
    const QDomNamedNodeMap attributes = a.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        // attribute() returns the given default for a missing name. An empty value in a would
        // therefore match a missing attribute in b, and hasAttribute tells those two cases apart.
        if (b.attribute(attribute.name(), QString()) != attribute.value()
            || !b.hasAttribute(attribute.name()))
            return false;
    }
    // Child lists are walked in step and each pair is compared recursively. The element-only
    // accessors skip text and comment nodes, so whitespace between elements never matters.
    QDomElement x = a.firstChildElement();
    QDomElement y = b.firstChildElement();
    for (; !x.isNull() && !y.isNull(); x = x.nextSiblingElement(), y = y.nextSiblingElement())
        if (!sameElement(x, y))
            return false;
    // Both lists must end together. If a has three children and b has two, y goes null while x is
    // still set, and the result is false.
    return x.isNull() && y.isNull();
}

// Reads the first child named key and collects each of its children's "value" attributes in
// document order. For example, <Databases><listItem value="/a.db"/><listItem
// value="/b.db"/></Databases> gives {"/a.db", "/b.db"}. A missing key gives a null element, whose
// first child is also null, so the result is an empty list.
QStringList listValues(const QDomElement& parent, const QString& key)
{
    QStringList values;
    const QDomElement list = parent.firstChildElement(key);
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        values << e.attribute("value");
    return values;
}

// Returns the item texts in row order, the form every clipboard comparison uses.
QStringList rows(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Starts from the defaults and changes three fields, so settings read back from a project can be
// told apart from a reset. The reset postfixTickDefinition, shown in later checks, differs from
// the one set here.
ProjectSettings customSettings()
{
    ProjectSettings s;
    s.setDefaults();
    s.columnLists[ProjectSettings::Y] = QStringList { "Height", "Y" };
    s.functionCallQuery = "SELECT AutoTickCount FROM functionCalls";
    s.postfixTickDefinition = "AutoTickCount,CHANGED";
    return s;
}

}

// Qt Test runs each private slot as a test, with init before and cleanup after every one. Each
// slot ending in _data supplies the rows its namesake runs once per row.
class TestProjects : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Query clipboard
    void addLastWithEmptyLineWarns();
    void addLast_data();
    void addLast();
    void setLastQuery();
    void removeSelectedRemovesSelection();
    void doubleClickSendsToActiveSqlTool();

    // Recent projects
    void recentProjectsNewestFirstAtMostFive();
    void recentProjectsReadAtStart();
    void recentEntryOpensStoredPath();

    // Projects
    void saveQuitReopenViaRecentProjects();
    void saveAsThenSaveDifferByTipsKeyOnly();
    void saveAsAddsExtensionBeforeOverwriteQuestion_data();
    void saveAsAddsExtensionBeforeOverwriteQuestion();
    void databasesQuestion_data();
    void databasesQuestion();
    void newerProjectRefused();
    void openFaultsChangeNothing_data();
    void openFaultsChangeNothing();
    void rootProjectAndMissingKeys_data();
    void rootProjectAndMissingKeys();
    void missingDatabaseFileStillOpens();
    void unopenedDatabasesKeepTheirPlaces_data();
    void unopenedDatabasesKeepTheirPlaces();
    void saveFailuresKeepProjectUnsaved_data();
    void saveFailuresKeepProjectUnsaved();
    void quitAsksAndStaysWhenSaveFails();
    void newProjectResets();
    void dockButtonsFollowTheirDocks();
    void openProjectActionAsksAndStartsInFolder();
    void handWrittenProjectSavedAsRead_data();
    void handWrittenProjectSavedAsRead();

private:
    void startMainWindow();
    FakeSaveableWindow* addFake(const QString& title, const QString& payload,
        const QString& databaseName = QString());
    QList<FakeSaveableWindow*> fakes() const;
    QString saveProjectAs(const QString& typed);
    QString database(const QString& name);
    // A current project saved at "current.lvproj" with a window, settings, a clipboard
    // entry and one database, marked modified again afterwards.
    QString setUpCurrentProject();
    void verifyCurrentProjectUntouched(const QString& path);

    // Owned here and deleted in cleanup. It is also the current working directory, so every
    // relative path a test or the application uses lands inside it.
    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    // Replaced during some tests, which delete it and call startMainWindow to check what a fresh
    // start reads back from disk.
    Lumivane* m_main = nullptr;
};

void TestProjects::init()
{
    // The working directory is entered first, so the relative "Projects" folder below is made
    // inside it. Save As expects that folder as its dialog's starting place.
    m_dir = TestSupport::enterFreshWorkingDirectory();
    QDir().mkpath("Projects");
    m_prompts = new ScriptedPrompts;
    startMainWindow();
}

// Shared by init and by the tests that delete m_main and start again. Waiting for exposure gives
// the window real geometry before any widget is measured or clicked.
void TestProjects::startMainWindow()
{
    m_main = MainWindowFixture::start();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestProjects::cleanup()
{
    // The window is stopped before the prompt count is checked, so any answers consumed while it
    // stops are already counted.
    MainWindowFixture::stop(m_main);
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    // Moves out of the temporary directory before deleting it, so its removal never acts on the
    // process's current working directory.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

FakeSaveableWindow* TestProjects::addFake(const QString& title, const QString& payload,
    const QString& databaseName)
{
    return MainWindowFixture::addFake(m_main, title, payload, databaseName);
}

QList<FakeSaveableWindow*> TestProjects::fakes() const { return MainWindowFixture::fakes(m_main); }

// Queues only the file-name answer. A caller saving over an existing file must also queue the
// overwrite answer. The returned path mirrors the extension rule the tests expect, and the check
// is case-sensitive: "Projects/session" becomes "Projects/session.lvproj", while "a.LVPROJ"
// becomes "a.LVPROJ.lvproj".
QString TestProjects::saveProjectAs(const QString& typed)
{
    m_prompts->answerText(typed);
    m_main->on_actionSave_Project_As_activated();
    return typed.endsWith(".lvproj") ? typed : typed + ".lvproj";
}

// Writes the database file only on first use. Repeated calls for one name return the same absolute
// path and leave the file as it is.
QString TestProjects::database(const QString& name)
{
    const QString path = QDir::current().absoluteFilePath(name);
    if (!QFile::exists(path))
        TestSupport::writeLoggerDatabase(path, 4);
    return path;
}

// --- Query clipboard ---

void TestProjects::addLastWithEmptyLineWarns()
{
    // A row already in the list must survive the refused add unchanged.
    m_main->queryClipboard->addItem("kept");
    // A freshly started window has an empty last-query line edit, so this click hits the empty
    // case and raises exactly one warning.
    m_main->addLastQueryPushButton->click();
    QCOMPARE(m_prompts->asked.size(), 1);
    QCOMPARE(m_prompts->asked[0].icon, QMessageBox::Warning);
    QCOMPARE(m_prompts->asked[0].title, QString("Cannot add to query clipboard"));
    QCOMPARE(m_prompts->asked[0].text,
        QString("Last Query editbox is empty. Either type in a query manually, or use the SQL "
                "query tool to generate a query."));
    QCOMPARE(rows(m_main->queryClipboard), QStringList("kept"));
}

void TestProjects::addLast_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("added"); // pressed in order
    QTest::addColumn<QStringList>("after");
    const QStringList four { "a", "b", "c", "d" };
    // "row 3 moves to top": "d" is taken out of row 3 and put back at row 0, and rows 0 to 2 shift
    // down by one.
    QTest::newRow("new goes on top") << four << QStringList("x") << QStringList { "x", "a", "b", "c", "d" };
    QTest::newRow("row 3 moves to top") << four << QStringList("d") << QStringList { "d", "a", "b", "c" };
    // The second press finds "x" already at row 0, so moving it to the top leaves the list as
    // after the first press.
    QTest::newRow("new twice once") << four << QStringList { "x", "x" }
                                    << QStringList { "x", "a", "b", "c", "d" };
    // Only the first matching row is moved. "a" at row 0 goes to row 0 again, and the duplicate at
    // row 2 stays.
    QTest::newRow("first copy moves") << QStringList { "a", "b", "a" } << QStringList("a")
                                      << QStringList { "a", "b", "a" };
}

void TestProjects::addLast()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, added);
    QFETCH(QStringList, after);
    m_main->queryClipboard->addItems(before);
    // The flag is cleared first, so the final check shows that adding to the clipboard never marks
    // the project modified.
    m_main->setModified(false);
    for (const QString& text : added) {
        m_main->lastQueryLineEdit->setText(text);
        m_main->addLastQueryPushButton->click();
    }
    QCOMPARE(rows(m_main->queryClipboard), after);
    // After every add the top row is current, whether the text was new or moved.
    QCOMPARE(m_main->queryClipboard->currentRow(), 0);
    QVERIFY(!m_main->isModified());
}

void TestProjects::setLastQuery()
{
    // The text is far longer than the line edit. A cursor at position 0 shows the field scrolled
    // back to the start of the query.
    const QString longQuery = "SELECT " + QString("x, ").repeated(80) + "y FROM t";
    m_main->setLastQuery(longQuery);
    QCOMPARE(m_main->lastQueryLineEdit->text(), longQuery);
    QCOMPARE(m_main->lastQueryLineEdit->cursorPosition(), 0);
    // An empty query leaves the previous text in place rather than blanking the field.
    m_main->setLastQuery(QString());
    QCOMPARE(m_main->lastQueryLineEdit->text(), longQuery);
}

void TestProjects::removeSelectedRemovesSelection()
{
    QListWidget* list = m_main->queryClipboard;
    // Extended selection is switched on so that two separate rows can be selected at once.
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->addItems({ "a", "b", "c", "d" });
    list->item(0)->setSelected(true);
    list->item(2)->setSelected(true);
    m_main->removeSelectedQueryPushButton->click();
    QCOMPARE(rows(list), (QStringList { "b", "d" }));
    // After the removal nothing is selected, and the list must stay as it is.
    m_main->removeSelectedQueryPushButton->click(); // nothing selected: nothing goes
    QCOMPARE(rows(list), (QStringList { "b", "d" }));
}

void TestProjects::doubleClickSendsToActiveSqlTool()
{
    const QString db = database("one.db");
    QVERIFY(m_main->loadDatabase(db));
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList(db));
    m_main->queryClipboard->addItem("SELECT 42");
    QListWidgetItem* item = m_main->queryClipboard->item(0);

    // With this window added after the tool, the emitted double click must not put the query into
    // the tool's editor. Only once the tool is made the active window does the text arrive.
    FakeSaveableWindow* other = addFake("Table:9 one.db", "p");
    emit m_main->queryClipboard->itemDoubleClicked(item);
    QVERIFY(!tool->inputTabFor(db)->editor.toPlainText().contains("SELECT 42"));

    Q_UNUSED(other);
    m_main->workspace()->setActiveWindow(tool);
    QCOMPARE(m_main->workspace()->activeWindow(), static_cast<QWidget*>(tool));
    // With the mouse: a single click hands nothing over, a double click does.
    m_main->dockWidget->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main->queryClipboard));
    QWidget* viewport = m_main->queryClipboard->viewport();
    const QPoint centre = m_main->queryClipboard->visualItemRect(item).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(!tool->inputTabFor(db)->editor.toPlainText().contains("SELECT 42"));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    QVERIFY(tool->inputTabFor(db)->editor.toPlainText().contains("SELECT 42"));
    // Sending a query to the tool leaves it in the clipboard.
    QCOMPARE(rows(m_main->queryClipboard), QStringList("SELECT 42"));
}

// --- Recent projects ---

void TestProjects::recentProjectsNewestFirstAtMostFive()
{
    // Six paths are added, then p4 again. After the six the list is p6, p5, p4, p3, p2, because p1
    // falls off the five-entry limit. Re-adding p4 moves it to the front: p4, p6, p5, p3, p2.
    for (int i = 1; i <= 6; ++i)
        m_main->addRecentProject(QDir::current().absoluteFilePath(QString("p%1.lvproj").arg(i)));
    m_main->addRecentProject(QDir::current().absoluteFilePath("p4.lvproj"));
    QStringList expected;
    for (int i : { 4, 6, 5, 3, 2 })
        expected << QDir::current().absoluteFilePath(QString("p%1.lvproj").arg(i));
    QCOMPARE(m_main->recentProjects(), expected);
    // The most recent project path is the folder of the newest entry, not the file itself.
    QCOMPARE(m_main->mostRecentProjectPath(), QDir::current().absolutePath());

    // The list is also written to RecentProjects.xml in the working directory, newest first.
    const QDomElement root = rootOfFile("RecentProjects.xml");
    QCOMPARE(root.tagName(), QString("RecentProjects"));
    QCOMPARE(listValues(root, "recentProjects"), expected);

    // Each menu entry shows its path and carries the same path as its data, which is what
    // triggering an entry opens.
    const QList<QAction*> actions = m_main->menu_Recent_Projects->actions();
    QCOMPARE(actions.size(), 5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(actions[i]->text(), expected[i]);
        QCOMPARE(actions[i]->data().toString(), expected[i]);
    }
}

void TestProjects::recentProjectsReadAtStart()
{
    QVERIFY(m_main->recentProjects().isEmpty());
    m_main->addRecentProject("/x/one.lvproj");
    m_main->addRecentProject("/x/two.lvproj");
    // The paths never exist on disk. The restarted window still reads both back from
    // RecentProjects.xml, newest first, and builds one menu entry each.
    delete m_main;
    startMainWindow();
    QCOMPARE(m_main->recentProjects(), (QStringList { "/x/two.lvproj", "/x/one.lvproj" }));
    QCOMPARE(m_main->menu_Recent_Projects->actions().size(), 2);
    QCOMPARE(m_main->menu_Recent_Projects->actions()[1]->data().toString(),
        QString("/x/one.lvproj"));
}

void TestProjects::recentEntryOpensStoredPath()
{
    addFake("Alpha:1 ", "a");
    // The ampersand tests menu text escaping. It is doubled in the entry's text, so it shows as a
    // literal character rather than marking a shortcut, while the data keeps the path as saved.
    const QString path = saveProjectAs(QDir::current().absoluteFilePath("Projects/R&D"));
    QCOMPARE(m_main->recentProjects(), QStringList(path));
    // A new project empties the workspace, so the fake window seen after the trigger can only come
    // from the project file.
    m_main->on_actionNew_Project_activated();
    QVERIFY(fakes().isEmpty());

    QAction* entry = m_main->menu_Recent_Projects->actions().value(0);
    QVERIFY(entry);
    QCOMPARE(entry->text(), QString(path).replace("&", "&&"));
    QCOMPARE(entry->data().toString(), path);
    entry->trigger();
    QCOMPARE(m_main->projectPath(), path);
    QCOMPARE(fakes().size(), 1);
    QCOMPARE(fakes()[0]->payload, QString("a"));
}

// --- Projects ---

void TestProjects::saveQuitReopenViaRecentProjects()
{
    const QString db1 = database("first.db");
    const QString db2 = database("second.db");
    QVERIFY(m_main->loadDatabase(db1));
    QVERIFY(m_main->loadDatabase(db2));
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList { db1, db2 });
    tool->inputTabFor(db2)->editor.setPlainText("SELECT * FROM defaultPacketLogTable");
    // Only the part of the title before the colon is kept, because the number after it may differ
    // once the tool is rebuilt from the project.
    const QString toolBase = tool->windowTitle().section(':', 0, 0);
    addFake("Table:7 " + db1, "rows", db1);
    m_main->setSettings(customSettings());
    m_main->queryClipboard->addItems({ "SELECT 2", "SELECT 1" });
    m_main->lastQueryLineEdit->setText("SELECT 3");
    // Unchecking and then checking the action leaves the clipboard dock shown, whatever its state
    // at start.
    m_main->actionQuery_Clipboard->setChecked(false);
    m_main->actionQuery_Clipboard->setChecked(true);
    QVERIFY(m_main->dockWidget->isVisible());
    // The wait lets the resize take effect before the size is recorded and saved.
    m_main->resize(900, 700);
    QTest::qWait(50);
    const QSize size = m_main->size();

    const QString path = saveProjectAs(QDir::current().absoluteFilePath("Projects/session"));
    QCOMPARE(m_prompts->asked[0].title, QString("Save project"));
    QCOMPARE(m_prompts->asked[0].initial, QString("Projects"));
    QCOMPARE(m_prompts->asked[0].filter, QString("Project Files (*.lvproj);;All Files (*.*)"));
    // The file dialog is told not to confirm overwriting itself, because the application asks its
    // own question about an existing file.
    QVERIFY(!m_prompts->asked[0].confirmOverwrite);
    QCOMPARE(m_main->projectPath(), path);
    QCOMPARE(m_main->windowTitle(), path + " - Lumivane");
    QVERIFY(!m_main->isModified());

    // Child element order is part of the format. The version name and layout number pair appears
    // twice: once before the settings and paths, and once before the saved windows.
    const QDomElement root = rootOfFile(path);
    QCOMPARE(root.tagName(), QString("LumivaneProject"));
    QStringList keys;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        keys << e.tagName();
    QCOMPARE(keys,
        (QStringList { "ProductVersionName", "LayoutVersionNumber", "geo_data", "layout_data",
            "LumivaneSettings", "Databases", "mostRecentProjectPath", "mostRecentDatabasePath",
            "mostRecentLayoutPath", "ProductVersionName", "LayoutVersionNumber", "SaveableWindow",
            "SaveableWindow", "queryClipboard", "lastQueryLineEdit" }));
    QCOMPARE(listValues(root, "Databases"), (QStringList { db1, db2 }));

    // A project with no changes since its save quits without any question.
    m_main->on_actionQuit_activated(); // saved: asks nothing
    QVERIFY(!m_main->isVisible());
    m_prompts->asked.clear();
    // The databases are unloaded before the restart, so the reopened project has to load them
    // itself. With none loaded, the database question must not appear.
    for (const QString& db : { db1, db2 })
        m_main->unloadDatabase(db);
    delete m_main;

    startMainWindow();
    QAction* entry = m_main->menu_Recent_Projects->actions().value(0);
    QVERIFY(entry);
    entry->trigger();
    QVERIFY2(m_prompts->asked.isEmpty(), qPrintable(m_prompts->titles().join(", ")));

    QCOMPARE(m_main->projectPath(), path);
    QCOMPARE(m_main->windowTitle(), path + " - Lumivane");
    QCOMPARE(m_main->databases(), (QStringList { db1, db2 }));
    // Windows come back in saved order: the SQL query tool first, then the table window.
    const QList<QWidget*> windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), 2);
    auto* loadedTool = qobject_cast<SQLQueryTool*>(windows[0]);
    QVERIFY(loadedTool);
    QCOMPARE(loadedTool->windowTitle().section(':', 0, 0), toolBase);
    QVERIFY(loadedTool->inputTabFor(db2));
    QVERIFY(loadedTool->inputTabFor(db2)->editor.toPlainText().startsWith(
        "SELECT * FROM defaultPacketLogTable"));
    auto* table = dynamic_cast<FakeSaveableWindow*>(windows[1]);
    QVERIFY(table);
    QCOMPARE(table->payload, QString("rows"));
    // The table's number may change, so only the word before it and the database path must match.
    QVERIFY(QRegularExpression("^Table:\\d+ " + QRegularExpression::escape(db1) + "$")
                .match(table->windowTitle())
                .hasMatch());

    const ProjectSettings expected = customSettings();
    // Every column list is compared, not only the Y list that was changed, so a list lost in the
    // round trip would also fail.
    for (int i = 0; i < ProjectSettings::ColumnListCount; ++i)
        QCOMPARE(m_main->settings().columnLists[i], expected.columnLists[i]);
    QCOMPARE(m_main->settings().functionCallQuery, expected.functionCallQuery);
    QCOMPARE(m_main->settings().postfixTickDefinition, expected.postfixTickDefinition);
    QCOMPARE(rows(m_main->queryClipboard), (QStringList { "SELECT 2", "SELECT 1" }));
    QCOMPARE(m_main->lastQueryLineEdit->text(), QString("SELECT 3"));
    QVERIFY(m_main->dockWidget->isVisible());
    QVERIFY(m_main->actionQuery_Clipboard->isChecked());
    QCOMPARE(m_main->actionTimeline->isChecked(), m_main->dockWidget_2->isVisible());
    QCOMPARE(m_main->size(), size);
    QCOMPARE(m_main->recentProjects(), QStringList(path));

    // Reading a project counts as a change.
    QVERIFY(m_main->isModified());
    // Reading a project marks it modified, so Quit asks. Cancel must keep the main window shown.
    m_prompts->answerButton(QMessageBox::Cancel);
    m_main->on_actionQuit_activated();
    QCOMPARE(m_prompts->asked.last().title, QString("Save?"));
    QCOMPARE(m_prompts->asked.last().text, QString("Save before quitting?"));
    QVERIFY(m_main->isVisible());
}

void TestProjects::saveAsThenSaveDifferByTipsKeyOnly()
{
    addFake("Alpha:1 ", "a");
    m_main->queryClipboard->addItem("SELECT 1");
    const QString path = saveProjectAs(QDir::current().absoluteFilePath("Projects/twice"));
    // The first save also sets the recent project folder, which the next one writes.
    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Yes);
    m_main->on_actionSave_Project_As_activated();
    const QDomElement asSaved = rootOfFile(path);
    m_prompts->asked.clear();
    m_main->on_actionSave_Project_activated();
    // Save on a named project writes straight to its path.
    QVERIFY(m_prompts->asked.isEmpty()); // no dialog for Save
    const QDomElement saved = rootOfFile(path);

    // The plain Save writes a showTipsOnStartup element of type bool as the first child, and Save
    // As does not write it. With it removed, both trees must match element for element.
    const QDomElement tips = saved.firstChildElement();
    QCOMPARE(tips.tagName(), QString("showTipsOnStartup"));
    QCOMPARE(tips.attribute("type"), QString("bool"));
    // removeChild changes the document that saved belongs to. That is enough for the comparison,
    // because the file on disk is not read again.
    saved.toElement().removeChild(tips);
    QVERIFY(sameElement(saved, asSaved));
    QVERIFY(asSaved.firstChildElement("showTipsOnStartup").isNull());
    QCOMPARE(m_main->recentProjects(), QStringList(path));
}

void TestProjects::saveAsAddsExtensionBeforeOverwriteQuestion_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("answer"); // NoButton: no question expected
    QTest::newRow("no extension, new") << "a" << "a.lvproj" << int(QMessageBox::NoButton);
    // The extension check is case-sensitive, so an upper-case extension still gets ".lvproj"
    // appended.
    QTest::newRow("upper case extension") << "a.LVPROJ" << "a.LVPROJ.lvproj" << int(QMessageBox::NoButton);
    // "old" becomes "old.lvproj", which the test writes beforehand, so the overwrite question is
    // asked of the name with the extension already added.
    QTest::newRow("existing, keep") << "old" << "old.lvproj" << int(QMessageBox::No);
    QTest::newRow("existing, replace") << "old" << "old.lvproj" << int(QMessageBox::Yes);
}

void TestProjects::saveAsAddsExtensionBeforeOverwriteQuestion()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(int, answer);
    // The old project is written for every row. Rows with a new name leave it alone, and the
    // "existing" rows target it.
    QVERIFY(writeFile("Projects/old.lvproj", "old project"));
    const QString target = QDir::current().absoluteFilePath("Projects/" + written);
    m_prompts->answerText(QDir::current().absoluteFilePath("Projects/" + typed));
    // An answer is queued only when a question is expected. A question asked with no answer queued
    // would break the count checks below.
    if (answer != QMessageBox::NoButton)
        m_prompts->answerButton(QMessageBox::StandardButton(answer));
    m_main->on_actionSave_Project_As_activated();

    // The file dialog is always the first prompt, and the overwrite question, when expected, is
    // the second.
    if (answer == QMessageBox::NoButton) {
        QCOMPARE(m_prompts->asked.size(), 1);
    } else {
        QCOMPARE(m_prompts->asked.size(), 2);
        QCOMPARE(m_prompts->asked[1].text, target + " already exists.\nDo you want to replace it?");
    }
    // Answering No writes nothing. The old bytes stay, the project stays unnamed, and nothing is
    // added to the recent list.
    if (answer == QMessageBox::No) {
        QCOMPARE(readFile(target), QByteArray("old project"));
        QVERIFY(m_main->projectPath().isEmpty());
        QVERIFY(m_main->recentProjects().isEmpty());
    } else {
        QCOMPARE(rootOfFile(target).tagName(), QString("LumivaneProject"));
        QCOMPARE(m_main->projectPath(), target);
    }
}

void TestProjects::databasesQuestion_data()
{
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<QStringList>("saved");
    QTest::addColumn<int>("answer"); // NoButton: no question expected
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("opened");
    // Each row gives the databases loaded in the current project, those named in the saved one,
    // the answer queued, the databases expected afterwards, and whether the open succeeds. Yes
    // replaces the loaded set with the saved one, No adds the saved ones to it, and Cancel stops
    // the whole open. The same set in another order, or nothing loaded, asks nothing.
    const QStringList ab { "a.db", "b.db" };
    QTest::newRow("same set, other order") << ab << QStringList { "b.db", "a.db" }
                                           << int(QMessageBox::NoButton) << ab << true;
    QTest::newRow("none loaded") << QStringList() << ab << int(QMessageBox::NoButton) << ab << true;
    QTest::newRow("extra: yes") << ab << QStringList { "a.db", "b.db", "c.db" }
                                << int(QMessageBox::Yes) << QStringList { "a.db", "b.db", "c.db" }
                                << true;
    QTest::newRow("other: yes") << ab << QStringList { "c.db" } << int(QMessageBox::Yes)
                                << QStringList { "c.db" } << true;
    QTest::newRow("other: no") << ab << QStringList { "c.db" } << int(QMessageBox::No)
                               << QStringList { "a.db", "b.db", "c.db" } << true;
    QTest::newRow("other: cancel") << ab << QStringList { "c.db" } << int(QMessageBox::Cancel) << ab
                                   << false;
}

void TestProjects::databasesQuestion()
{
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, saved);
    QFETCH(int, answer);
    QFETCH(QStringList, after);
    QFETCH(bool, opened);
    // Each name becomes an absolute path, and the file is created on first use.
    auto paths = [this](const QStringList& names) {
        QStringList result;
        for (const QString& name : names)
            result << database(name);
        return result;
    };

    // The project is saved with the "saved" set loaded. That set is then unloaded, and a new
    // project is started with the modified flag cleared, so New asks nothing.
    for (const QString& path : paths(saved))
        QVERIFY(m_main->loadDatabase(path));
    addFake("Saved:1 ", "saved");
    const QString project = saveProjectAs(QDir::current().absoluteFilePath("Projects/dbs"));
    for (const QString& path : paths(saved))
        m_main->unloadDatabase(path);
    m_main->setModified(false);
    m_main->on_actionNew_Project_activated();

    // A modified current project is built with its own window, clipboard row and loaded set. This
    // is what Cancel must leave untouched.
    for (const QString& path : paths(loaded))
        QVERIFY(m_main->loadDatabase(path));
    addFake("Current:2 ", "current");
    m_main->queryClipboard->addItem("current query");
    m_main->setModified(true);
    m_prompts->asked.clear();
    if (answer != QMessageBox::NoButton)
        m_prompts->answerButton(QMessageBox::StandardButton(answer));
    QCOMPARE(m_main->openProject(project), opened);

    if (answer == QMessageBox::NoButton) {
        QVERIFY(m_prompts->asked.isEmpty());
    } else {
        QCOMPARE(m_prompts->asked[0].title, QString("Unload databases?"));
        QCOMPARE(m_prompts->asked[0].text, QString("Unload currently loaded databases?"));
        QCOMPARE(m_prompts->asked[0].standardButtons,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    QStringList expected = paths(after);
    QStringList actual = m_main->databases();
    // Both lists are sorted because loading order may differ from the saved order. Only the set of
    // loaded databases is checked.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    QCOMPARE(actual, expected);
    // Either way exactly one window remains: the saved project's window when the open succeeds, or
    // the current one when it is cancelled.
    QCOMPARE(fakes().size(), 1);
    if (opened) {
        QCOMPARE(fakes()[0]->payload, QString("saved"));
        QCOMPARE(m_main->projectPath(), project);
    } else {
        // Cancel is the whole open: the current project stays as it was.
        QCOMPARE(fakes()[0]->payload, QString("current"));
        QVERIFY(m_main->projectPath().isEmpty());
        QCOMPARE(m_main->windowTitle(), QString("Lumivane"));
        QCOMPARE(rows(m_main->queryClipboard), QStringList("current query"));
        QVERIFY(m_main->isModified());
        // The cancelled project was still added to the recent list by its earlier Save As, and a
        // cancelled open does not remove it.
        QCOMPARE(m_main->recentProjects(), QStringList(project));
    }
}

QString TestProjects::setUpCurrentProject()
{
    m_main->loadDatabase(database("current.db")); // checked by verifyCurrentProjectUntouched
    addFake("Current:1 ", "current");
    m_main->setSettings(customSettings());
    m_main->queryClipboard->addItem("current query");
    const QString path = saveProjectAs(QDir::current().absoluteFilePath("Projects/current"));
    // Marked modified after the save, so the checks can see a failed action leave the flag set.
    m_main->setModified(true);
    // Earlier prompts are cleared, so each test counts only the prompts its own action raises.
    m_prompts->asked.clear();
    return path;
}

void TestProjects::verifyCurrentProjectUntouched(const QString& path)
{
    QCOMPARE(m_main->projectPath(), path);
    QCOMPARE(m_main->windowTitle(), path + " - Lumivane");
    QCOMPARE(fakes().size(), 1);
    QCOMPARE(fakes()[0]->payload, QString("current"));
    // database() returns the existing file's path without rewriting it, so this compares against
    // the path loaded at setup.
    QCOMPARE(m_main->databases(), QStringList(database("current.db")));
    QCOMPARE(m_main->settings().postfixTickDefinition, customSettings().postfixTickDefinition);
    QCOMPARE(rows(m_main->queryClipboard), QStringList("current query"));
    QVERIFY(m_main->isModified());
}

void TestProjects::newerProjectRefused()
{
    const QString current = setUpCurrentProject();
    const QString newer = QDir::current().absoluteFilePath("Projects/newer.lvproj");
    // The version name differs from the running one. The listed database must not be loaded, which
    // the untouched-project check confirms.
    QVERIFY(writeFile(newer,
        "<!DOCTYPE Lumivane1>\n<LumivaneProject>\n"
        " <ProductVersionName type=\"QString\" value=\"Lumivane 2\"/>\n"
        " <LayoutVersionNumber type=\"int\" value=\"3\"/>\n"
        " <Databases type=\"QStringList\"><listItem value=\"/elsewhere.db\"/></Databases>\n"
        "</LumivaneProject>\n"));
    QVERIFY(!m_main->openProject(newer));
    QCOMPARE(m_prompts->titles(), QStringList("Cannot load project"));
    QCOMPARE(m_prompts->asked[0].text,
        QString("Project was saved with incompatible/newer version Lumivane 2 our version is "
                "Lumivane Beta 1."));
    // The refusal offers only an Ok button and leaves the current project, its databases and the
    // recent list as they were.
    QCOMPARE(m_prompts->asked[0].standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    verifyCurrentProjectUntouched(current);
    QCOMPARE(m_main->recentProjects(), QStringList(current));
}

void TestProjects::openFaultsChangeNothing_data()
{
    // A null array means no file is written at all. The "empty" row writes a file of zero length,
    // a case isNull tells apart.
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QStringList>("titles");
    const QByteArray valid = "<!DOCTYPE Lumivane1>\n<LumivaneProject>\n"
                             " <ProductVersionName type=\"QString\" value=\"Lumivane Beta 1\"/>\n"
                             " <LayoutVersionNumber type=\"int\" value=\"0\"/>\n"
                             " <queryClipboard type=\"QStringList\"><listItem value=\"new\"/>"
                             "</queryClipboard>\n</LumivaneProject>\n";
    const QStringList parseFailure { "XML Parse failure", "Error" };
    QTest::newRow("not XML") << QByteArray("{ \"project\": 1 }") << parseFailure;
    QTest::newRow("empty") << QByteArray("") << parseFailure;
    // Cutting the last 30 bytes leaves the closing tags unbalanced, so parsing fails partway
    // through.
    QTest::newRow("truncated") << valid.left(valid.size() - 30) << parseFailure;
    // A missing file gives only the general error. The other rows first show the parse failure.
    QTest::newRow("missing file") << QByteArray() << QStringList("Error");
}

void TestProjects::openFaultsChangeNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, titles);
    const QString current = setUpCurrentProject();
    const QString faulty = QDir::current().absoluteFilePath("Projects/faulty.lvproj");
    if (!content.isNull())
        QVERIFY(writeFile(faulty, content));
    // Adding the faulty path puts it at the top of the recent list, so menu entry 0 opens it.
    m_main->addRecentProject(faulty);
    m_prompts->asked.clear();

    QAction* entry = m_main->menu_Recent_Projects->actions().value(0);
    QCOMPARE(entry->data().toString(), faulty);
    entry->trigger();
    QCOMPARE(m_prompts->titles(), titles);
    QVERIFY(m_prompts->asked.last().text.startsWith("Failed to open " + faulty));
    verifyCurrentProjectUntouched(current);
    // A failed open removes the faulty path from the recent list, both in memory and in
    // RecentProjects.xml.
    QCOMPARE(m_main->recentProjects(), QStringList(current));
    QCOMPARE(listValues(rootOfFile("RecentProjects.xml"), "recentProjects"), QStringList(current));

    // A later save writes the current project where it came from, and nothing else.
    m_main->on_actionSave_Project_activated();
    QCOMPARE(readFile(faulty), content);
    QCOMPARE(listValues(rootOfFile(current), "queryClipboard"), QStringList("current query"));
}

// Any root element is read.
void TestProjects::rootProjectAndMissingKeys_data()
{
    QTest::addColumn<QString>("root");
    QTest::newRow("Project") << "Project";
    QTest::newRow("a layout's root") << "Layout";
    QTest::newRow("any other") << "Notes";
}

void TestProjects::rootProjectAndMissingKeys()
{
    QFETCH(QString, root);
    const QString path = QDir::current().absoluteFilePath("Projects/old.lvproj");
    // The file has neither a version nor a Databases key. It must still open without a question,
    // taking only the settings key and the last-query value it holds.
    QVERIFY(writeFile(path,
        QString("<!DOCTYPE Lumivane1>\n<%1>\n"
        " <LumivaneSettings><packetLogQuery type=\"QString\" value=\"SELECT 5\"/></LumivaneSettings>\n"
        " <lastQueryLineEdit type=\"QLineEdit\" value=\"SELECT 6\"/>\n"
        "</%1>\n").arg(root).toUtf8()));
    // Custom settings are set first, so the default postfixTickDefinition below proves that
    // opening reset the project before reading the file.
    m_main->setSettings(customSettings());
    QVERIFY(m_main->openProject(path));
    QVERIFY(m_prompts->asked.isEmpty());
    // The file names no layout path, so the layout path read back is empty.
    QVERIFY(m_main->mostRecentLayoutPath().isEmpty());
    QCOMPARE(m_main->settings().packetLogQuery, QString("SELECT 5"));
    // Keys the file lacks take the defaults of a reset project.
    QCOMPARE(m_main->settings().postfixTickDefinition,
        QString("AutoIPAddress,SAME,AutoTickCount,CHANGED,AND"));
    QCOMPARE(m_main->lastQueryLineEdit->text(), QString("SELECT 6"));
    QCOMPARE(m_main->projectPath(), path);
}

void TestProjects::missingDatabaseFileStillOpens()
{
    const QString present = database("present.db");
    const QString gone = database("gone.db");
    const QString moved = database("moved.db");
    QVERIFY(m_main->loadDatabase(present));
    QVERIFY(m_main->loadDatabase(gone));
    QVERIFY(m_main->loadDatabase(moved));
    addFake("Kept:1 ", "kept", present);
    const QString path = saveProjectAs(QDir::current().absoluteFilePath("Projects/gone"));
    // All three are unloaded after the save. Two files are then deleted, so opening must load one
    // database and fail on the other two.
    for (const QString& db : { present, gone, moved })
        m_main->unloadDatabase(db);
    QVERIFY(QFile::remove(gone));
    QVERIFY(QFile::remove(moved));
    m_prompts->asked.clear();

    QVERIFY(m_main->openProject(path));
    QCOMPARE(m_main->databases(), QStringList(present));
    // One message tells both, in the driver's words.
    QCOMPARE(m_prompts->titles(), QStringList("Can't open file"));
    const QString message = m_prompts->asked[0].text;
    QVERIFY2(message.contains("\"" + gone + "\". unable to open database file"), qPrintable(message));
    QVERIFY2(message.contains("\"" + moved + "\". unable to open database file"), qPrintable(message));
    // A failed open must not create the missing database file.
    QVERIFY(!QFile::exists(gone));
    QCOMPARE(fakes().size(), 1);
    QCOMPARE(fakes()[0]->payload, QString("kept"));
    QCOMPARE(m_main->projectPath(), path);
}

// Names starting with "gone" are files that do not exist.
void TestProjects::unopenedDatabasesKeepTheirPlaces_data()
{
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QStringList>("loadedAfter"); // through Load Database, after opening
    QTest::addColumn<QStringList>("saved");
    const QStringList between { "a.db", "gone.db", "b.db" };
    QTest::newRow("between two") << between << QStringList() << between;
    QTest::newRow("first") << QStringList { "gone.db", "a.db", "b.db" } << QStringList()
                           << QStringList { "gone.db", "a.db", "b.db" };
    QTest::newRow("last") << QStringList { "a.db", "b.db", "gone.db" } << QStringList()
                          << QStringList { "a.db", "b.db", "gone.db" };
    QTest::newRow("none opens") << QStringList { "gone1.db", "gone2.db" } << QStringList()
                                << QStringList { "gone1.db", "gone2.db" };
    QTest::newRow("one loaded later") << between << QStringList("c.db")
                                      << QStringList { "a.db", "gone.db", "b.db", "c.db" };
}

void TestProjects::unopenedDatabasesKeepTheirPlaces()
{
    QFETCH(QStringList, named);
    QFETCH(QStringList, loadedAfter);
    QFETCH(QStringList, saved);
    auto absolute = [](const QStringList& names) {
        QStringList paths;
        for (const QString& name : names)
            paths << QDir::current().absoluteFilePath(name);
        return paths;
    };
    QStringList gone;
    QStringList opened;
    // Names whose file name begins with "gone" are sorted into the missing list, and the rest into
    // the loadable list. Only loadable and later-loaded files are created on disk.
    for (const QString& path : absolute(named))
        (QFileInfo(path).fileName().startsWith("gone") ? gone : opened) << path;
    for (const QString& path : opened + absolute(loadedAfter))
        QVERIFY(TestSupport::writeLoggerDatabase(path, 4));

    QByteArray xml = "<!DOCTYPE Lumivane1>\n<LumivaneProject>\n"
                     " <ProductVersionName type=\"QString\" value=\"Lumivane Beta 1\"/>\n"
                     " <LayoutVersionNumber type=\"int\" value=\"0\"/>\n"
                     " <Databases type=\"QStringList\">";
    // Paths are HTML-escaped so that characters special to XML in a working-directory path cannot
    // break the hand-built file.
    for (const QString& path : absolute(named))
        xml += "<listItem value=\"" + path.toHtmlEscaped().toUtf8() + "\"/>";
    xml += "</Databases>\n</LumivaneProject>\n";
    const QString project = QDir::current().absoluteFilePath("Projects/named.lvproj");
    QVERIFY(writeFile(project, xml));

    m_prompts->answerText(project);
    // Two answers are queued: the file name for the open dialog, then Ok for the single message
    // naming every missing file.
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionOpen_Project->trigger();
    QCOMPARE(m_prompts->titles(), QStringList({ "Open project", "Can't open file" }));
    for (const QString& path : gone)
        QVERIFY2(m_prompts->asked[1].text.contains("\"" + path + "\""), qPrintable(path));
    QCOMPARE(m_main->projectPath(), project);

    // Not loaded: no connection, no file made, no place in an SQL query tool.
    QCOMPARE(m_main->databases(), opened);
    for (const QString& path : gone) {
        QVERIFY(!QSqlDatabase::contains(path));
        QVERIFY(!QFile::exists(path));
    }
    // The SQL query tool is opened only when something loaded. Its tabs and tree list only the
    // loaded databases, in the order the project named them.
    if (!opened.isEmpty()) {
        m_main->actionSQL_Query->trigger();
        auto* tool = qobject_cast<SQLQueryTool*>(m_main->workspace()->activeWindow());
        QVERIFY(tool);
        QVector<QueryInputTab*> inputs;
        tool->inputTabs(inputs);
        QStringList tabDatabases;
        for (QueryInputTab* input : inputs)
            tabDatabases << input->databaseName;
        QCOMPARE(tabDatabases, opened);
        QCOMPARE(tool->treeWidget->topLevelItemCount(), opened.size());
    }
    // Each database loaded later through the menu needs its own file-name answer.
    for (const QString& path : absolute(loadedAfter)) {
        m_prompts->answerText(path);
        m_main->actionLoad_Database->trigger();
    }

    // Saved back in their places.
    m_prompts->asked.clear();
    // Save must ask nothing and write every named database in its original place, with the missing
    // ones kept and later loads appended. For "one loaded later" that is a.db, gone.db, b.db,
    // c.db.
    m_main->actionSave_Project->trigger();
    QVERIFY(m_prompts->asked.isEmpty());
    QCOMPARE(listValues(rootOfFile(project), "Databases"), absolute(saved));

    // A new project forgets them (the save left nothing to ask about); the loaded databases
    // stay loaded.
    m_main->actionNew_Project->trigger();
    const QString fresh = QDir::current().absoluteFilePath("Projects/fresh.lvproj");
    // A new project has no path, so this Save asks for a name. The missing names are gone from the
    // list, while the loaded databases remain in load order.
    m_prompts->answerText(fresh);
    m_main->actionSave_Project->trigger();
    QCOMPARE(m_prompts->titles(), QStringList("Save project"));
    QCOMPARE(listValues(rootOfFile(fresh), "Databases"), opened + absolute(loadedAfter));
}

void TestProjects::saveFailuresKeepProjectUnsaved_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("save: disk full") << "save-full";
    QTest::newRow("save: file became a folder") << "save-folder";
    QTest::newRow("save as: name is a folder") << "as-folder";
    QTest::newRow("save as: folder is a file") << "as-file";
}

void TestProjects::saveFailuresKeepProjectUnsaved()
{
    QFETCH(QString, fault);
    const QString current = setUpCurrentProject();
    const QByteArray before = readFile(current);
    if (fault == "save-full") {
        // The added row makes the new content differ from what is on disk. The limit set to the
        // old file's size is expected to make the save fail.
        m_main->queryClipboard->addItem("a change that does not fit");
        {
            // The limit lives only inside this block, so it is lifted before the checks read the
            // file back.
            FileSizeLimit limit(before.size());
            m_main->on_actionSave_Project_activated();
        }
        QCOMPARE(m_prompts->titles(), QStringList("Error"));
        QVERIFY(m_prompts->asked[0].text.startsWith("Failed to save " + current + "\n"));
        // The failed save must leave the previous project bytes intact.
        QCOMPARE(readFile(current), before);
    } else if (fault == "save-folder") {
        QVERIFY(QFile::remove(current));
        // The project file is replaced by a directory of the same name, so writing to it fails.
        QVERIFY(QDir().mkpath(current));
        m_main->on_actionSave_Project_activated();
        QCOMPARE(m_prompts->titles(), QStringList("Error"));
        QVERIFY(m_prompts->asked[0].text.startsWith("Failed to save " + current + "\n"));
    } else {
        // "as-folder" picks a name that is made into a directory. "as-file" picks a path inside
        // the current project file, whose parent is a file rather than a folder.
        const QString target = fault == "as-folder"
            ? QDir::current().absoluteFilePath("Projects/folder.lvproj")
            : current + "/inner.lvproj";
        if (fault == "as-folder")
            QVERIFY(QDir().mkpath(target));
        m_prompts->answerText(target);
        m_main->on_actionSave_Project_As_activated();
        QCOMPARE(m_prompts->titles(), (QStringList { "Save project", "Error" }));
        QVERIFY2(m_prompts->asked[1].text.startsWith("Failed to open " + target + "\n"),
            qPrintable(m_prompts->asked[1].text));
        // The message must carry more text after the path line, so a bare "Failed to open" with an
        // empty reason fails.
        QVERIFY(m_prompts->asked[1].text.size() > QString("Failed to open " + target + "\n").size());
        QCOMPARE(readFile(current), before);
    }
    // Every failure keeps the old path, the recent list and the modified flag, so nothing presents
    // the project as saved.
    QCOMPARE(m_main->projectPath(), current);
    QCOMPARE(m_main->recentProjects(), QStringList(current));
    QVERIFY(m_main->isModified());
}

void TestProjects::quitAsksAndStaysWhenSaveFails()
{
    const QString current = setUpCurrentProject();
    QVERIFY(QFile::remove(current));
    // The project path is made a directory, so the Yes answer's save must fail.
    QVERIFY(QDir().mkpath(current));
    m_prompts->answerButton(QMessageBox::Yes);
    m_main->on_actionQuit_activated();
    QCOMPARE(m_prompts->titles(), (QStringList { "Save?", "Error" }));
    QCOMPARE(m_prompts->asked[0].standardButtons,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // After the error the window stays open and still modified. The second attempt answers No and
    // quits without saving.
    QVERIFY(m_main->isVisible());
    QVERIFY(m_main->isModified());

    m_prompts->answerButton(QMessageBox::No);
    m_main->on_actionQuit_activated();
    QVERIFY(!m_main->isVisible());
}

void TestProjects::newProjectResets()
{
    const QString db = database("stays.db");
    QVERIFY(m_main->loadDatabase(db));
    addFake("Alpha:1 ", "a");
    m_main->setSettings(customSettings());
    m_main->queryClipboard->addItem("q");
    m_main->actionTimeline->setChecked(true);
    m_main->setModified(true);
    // New asks only Yes or No, and No resets without saving.
    m_prompts->answerButton(QMessageBox::No);
    m_main->on_actionNew_Project_activated();

    QCOMPARE(m_prompts->titles(), QStringList("Save?"));
    QCOMPARE(m_prompts->asked[0].text, QString("Save existing project?"));
    QCOMPARE(m_prompts->asked[0].standardButtons, QMessageBox::Yes | QMessageBox::No);
    // The reset clears windows, settings, clipboard and both docks, but keeps the loaded database.
    QVERIFY(m_main->workspace()->windowList().isEmpty());
    QVERIFY(fakes().isEmpty());
    QCOMPARE(m_main->settings().postfixTickDefinition,
        QString("AutoIPAddress,SAME,AutoTickCount,CHANGED,AND"));
    QCOMPARE(m_main->queryClipboard->count(), 0);
    QVERIFY(!m_main->actionTimeline->isChecked());
    QVERIFY(!m_main->actionQuery_Clipboard->isChecked());
    QVERIFY(!m_main->dockWidget->isVisible());
    QVERIFY(!m_main->dockWidget_2->isVisible());
    QCOMPARE(m_main->databases(), QStringList(db));
    QVERIFY(m_main->projectPath().isEmpty());
    QCOMPARE(m_main->windowTitle(), QString("Lumivane"));
    QVERIFY(!m_main->isModified());
}

void TestProjects::openProjectActionAsksAndStartsInFolder()
{
    addFake("Alpha:1 ", "a");
    const QString path = saveProjectAs(QDir::current().absoluteFilePath("Projects/open"));
    m_main->setModified(true);
    m_prompts->asked.clear();

    // The project is modified, so the first prompt is the save question. The file dialog follows
    // and starts in the last project's folder.
    m_prompts->answerButton(QMessageBox::No);
    m_prompts->answerText(path);
    m_main->on_actionOpen_Project_activated();
    QCOMPARE(m_prompts->titles(), (QStringList { "Save?", "Open project" }));
    QCOMPARE(m_prompts->asked[1].kind, QString("open"));
    QCOMPARE(m_prompts->asked[1].initial, QFileInfo(path).absolutePath());
    QCOMPARE(m_prompts->asked[1].filter, QString("Project Files (*.lvproj);;All Files (*.*)"));
    QCOMPARE(m_main->projectPath(), path);

    // Without a recent folder the dialog starts in "Projects"; nothing modified, nothing asked.
    delete m_main;
    // With RecentProjects.xml removed, the restarted window has no recent folder to start in.
    QFile::remove("RecentProjects.xml");
    startMainWindow();
    m_prompts->asked.clear();
    // The empty answer is used up by the file dialog. A fresh window is not modified, so the save
    // question does not appear first.
    m_prompts->answerText(QString());
    m_main->on_actionOpen_Project_activated();
    QCOMPARE(m_prompts->titles(), QStringList("Open project"));
    QCOMPARE(m_prompts->asked[0].initial, QString("Projects"));
}

void TestProjects::dockButtonsFollowTheirDocks()
{
    // At start the timeline shows and the clipboard does not; the first click on either button
    // switches its dock.
    QCOMPARE(DockButtons::state(m_main, false, true), QString());
    DockButtons::click(m_main, m_main->actionQuery_Clipboard);
    DockButtons::click(m_main, m_main->actionTimeline);
    QCOMPARE(DockButtons::state(m_main, true, false), QString());
    // The project is saved with the clipboard shown and the timeline hidden. The layout saved
    // after it records the same dock states.
    const QString path = saveProjectAs(QDir::current().absoluteFilePath("docks"));
    addFake("Alpha:1 ", "a");
    m_prompts->answerText(QDir::current().absoluteFilePath("Layouts/docks"));
    m_main->on_actionSave_Layout_activated();

    // New Project hides both.
    m_main->setModified(false);
    m_main->actionNew_Project->trigger();
    QCOMPARE(DockButtons::state(m_main, false, false), QString());

    // The project brings its docks back and the buttons with them.
    m_prompts->answerText(path);
    m_main->actionOpen_Project->trigger();
    QCOMPARE(DockButtons::state(m_main, true, false), QString());
    DockButtons::click(m_main, m_main->actionTimeline);
    QCOMPARE(DockButtons::state(m_main, true, true), QString());

    // A layout keeps the docks as they are; a dock closed by its own title button unchecks
    // its button.
    m_prompts->answerText(QDir::current().absoluteFilePath("Layouts/docks.lvt"));
    m_prompts->answerButton(QMessageBox::Yes);
    m_main->actionLoad_Layout->trigger();
    QCOMPARE(DockButtons::state(m_main, true, true), QString());
    // Closing a dock through its own title bar must uncheck its tool bar button, and clicking the
    // button shows the dock again.
    DockButtons::closeByTitleButton(m_main->dockWidget);
    QCOMPARE(DockButtons::state(m_main, false, true), QString());
    DockButtons::click(m_main, m_main->actionQuery_Clipboard);
    QCOMPARE(DockButtons::state(m_main, true, true), QString());
}

// A project holding a window of every kind, written by hand and opened through the menu, is
// saved again with every window key it held, whatever of it the windows could not use.
void TestProjects::handWrittenProjectSavedAsRead_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("messages");
    // With the images gone, each of the six image loads gives its own message, followed by one
    // from the image viewer window.
    QStringList imagesGone;
    for (int i = 0; i < 6; ++i)
        imagesGone << "Texture load failed";
    QTest::newRow("database gone") << "missing" << QStringList("Can't open file");
    // A failing query and an empty table raise no message. The windows open with whatever they
    // could use.
    QTest::newRow("query fails") << "column renamed" << QStringList();
    QTest::newRow("empty table") << "empty table" << QStringList();
    QTest::newRow("images gone") << "images gone" << imagesGone + QStringList("Image Viewer");
}

void TestProjects::handWrittenProjectSavedAsRead()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, messages);
    // Writes the database and side files for the condition. An empty database path means the setup
    // failed.
    const HandXmlLayout::Files files = HandXmlLayout::writeFiles(condition);
    QVERIFY(!files.database.isEmpty());
    const QString hand = QDir::current().absoluteFilePath("Projects/hand.lvproj");
    QFile file(hand);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(HandXmlLayout::sixWindowProject(files)) > 0);
    file.close();

    m_prompts->answerText(hand);
    m_main->actionOpen_Project->trigger();
    // Every message the condition raises must follow the open dialog, and all six windows must
    // open however much of their data failed.
    QCOMPARE(m_prompts->titles(), QStringList("Open project") + messages);
    QCOMPARE(m_main->workspace()->windowList().size(), 6);

    const QString again = saveProjectAs(QDir::current().absoluteFilePath("Projects/again.lvproj"));
    // The window keys of the hand-written file and of the file saved again are compared, and each
    // difference is reported on its own line in the failure text.
    const QStringList differences = HandXmlLayout::windowDifferences(hand, again);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
}

LV_TEST_MAIN(TestProjects)
#include "test_projects.moc"
