// The files the newest program's plot windows and heat map read by name, made hostile: each is
// refused at once and within a bounded address space, and the valid one still loads.
#include "support/GuardedReadCases.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"
#include "support/Watchdog.h"

#include "app/Lumivane.h"

using namespace GuardedReadCases;

// Each case gets a new working folder, a new main window on a one-table points database, and fresh
// scripted prompts; only the watchdog lives across the whole run.
class TestGuardedReads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    // The four image tests share the rows from imageCases, so every hostile image is tried against
    // every reader; only the heat map shader uses shaderCases.
    void background2d_data() { imageCases(); }
    void background2d() { GuardedReadCases::background2d(windows(), *m_prompts); }
    void background3d_data() { imageCases(); }
    void background3d() { GuardedReadCases::background3d(windows(), *m_prompts); }
    void pointTexture_data() { imageCases(); }
    // tabImage serves two readers: its last argument is false here and true for the heat map color
    // image.
    void pointTexture() { tabImage(windows(), *m_prompts, false); }
    void heatMapColorImage_data() { imageCases(); }
    void heatMapColorImage() { tabImage(windows(), *m_prompts, true); }
    void heatMapShader_data() { shaderCases(); }
    void heatMapShader() { GuardedReadCases::heatMapShader(windows(), *m_prompts); }

private:
    Windows windows();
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
    // Arming per case with the function name and data tag lets a hang be reported by name; cleanup
    // disarms only after teardown, so a hang while closing is caught too.
    m_watchdog->arm(QTest::currentTestFunction() + QByteArray(" ") + QTest::currentDataTag(),
        CaseSeconds);
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_main = MainWindowFixture::start();
    m_main->resize(1200, 1000);
    m_db = m_dir->filePath("points.sqlite");
    // The table must exist before loadDatabase, because PointQuery in both window factories reads
    // it.
    QVERIFY(TestSupport::execOnDatabase(m_db, pointTable()));
    QVERIFY(m_main->loadDatabase(m_db));
}

void TestGuardedReads::cleanup()
{
    m_main->closeAllWorkspaceWindows();
    MainWindowFixture::stop(m_main);
    // Checked after the main window has stopped, so prompts raised while closing count too; an
    // answer left unused fails the case.
    QCOMPARE(m_prompts->unanswered, 0);
    m_prompts.reset();
    m_dir.reset();
    m_watchdog->disarm();
}

Windows TestGuardedReads::windows()
{
    // The lambdas capture this and read m_main and m_db only when called, so they build on the
    // current case's window and database; the scatter factory passes its heatMap flag straight
    // through.
    return { [this]() { return m_main->createQwtWindow({ PointQuery }, { m_db }, 0); },
        [this](bool heatMap) {
            return m_main->createScatterPlotWindow({ PointQuery }, { m_db }, heatMap);
        },
        "Failed to link shaders" };
}

LV_TEST_MAIN(TestGuardedReads)
#include "test_guardedreads.moc"
