// The newest program refuses the earlier programs' layouts and projects: each is written by the
// earlier programs' stream writer, and loading it through the actions creates nothing and
// changes nothing; the parse failure names the file and the cause, and "Error" the file.
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamProfile.h"
#include "builds/stream/StreamWindowRecords.h"

namespace {

// Reads a file whole, or yields the marker "<missing>" when it can't be opened, so a file that the
// load removed compares unequal to the bytes read before it.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A layout of a table, a pie chart and an SQL query tool, as an earlier program writes it.
LayoutFile earlierLayout(const QString& database)
{
    // One head serves all three windows. Only typeId and title are reassigned between appends, so
    // databaseFile and query keep the table's values for the pie chart and the query tool as well.
    LayoutFile layout;
    WindowRecordHead head;
    head.typeId = 4;
    head.title = "Table:1";
    head.databaseFile = database;
    head.query = "SELECT * FROM t";
    TableWindowRecord table;
    table.tickDefinition = "id,CHANGED";
    layout.windows.append({ head, table });
    head.typeId = 1;
    head.title = "Pie Chart:2";
    PieWindowRecord pie;
    pie.labelColumn = "name";
    layout.windows.append({ head, pie });
    head.typeId = 0;
    head.title = "SQL Query Tool:3";
    SqlQueryToolRecord tool;
    tool.rowLimit = 10;
    layout.windows.append({ head, tool });
    return layout;
}

}

class TestCrossBuildNewest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void earlierFilesRefused_data();
    void earlierFilesRefused();

private:
    // Resolves against the current directory, which init sets up through
    // enterFreshWorkingDirectory, so each file the test writes lands there.
    QString path(const QString& name) const { return QDir::current().absoluteFilePath(name); }
    // Snapshot taken before and after each refused load. Equality shows nothing changed: windows,
    // databases, column lists, tick definition, clipboard, title, project and recent paths, the
    // modified flag, and the working directory's entries, which would catch any file the load
    // wrote.
    QStringList describeProgram() const;

    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
};

void TestCrossBuildNewest::init()
{
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_prompts = new ScriptedPrompts;
    m_main = MainWindowFixture::start();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestCrossBuildNewest::cleanup()
{
    MainWindowFixture::stop(m_main);
    // Every scripted answer must have been consumed; a leftover means the program asked fewer
    // questions than the test scripted.
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    // Moves off the temporary directory before deleting it, so the directory being removed is no
    // longer the current one.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

QStringList TestCrossBuildNewest::describeProgram() const
{
    QStringList result;
    for (QWidget* window : m_main->workspace()->windowList())
        result << "window " + window->windowTitle();
    result << "databases " + m_main->databases().join(',');
    for (const QStringList& list : m_main->settings().columnLists)
        result << "list " + list.join(',');
    result << "tick " + m_main->settings().postfixTickDefinition;
    QStringList clipboard;
    for (int row = 0; row < m_main->queryClipboard->count(); ++row)
        clipboard << m_main->queryClipboard->item(row)->text();
    result << "clipboard " + clipboard.join('|');
    result << "title " + m_main->windowTitle();
    result << "project " + m_main->projectPath();
    result << "recent " + m_main->recentProjects().join(',');
    result << "modified " + QString::number(m_main->isModified());
    result << "files "
            + QDir::current().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).join(',');
    return result;
}

void TestCrossBuildNewest::earlierFilesRefused_data()
{
    // One row per earlier stream profile: true selects build1018, false selects build1012.
    QTest::addColumn<bool>("build1018");
    QTest::newRow("1018") << true;
    QTest::newRow("1012") << false;
}

void TestCrossBuildNewest::earlierFilesRefused()
{
    QFETCH(bool, build1018);
    const StreamProfile profile
        = build1018 ? StreamProfile::build1018() : StreamProfile::build1012();
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(profile);
    QVERIFY(TestSupport::writeLoggerDatabase(path("log.db")));
    ProjectFile project;
    project.geometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03", 6);
    project.databases = QStringList(path("log.db"));
    project.layout = earlierLayout(path("log.db"));
    project.clipboard = QStringList { "SELECT 1", "SELECT 2" };
    // An empty string from the save means the earlier writer produced the file without error.
    QCOMPARE(StreamLayout::saveLayoutFile(path("earlier.lvt"), project.layout, profile, codecs),
        QString());
    QCOMPARE(StreamLayout::saveProjectFile(path("earlier.lvproj"), project, profile, codecs),
        QString());

    // A project of the newest program's own going on.
    MainWindowFixture::addFake(m_main, "Fake:1", "payload", QString());
    QVERIFY(m_main->loadDatabase(path("log.db")));
    m_main->queryClipboard->addItem("mine");
    // Cleared last, after the database load has set it, so a refused load that marked the project
    // modified would show up in the snapshot.
    m_main->setModified(false);

    for (const QString& name : { QString("earlier.lvt"), QString("earlier.lvproj") }) {
        const QString file = path(name);
        const QByteArray bytes = fileBytes(file);
        const QStringList before = describeProgram();
        // Cleared on each pass so that asked[1] and asked[2] index this pass's prompts.
        m_prompts->asked.clear();
        // Three answers in the order asked: the file name for the open dialog, then Ok for the
        // parse-failure box, then Ok for the error box.
        m_prompts->answerText(file);
        m_prompts->answerButton(QMessageBox::Ok);
        m_prompts->answerButton(QMessageBox::Ok);
        if (name.endsWith(".lvt"))
            m_main->actionLoad_Layout->trigger();
        else
            m_main->actionOpen_Project->trigger();
        // The parse failure with its cause, then the file that could not be opened.
        QCOMPARE(m_prompts->titles().mid(1), QStringList({ "XML Parse failure", "Error" }));
        // asked[0] is the open dialog, so index 1 is the parse-failure box.
        const QString parse = m_prompts->asked[1].text;
        QVERIFY2(parse.startsWith("XML Parse error on file " + file + ". "), qPrintable(parse));
        // The comparison string is the prefix plus ". ", so the cause after the prefix must run to
        // at least three characters; an empty cause or a bare ". " fails.
        QVERIFY2(parse.size() > QString("XML Parse error on file " + file + ". . ").size(),
            qPrintable(parse));
        QVERIFY2(m_prompts->asked[2].text.startsWith("Failed to open " + file),
            qPrintable(m_prompts->asked[2].text));
        QCOMPARE(describeProgram(), before);
        // The refused file itself is left byte for byte as the earlier writer wrote it.
        QCOMPARE(fileBytes(file), bytes);
    }
}

LV_TEST_MAIN(TestCrossBuildNewest)
#include "test_crossbuild_newest.moc"
