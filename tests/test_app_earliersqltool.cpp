// The earlier programs' SQL query tool under each of their profiles: the same tool, its icons
// read from the files the profile names.
#include "support/TestSupport.h"

#include <QDir>
#include <QImage>
#include <QTreeWidgetItem>

#include "app/Lumivane.h"
#include "builds/1012/Profile1012.h"
#include "builds/1018/Profile1018.h"
#include "builds/earlier/EarlierSQLQueryTool.h"
#include "core/BuildProfile.h"

// Each row writes the same solid red image under every name in the list, builds the SQL query tool
// over a one-table database and checks whether its icons are red. Only the row marked earliest
// expects red.
class TestAppEarlierSqlTool : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void iconsComeFromTheProfilesFiles_data();
    void iconsComeFromTheProfilesFiles();

private:
    // Temporary directory that init makes the working directory; cleanup moves out of it before
    // deleting it.
    QTemporaryDir* m_dir = nullptr;
    // Scripted answers to prompts; cleanup fails the row if any are left unanswered.
    ScriptedPrompts* m_prompts = nullptr;
};

void TestAppEarlierSqlTool::init()
{
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_prompts = new ScriptedPrompts;
}

void TestAppEarlierSqlTool::cleanup()
{
    // Each row sets a profile; it is set back to null here before the next row runs.
    BuildProfile::setCurrent(nullptr);
    // A nonzero count means a scripted prompt was never asked for, and the row fails.
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    // Leave the temporary directory first, so it is not the working directory while it is deleted.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

void TestAppEarlierSqlTool::iconsComeFromTheProfilesFiles_data()
{
    // True selects profile1012 in the test body, false profile1018.
    QTest::addColumn<bool>("earliest");
    QTest::newRow("1018") << false;
    QTest::newRow("1012") << true;
}

void TestAppEarlierSqlTool::iconsComeFromTheProfilesFiles()
{
    QFETCH(bool, earliest);
    // The earliest program's files are painted red; only its tool shows red icons.
    const QStringList earliestFiles { "ExecuteSQLQuery", "Table", "LineGraph", "BarGraph",
        "PieChart", "HeatMap", "BubbleChart", "ScatterPlot", "Clone", "Wizard", "SQLQueryTool",
        "SQLDatabase", "SQLTable", "SQLColumnNumber", "SQLColumnText" };
    // A single-colour image, so any pixel of an icon read from one of these files is red.
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    for (const QString& name : earliestFiles)
        QVERIFY(red.save("Resources/" + name + ".png"));
    const QString database = QDir::current().absoluteFilePath("icons.db");
    QVERIFY(TestSupport::execOnDatabase(database, { "CREATE TABLE t (id INTEGER, name TEXT)" }));

    // The profile is chosen before any window is built, so everything below is made under it.
    BuildProfile::setCurrent(earliest ? &profile1012() : &profile1018());
    Lumivane main;
    // Unset again at the end, before main goes out of scope.
    WindowHost::setInstance(&main);
    QVERIFY(main.loadDatabase(database));
    earlier::SQLQueryTool tool;
    tool.rebuildDatabaseTree();

    // Samples the centre of a 16 by 16 pixmap; with single-colour files any pixel would tell which
    // file was read.
    const auto isRed = [](const QIcon& icon) {
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8) == QColor(Qt::red);
    };
    for (QAction* action : { tool.actionQuery, tool.actionTable, tool.actionLine_Graph,
             tool.actionHistogram, tool.actionPie_Chart, tool.actionHeat_Map,
             tool.actionBubble_Chart, tool.actionScatter_Plot, tool.actionNew, tool.actionWizard }) {
        QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
        QVERIFY2(isRed(action->icon()) == earliest, qPrintable(action->text()));
    }
    QCOMPARE(isRed(tool.windowIcon()), earliest);
    // Top-level item 0 is the loaded database, its child 0 is table t, and that table's two
    // children are the columns id and name.
    QTreeWidgetItem* databaseItem = tool.treeWidget->topLevelItem(0);
    QVERIFY(databaseItem);
    QCOMPARE(isRed(databaseItem->icon(0)), earliest);
    QTreeWidgetItem* tableItem = databaseItem->child(0);
    QCOMPARE(isRed(tableItem->icon(0)), earliest);
    QCOMPARE(tableItem->childCount(), 2);
    QCOMPARE(isRed(tableItem->child(0)->icon(0)), earliest); // INTEGER: a number
    QCOMPARE(isRed(tableItem->child(1)->icon(0)), earliest); // TEXT
    // Unload and clear the host before main is destroyed at the end of scope.
    main.unloadDatabase(database);
    WindowHost::setInstance(nullptr);
}

LV_TEST_MAIN(TestAppEarlierSqlTool)
#include "test_app_earliersqltool.moc"
