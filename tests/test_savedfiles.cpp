// The files the program writes stay byte for byte what they were: a layout and a project holding
// one window of each kind are saved and compared with the copies kept in tests/data, and the
// kept project, opened and saved again, gives the bytes it gave before. The temporary folder's path is
// written as "@DIR@" in the kept copies. Attribute order in the XML depends on Qt's hash seed,
// so this test runs with QT_HASH_SEED=0 (set by tests/CMakeLists.txt).
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "builds/newest/PieWindow.h"
#include "views/query/SQLQueryTool.h"
#include "builds/newest/TableWindow.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>

namespace {

const char* const placeholder = "@DIR@";

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QString keptCopy(const QString& name) { return QString(LV_SOURCE_DIR) + "/tests/data/" + name; }

// The first line that differs, for a readable failure.
QString firstDifference(const QByteArray& actual, const QByteArray& expected)
{
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray x = a.value(i);
        const QByteArray y = e.value(i);
        if (x != y)
            return QString("line %1:\n  saved: %2\n  kept:  %3").arg(i + 1).arg(QString(x), QString(y));
    }
    return QString();
}

void placeFrame(QWidget* window, const QRect& geometry)
{
    if (QMdiSubWindow* frame = Workspace::frameOf(window))
        frame->setGeometry(geometry);
}

}

class TestSavedFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutAndProjectKeepTheirBytes();
    void keptProjectReopensToTheSameBytes();

private:
    // Saved by the user's actions; the temporary folder's path replaced by the placeholder.
    QByteArray saveLayout(const QString& name);
    QByteArray saveProject(const QString& name);
    void compareWithKeptCopy(const QByteArray& saved, const QString& name);

    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
};

void TestSavedFiles::init()
{
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_prompts = new ScriptedPrompts;
    m_main = MainWindowFixture::start();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->setGeometry(20, 40, 1100, 860);
    QTest::qWait(20);
}

void TestSavedFiles::cleanup()
{
    MainWindowFixture::stop(m_main);
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

QByteArray TestSavedFiles::saveLayout(const QString& name)
{
    m_prompts->answerText(name);
    m_main->on_actionSave_Layout_activated();
    return readFile(name).replace(QDir::currentPath().toUtf8(), placeholder);
}

QByteArray TestSavedFiles::saveProject(const QString& name)
{
    m_prompts->answerText(name);
    m_main->on_actionSave_Project_As_activated();
    return readFile(name).replace(QDir::currentPath().toUtf8(), placeholder);
}

void TestSavedFiles::compareWithKeptCopy(const QByteArray& saved, const QString& name)
{
    QVERIFY(!saved.isEmpty());
    // Set when the kept copies are made on purpose (a change of file format).
    if (qEnvironmentVariableIsSet("LV_WRITE_KEPT_FILES"))
        QVERIFY(writeFile(keptCopy(name), saved));
    const QByteArray kept = readFile(keptCopy(name));
    QVERIFY2(saved == kept, qPrintable(name + " differs at " + firstDifference(saved, kept)));
}

void TestSavedFiles::layoutAndProjectKeepTheirBytes()
{
    const QString database = QDir::current().absoluteFilePath("log.db");
    QVERIFY(TestSupport::writeLoggerDatabase(database, 12));
    QVERIFY(m_main->loadDatabase(database));
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save("picture.png"));

    const QString query = "SELECT * FROM defaultNetworkStatisticsTable";
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(query), QStringList(database));
    QVERIFY(tool);
    placeFrame(tool, QRect(0, 0, 520, 400));

    TableWindow* table = m_main->createTableWindow(QStringList(query), QStringList(database));
    QVERIFY(table);
    m_main->setNumberedWindowTitle(table, "Table", table->databaseName());
    placeFrame(table, QRect(30, 40, 400, 300));
    table->postfixTickDefinitionLineEdit->setText("TimestampNumeric,CHANGED");
    table->updateTickDefinition();

    PieWindow* pie = m_main->createPieWindow(
        QStringList("SELECT AutoIPAddress, AutoTickCount FROM defaultPacketLogTable"),
        QStringList(database));
    QVERIFY(pie);
    m_main->setNumberedWindowTitle(pie, "Pie Chart", pie->databaseName());
    placeFrame(pie, QRect(60, 80, 420, 330));

    ImageViewer* viewer = m_main->createImageViewer();
    QVERIFY(viewer);
    QVERIFY(viewer->loadFile(QDir::current().absoluteFilePath("picture.png")));
    placeFrame(viewer, QRect(90, 120, 300, 240));

    m_main->queryClipboard->addItem("SELECT 1");
    m_main->lastQueryLineEdit->setText(query);
    QTest::qWait(20);

    compareWithKeptCopy(saveLayout("windows.lvt"), "windows.lvt");
    compareWithKeptCopy(saveProject("windows.lvproj"), "windows.lvproj");
}

void TestSavedFiles::keptProjectReopensToTheSameBytes()
{
    QVERIFY(TestSupport::writeLoggerDatabase(QDir::current().absoluteFilePath("log.db"), 12));
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save("picture.png"));
    const QByteArray kept = readFile(keptCopy("windows.lvproj"));
    QVERIFY(!kept.isEmpty());
    QVERIFY(writeFile("kept.lvproj", QByteArray(kept).replace(placeholder, QDir::currentPath().toUtf8())));

    QVERIFY(m_main->openProject(QDir::current().absoluteFilePath("kept.lvproj")));
    QCOMPARE(m_main->workspace()->windowList().size(), 4);
    QTest::qWait(20);
    // Opening sets the project folder and renumbers the windows, so the file differs from the
    // first one; it is kept as a copy of its own.
    compareWithKeptCopy(saveProject("again.lvproj"), "reopened.lvproj");
}

LV_TEST_MAIN(TestSavedFiles)
#include "test_savedfiles.moc"
