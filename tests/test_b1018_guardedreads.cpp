// The files build 1018's plot windows and shader heat map read by name, made hostile: each is
// refused at once and within a bounded address space, and the valid one still loads.
#include "support/EarlierMainWindow.h"
#include "support/GuardedReadCases.h"
#include "support/TestSupport.h"
#include "support/Watchdog.h"

#include "app/Lumivane.h"
#include "builds/1018/Build1018.h"
#include "builds/earlier/ContainerQwtWindow.h"
#include "builds/earlier/ContainerScatterPlotWindow.h"
#include "core/Workspace.h"

using namespace GuardedReadCases;

class TestB1018GuardedReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // Each _data slot fills its rows from the shared GuardedReadCases tables, and the matching
    // test slot runs every row against the window factories from windows().
    void background2d_data() { imageCases(); }
    void background2d() { GuardedReadCases::background2d(windows(), *m_prompts); }
    void background3d_data() { imageCases(); }
    void background3d() { GuardedReadCases::background3d(windows(), *m_prompts); }
    void pointTexture_data() { imageCases(); }
    // pointTexture and heatMapColorImage run the same image cases through tabImage, differing only
    // in its last argument: false here, true for the heat-map colour image.
    void pointTexture() { tabImage(windows(), *m_prompts, false); }
    void heatMapColorImage_data() { imageCases(); }
    void heatMapColorImage() { tabImage(windows(), *m_prompts, true); }
    void heatMapShader_data() { shaderCases(); }
    void heatMapShader() { GuardedReadCases::heatMapShader(windows(), *m_prompts); }

private:
    Windows windows();
    std::unique_ptr<Watchdog> m_watchdog;
    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    MainWindowFiles1018* m_files = nullptr;
    QString m_db;
};

void TestB1018GuardedReads::initTestCase()
{
    m_watchdog.reset(new Watchdog);
}

void TestB1018GuardedReads::cleanupTestCase()
{
    m_watchdog.reset();
}

void TestB1018GuardedReads::init()
{
    // The watchdog is armed per data row, named by test function and row tag, so a row that runs
    // past CaseSeconds is identified by that name.
    m_watchdog->arm(QTest::currentTestFunction() + QByteArray(" ") + QTest::currentDataTag(),
        CaseSeconds);
    QVERIFY(EarlierMainWindow::startInFreshFolder(m_dir, m_prompts, m_main, m_files, QSize(1200, 1000)));
    m_db = m_dir->filePath("points.sqlite");
    QVERIFY(TestSupport::execOnDatabase(m_db, pointTable()));
}

void TestB1018GuardedReads::cleanup()
{
    // Windows are closed before the folder is left, and the watchdog is disarmed only after
    // teardown, so a stuck teardown still falls under it.
    m_main->workspace()->closeAllWindows();
    QCOMPARE(EarlierMainWindow::stopAndLeaveFolder(m_dir, m_prompts, m_main), 0);
    m_watchdog->disarm();
}

Windows TestB1018GuardedReads::windows()
{
    // Returns two factories and the title a shader failure is expected to carry: a line graph on
    // PointQuery with 0 as its third argument, and a scatter plot whose bool picks the heat map.
    return { [this]() { return m_files->createQwtWindow("Line Graph", PointQuery, 0, m_db); },
        [this](bool heatMap) {
            return m_files->createScatterPlotWindow("Scatter Plot", PointQuery, heatMap, m_db);
        },
        "Failed to compile Shaders/HeatMap.fsh" };
}

LV_TEST_MAIN(TestB1018GuardedReads)
#include "test_b1018_guardedreads.moc"
