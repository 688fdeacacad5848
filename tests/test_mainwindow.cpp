/*
 * Qt Test suite that drives the application's main window and checks its start state, menus, tool
 * bar, action texts, dock contents, dock toggling, What's This mode, help links, about box and the
 * Window menu that lists workspace subwindows. init builds a fresh window in a fresh working
 * directory, publishes it through g_mainWindow and WindowHost, deletes its startup tips so it can
 * take focus, and waits until it is active; cleanup undoes this and checks that every scripted
 * prompt answer was used. layoutOf flattens action lists into strings so whole layouts compare as
 * one QStringList. The Window menu is checked as fixedWindowEntries, then one separator, then one
 * entry per open window.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "widgets/StartupTips.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWhatsThis>
#include <qwt_scale_draw.h>
#include <qwt_slider.h>

namespace {

// A menu or tool bar as text: "|" for a separator, ">" and the title for a submenu.
QStringList layoutOf(const QList<QAction*>& actions)
{
    QStringList entries;
    for (QAction* action : actions) {
        // Separators are tested first; a submenu is written as ">" plus its menu's title, so the
        // title keeps its mnemonic ampersand, as in ">&Recent Projects".
        if (action->isSeparator())
            entries << "|";
        else if (action->menu())
            entries << ">" + action->menu()->title();
        else
            entries << action->text();
    }
    return entries;
}

// The Window menu's fixed part as layoutOf renders it, nine entries starting with a separator.
// Tests append "|" and the window titles for open windows, and an empty workspace must leave
// exactly this list.
const QStringList fixedWindowEntries = { "|", "Query Clipboard", "Timeline", "|", "Save Layout",
    "Load Layout", "|", "Cascade", "Tile" };

// Registered as the URL handler for http and https, so a help action's URL is collected here
// instead of being opened.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // URLs in the order they arrived; helpLinks expects exactly one.
    QList<QUrl> urls;
public slots:
    // QDesktopServices invokes this slot by the name "open", so it must stay a slot taking a QUrl.
    void open(const QUrl& url) { urls << url; }
};

}

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startState();
    void startupTipsCentredWithoutSettingsFile();
    void menus_data();
    void menus();
    void toolBar();
    void actionTexts_data();
    void actionTexts();
    void dockWidgets_data();
    void dockWidgets();
    void dockActionsToggleDocksAndMarkModified();
    void timestampColumnShowsWholeNames();
    void runFolderHoldsLayoutsAndProjects();
    void whatsThisToggles();
    void aboutBox();
    void helpLinks_data();
    void helpLinks();
    void windowMenuListsWindows();
    void windowMenuEntryActivatesWindow();
    void retitledWindowLeavesNoStaleEntry_data();
    void retitledWindowLeavesNoStaleEntry();
    void closingWindowsRemovesEntriesAndSeparator();
    void layoutOfManyWindowsLoadsWithItsWindowMenu();
    void cascadeAndTile();

private:
    QWidget* addWindow(const QString& title);
    QStringList windowEntries() const;

    // Owned by the fixture; cleanup leaves the directory before deleting it.
    QTemporaryDir* m_dir = nullptr;
    // Answers dialogs from a script and records what was asked; cleanup fails the test if any
    // scripted answer is left unused.
    ScriptedPrompts* m_prompts = nullptr;
    // The window under test, also published as g_mainWindow and as the WindowHost instance for as
    // long as the test runs.
    Lumivane* m_main = nullptr;
};

void TestMainWindow::init()
{
    // The new temporary directory becomes the working directory, so relative paths such as
    // AppSettings.xml resolve inside it.
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_prompts = new ScriptedPrompts;
    m_main = new Lumivane;
    // Both globals are set before the window is shown, so code that reaches the main window
    // through them finds this one.
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
    // The tips are a window of their own and would take the focus.
    for (StartupTips* tips : m_main->findChildren<StartupTips*>())
        delete tips;
    // The waits make sure key clicks such as F1 and window activation reach this window and not
    // another one.
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestMainWindow::cleanup()
{
    // whatsThisToggles ends in What's This mode; leaving it here keeps the mode from carrying into
    // the next test.
    if (QWhatsThis::inWhatsThisMode())
        QWhatsThis::leaveWhatsThisMode();
    // The window is deleted first and the globals cleared right after, so no later code reaches a
    // destroyed window through them.
    delete m_main;
    m_main = nullptr;
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    // Checked after the window is gone, so answers used while it closes count too.
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    m_prompts = nullptr;
    // Steps out of the temporary directory so it is not the working directory while it is removed.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
    m_dir = nullptr;
}

QWidget* TestMainWindow::addWindow(const QString& title)
{
    // The widget is handed to the workspace, which wraps it in a QMdiSubWindow frame.
    auto* window = new QWidget;
    window->setWindowTitle(title);
    QMdiSubWindow* frame = m_main->workspace()->addWindow(window);
    // A fixed frame size gives cascadeAndTile real geometry to compare.
    frame->resize(240, 160);
    frame->show();
    // Rebuilt here so windowEntries sees the new window at once, without waiting for events.
    m_main->rebuildWindowMenu();
    return window;
}

QStringList TestMainWindow::windowEntries() const
{
    // The Window menu as layoutOf strings, for comparison against fixedWindowEntries plus window
    // titles.
    return layoutOf(m_main->menuWindows->actions());
}

void TestMainWindow::startState()
{
    // The title must equal productVersionName; both are checked against the same literal.
    QCOMPARE(m_main->windowTitle(), QString("Lumivane Beta 1"));
    QCOMPARE(QString(Lumivane::productVersionName), QString("Lumivane Beta 1"));
    // Qualified calls reach QMainWindow's own statusBar and centralWidget accessors.
    QVERIFY(!m_main->QMainWindow::statusBar()->isVisible());
    QVERIFY(!m_main->dockWidget->isVisible());
    QVERIFY(m_main->dockWidget_2->isVisible());
    QCOMPARE(m_main->dockWidgetArea(m_main->dockWidget), Qt::RightDockWidgetArea);
    QCOMPARE(m_main->dockWidgetArea(m_main->dockWidget_2), Qt::BottomDockWidgetArea);
    // The check marks follow the docks' visibility from the start.
    QVERIFY(!m_main->actionQuery_Clipboard->isChecked());
    QVERIFY(m_main->actionTimeline->isChecked());
    QVERIFY(!m_main->isModified());
    // Exact minimum size the window must report.
    QCOMPARE(m_main->minimumSize(), QSize(250, 39));
    QCOMPARE(m_main->QMainWindow::centralWidget(), static_cast<QWidget*>(m_main->workspace()));

    QwtSlider* slider = m_main->timelineSlider;
    // Range 0 to 10000 in 10 steps makes each step (10000 - 0) / 10 = 1000 units, and a page step
    // is one such step.
    QCOMPARE(slider->lowerBound(), 0.0);
    QCOMPARE(slider->upperBound(), 10000.0);
    QCOMPARE(slider->totalSteps(), 10u);
    QCOMPARE(slider->pageSteps(), 1u);
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->scalePosition(), QwtSlider::TrailingScale);
    QVERIFY(slider->hasGroove());
    QVERIFY(!slider->hasTrough());
    QCOMPARE(slider->handleSize(), QSize(31, 16));
    QCOMPARE(slider->borderWidth(), 2);
    // The scale shows large values in full.
    QVERIFY(!static_cast<const QwtSlider*>(slider)->scaleDraw()->label(123456789.0).text().contains('e'));
}

void TestMainWindow::startupTipsCentredWithoutSettingsFile()
{
    // The fresh working directory has no settings file, which is the case where the tips are
    // centred.
    QVERIFY(!QFile::exists("AppSettings.xml"));
    // A second window is built here because init deletes the tips of m_main.
    Lumivane other;
    StartupTips* tips = other.findChild<StartupTips*>();
    QVERIFY(tips);
    QVERIFY(tips->isVisible());
    QVERIFY(!tips->isModal());
    QVERIFY(tips->testAttribute(Qt::WA_DeleteOnClose));
    const QRect mine = other.geometry();
    const QRect theirs = tips->geometry();
    // Centring on the frame position: a window at (100, 50) sized 800x600 with 400x300 tips puts
    // them at (100 + 200, 50 + 150) = (300, 200).
    QCOMPARE(tips->pos(), QPoint(other.x() + (mine.width() - theirs.width()) / 2,
                              other.y() + (mine.height() - theirs.height()) / 2));
    // The centres may differ by at most two pixels in total, which leaves room for the rounding of
    // the halving above.
    QVERIFY((theirs.center() - mine.center()).manhattanLength() <= 2);

    // WA_DeleteOnClose makes close delete the tips later; the guard nulls when that happens, and
    // QTRY waits for it.
    QPointer<StartupTips> guard(tips);
    tips->close();
    QTRY_VERIFY(guard.isNull());
    // The tips are not modal, so the window stays usable while and after they show.
    QVERIFY(other.isEnabled());
}

void TestMainWindow::menus_data()
{
    // Each row names a menu by object name and gives its title with mnemonic and its layoutOf
    // strings.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("file") << "menuFile" << "&File"
                          << QStringList { "&New Project", "&Open Project", "|", "Save Project",
                                 "Save Project As", "|", "Load Database", "Unload Database", "|",
                                 ">&Recent Projects", "|", "&Quit" };
    QTest::newRow("queries") << "menuQuery_Browser" << "&Queries"
                             << QStringList { "SQL Query", "Image Viewer", "|", "Function Calls",
                                    "Packet Logs", "Network Statistics" };
    QTest::newRow("settings") << "menuSettings" << "&Settings" << QStringList { "Edit" };
    QTest::newRow("window") << "menuWindows" << "&Window" << fixedWindowEntries;
    QTest::newRow("help") << "menuHelp" << "&Help"
                          << QStringList { "Manual", "Website", "About Lumivane" };
}

void TestMainWindow::menus()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    auto* found = m_main->findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(found->title(), title);
    QCOMPARE(layoutOf(found->actions()), entries);
    // These two checks do not depend on the row, so every row repeats them.
    QCOMPARE(m_main->menu_Recent_Projects->objectName(), QString("menu_Recent_Projects"));

    const QStringList bar = layoutOf(m_main->QMainWindow::menuBar()->actions());
    // The menu bar lists the five menus in this order, each as a submenu entry.
    QCOMPARE(bar, (QStringList { ">&File", ">&Queries", ">&Settings", ">&Window", ">&Help" }));
}

void TestMainWindow::toolBar()
{
    QToolBar* bar = m_main->mainToolBar;
    QCOMPARE(m_main->toolBarArea(bar), Qt::TopToolBarArea);
    QCOMPARE(bar->iconSize(), QSize(32, 32));
    QCOMPARE(layoutOf(bar->actions()),
        (QStringList { "Load Database", "Unload Database", "|", "SQL Query", "|", "Image Viewer", "|",
            "Timeline", "Query Clipboard", "|", "What's This", "Manual" }));
    // Every tool bar icon is read from the working directory's Resources folder.
    for (QAction* action : bar->actions()) {
        // Separators carry no icon and are skipped; QVERIFY2 names the action whose icon failed to
        // load.
        if (!action->isSeparator())
            QVERIFY2(!action->icon().pixmap(32, 32).isNull(), qPrintable(action->text()));
    }
}

void TestMainWindow::actionTexts_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("toolTip");
    // Only a prefix of the What's This text is fixed, so longer help text may follow it.
    QTest::addColumn<QString>("whatsThisStart");
    QTest::addColumn<bool>("checkable");
    // An empty shortcut compares against an empty QKeySequence, meaning the action has none.
    QTest::addColumn<QString>("shortcut");
    QTest::newRow("clipboard") << "actionQuery_Clipboard" << "Show/Hide Query Clipboard"
                               << "Toggle visibility of the query clipboard." << true << "";
    QTest::newRow("timeline") << "actionTimeline" << "Show/Hide Timeline"
                              << "Toggle visibility of the timeline dock widget." << true << "";
    QTest::newRow("what's this") << "actionWhat_s_This" << "What's This"
                                 << "Displays the what's this cursor." << false << "F1";
    QTest::newRow("unload") << "actionUnload_Database" << "Unload Database"
                            << "Unload a previously loaded sqlite database" << false << "";
    QTest::newRow("sql") << "actionSQL_Query" << "SQL Query" << "Launch SQL Query Tool." << false
                         << "";
    QTest::newRow("viewer") << "actionImage_Viewer" << "Image Viewer"
                            << "Launch the image viewer." << false << "";
    QTest::newRow("manual") << "actionManual" << "Manual" << "Load the manual webpage." << false << "";
}

void TestMainWindow::actionTexts()
{
    QFETCH(QString, action);
    QFETCH(QString, toolTip);
    QFETCH(QString, whatsThisStart);
    QFETCH(bool, checkable);
    QFETCH(QString, shortcut);
    auto* found = m_main->findChild<QAction*>(action);
    QVERIFY(found);
    QCOMPARE(found->toolTip(), toolTip);
    // The full text is printed on failure so a changed prefix is easy to see.
    QVERIFY2(found->whatsThis().startsWith(whatsThisStart), qPrintable(found->whatsThis()));
    QCOMPARE(found->isCheckable(), checkable);
    QCOMPARE(found->shortcut(), QKeySequence(shortcut));
}

void TestMainWindow::dockWidgets_data()
{
    // Each row names a child widget, its exact class name, its tool tip and the object name of the
    // dock it must sit in.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("dock");
    QTest::newRow("clipboard list") << "queryClipboard" << "QListWidget" << "Double click query to execute" << "dockWidget";
    QTest::newRow("last query") << "lastQueryLineEdit" << "QLineEdit" << "Type a query to save." << "dockWidget";
    QTest::newRow("add last") << "addLastQueryPushButton" << "QPushButton" << "Add query in Last Query." << "dockWidget";
    QTest::newRow("remove") << "removeSelectedQueryPushButton" << "QPushButton" << "Remove selected queries." << "dockWidget";
    QTest::newRow("slider") << "timelineSlider" << "QwtSlider" << "Timeline" << "dockWidget_2";
    QTest::newRow("time label") << "sliderTextLabel" << "QwtTextLabel" << "Current animation time" << "dockWidget_2";
    QTest::newRow("stop") << "stopAnimationToolButton" << "QToolButton" << "Stop animations" << "dockWidget_2";
    QTest::newRow("back") << "stepBackwardsToolButton" << "QToolButton" << "Single step backwards" << "dockWidget_2";
    QTest::newRow("forward") << "stepForwardsToolButton" << "QToolButton" << "Single step forward" << "dockWidget_2";
    QTest::newRow("play") << "playAnimationToolButton" << "QToolButton" << "Play" << "dockWidget_2";
    QTest::newRow("loop") << "loopAnimationToolButton" << "QToolButton" << "Loop" << "dockWidget_2";
    QTest::newRow("fps") << "playbackFPSSpinBox" << "QDoubleSpinBox" << "Animation Screen FPS" << "dockWidget_2";
    QTest::newRow("interval") << "timestampIntervalSpinBox" << "QDoubleSpinBox" << "Animation playback speed" << "dockWidget_2";
    QTest::newRow("column") << "timestampColumnComboBox" << "QComboBox" << "Column to use for timeline" << "dockWidget_2";
}

void TestMainWindow::dockWidgets()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, toolTip);
    QFETCH(QString, dock);
    auto* dockWidget = m_main->findChild<QDockWidget*>(dock);
    QVERIFY(dockWidget);
    // Both docks have an empty window title.
    QVERIFY(dockWidget->windowTitle().isEmpty());
    auto* widget = dockWidget->findChild<QWidget*>(name);
    QVERIFY(widget);
    // The class name is compared exactly, so a subclass of the expected class would fail.
    QCOMPARE(QString(widget->metaObject()->className()), className);
    QCOMPARE(widget->toolTip(), toolTip);
    // Tool buttons show "..." beside an icon that must load at 16x16; only the loop button can be
    // checked.
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
        QCOMPARE(button->text(), QString("..."));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(!button->icon().pixmap(16, 16).isNull());
        QCOMPARE(button->isCheckable(), name == "loopAnimationToolButton");
        QVERIFY(!button->whatsThis().isEmpty());
    }
    // Only this row also checks the full What's This text.
    if (name == "removeSelectedQueryPushButton")
        QCOMPARE(widget->whatsThis(), QString("Take the selected text in query clipboard, and delete it."));
}

void TestMainWindow::dockActionsToggleDocksAndMarkModified()
{
    // The first press on each button switches its dock.
    QVERIFY(m_main->dockWidget_2->isVisible());
    m_main->actionTimeline->trigger();
    QVERIFY(m_main->isModified());
    QVERIFY(!m_main->dockWidget_2->isVisible());
    m_main->actionTimeline->trigger();
    QVERIFY(m_main->dockWidget_2->isVisible());

    // Cleared so the second half shows that the clipboard action marks the window modified on its
    // own.
    m_main->setModified(false);
    m_main->actionQuery_Clipboard->trigger();
    QVERIFY(m_main->isModified());
    QVERIFY(m_main->dockWidget->isVisible());
    m_main->actionQuery_Clipboard->trigger();
    QVERIFY(!m_main->dockWidget->isVisible());
}

void TestMainWindow::timestampColumnShowsWholeNames()
{
    const QString database = m_dir->filePath("run.sqlite");
    // A logger database is written into the test directory and loaded, which fills the timestamp
    // column box.
    QVERIFY(TestSupport::writeLoggerDatabase(database, 4));
    QVERIFY(m_main->loadDatabase(database));
    // The short wait lets queued updates fill the combo box before it is read.
    QTest::qWait(50);
    QComboBox* box = m_main->timestampColumnComboBox;
    QVERIFY(box->findText("TimestampNumeric") >= 0);
    // The longest name fits the box's text field.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
        QStyle::SC_ComboBoxEditField, box);
    // Every item's text width must fit the field: in a 120 pixel field, "TimestampNumeric" may
    // measure at most 120 pixels.
    for (int i = 0; i < box->count(); ++i)
        QVERIFY2(box->fontMetrics().horizontalAdvance(box->itemText(i)) <= field.width(),
            qPrintable(QString("%1 in %2 pixels").arg(box->itemText(i)).arg(field.width())));
}

void TestMainWindow::runFolderHoldsLayoutsAndProjects()
{
    // The layout and project dialogs start in these folders of the working directory, in the
    // build's run folder as in the one a test is seeded from it.
    const QString runFolder = QString::fromLocal8Bit(qgetenv("LV_RUN_DIR"));
    // An unset variable gives an empty string, which fails here rather than checking only the
    // working directory.
    QVERIFY(!runFolder.isEmpty());
    for (const QString& folder : { runFolder, QDir::currentPath() }) {
        for (const char* name : { "Layouts", "Projects" })
            QVERIFY2(QFileInfo(QDir(folder).filePath(name)).isDir(), qPrintable(folder + "/" + name));
    }
}

void TestMainWindow::whatsThisToggles()
{
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    // F1 is the What's This action's shortcut, so the key press enters the mode the same way the
    // action does.
    QTest::keyClick(m_main, Qt::Key_F1);
    QVERIFY(QWhatsThis::inWhatsThisMode());
    // Triggering again toggles: the first press leaves the mode, the second enters it again.
    m_main->actionWhat_s_This->trigger();
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    m_main->actionWhat_s_This->trigger();
    QVERIFY(QWhatsThis::inWhatsThisMode());
}

void TestMainWindow::aboutBox()
{
    // ScriptedPrompts records the message box instead of showing it, so its kind, icon, title,
    // buttons and text can be checked.
    m_main->actionAbout->trigger();
    QCOMPARE(m_prompts->asked.size(), 1);
    const ScriptedPrompts::Asked& box = m_prompts->asked.first();
    QCOMPARE(box.kind, QString("message"));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.title, QString("Lumivane Beta 1"));
    QCOMPARE(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Yes));
    // The build line matches a three-letter month, a day padded with a space when it has one
    // digit, a four-digit year and a hh:mm:ss time.
    const QRegularExpression text("^Lumivane version Beta1\nBy Brastow\nBuilt on "
                                  "[A-Z][a-z]{2} [ \\d]\\d \\d{4} at \\d\\d:\\d\\d:\\d\\d$");
    QVERIFY2(text.match(box.text).hasMatch(), qPrintable(box.text));
}

void TestMainWindow::helpLinks_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("isManual");
    QTest::newRow("manual") << "actionManual" << true;
    QTest::newRow("website") << "actionWebsite" << false;
}

void TestMainWindow::helpLinks()
{
    QFETCH(QString, action);
    QFETCH(bool, isManual);
    UrlRecorder recorder;
    // Both schemes are routed to the recorder so the URL is caught whichever one it uses; they are
    // unset before any check can fail.
    for (const char* scheme : { "http", "https" })
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    m_main->findChild<QAction*>(action)->trigger();
    for (const char* scheme : { "http", "https" })
        QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(recorder.urls.size(), 1);
    QVERIFY(recorder.urls.first().isValid());
    // The manual action must open manualAddress; the website action must open a valid URL that
    // differs from it.
    QCOMPARE(recorder.urls.first() == QUrl(Lumivane::manualAddress()), isManual);
}

void TestMainWindow::windowMenuListsWindows()
{
    Workspace* workspace = m_main->workspace();
    QWidget* a = addWindow("Table:1 a.sqlite");
    QWidget* b = addWindow("Pie Chart:2 a.sqlite");
    QWidget* c = addWindow("Line Graph:3 b.sqlite");
    workspace->setActiveWindow(b);
    QCOMPARE(workspace->activeWindow(), b);
    // Rebuilt after the activation so the marker is on b before the menu is read.
    m_main->rebuildWindowMenu();

    QCOMPARE(windowEntries(), (fixedWindowEntries + QStringList { "|", "Table:1 a.sqlite",
                                  "Pie Chart:2 a.sqlite", "Line Graph:3 b.sqlite" }));
    QVERIFY(m_main->isModified());
    // Window entries start after the nine fixed entries and one separator, at index 10; each true
    // marks an entry with an icon.
    auto iconsOfEntries = [this]() {
        QList<bool> icons;
        const QList<QAction*> actions = m_main->menuWindows->actions();
        for (int i = fixedWindowEntries.size() + 1; i < actions.size(); ++i)
            icons << !actions.at(i)->icon().isNull();
        return icons;
    };
    // Only the active window b, the second entry, carries the icon.
    QCOMPARE(iconsOfEntries(), (QList<bool> { false, true, false }));

    // Activation rebuilds the menu; it never adds a second separator.
    for (QWidget* window : { a, c, a, b, c }) {
        workspace->setActiveWindow(window);
        QCoreApplication::processEvents();
    }
    QCOMPARE(windowEntries(), (fixedWindowEntries + QStringList { "|", "Table:1 a.sqlite",
                                  "Pie Chart:2 a.sqlite", "Line Graph:3 b.sqlite" }));
    // The last window activated is c, so the icon moves to the third entry.
    QCOMPARE(iconsOfEntries(), (QList<bool> { false, false, true }));
}

void TestMainWindow::windowMenuEntryActivatesWindow()
{
    Workspace* workspace = m_main->workspace();
    QWidget* a = addWindow("Table:1 a.sqlite");
    addWindow("Table:2 a.sqlite");
    // The window added last is active, so a is not.
    QVERIFY(workspace->activeWindow() != a);
    // Index 10 is the first window entry, which belongs to a.
    QAction* entry = m_main->menuWindows->actions().at(fixedWindowEntries.size() + 1);
    QCOMPARE(entry->text(), QString("Table:1 a.sqlite"));
    entry->trigger();
    QCOMPARE(workspace->activeWindow(), a);
    // Processing events lets the menu follow the activation, which moves the icon to a's entry.
    QCoreApplication::processEvents();
    QVERIFY(!m_main->menuWindows->actions().at(fixedWindowEntries.size() + 1)->icon().isNull());
}

void TestMainWindow::retitledWindowLeavesNoStaleEntry_data()
{
    QTest::addColumn<QString>("newTitle");
    // Cases: a new title, one with the same prefix as the old, one equal to the fixed "Cascade"
    // entry, and an empty one.
    QTest::newRow("other title") << "Histogram:7 c.sqlite";
    QTest::newRow("same base") << "Pie Chart:9 c.sqlite";
    QTest::newRow("title of a fixed entry") << "Cascade";
    QTest::newRow("empty") << "";
}

void TestMainWindow::retitledWindowLeavesNoStaleEntry()
{
    QFETCH(QString, newTitle);
    addWindow("Table:1 a.sqlite");
    QWidget* b = addWindow("Pie Chart:2 a.sqlite");
    b->setWindowTitle(newTitle);
    // Two rebuilds in a row must give the same menu, with one entry for b under its new title and
    // none under its old one.
    m_main->rebuildWindowMenu();
    m_main->rebuildWindowMenu();
    QCOMPARE(windowEntries(), (fixedWindowEntries + QStringList { "|", "Table:1 a.sqlite", newTitle }));
}

void TestMainWindow::closingWindowsRemovesEntriesAndSeparator()
{
    QPointer<QWidget> a = addWindow("Table:1 a.sqlite");
    QPointer<QWidget> b = addWindow("Table:2 a.sqlite");
    QPointer<QWidget> c = addWindow("Table:3 a.sqlite");

    // Cleared so closing b is what marks the window modified.
    m_main->setModified(false);
    // close deletes the window later; QTRY waits until the QPointer nulls.
    b->close();
    QTRY_VERIFY(b.isNull());
    QCOMPARE(windowEntries(), (fixedWindowEntries + QStringList { "|", "Table:1 a.sqlite", "Table:3 a.sqlite" }));
    QVERIFY(m_main->isModified());

    // Deleting directly updates the menu without processing events, since the compare follows at
    // once.
    delete c;
    QCOMPARE(windowEntries(), (fixedWindowEntries + QStringList { "|", "Table:1 a.sqlite" }));
    a->close();
    QTRY_VERIFY(a.isNull());
    // With the last window gone the separator before the window entries goes too.
    QCOMPARE(windowEntries(), fixedWindowEntries);
    // A rebuild with no windows adds no separator.
    m_main->rebuildWindowMenu();
    QCOMPARE(windowEntries(), fixedWindowEntries);
}

// A layout of many windows, loaded with Load Layout as a user does: every window comes back,
// the Window menu lists each once in creation order under their new titles with the active one
// marked, and its entries still activate their windows.
void TestMainWindow::layoutOfManyWindowsLoadsWithItsWindowMenu()
{
    // 300 image viewers make a large layout.
    const int windows = 300;
    for (int i = 0; i < windows; ++i)
        m_main->createImageViewer();
    const QString path = m_dir->filePath("many.lvt");
    {
        XmlStateDocument document("Layout");
        m_main->writeLayout(document);
        QVERIFY(document.saveFile(path));
    }
    // processEvents lets the closing finish, so the menu is back to its fixed entries.
    m_main->closeAllWorkspaceWindows();
    QCoreApplication::processEvents();
    QCOMPARE(windowEntries(), fixedWindowEntries);

    // Answers are queued in order: the file path for the load prompt, then Ok for the message
    // after loading.
    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionLoad_Layout->trigger();
    QCoreApplication::processEvents();

    // Exactly these two prompts were asked, in this order.
    QCOMPARE(m_prompts->titles(), (QStringList { "Load layout", "Layout Loaded" }));
    const QList<QWidget*> loaded = m_main->workspace()->windowList();
    QCOMPARE(loaded.size(), windows);
    QStringList titles;
    for (QWidget* window : loaded)
        titles << window->windowTitle();
    // Numbered on from the windows opened before, in creation order.
    int number = windows;
    // Every title has the "Image Viewer:" prefix and a trailing space, and its number must rise
    // above the one before, starting above 300; a title numbered 300 or lower fails.
    for (const QString& title : titles) {
        QVERIFY2(title.startsWith("Image Viewer:") && title.endsWith(' '), qPrintable(title));
        const int next = title.section(':', 1).toInt();
        QVERIFY2(next > number, qPrintable(title));
        number = next;
    }
    // The menu lists the loaded windows in windowList order under one separator.
    QCOMPARE(windowEntries(), fixedWindowEntries + QStringList("|") + titles);

    const QList<QAction*> entries = m_main->menuWindows->actions().mid(fixedWindowEntries.size() + 1);
    QWidget* active = m_main->workspace()->activeWindow();
    QVERIFY(active);
    int marked = 0;
    // Entry i belongs to loaded.at(i), so the one entry with an icon must be the active window's.
    for (int i = 0; i < entries.size(); ++i) {
        if (!entries.at(i)->icon().isNull()) {
            ++marked;
            QCOMPARE(loaded.at(i), active);
        }
    }
    QCOMPARE(marked, 1);
    // The eighth entry must activate the eighth loaded window.
    entries.at(7)->trigger();
    QCOMPARE(m_main->workspace()->activeWindow(), loaded.at(7));
}

void TestMainWindow::cascadeAndTile()
{
    QList<QMdiSubWindow*> frames;
    for (int i = 0; i < 3; ++i) {
        QWidget* window = addWindow(QString("Table:%1 a.sqlite").arg(i + 1));
        frames << Workspace::frameOf(window);
        // All frames start at the origin, so cascade has to move them.
        frames.last()->move(0, 0);
    }

    m_main->actionCascade->trigger();
    // After cascading each frame lies right of and below the one before it.
    for (int i = 1; i < frames.size(); ++i) {
        QVERIFY(frames[i]->x() > frames[i - 1]->x());
        QVERIFY(frames[i]->y() > frames[i - 1]->y());
    }

    m_main->actionTile->trigger();
    const QRect viewport = m_main->workspace()->viewport()->rect();
    // After tiling each frame lies inside the viewport and no two frames overlap; three frames
    // give three pairs.
    for (int i = 0; i < frames.size(); ++i) {
        QVERIFY(viewport.contains(frames[i]->geometry()));
        for (int j = i + 1; j < frames.size(); ++j)
            QVERIFY(!frames[i]->geometry().intersects(frames[j]->geometry()));
    }
}

// The generated moc file is included after this because both Q_OBJECT classes are declared in this
// source file.
LV_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
