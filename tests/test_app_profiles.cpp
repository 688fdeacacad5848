// The shared main window under the earlier programs' profiles, without the newest build's
// parts: its title, the features the profile leaves out, its startup tips and icons, and that
// it writes no file of the newest program.
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "builds/1012/Profile1012.h"
#include "builds/1018/Profile1018.h"
#include "core/BuildProfile.h"
#include "core/WindowHost.h"
#include "widgets/StartupTips.h"

#include <QDir>
#include <QImage>
#include <QTextBrowser>

// Lets a pointer to a profile travel in a QTest data column.
Q_DECLARE_METATYPE(const BuildProfile*)

class TestAppProfiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void mainWindowFollowsProfile_data();
    void mainWindowFollowsProfile();
    void tipsWrapOverTheProfilesTips();
    void iconsAreRenamedOnlyWhereTheProfileSays();
    void mainWindowIconsComeFromTheProfilesFiles();

private:
    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
};

void TestAppProfiles::init()
{
    // The test runs inside a fresh working directory, so the relative Resources files and the
    // listing of QDir::current below see only what these tests make.
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_prompts = new ScriptedPrompts;
}

void TestAppProfiles::cleanup()
{
    // Clearing the current profile keeps one test's profile from reaching the next.
    BuildProfile::setCurrent(nullptr);
    // Every queued answer must have been used by the test.
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    // The working directory leaves the folder before the folder is deleted.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

void TestAppProfiles::mainWindowFollowsProfile_data()
{
    QTest::addColumn<const BuildProfile*>("profile");
    QTest::addColumn<QString>("title");
    QTest::newRow("1018") << &profile1018() << "Lumivane Beta 1";
    QTest::newRow("1012") << &profile1012() << "Lumivane";
}

void TestAppProfiles::mainWindowFollowsProfile()
{
    QFETCH(const BuildProfile*, profile);
    QFETCH(QString, title);
    // The profile is made current before the main window is made, so the window is built under it.
    BuildProfile::setCurrent(profile);
    {
        // The block ends the window's life before the checks after it, which need it destroyed.
        Lumivane main;
        g_mainWindow = &main;
        WindowHost::setInstance(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.windowTitle(), title);

        // The tips dialog shows the profile's first tip over the window.
        const QList<StartupTips*> tips = main.findChildren<StartupTips*>();
        QCOMPARE(tips.size(), 1);
        QVERIFY(tips.first()->textBrowser->toPlainText().startsWith("The manual is located at "));
        QVERIFY(tips.first()->windowIcon().isNull());

        // No Last Query field, no About box, no result views of the newest build.
        QVERIFY(main.lastQueryLineEdit->isHidden());
        QVERIFY(main.addLastQueryPushButton->isHidden());
        QVERIFY(main.removeSelectedQueryPushButton->isHidden());
        QVERIFY(!main.queryClipboard->isHidden());
        QCOMPARE(main.queryClipboard->toolTip(), QString("Click query to execute"));
        // Statements that ran go to the top of the clipboard by themselves.
        main.recordStatement("SELECT 1");
        main.recordStatement("SELECT 2");
        main.recordStatement("SELECT 1");
        QCOMPARE(main.queryClipboard->count(), 2);
        QCOMPARE(main.queryClipboard->item(0)->text(), QString("SELECT 1"));
        main.actionAbout->trigger();
        QVERIFY(m_prompts->asked.isEmpty());
        QVERIFY(!main.hasResultView(WindowHost::TableResult));
        QVERIFY(!main.hasResultView(WindowHost::PieChartResult));

        // Quit closes the window, asking nothing.
        main.actionQuit->trigger();
        QVERIFY(!main.isVisible());
        QVERIFY(m_prompts->asked.isEmpty());
        g_mainWindow = nullptr;
    }
    // Nothing in the test resets the host instance, so quitting or destroying the window must have
    // cleared it.
    QVERIFY(!WindowHost::instance());
    // Neither the newest program's settings files nor any other file.
    QCOMPARE(QDir::current().entryList(QStringList { "*.xml", "*.dat" }, QDir::Files), QStringList());
}

void TestAppProfiles::tipsWrapOverTheProfilesTips()
{
    BuildProfile::setCurrent(&profile1018());
    QWidget owner;
    StartupTips tips(&owner);
    QStringList shown { tips.textBrowser->toPlainText() };
    // Three clicks give four texts, the first being the tip shown on opening.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(tips.nextTipPushButton, Qt::LeftButton);
        shown << tips.textBrowser->toPlainText();
    }
    // With three tips, the fourth text wraps back to the first.
    QCOMPARE(StartupTips::tipCount(), 3);
    // Next goes down through the indexes and wraps: 0, 2, 1, 0.
    QCOMPARE(shown.at(1), QString("Press F1 and click on elements to view expanded help."));
    QVERIFY(shown.at(2).startsWith("Click file/load database"));
    QCOMPARE(shown.at(3), shown.at(0));

    // Previous goes up and wraps: 0, 1, 2, 0.
    QStringList back { tips.textBrowser->toPlainText() };
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(tips.previousTipPushButton, Qt::LeftButton);
        back << tips.textBrowser->toPlainText();
    }
    QCOMPARE(back.at(1), shown.at(2));
    QCOMPARE(back.at(2), shown.at(1));
    QCOMPARE(back.at(3), back.at(0));
}

void TestAppProfiles::iconsAreRenamedOnlyWhereTheProfileSays()
{
    // Only the earliest profile renames: ok.png becomes OK.png and sql_table.png SQLTable.png,
    // while the other profile and names with no entry keep the path as given.
    QCOMPARE(profile1012().icon("Resources/ok.png"), QString("Resources/OK.png"));
    QCOMPARE(profile1012().icon("Resources/play.png"), QString("Resources/Play.png"));
    QCOMPARE(profile1018().icon("Resources/ok.png"), QString("Resources/ok.png"));
    QCOMPARE(profile1012().icon("Resources/sql_table.png"), QString("Resources/SQLTable.png"));
    QCOMPARE(profile1012().icon("Resources/unknown.png"), QString("Resources/unknown.png"));
    QVERIFY(profile1012().productVersionName.isEmpty());
    QCOMPARE(profile1018().databaseDriver(), QString("QSQLITE"));
}

void TestAppProfiles::mainWindowIconsComeFromTheProfilesFiles()
{
    // A plain red 16 by 16 image is saved under the renamed names only, so a window picks it up
    // only where its profile maps the icon to those files.
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save("Resources/SQLQueryTool.png"));
    QVERIFY(red.save("Resources/Play.png"));
    // Reads the pixel at the middle of the icon drawn at 16 by 16.
    const auto centre = [](const QIcon& icon) {
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    for (const BuildProfile* profile : { &profile1018(), &profile1012() }) {
        BuildProfile::setCurrent(profile);
        Lumivane main;
        // Red is expected only under 1012, whose icon map turns play.png into Play.png, the file
        // written above; the other profile reads the names it was given.
        const bool renamed = profile == &profile1012();
        QCOMPARE(centre(main.actionSQL_Query->icon()) == QColor(Qt::red), renamed);
        QCOMPARE(centre(main.playAnimationToolButton->icon()) == QColor(Qt::red), renamed);
    }
}

LV_TEST_MAIN(TestAppProfiles)
#include "test_app_profiles.moc"
