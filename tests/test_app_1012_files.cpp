// lumivane-build-1012's main window with its own stream files: its empty layout, a project
// written by hand from the field tables, layouts and projects saved and opened through the
// actions (record for record, byte for byte), damaged files refused with nothing changed, its
// settings files, title and icons.
#include "support/EarlierMainWindow.h"
#include "support/HandBytes.h"

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QToolButton>

#include "builds/1012/Build1012.h"
#include "builds/1012/Profile1012.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamWindowRecords.h"
#include "core/BuildProfile.h"

using namespace EarlierMainWindow;

// Each case starts from a fresh folder and main window under build 1012, writes its own stream
// files and reads them back through the main window's actions or MainWindowFiles1018.
class TestApp1012Files : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleAndSettingsFiles();
    void emptyLayoutLoads();
    void handWrittenProjectOpens();
    void layoutRoundTripsByteForByte();
    void handWrittenLayoutSavedAgainKeepsEveryChoice_data();
    void handWrittenLayoutSavedAgainKeepsEveryChoice();
    void projectRoundTripsThroughTheActions();
    void damagedFilesChangeNothing_data();
    void damagedFilesChangeNothing();
    void iconsLoadUnderThisBuildsNames();

private:
    QString path(const QString& name) const { return QDir::current().absoluteFilePath(name); }
    // A table, a pie chart, an SQL query tool and an image viewer.
    void openFourWindows();

    // Owned per case: set in init() through startInFreshFolder and handed back in cleanup().
    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    MainWindowFiles1018* m_files = nullptr;
};

// Runs after LV_TEST_MAIN's TestSupport::installBuild, so build 1012's install is the last one
// made before the cases.
void TestApp1012Files::initTestCase() { Build1012::install(); }

void TestApp1012Files::init()
{
    QVERIFY(startInFreshFolder(m_dir, m_prompts, m_main, m_files));
    // Every case gets the two database files a.db and b.db written by writeNumbers, with 50 and 30
    // passed as the row argument.
    QVERIFY(writeNumbers(path("a.db"), 50));
    QVERIFY(writeNumbers(path("b.db"), 30));
}

void TestApp1012Files::cleanup()
{
    // Runs after every case, failed ones included, and expects 0 from stopAndLeaveFolder.
    QCOMPARE(stopAndLeaveFolder(m_dir, m_prompts, m_main), 0);
}

void TestApp1012Files::openFourWindows()
{
    // The tick definition typed here, like the pie's label column and the tool's limit of 77
    // below, is a non-default choice that saved files must carry.
    ContainerTableWindow* table = m_files->createTableWindow("Table", "SELECT * FROM t", path("a.db"));
    table->postfixTickDefinitionLineEdit->setText("id,CHANGED");
    table->updateTickDefinition();
    ContainerPieWindow* pie
        = m_files->createPieWindow("Pie Chart", "SELECT name, id FROM t WHERE id <= 20", path("b.db"));
    pie->labelColumnCombobox->setCurrentText("name");
    // a.db is loaded before the tool opens on it; b.db is only used by the pie, so the project's
    // database list holds a.db alone.
    QVERIFY(m_main->loadDatabase(path("a.db")));
    auto* tool = qobject_cast<earlier::SQLQueryTool*>(
        m_main->openSQLQueryTool(QString("SELECT id FROM t"), path("a.db")));
    QVERIFY(tool);
    tool->limitRowsToSpinBox->setValue(77);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path("red.png")));
    // An 8×6 red image written to the folder, so the viewer has a real file to reopen.
    QVERIFY(m_main->createImageViewer()->loadFile(path("red.png")));
}

void TestApp1012Files::titleAndSettingsFiles()
{
    QCOMPARE(m_main->windowTitle(), QString("Lumivane"));
    QCOMPARE(&BuildProfile::current(), &profile1012());

    m_files->createTableWindow("Table", "SELECT * FROM t", path("a.db"));
    // The scripted answer has no extension; the checks below expect the project at p.lvproj.
    m_prompts->answerText(path("p"));
    m_main->actionSave_Project_As->trigger();
    QCOMPARE(m_main->windowTitle(), path("p.lvproj") + " - Lumivane");
    QVERIFY(QFile::exists("RecentProjects.dat"));
    m_main->actionNew_Project->trigger();
    QCOMPARE(m_main->windowTitle(), QString("Lumivane"));

    m_main->setShowTipsOnStartup(false);
    // Stopping the main window writes the settings file checked next, and the stream build writes
    // no XML files at all.
    stop(m_main);
    QVERIFY(QFile::exists("AppSettings.dat"));
    QCOMPARE(QDir::current().entryList({ "*.xml" }, QDir::Files), QStringList());

    // The next main window reads both back.
    m_main = start();
    m_files = MainWindowFiles1018::of(*m_main);
    QVERIFY(!m_main->showTipsOnStartup());
    QCOMPARE(m_files->recentProjects(), QStringList(path("p.lvproj")));
    QCOMPARE(m_main->menu_Recent_Projects->actions().size(), 1);
}

void TestApp1012Files::emptyLayoutLoads()
{
    // The question comes before the file is read, even when it then holds no window.
    m_files->createTableWindow("Table", "SELECT * FROM t", path("a.db"));
    const QStringList before = describeWindows(m_main);
    // An empty layout is eight bytes: two 4-byte ints, the version and a window count of 0.
    const QByteArray empty = HandBytes().i32(0).i32(0).data();
    QCOMPARE(empty.size(), 8);
    QVERIFY(writeBytes(path("empty.lvt"), empty));
    m_prompts->answerText(path("empty.lvt"));
    // No keeps the table; Ok answers the Layout Loaded notice, so the window list stays as before.
    m_prompts->answerButton(QMessageBox::No);
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionLoad_Layout->trigger();
    QCOMPARE(m_prompts->titles(),
        QStringList({ "Load layout", "Close existing windows?", "Layout Loaded" }));
    QCOMPARE(m_prompts->asked.last().text, "Loaded layout " + path("empty.lvt"));
    QCOMPARE(describeWindows(m_main), before);

    // The layout version is not compared.
    QVERIFY(writeBytes(path("seven.lvt"), HandBytes().i32(7).i32(0).data()));
    // Yes closes the table, and the layout with version 7 holds no window, so none remain.
    m_prompts->answerButton(QMessageBox::Yes);
    m_prompts->answerButton(QMessageBox::Ok);
    QVERIFY(m_files->loadLayout(path("seven.lvt")));
    QCOMPARE(m_main->workspace()->windowList().size(), 0);
}

void TestApp1012Files::handWrittenProjectOpens()
{
    const QByteArray noGeometry;
    HandBytes b;
    // The project opens with the main window's geometry block, here empty, and a second empty
    // block.
    b.bytes(QByteArray("")).bytes(QByteArray(""));
    // Project settings: version, list count, five lists, five texts.
    b.i32(0).i32(5);
    // Fourth list empty: it becomes the Z column list. The first of the five texts, "Tint",
    // becomes the Color column list, and "SELECT 2" goes to a query not checked below.
    b.list({ "Mag" }).list({ "PX", "X" }).list({ "PY" }).list({}).list({ "TimestampNumeric" });
    b.str("Tint").str("SELECT 1").str("SELECT 2").str("SELECT 3").str("id,CHANGED");
    b.list({ path("a.db"), path("b.db") });
    // Three folders; the checks below expect the third as the most recent layout path.
    b.str("/projects").str("/databases").str("/layouts");
    // The layout: version (any), window count, records.
    b.i32(3).i32(4);
    // Table record: type id 4, title, database, query, an int 0, two geometry blocks and the tick
    // definition; the records below follow with type ids 1 (pie), 0 (SQL query tool, limit 25) and
    // 5 (image viewer).
    b.i32(4).str("Table:9").str(path("a.db")).str("SELECT * FROM t WHERE id <= 5").i32(0);
    b.bytes(noGeometry).bytes(noGeometry).str("name,SAME");
    b.i32(1).str("Pie Chart:12").str(path("b.db")).str("SELECT name, id FROM t").i32(0);
    b.bytes(noGeometry).bytes(noGeometry).str("id,CHANGED").str("name").str("name").str("id");
    b.i32(0).str("SQL Query Tool:2").str(path("b.db")).str("SELECT id FROM t").i32(0).i32(25);
    b.i32(5).str("Image Viewer:4").i32(0).bytes(noGeometry).bytes(noGeometry).boolean(false)
        .str(QString());
    // The clipboard ends the file: a count of 3 and three texts.
    b.i32(3).str("SELECT a").str("SELECT b").str("SELECT c");
    const QString file = path("hand.lvproj");
    QVERIFY(writeBytes(file, b.data()));

    // Opening a project replaces the clipboard with the file's three texts, so this item must be
    // gone.
    m_main->queryClipboard->addItem("gone on open");
    m_prompts->answerText(file);
    m_main->actionOpen_Project->trigger();
    QCOMPARE(m_prompts->titles(), QStringList({ "Open project" }));

    QCOMPARE(m_main->windowTitle(), file + " - Lumivane");
    QCOMPARE(m_files->projectPath(), file);
    QCOMPARE(m_files->recentProjects(), QStringList(file));
    QVERIFY(!m_main->isModified());
    const ProjectSettings& settings = m_main->settings();
    QCOMPARE(settings.columnLists[ProjectSettings::Magnitude], QStringList("Mag"));
    QCOMPARE(settings.columnLists[ProjectSettings::X], QStringList({ "PX", "X" }));
    QCOMPARE(settings.columnLists[ProjectSettings::Z], QStringList());
    QCOMPARE(settings.columnLists[ProjectSettings::Color], QStringList("Tint"));
    QCOMPARE(settings.functionCallQuery, QString("SELECT 1"));
    QCOMPARE(settings.networkStatisticsQuery, QString("SELECT 3"));
    QCOMPARE(settings.postfixTickDefinition, QString("id,CHANGED"));
    QCOMPARE(m_main->databases(), QStringList({ path("a.db"), path("b.db") }));
    QCOMPARE(m_files->mostRecentLayoutPath(), QString("/layouts"));

    const QStringList windows = describeWindows(m_main);
    QCOMPARE(windows.size(), 4);
    QCOMPARE(windows[0], "table Table | " + path("a.db") + " | SELECT * FROM t WHERE id <= 5 | 5 rows | name,SAME");
    QCOMPARE(windows[1], "pie Pie Chart | " + path("b.db") + " | SELECT name, id FROM t | name | name | id | id,CHANGED");
    QCOMPARE(windows[2], "tool SQL Query Tool | " + path("b.db") + " | SELECT id FROM t | limit 25");
    QCOMPARE(windows[3], QString("viewer Image Viewer | "));
    // Titles get new numbers from this window's counter.
    QVERIFY(m_main->workspace()->windowList()[0]->windowTitle() != "Table:9");

    QCOMPARE(m_main->queryClipboard->count(), 3);
    QCOMPARE(m_main->queryClipboard->item(0)->text(), QString("SELECT a"));
    QCOMPARE(m_main->queryClipboard->item(2)->text(), QString("SELECT c"));
}

void TestApp1012Files::layoutRoundTripsByteForByte()
{
    openFourWindows();
    const QStringList before = describeWindows(m_main);
    m_prompts->answerText(path("four"));
    m_main->actionSave_Layout->trigger();
    const QByteArray saved = fileBytes(path("four.lvt"));
    // The int 0, the window count and the first window's type id (the table).
    QCOMPARE(saved.left(12), HandBytes().i32(0).i32(4).i32(4).data());

    // The SQL query tool's record is the head and the row limit: the image viewer's type id
    // follows at once.
    const QByteArray toolTail = HandBytes().i32(0).i32(77).i32(5).data();
    // On failure the whole saved file is printed in hex.
    QVERIFY2(saved.contains(toolTail), saved.toHex().constData());

    m_prompts->answerText(path("four.lvt"));
    // Yes closes the four open windows before loading; Ok answers the Layout Loaded notice.
    m_prompts->answerButton(QMessageBox::Yes);
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionLoad_Layout->trigger();
    QCOMPARE(describeWindows(m_main), before);

    // Saved again, every record is the same, byte for byte (the windows' places included),
    // titles aside: they are numbered anew.
    QVERIFY(m_files->saveLayout(path("again.lvt")));
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(StreamProfile::build1012());
    LayoutFile first;
    LayoutFile second;
    QVERIFY(StreamLayout::loadLayoutFile(path("four.lvt"), StreamProfile::build1012(), codecs, first).ok());
    QVERIFY(StreamLayout::loadLayoutFile(path("again.lvt"), StreamProfile::build1012(), codecs, second).ok());
    QCOMPARE(second.windows.size(), first.windows.size());
    for (int i = 0; i < first.windows.size(); ++i)
        second.windows[i].head.title = first.windows[i].head.title;
    // saveLayoutFile returning an empty result is what success looks like here.
    QVERIFY(StreamLayout::saveLayoutFile(path("retitled.lvt"), second, StreamProfile::build1012(), codecs).isEmpty());
    QCOMPARE(fileBytes(path("retitled.lvt")).toHex(), saved.toHex());
}

void TestApp1012Files::handWrittenLayoutSavedAgainKeepsEveryChoice_data()
{
    handWrittenLayoutRows(true);
}

void TestApp1012Files::handWrittenLayoutSavedAgainKeepsEveryChoice()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, messages);
    checkHandWrittenLayoutRoundTrip(m_main, m_prompts, StreamProfile::build1012(), condition, messages);
}

void TestApp1012Files::projectRoundTripsThroughTheActions()
{
    openFourWindows();
    m_main->queryClipboard->addItem("SELECT 1");
    m_main->queryClipboard->addItem("SELECT 2");
    const QStringList before = describeWindows(m_main);
    m_prompts->answerText(path("proj"));
    m_main->actionSave_Project_As->trigger();
    const QString file = path("proj.lvproj");
    const QByteArray saved = fileBytes(file);
    // No header: the main window's geometry comes first.
    const QByteArray geometry = m_main->saveGeometry();
    // bytes() writes a 4-byte length and then the data, so the first 4 + geometry.size() bytes are
    // the geometry block.
    QCOMPARE(saved.left(4 + geometry.size()), HandBytes().bytes(geometry).data());

    m_main->actionNew_Project->trigger();
    QCOMPARE(m_main->workspace()->windowList().size(), 0);
    m_prompts->answerText(file);
    m_main->actionOpen_Project->trigger();
    QCOMPARE(describeWindows(m_main), before);
    // Only a.db was loaded through loadDatabase in openFourWindows, so b.db is not in the
    // project's list.
    QCOMPARE(m_main->databases(), QStringList(path("a.db")));
    // The tool's statement went to the clipboard when it opened; the project keeps that list.
    QCOMPARE(m_main->queryClipboard->count(), 3);
    QCOMPARE(m_main->queryClipboard->item(0)->text(), QString("SELECT id FROM t"));
    QCOMPARE(m_main->queryClipboard->item(2)->text(), QString("SELECT 2"));
    QCOMPARE(m_main->windowTitle(), file + " - Lumivane");

    // Written again over itself, the project's records are those it was read from.
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(StreamProfile::build1012());
    ProjectFile first;
    QVERIFY(StreamLayout::loadProjectFile(file, StreamProfile::build1012(), codecs, first).ok());
    m_main->actionSave_Project->trigger();
    ProjectFile second;
    QVERIFY(StreamLayout::loadProjectFile(file, StreamProfile::build1012(), codecs, second).ok());
    QCOMPARE(second.settings, first.settings);
    QCOMPARE(second.databases, first.databases);
    QCOMPARE(second.clipboard, first.clipboard);
    // Of the window bodies only the pie and the tool records are compared by value.
    QCOMPARE(second.layout.windows.size(), 4);
    QCOMPARE(std::any_cast<SqlQueryToolRecord>(second.layout.windows[2].body),
        std::any_cast<SqlQueryToolRecord>(first.layout.windows[2].body));
    QCOMPARE(std::any_cast<PieWindowRecord>(second.layout.windows[1].body),
        std::any_cast<PieWindowRecord>(first.layout.windows[1].body));
}

void TestApp1012Files::damagedFilesChangeNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("damage");
    QTest::addColumn<QString>("cause");
    for (const char* kind : { "lvt", "lvproj" }) {
        // damage 0 chops the last byte, 1 appends a zero byte, 2 writes a huge window count, 3
        // writes no file at all and 4 writes a huge clipboard count; cause is a regular
        // expression, so the first row accepts either wording.
        QTest::addRow("%s truncated", kind) << kind << 0 << "ends inside|claims \\d+ bytes";
        QTest::addRow("%s with a byte left over", kind) << kind << 1 << "1 bytes are left over";
        QTest::addRow("%s claiming a billion windows", kind) << kind << 2 << "window count";
        QTest::addRow("%s missing", kind) << kind << 3 << "Failed to open";
    }
    QTest::newRow("lvproj claiming a billion clipboard texts") << "lvproj" << 4 << "clipboard count";
}

void TestApp1012Files::damagedFilesChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, damage);
    QFETCH(QString, cause);
    openFourWindows();
    // Leaves one known clipboard text at the file's end, which damage 4 locates by its size.
    m_main->queryClipboard->clear(); // the tool's statement went in when it opened
    m_main->queryClipboard->addItem("kept");
    // Cleared so describeProgram can show that a refused file leaves the modified flag as it was.
    m_main->setModified(false);
    const QString good = path("good." + kind);
    QVERIFY(kind == "lvt" ? m_files->saveLayout(good) : m_files->saveProjectTo(good));
    QByteArray bytes = fileBytes(good);
    QVERIFY(QFile::remove(good));
    // In a layout the window count follows the leading int at byte 4. In a project the layout is
    // found by its first twelve bytes, version 0, count 4 and the table's type id 4, and the count
    // sits 4 bytes in; a failed search gives -1 + 4 = 3, caught by the check below.
    const int countAt = kind == "lvt" ? 4 : bytes.indexOf(HandBytes().i32(0).i32(4).i32(4).data()) + 4;
    QVERIFY(countAt >= 4);
    switch (damage) {
    case 0:
        bytes.chop(1);
        break;
    case 1:
        bytes.append('\0');
        break;
    case 2:
        // 0x40000000 is 1,073,741,824, the billion windows of the row name.
        bytes.replace(countAt, 4, HandBytes().i32(0x40000000).data());
        break;
    case 4:
        // The file ends with the clipboard's count 1 and the string "kept", so the count starts at
        // the file size minus that encoded size.
        bytes.replace(bytes.size() - HandBytes().i32(1).str("kept").size(), 4,
            HandBytes().i32(0x40000000).data());
        break;
    }
    const QString bad = path("bad." + kind);
    if (damage != 3)
        QVERIFY(writeBytes(bad, bytes));

    const QStringList before = describeProgram(m_main, m_files);
    {
        // 512 << 20 is 536,870,912 bytes; the AddressSpaceLimit object lives only while the
        // damaged file is read.
        AddressSpaceLimit limit(512 << 20);
        m_prompts->answerText(bad);
        m_prompts->answerButton(QMessageBox::Ok);
        if (kind == "lvt")
            m_main->actionLoad_Layout->trigger();
        else
            m_main->actionOpen_Project->trigger();
    }
    // Exactly two prompts: the file question and the Error box, answered by the queued Ok.
    QCOMPARE(m_prompts->asked.size(), 2);
    // This build has no refusal box: a file it cannot read is one it failed to open.
    QCOMPARE(m_prompts->asked.last().title, QString("Error"));
    const QString text = m_prompts->asked.last().text;
    QVERIFY2(text.startsWith("Failed to open " + bad + "\n"), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(cause)), qPrintable(text));
    QCOMPARE(describeProgram(m_main, m_files), before);
}

void TestApp1012Files::iconsLoadUnderThisBuildsNames()
{
    // The icon generator draws this build's names, and the main window reads them, not the
    // newer builds' names: those are taken away here.
    for (auto it = profile1012().iconNames.cbegin(); it != profile1012().iconNames.cend(); ++it) {
        QVERIFY2(QFileInfo(it.value()).isFile(), qPrintable(it.value()));
        // Each key is removed after its value is checked to exist, so the main window can only
        // find this build's names.
        QFile::remove(it.key());
    }
    for (const char* name : { "Resources/ExecuteSQLQuery.png", "Resources/Table.png",
             "Resources/LineGraph.png", "Resources/BarGraph.png", "Resources/PieChart.png",
             "Resources/HeatMap.png", "Resources/BubbleChart.png", "Resources/ScatterPlot.png",
             "Resources/Clone.png", "Resources/Wizard.png", "Resources/SQLDatabase.png",
             "Resources/SQLTable.png", "Resources/SQLColumnImage.png", "Resources/SQLColumnText.png",
             "Resources/SQLColumnNumber.png", "Resources/SQLColumnUndefined.png" })
        QVERIFY2(QFileInfo(name).isFile(), name);

    stop(m_main);
    m_main = start();
    m_files = MainWindowFiles1018::of(*m_main);
    const QList<QAction*> actions { m_main->actionSQL_Query, m_main->actionQuery_Clipboard,
        m_main->actionManual, m_main->actionTimeline, m_main->actionLoad_Database,
        m_main->actionUnload_Database, m_main->actionImage_Viewer, m_main->actionWhat_s_This };
    for (QAction* action : actions)
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
    for (QToolButton* button : m_main->dockWidget_2->findChildren<QToolButton*>())
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    ContainerPieWindow* pie = m_files->createPieWindow("Pie Chart", "SELECT name, id FROM t", path("a.db"));
    for (QAction* action : { pie->actionEdit_SQL, pie->actionShow_Columns, pie->actionEdit_Tick })
        QVERIFY2(!action->icon().isNull(), qPrintable(action->objectName()));
    // Both images are converted to ARGB32 so the comparison does not depend on the formats the
    // pixmap and the file came in.
    const QImage drawn = QImage(profile1012().icon("Resources/sql_query.png"))
                             .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!drawn.isNull());
    QCOMPARE(m_main->actionSQL_Query->icon().pixmap(drawn.size()).toImage().convertToFormat(
                 QImage::Format_ARGB32),
        drawn);
}

// Expands to main(), which installs the strict message handler and the linked build before
// initTestCase installs build 1012.
LV_TEST_MAIN(TestApp1012Files)
#include "test_app_1012_files.moc"
