// The files the newest program's plot windows and heat map read by name, made hostile: each is
// refused at once and within a bounded address space, and the valid one still loads.
#include "support/GuardedReadCases.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "support/Watchdog.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"

#include <QMdiSubWindow>

using namespace GuardedReadCases;

class TestGuardedReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void background2d_data() { imageCases(); }
    void background2d();
    void background3d_data() { imageCases(); }
    void background3d();
    void pointTexture_data() { imageCases(); }
    void pointTexture();
    void heatMapColorImage_data() { imageCases(); }
    void heatMapColorImage();
    void heatMapShader_data() { shaderCases(); }
    void heatMapShader();

private:
    ScatterPlotWindow* open3d(bool heatMap);
    std::unique_ptr<Watchdog> m_watchdog;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompts> m_prompts;
    Lumivane* m_main = nullptr;
    QString m_db;
};

void TestGuardedReads::initTestCase()
{
    m_watchdog.reset(new Watchdog);
}

void TestGuardedReads::cleanupTestCase()
{
    m_watchdog.reset();
}

void TestGuardedReads::init()
{
    m_watchdog->arm(QTest::currentTestFunction() + QByteArray(" ") + QTest::currentDataTag(),
        CaseSeconds);
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_main = MainWindowFixture::start();
    m_main->resize(1200, 1000);
    m_db = m_dir->filePath("points.sqlite");
    QVERIFY(TestSupport::execOnDatabase(m_db, pointTable()));
    QVERIFY(m_main->loadDatabase(m_db));
}

void TestGuardedReads::cleanup()
{
    m_main->closeAllWorkspaceWindows();
    MainWindowFixture::stop(m_main);
    QCOMPARE(m_prompts->unanswered, 0);
    m_prompts.reset();
    m_dir.reset();
    m_watchdog->disarm();
}

ScatterPlotWindow* TestGuardedReads::open3d(bool heatMap)
{
    ScatterPlotWindow* window = m_main->createScatterPlotWindow({ PointQuery }, { m_db }, heatMap);
    if (QWidget* frame = Workspace::frameOf(window))
        frame->resize(800, 600);
    return window;
}

void TestGuardedReads::background2d()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    QwtWindow* window = m_main->createQwtWindow({ PointQuery }, { m_db }, 0);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    GuardedReadCases::background2d(window, *m_prompts, kind, loads);
}

void TestGuardedReads::background3d()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    ScatterPlotWindow* window = open3d(false);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    GuardedReadCases::background3d(window, *m_prompts, kind, loads);
}

void TestGuardedReads::pointTexture()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    ScatterPlotWindow* window = open3d(false);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    tabImage(window->tabs().first(), *m_prompts, kind, loads, false);
}

void TestGuardedReads::heatMapColorImage()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    ScatterPlotWindow* window = open3d(true);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    tabImage(window->tabs().first(), *m_prompts, kind, loads, true);
}

void TestGuardedReads::heatMapShader()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    QFETCH(QString, cause);
    GuardedReadCases::heatMapShader([this]() { return open3d(true); }, *m_prompts,
        "Shaders/HeatMap.fsh", "Failed to link shaders", kind, loads, cause);
}

LV_TEST_MAIN(TestGuardedReads)
#include "test_guardedreads.moc"
