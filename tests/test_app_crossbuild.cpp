// The two earlier programs refuse each other's layouts and projects and the newest program's:
// each file is written by its own program's writer (the newest program's by the copies kept in
// tests/data, which test_savedfiles holds to that writer's bytes), and loading it through the
// actions creates nothing, changes nothing and gives one message naming the file and the cause.
#include "support/EarlierMainWindow.h"

#include <QRegularExpression>

#include "builds/1012/Build1012.h"
#include "builds/1018/Build1018.h"

using namespace EarlierMainWindow;

namespace {
void install(const QString& build)
{
    if (build == "1012")
        Build1012::install();
    else
        Build1018::install();
}
}

class TestAppCrossBuild : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void othersFilesRefused_data();
    void othersFilesRefused();

private:
    QString path(const QString& name) const { return QDir::current().absoluteFilePath(name); }

    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
};

void TestAppCrossBuild::init()
{
    enterFolder(m_dir, m_prompts);
    QVERIFY(writeNumbers(path("a.db"), 40));
}

void TestAppCrossBuild::cleanup()
{
    QCOMPARE(stopAndLeaveFolder(m_dir, m_prompts, m_main), 0);
}

void TestAppCrossBuild::othersFilesRefused_data()
{
    QTest::addColumn<QString>("loader");
    QTest::addColumn<QString>("writer");
    for (const char* loader : { "1018", "1012" }) {
        QTest::addRow("%s reads newest", loader) << loader << "newest";
        QTest::addRow("%s reads %s", loader, loader == QString("1018") ? "1012" : "1018")
            << loader << (loader == QString("1018") ? "1012" : "1018");
    }
}

void TestAppCrossBuild::othersFilesRefused()
{
    QFETCH(QString, loader);
    QFETCH(QString, writer);

    // The writing program saves a layout and a project holding a table, a pie chart and an
    // SQL query tool.
    if (writer == "newest") {
        for (const char* name : { "windows.lvt", "windows.lvproj" })
            QVERIFY(QFile::copy(QString(LV_SOURCE_DIR) + "/tests/data/" + name, path(name)));
    } else {
        install(writer);
        m_main = start();
        MainWindowFiles1018* files = MainWindowFiles1018::of(*m_main);
        files->createTableWindow("Table", "SELECT * FROM t", path("a.db"));
        files->createPieWindow("Pie Chart", "SELECT name, id FROM t", path("a.db"));
        QVERIFY(m_main->loadDatabase(path("a.db")));
        QVERIFY(m_main->openSQLQueryTool(QString("SELECT 1"), path("a.db")));
        m_main->queryClipboard->addItem("SELECT 1");
        QVERIFY(files->saveLayout(path("windows.lvt")));
        QVERIFY(files->saveProjectTo(path("windows.lvproj")));
        stop(m_main);
    }
    QVERIFY(QFile::exists(path("windows.lvt")) && QFile::exists(path("windows.lvproj")));

    // The loading program, with a project of its own going on.
    install(loader);
    m_main = start();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    MainWindowFiles1018* files = MainWindowFiles1018::of(*m_main);
    files->createTableWindow("Table", "SELECT id FROM t WHERE id < 4", path("a.db"));
    QVERIFY(m_main->loadDatabase(path("a.db")));
    m_main->queryClipboard->addItem("mine");
    m_main->setModified(false);

    for (const QString& name : { QString("windows.lvt"), QString("windows.lvproj") }) {
        const QString file = path(name);
        const QByteArray bytes = fileBytes(file);
        const QStringList before = describeProgram(m_main, files);
        m_prompts->asked.clear();
        m_prompts->answerText(file);
        m_prompts->answerButton(QMessageBox::Ok);
        if (name.endsWith(".lvt"))
            m_main->actionLoad_Layout->trigger();
        else
            m_main->actionOpen_Project->trigger();
        QCOMPARE(m_prompts->asked.size(), 2);
        const ScriptedPrompts::Asked& told = m_prompts->asked.last();
        QCOMPARE(told.icon, QMessageBox::Warning);
        // Build 1012 compares no versions and so has no refusal box of its own.
        const bool noRefusalBox = loader == "1012";
        QCOMPARE(told.title, noRefusalBox ? QString("Error")
                : name.endsWith(".lvt") ? QString("Cannot load layout") : QString("Cannot load project"));
        QVERIFY2(told.text.contains(file), qPrintable(told.text));
        QVERIFY2(told.text.contains(QRegularExpression("incompatible/newer version|damaged")),
            qPrintable(told.text));
        QCOMPARE(describeProgram(m_main, files), before);
        QCOMPARE(fileBytes(file), bytes);
    }
    QVERIFY(files->recentProjects().isEmpty());
}

LV_TEST_MAIN(TestAppCrossBuild)
#include "test_app_crossbuild.moc"
