// The 3D scatter plot window in the workspace: tabs and their pages, heat-map defaults, the
// mouse and the camera dock, layouts, the timeline (long steps, fading), awkward data, and
// what happens when tabs or the window close.
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/BuildProfile.h"
#include "core/Workspace.h"
#include "builds/newest/GlewHeatMapRenderer.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/query/SQLQueryTool.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "widgets/QtColorComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

namespace {
// Waits until the window is exposed, then polls the view's mapped flag up to 100 times, 20 ms
// apart (about two seconds). It returns false if the view never maps. The tests call it before
// drawing, counting frames or clicking in a view.
bool shown(ScatterPlotWindow* window)
{
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    for (int i = 0; i < 100 && !window->widget()->testAttribute(Qt::WA_Mapped); ++i)
        QTest::qWait(20);
    return window->widget()->testAttribute(Qt::WA_Mapped);
}

// Collects the tab texts of the point tab widget in tab order, so a whole set of pages can be
// compared at once with a list such as P1, P2, P3.
QStringList pageTitles(ScatterPlotWindow* window)
{
    QStringList titles;
    for (int i = 0; i < window->pointTabWidget->count(); ++i)
        titles << window->pointTabWidget->tabText(i);
    return titles;
}

// Presses, sends one move straight to the target point and releases, so the whole distance arrives
// in a single move event. The move's own button is Qt::NoButton and the held button goes in its
// buttons, as for a real drag. A right drag from y 300 up to y 200 moves the zoom step by +100 in
// mouseAndCameraDock.
void drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to)
{
    QTest::mousePress(widget, button, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QTest::mouseRelease(widget, button, Qt::NoModifier, to);
}

// True only when all three components are finite. The union box corners use it after data holding
// NaN, infinite or text values.
bool finite(const Vec3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}

// QtTest runs init before each private slot and cleanup after it, so every test function gets its
// own working directory, prompts, main window and database.
class TestScatterPlotWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tabsPagesAndAddPlot();
    void heatMapDefaults();
    void editSqlAndTick();
    void closingTabs();
    void mouseAndCameraDock();
    void repaintsOnlyWhileVisible();
    void layoutRoundTrip();
    void layoutCameraKeys_data();
    void layoutCameraKeys();
    void showPlanesReadsOnlyOne_data();
    void showPlanesReadsOnlyOne();
    void windowWithoutTabs();
    void timelineStepLongerThanPointSet();
    void heatMapFade();
    void awkwardData();
    void closingReleasesTextures();
    void featuresSwitchedOff();
    void optionsFollowTheBuildProfile();

private:
    // Opens a scatter plot (or heat map) window on m_db, with one database entry for each query.
    ScatterPlotWindow* open(const QStringList& queries, bool heatMap = false);

    // The temporary directory, entered as the working directory. Relative paths such as
    // "ScatterPlot/..." and "Layouts" resolve against it. Reset last in cleanup, after the fixture
    // has stopped.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Scripted answers to file dialogs, text prompts and message boxes. Cleanup requires that none
    // are left unanswered, so each test must use every answer it queues.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    Lumivane* m_main = nullptr;
    // Full path of points.sqlite inside m_dir. Every window in this class queries this database.
    QString m_db;
};

void TestScatterPlotWindow::init()
{
    // The caller takes ownership of the returned directory, and m_dir deletes it in cleanup.
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_main = MainWindowFixture::start();
    m_main->resize(1200, 1000);
    m_db = m_dir->path() + "/points.sqlite";
    // Table pts has ten rows: x = i, y = 9 - i, z = i % 3, timestamps 0, 10 … 90. Its box
    // therefore spans 0..9 on x and y, which the camera fit tests rely on.
    QStringList statements { "CREATE TABLE pts (PositionX REAL, PositionY REAL, PositionZ REAL, "
                             "Intensity REAL, TimestampNumeric REAL)" };
    for (int i = 0; i < 10; ++i)
        statements << QString("INSERT INTO pts VALUES (%1, %2, %3, 0.5, %4)").arg(i).arg(9 - i).arg(i % 3).arg(i * 10);
    // Table fade holds one row per timestamp, with x equal to the timestamp. The fade test uses
    // the gaps between times (1200, 1500, 1800, 2000) as the ages of the trail.
    statements << "CREATE TABLE fade (PositionX REAL, PositionY REAL, PositionZ REAL, TimestampNumeric REAL)";
    for (int t : { 0, 1200, 1500, 1800, 2000 })
        statements << QString("INSERT INTO fade VALUES (%1, 0, 0, %1)").arg(t);
    statements << "CREATE TABLE burst (PositionX REAL, PositionY REAL, PositionZ REAL, TimestampNumeric REAL)";
    // The recursive CTE yields i = 0..4999. Table burst therefore gets 5,000 rows that all share
    // timestamp 100, which makes one time step far larger than one draw chunk.
    statements << "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4999) "
                  "INSERT INTO burst SELECT i % 71, i % 13, i % 7, 100 FROM n";
    // The position columns have no declared type, so SQLite stores 'nan', 'inf' and 'text' as text
    // and NULL as NULL. The literal 1e400 is too large for a double and becomes infinity.
    statements << "CREATE TABLE odd (PositionX, PositionY, PositionZ, TimestampNumeric REAL)";
    statements << "INSERT INTO odd VALUES ('nan', 1, 2, 0)";
    statements << "INSERT INTO odd VALUES (1e400, -1e400, 3, 0)";
    statements << "INSERT INTO odd VALUES (NULL, 'inf', 'text', 0)";
    // Table big has x values near 1.7e12, written with no decimals, and y = z = 5, so its box is
    // flat on two axes. A float cannot tell 1.7e12 from 1.7e12 + 1, so the unit steps survive only
    // if positions are stored relative to an origin.
    statements << "CREATE TABLE big (PositionX REAL, PositionY REAL, PositionZ REAL, TimestampNumeric REAL)";
    for (int i = 0; i < 10; ++i)
        statements << QString("INSERT INTO big VALUES (%1, 5, 5, %2)").arg(1700000000000.0 + i, 0, 'f', 0).arg(i);
    QVERIFY(TestSupport::execOnDatabase(m_db, statements));
    QVERIFY(m_main->loadDatabase(m_db));
}

// Closes the workspace windows while the main window still exists, then stops the fixture. The
// prompts are checked after that, so answers used during closing still count.
void TestScatterPlotWindow::cleanup()
{
    m_main->closeAllWorkspaceWindows();
    MainWindowFixture::stop(m_main);
    // A failed compare here fails the test function that just ran.
    QCOMPARE(m_prompts->unanswered, 0);
    m_prompts.reset();
    m_dir.reset();
}

// The frame may be missing, in which case the window keeps its own size. Otherwise every window
// gets the same 1000×700 frame, so the mouse coordinates used by the tests fall inside the view.
ScatterPlotWindow* TestScatterPlotWindow::open(const QStringList& queries, bool heatMap)
{
    QStringList databases;
    for (int i = 0; i < queries.size(); ++i)
        databases << m_db;
    ScatterPlotWindow* window = m_main->createScatterPlotWindow(queries, databases, heatMap);
    if (QMdiSubWindow* frame = Workspace::frameOf(window))
        frame->resize(1000, 700);
    return window;
}

// Three queries give three pages, named P1 to P3. Each page starts on the position page with
// "<Zero>" as the last column choice. Diffusion is disabled on any page that is not a heat-map
// page.
void TestScatterPlotWindow::tabsPagesAndAddPlot()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts", "SELECT * FROM fade", "SELECT * FROM big" });
    QVERIFY(shown(window));
    QCOMPARE(pageTitles(window), (QStringList { "P1", "P2", "P3" }));
    QCOMPARE(window->modelCount(), 3);
    QCOMPARE(window->databaseName(), m_db);
    for (ScatterPlotPointTab* tab : window->tabs()) {
        QCOMPARE(tab->tabWidget->currentIndex(), int(ScatterPlotPointTab::PositionPage));
        QCOMPARE(tab->xColumnComboBox->currentText(), QString("PositionX"));
        QCOMPARE(tab->xColumnComboBox->itemText(tab->xColumnComboBox->count() - 1), QString("<Zero>"));
        QVERIFY(!tab->rateOfDiffusionSpinBox->isEnabled());
    }
    // Add Plot copies the query and database of the current page. Selecting page 1 makes the new
    // page P4 a copy of the "fade" query.
    window->pointTabWidget->setCurrentIndex(1);
    QTest::mouseClick(window->addPlotPushButton, Qt::LeftButton);
    QCOMPARE(pageTitles(window), (QStringList { "P1", "P2", "P3", "P4" }));
    ScatterPlotPointTab* added = window->tabs().last();
    QCOMPARE(added->rows().queryText(), QString("SELECT * FROM fade"));
    QCOMPARE(added->rows().databaseName(), m_db);
    QCOMPARE(added->tabWidget->currentIndex(), int(ScatterPlotPointTab::RGBColumnPage));
    QCOMPARE(added->page(), window->pointTabWidget->widget(3));
    // modelAt gives the new tab's model at index 3 and null for any index outside 0..3, including
    // -1.
    QCOMPARE(window->modelAt(3), added->animatedModel());
    QVERIFY(!window->modelAt(4));
    QVERIFY(!window->modelAt(-1));
    // Switching to a heat-map page enables the diffusion time.
    added->tabWidget->setCurrentIndex(ScatterPlotPointTab::IntensityPage);
    QVERIFY(added->rateOfDiffusionSpinBox->isEnabled());
}

// A heat-map window starts every tab on the intensity page, with radius 12, Y set to "<Zero>", the
// Round sprite and the Classic colour image on both slots. Its camera looks down the y axis
// (height 90, angle 0).
void TestScatterPlotWindow::heatMapDefaults()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts", "SELECT * FROM pts" }, true);
    QVERIFY(shown(window));
    for (ScatterPlotPointTab* tab : window->tabs()) {
        QCOMPARE(tab->tabWidget->currentIndex(), int(ScatterPlotPointTab::IntensityPage));
        QCOMPARE(tab->pointRadiusSpinBox->value(), 12);
        QCOMPARE(tab->yColumnComboBox->currentText(), QString("<Zero>"));
        QVERIFY(tab->currentPointTextureFilename().endsWith("ScatterPlot/Round.png"));
        QVERIFY(tab->pointTexture() != 0);
        QVERIFY(tab->heatMapColorTexture1Filename().endsWith("ScatterPlot/HeatMap/Classic.png"));
        QVERIFY(tab->heatMapColorTexture2Filename().endsWith("ScatterPlot/HeatMap/Classic.png"));
        QVERIFY(tab->clearTextureButton->isEnabled());
    }
    QVERIFY(window->yAxisRadioButton->isChecked());
    QCOMPARE(window->widget()->camera().height, 90.0f);
    QCOMPARE(window->widget()->camera().angle, 0.0f);
    window->widget()->updateGL();
    // One heat-map set per tab, each resolved once, gives 2 for both counts.
    QCOMPARE(window->widget()->lastFrame().heatMapSets, 2);
    QCOMPARE(window->widget()->heatMapRenderer()->resolveCount(), 2);

    // Clear Texture, then the dialog closed without a choice leaves it cleared.
    ScatterPlotPointTab* tab = window->tabs().first();
    // Clear Texture empties both the texture id and the file name, then disables itself until a
    // new texture is set.
    QTest::mouseClick(tab->clearTextureButton, Qt::LeftButton);
    QCOMPARE(tab->pointTexture(), 0u);
    QVERIFY(tab->currentPointTextureFilename().isEmpty());
    QVERIFY(!tab->clearTextureButton->isEnabled());
    // Queues a cancelled answer with an empty text. The file dialog that follows must leave the
    // cleared texture as it is.
    m_prompts->answerText(QString(), false);
    QTest::mouseClick(tab->setTextureButton, Qt::LeftButton);
    QCOMPARE(m_prompts->asked.last().initial, QString("ScatterPlot"));
    QCOMPARE(tab->pointTexture(), 0u);
    // An image that cannot be read keeps the old texture and says which file.
    m_prompts->answerText(m_dir->path() + "/missing.png");
    m_prompts->answerButton(QMessageBox::Ok);
    window->pointTabWidget->setCurrentIndex(0);
    // The change texture button is on the intensity page, so that page is shown before the click.
    tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::IntensityPage);
    QTest::mouseClick(tab->changeTexture1PushButton, Qt::LeftButton);
    QCOMPARE(m_prompts->asked.at(m_prompts->asked.size() - 2).initial, QString("ScatterPlot/HeatMap"));
    QCOMPARE(m_prompts->asked.last().title, QString("Texture load failed"));
    QCOMPARE(m_prompts->asked.last().text, "Failed to load " + m_dir->path() + "/missing.png.");
    QVERIFY(tab->heatMapColorTexture1Filename().endsWith("Classic.png"));
}

// Edit SQL adds one SQL query tool window to the workspace. Edit Tick asks for one text, and only
// tab 0 takes it; tab 1 keeps its own tick definition.
void TestScatterPlotWindow::editSqlAndTick()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts", "SELECT * FROM fade" });
    QVERIFY(shown(window));
    const int before = m_main->workspace()->windowList().size();
    window->actionEdit_SQL->trigger();
    QCOMPARE(m_main->workspace()->windowList().size(), before + 1);
    auto* tool = qobject_cast<SQLQueryTool*>(m_main->workspace()->windowList().last());
    QVERIFY(tool);

    m_prompts->answerText("TimestampNumeric,CHANGED");
    window->actionEdit_Tick->trigger();
    QCOMPARE(window->tabs().at(0)->rows().tickDefinition(), QString("TimestampNumeric,CHANGED"));
    QVERIFY(window->tabs().at(1)->rows().tickDefinition() != QString("TimestampNumeric,CHANGED"));
}

// Closing page 0 with its tab-bar button removes the page and its tab at once. Both objects are
// deleted later, so the QPointers turn null only after the deferred deletes are flushed.
void TestScatterPlotWindow::closingTabs()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts", "SELECT * FROM fade" });
    QVERIFY(shown(window));
    QPointer<QWidget> page = window->pointTabWidget->widget(0);
    QPointer<ScatterPlotPointTab> tab = window->tabs().at(0);
    QWidget* closeButton = window->pointTabWidget->tabBar()->tabButton(0, QTabBar::RightSide);
    QVERIFY(closeButton);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCOMPARE(pageTitles(window), QStringList("P2"));
    QCOMPARE(window->tabs().size(), 1);
    // Runs the pending deleteLater deletions now, instead of waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!page);
    QVERIFY(!tab);
    // The last page stays.
    closeButton = window->pointTabWidget->tabBar()->tabButton(0, QTabBar::RightSide);
    QTest::mouseClick(closeButton, Qt::LeftButton);
    QCOMPARE(window->tabs().size(), 1);
    window->widget()->updateGL();
    QCOMPARE(window->widget()->lastFrame().pointsDrawn, 5);
}

// The camera is fitted on the first repaint. Dragging with the right button changes the zoom step
// by one for each pixel moved up. Dragging with the left button turns the camera without touching
// the dock's radio buttons.
void TestScatterPlotWindow::mouseAndCameraDock()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts" });
    QVERIFY(shown(window));
    ScatterPlotWidget* view = window->widget();
    view->updateGL();
    ScatterPlotCamera& camera = view->camera();
    // Box 0..9: fitted to 1.5 × 9.
    QCOMPARE(camera.zoomStep, ScatterPlotCamera::stepForDistance(13.5f));
    // The fitted step for the pts box, kept so that later steps can be checked as offsets from it.
    const int fitted = camera.zoomStep;

    drag(view, Qt::RightButton, QPoint(100, 300), QPoint(100, 200));
    QCOMPARE(camera.zoomStep, fitted + 100);
    drag(view, Qt::LeftButton, QPoint(100, 100), QPoint(140, 80));
    QCOMPARE(camera.height, 0.0f);
    QCOMPARE(camera.angle, -25.0f);
    // Mouse actions leave the radio buttons alone.
    QVERIFY(window->perspectiveRadioButton->isChecked());

    // "Save Angle" fills the spin boxes without checking "User Defined".
    window->actionCamera->trigger();
    // Gives the camera dock time to show before its buttons are clicked.
    QTest::qWait(50);
    // Save Angle copies the current angle, -25, into the user spin boxes but leaves the radio
    // choice alone.
    QTest::mouseClick(window->saveAngleButton, Qt::LeftButton);
    QCOMPARE(window->userDefinedCameraAngleSpinbox->value(), -25.0);
    QVERIFY(!window->userDefinedRadioButton->isChecked());
    // Clicks 6 px in from the button's left edge at half its height. Choosing X Axis sets the
    // angle to -90, and choosing User Defined afterwards brings back the saved -25.
    QTest::mouseClick(window->xAxisRadioButton, Qt::LeftButton, Qt::NoModifier, QPoint(6, window->xAxisRadioButton->height() / 2));
    QCOMPARE(camera.angle, -90.0f);
    QTest::mouseClick(window->userDefinedRadioButton, Qt::LeftButton, Qt::NoModifier, QPoint(6, window->userDefinedRadioButton->height() / 2));
    QCOMPARE(camera.angle, -25.0f);
    // Typing into a user spin box checks "User Defined" and moves the camera.
    window->zAxisRadioButton->setChecked(true);
    window->userDefinedCameraHeightSpinbox->setValue(33);
    QVERIFY(window->userDefinedRadioButton->isChecked());
    QCOMPARE(camera.height, 33.0f);

    // Double click: refit and the perspective view at the next repaint.
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    view->updateGL();
    QCOMPARE(camera.zoomStep, fitted);
    QCOMPARE(camera.height, 10.0f);
    QCOMPARE(camera.angle, -45.0f);

    // A right drag that starts before the refit counts its steps from the pending step -1.
    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(camera.zoomStep, -1);
    drag(view, Qt::RightButton, QPoint(100, 400), QPoint(100, 150));
    QCOMPARE(camera.zoomStep, 249);
    view->updateGL();
    QCOMPARE(camera.zoomStep, 249);
    QCOMPARE(camera.distance, ScatterPlotCamera::distanceForStep(249));
}

// Frames are counted over 200 ms while the window is visible. After the frame is hidden, a 50 ms
// wait lets any repaint already queued finish, and the count must then stay the same for another
// 200 ms.
void TestScatterPlotWindow::repaintsOnlyWhileVisible()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts" });
    QVERIFY(shown(window));
    const int start = window->widget()->frameCount();
    QTest::qWait(200);
    QVERIFY(window->widget()->frameCount() > start);
    Workspace::frameOf(window)->hide();
    QTest::qWait(50);
    const int hidden = window->widget()->frameCount();
    QTest::qWait(200);
    QCOMPARE(window->widget()->frameCount(), hidden);
}

// Changes the second tab of a heat-map window, plus the window-wide settings, the background and
// the zoom. It takes the state before and after a layout write, close and load, and compares them
// field by field.
void TestScatterPlotWindow::layoutRoundTrip()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts", "SELECT * FROM fade" }, true);
    QVERIFY(shown(window));
    window->widget()->updateGL();
    ScatterPlotPointTab* second = window->tabs().at(1);
    second->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
    second->fixedRGBColorComboBox->selectColor(Qt::magenta);
    second->pointRadiusSpinBox->setValue(7);
    second->rateOfDiffusionSpinBox->setValue(1500);
    selectComboBoxText(second->zColumnComboBox, "<Zero>");
    window->ticksPerPlaneSpinbox->setValue(4);
    window->backgroundColorCombobox->selectColor(Qt::yellow);
    QVERIFY(window->widget()->loadBackgroundImage(QDir::current().absoluteFilePath("ScatterPlot/Backgrounds/Dusk.png")));
    // A right drag 50 px up moves the camera off its fitted distance, so the restored distance can
    // only match if it was saved.
    drag(window->widget(), Qt::RightButton, QPoint(100, 300), QPoint(100, 250));
    const float distance = window->widget()->camera().distance;
    const ScatterPlotWindowState before = window->captureState();

    XmlStateDocument document("Layout");
    m_main->writeLayout(document);
    m_main->closeAllWorkspaceWindows();
    QVERIFY(m_main->workspace()->windowList().isEmpty());
    QVERIFY(m_main->loadLayout(document));
    QCOMPARE(m_main->workspace()->windowList().size(), 1);
    auto* restored = qobject_cast<ScatterPlotWindow*>(m_main->workspace()->windowList().first());
    QVERIFY(restored);
    QVERIFY(shown(restored));
    // Either check passes: the title may start with "Heat Map:" or contain the database path.
    QVERIFY(restored->windowTitle().startsWith("Heat Map:") || restored->windowTitle().contains(m_db));
    // The loader names pages from its own counter, not from the saved titles, so the pages come
    // back as P2 and P3, and Add Plot later continues with P4.
    QCOMPARE(pageTitles(restored), (QStringList { "P2", "P3" }));
    QCOMPARE(restored->tabs().at(0)->tabWidget->currentIndex(), int(ScatterPlotPointTab::IntensityPage));
    QCOMPARE(restored->tabs().at(0)->yColumnComboBox->currentText(), QString("<Zero>"));
    ScatterPlotPointTab* tab = restored->tabs().at(1);
    QCOMPARE(tab->rows().queryText(), QString("SELECT * FROM fade"));
    QCOMPARE(tab->tabWidget->currentIndex(), int(ScatterPlotPointTab::RGBPage));
    // The page shown is the page selected.
    for (ScatterPlotPointTab* t : restored->tabs())
        QCOMPARE(t->tabWidget->currentWidget(), t->tabWidget->widget(t->tabWidget->currentIndex()));
    QCOMPARE(tab->fixedRGBColorComboBox->selectedColor(), QColor(Qt::magenta));
    QCOMPARE(tab->pointRadiusSpinBox->value(), 7);
    QCOMPARE(tab->rateOfDiffusionSpinBox->value(), 1500.0);
    QCOMPARE(tab->zColumnComboBox->currentText(), QString("<Zero>"));
    QVERIFY(tab->pointTexture() != 0);
    QCOMPARE(restored->ticksPerPlaneSpinbox->value(), 4);
    QCOMPARE(restored->backgroundColorCombobox->selectedColor(), QColor(Qt::yellow));
    QVERIFY(restored->widget()->backgroundTexture() != 0);
    QVERIFY(restored->yAxisRadioButton->isChecked());
    // The saved distance stays: no fit replaces it at the first repaint.
    restored->widget()->updateGL();
    QCOMPARE(restored->widget()->camera().distance, distance);
    QCOMPARE(restored->widget()->camera().height, 90.0f);
    // The same state again, apart from the page titles' counter.
    const ScatterPlotWindowState after = restored->captureState();
    QCOMPARE(after.tabs.size(), before.tabs.size());
    for (int i = 0; i < after.tabs.size(); ++i) {
        QCOMPARE(after.tabs[i].query, before.tabs[i].query);
        QCOMPARE(after.tabs[i].xColumn, before.tabs[i].xColumn);
        QCOMPARE(after.tabs[i].zColumn, before.tabs[i].zColumn);
        QCOMPARE(after.tabs[i].pointTextureFilename, before.tabs[i].pointTextureFilename);
        QCOMPARE(after.tabs[i].heatMapTexture1Filename, before.tabs[i].heatMapTexture1Filename);
        QCOMPARE(after.tabs[i].fixedColor.currentIndex, before.tabs[i].fixedColor.currentIndex);
    }
    QCOMPARE(after.widget.backgroundTextureFilename, before.widget.backgroundTextureFilename);

    // "Add Plot" works on a window the loader made.
    restored->pointTabWidget->setCurrentIndex(1);
    QTest::mouseClick(restored->addPlotPushButton, Qt::LeftButton);
    QCOMPARE(pageTitles(restored), (QStringList { "P2", "P3", "P4" }));
    QCOMPARE(restored->tabs().last()->rows().queryText(), QString("SELECT * FROM fade"));
}

// Each row removes some camera keys from the saved window. fitted means a refit is expected at the
// first repaint. height is the height expected after loading: the saved 90, or 10 for a new
// window.
void TestScatterPlotWindow::layoutCameraKeys_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<float>("height"); // after loading: the saved 90 or the new window's 10
    const QString distance = "cameraCurrentDistance";
    QTest::newRow("all saved") << QStringList() << false << 90.0f;
    QTest::newRow("no distance") << QStringList { distance } << true << 90.0f;
    QTest::newRow("no camera keys")
        << QStringList { distance, "cameraCurrentHeight", "cameraCurrentAngle" } << true << 10.0f;
}

void TestScatterPlotWindow::layoutCameraKeys()
{
    QFETCH(QStringList, removed);
    QFETCH(bool, fitted);
    QFETCH(float, height);
    ScatterPlotWindow* window = open({ "SELECT * FROM pts" });
    QVERIFY(shown(window));
    window->widget()->updateGL();
    // The fit for the pts box, 1.5 × 9 = 13.5. The rows without a saved distance expect the
    // distance for this step.
    const int fit = window->widget()->camera().zoomStep;
    QCOMPARE(fit, ScatterPlotCamera::stepForDistance(13.5f));
    drag(window->widget(), Qt::RightButton, QPoint(100, 300), QPoint(100, 250));
    window->widget()->camera().setOrientation(90.0f, 0.0f);
    const float saved = window->widget()->camera().distance;

    XmlStateDocument document("Layout");
    m_main->writeLayout(document);
    // The only window open is a SaveableWindow element under the document's current element, and
    // the keys are removed from that element.
    QDomElement element = document.current().firstChildElement("SaveableWindow");
    for (const QString& key : removed) {
        const QDomElement child = element.firstChildElement(key);
        QVERIFY(!child.isNull());
        element.removeChild(child);
    }
    m_main->closeAllWorkspaceWindows();
    QVERIFY(m_main->loadLayout(document));
    auto* restored = qobject_cast<ScatterPlotWindow*>(m_main->workspace()->windowList().value(0));
    QVERIFY(restored);
    QVERIFY(shown(restored));
    restored->widget()->updateGL();
    const ScatterPlotCamera& camera = restored->widget()->camera();
    QCOMPARE(camera.distance, fitted ? ScatterPlotCamera::distanceForStep(fit) : saved);
    QCOMPARE(camera.height, height);
}

// Only "1" turns Show Planes on, and a missing key turns it on as well. Every other value,
// including "2", "-1" and non-numbers, turns it off.
void TestScatterPlotWindow::showPlanesReadsOnlyOne_data()
{
    QTest::addColumn<QString>("value"); // null: the key is missing
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("2") << "2" << true << false;
    QTest::newRow("-1") << "-1" << true << false;
    QTest::newRow("no number") << "yes" << true << false;
    QTest::newRow("missing") << QString() << false << true;
}

void TestScatterPlotWindow::showPlanesReadsOnlyOne()
{
    QFETCH(QString, value);
    QFETCH(bool, before);
    QFETCH(bool, after);
    ScatterPlotWindow* window = open({ "SELECT * FROM pts" });
    XmlStateDocument document("Window");
    XmlWindowStates::save(*window, document);
    QDomElement key = document.child("showPlanesCheckBox");
    QVERIFY(!key.isNull());
    if (value.isNull())
        document.current().removeChild(key);
    else
        key.setAttribute("value", value);
    // In every row the box is set to the opposite of the expected result, so a load that ignored
    // the key would fail the check.
    window->showPlanesCheckBox->setChecked(before);
    XmlWindowStates::load(*window, document);
    QCOMPARE(window->showPlanesCheckBox->isChecked(), after);
}

// A window with no queries saves camera keys but no query, has no model and no database, and
// ignores Add Plot and Edit Tick. Its empty scene uses a box from -100 to 100.
void TestScatterPlotWindow::windowWithoutTabs()
{
    ScatterPlotWindow* window = open({});
    QVERIFY(shown(window));
    XmlStateDocument document("Window");
    XmlWindowStates::save(*window, document);
    QVERIFY(document.child("queryString").isNull());
    QVERIFY(!document.child("cameraCurrentDistance").isNull());
    QCOMPARE(window->modelCount(), 0);
    QVERIFY(!window->modelAt(0));
    QVERIFY(window->databaseName().isEmpty());
    window->actionEdit_Tick->trigger(); // asks nothing
    QTest::mouseClick(window->addPlotPushButton, Qt::LeftButton);
    QCOMPARE(window->modelCount(), 0);
    window->widget()->updateGL();
    const AABB& box = window->widget()->lastFrame().unionBox;
    QCOMPARE(box.min.x, -100.0f);
    QCOMPARE(box.max.z, 100.0f);
    QVERIFY(std::isfinite(window->widget()->camera().distance));

    // Loading a window element without tabs leaves none, and no model.
    ScatterPlotWindow* other = open({ "SELECT * FROM pts" });
    document.setCurrent(document.current());
    XmlWindowStates::load(*other, document);
    QCOMPARE(other->modelCount(), 0);
    QVERIFY(!other->modelAt(0));
}

// Outside the timeline a tab shows at most 2047 of the 5,000 rows. Once the timeline puts all
// 5,000 rows in one step, they are all drawn in chunks of at most 2047: 2047 + 2047 + 906 gives
// three draw calls.
void TestScatterPlotWindow::timelineStepLongerThanPointSet()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM burst" });
    QVERIFY(shown(window));
    ScatterPlotPointTab* tab = window->tabs().at(0);
    window->widget()->updateGL();
    QCOMPARE(int(tab->points().count), 2047); // outside the timeline
    // One time step of 5,000 rows, as the timeline sets it.
    tab->animatedModel()->setAnimationRange(0, 4999, 100, 100);
    window->widget()->updateGL();
    QCOMPARE(int(tab->points().count), 5000);
    QVERIFY(tab->points().points.size() >= 5000);
    QCOMPARE(window->widget()->lastFrame().pointsDrawn, 5000);
    QCOMPARE(window->widget()->lastFrame().drawCalls, 3); // 2047 + 2047 + 906
    // The same on a heat-map page: drawn in chunks into one set, resolved once.
    tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::IntensityPage);
    window->widget()->updateGL();
    QCOMPARE(window->widget()->lastFrame().pointsDrawn, 5000);
    QCOMPARE(window->widget()->heatMapRenderer()->resolveCount(), 1);
}

// With a diffusion of 1000 and the step at row 4 (time 2000), the trail holds rows whose times are
// within 1000 ms before the step: 1200, 1500, 1800 and 2000. Row 0 at time 0 drops out. Alpha
// grows with time, up to 255 for the row of the step itself.
void TestScatterPlotWindow::heatMapFade()
{
    QCOMPARE(m_main->timestampColumnName(), QString("TimestampNumeric"));
    ScatterPlotWindow* window = open({ "SELECT * FROM fade" }, true);
    QVERIFY(shown(window));
    ScatterPlotPointTab* tab = window->tabs().at(0);
    tab->rateOfDiffusionSpinBox->setValue(1000);
    tab->animatedModel()->setAnimationRange(4, 4, 2000, 2000);
    tab->buildPoints();
    QCOMPARE(int(tab->points().count), 4);
    const int alphas[] = { 25, 111, 197, 255 };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(tab->points().points[i].alpha), alphas[i]);
    // A step without rows still shows the rows before it fading: the trail ends at the
    // time of the row after the step.
    tab->animatedModel()->setAnimationRange(4, 3, 2000, 2000);
    tab->buildPoints();
    QCOMPARE(int(tab->points().count), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(int(tab->points().points[i].alpha), alphas[i]);
    // Puts the step back on row 4 for the cases below.
    tab->animatedModel()->setAnimationRange(4, 4, 2000, 2000);
    // Diffusion 0: the step alone.
    tab->rateOfDiffusionSpinBox->setValue(0);
    tab->buildPoints();
    QCOMPARE(int(tab->points().count), 1);
    // Not a heat-map page: no earlier rows either.
    tab->rateOfDiffusionSpinBox->setValue(1000);
    tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
    tab->buildPoints();
    QCOMPARE(int(tab->points().count), 1);
}

// Uses the odd, big and empty queries in one window, then each alone. The scene box, the camera
// distance and every point must stay finite, and axis labels are still drawn.
void TestScatterPlotWindow::awkwardData()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM odd", "SELECT * FROM big", "SELECT * FROM pts WHERE 0" });
    QVERIFY(shown(window));
    for (ScatterPlotPointTab* tab : window->tabs())
        tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::PositionPage);
    window->widget()->updateGL();
    const ScatterPlotWidget::FrameStats& frame = window->widget()->lastFrame();
    QVERIFY(frame.unionBox.valid);
    QVERIFY(finite(frame.unionBox.min) && finite(frame.unionBox.max));
    QVERIFY(std::isfinite(window->widget()->camera().distance));
    QVERIFY(frame.labels > 0);
    for (ScatterPlotPointTab* tab : window->tabs())
        for (unsigned i = 0; i < tab->points().count; ++i) {
            const ScatterPoint& p = tab->points().points[i];
            QVERIFY(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
    // Millisecond timestamps keep their unit steps.
    const ScatterPointSet& big = window->tabs().at(1)->points();
    // The origin takes the first x, 1.7e12, so each stored x is the small offset 0..9, which a
    // float holds exactly.
    QCOMPARE(big.originX, 1700000000000.0);
    for (unsigned i = 0; i < big.count; ++i)
        QCOMPARE(big.points[i].x, float(i));
    // A flat box (all y and z equal in "big") and an empty result are fine on their own too.
    ScatterPlotWindow* flat = open({ "SELECT * FROM big" });
    QVERIFY(shown(flat));
    flat->widget()->updateGL();
    QVERIFY(std::isfinite(flat->widget()->camera().distance));
    ScatterPlotWindow* empty = open({ "SELECT * FROM pts WHERE 0" });
    QVERIFY(shown(empty));
    empty->widget()->updateGL();
    // An empty result falls back to the default box, whose maximum x is 100, and draws nothing.
    QCOMPARE(empty->widget()->lastFrame().unionBox.max.x, 100.0f);
    QCOMPARE(empty->widget()->lastFrame().pointsDrawn, 0);
}

// Closing the frame zeroes the point texture and both heat-map textures of any tab that still
// exists. Once the deferred deletes run, the window itself is gone.
void TestScatterPlotWindow::closingReleasesTextures()
{
    ScatterPlotWindow* window = open({ "SELECT * FROM pts", "SELECT * FROM pts" }, true);
    QVERIFY(shown(window));
    // A relative path, resolved against the working directory that init entered.
    QVERIFY(window->widget()->loadBackgroundImage("ScatterPlot/Backgrounds/Paper.png"));
    QList<QPointer<ScatterPlotPointTab>> tabs;
    for (ScatterPlotPointTab* tab : window->tabs()) {
        QVERIFY(tab->pointTexture() && tab->heatMapTexture1() && tab->heatMapTexture2());
        tabs << tab;
    }
    QPointer<ScatterPlotWindow> guard(window);
    QVERIFY(Workspace::frameOf(window)->close());
    for (const QPointer<ScatterPlotPointTab>& tab : tabs)
        if (tab)
            QVERIFY(!tab->pointTexture() && !tab->heatMapTexture1() && !tab->heatMapTexture2());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
}

// Builds the window by hand with its own options, initialises it, then adds it to the workspace.
// With colour images off, the heat-map pages have no colour image file and hide the change button.
void TestScatterPlotWindow::featuresSwitchedOff()
{
    // What an earlier build turns off: no depth order, no colour images on the heat-map pages.
    ScatterPlotOptions options = newestScatterPlotOptions();
    options.depthSorting = false;
    options.heatMapColorTextures = false;
    auto* window = new ScatterPlotWindow(m_main, Qt::WindowFlags(), options);
    window->initialize({ "SELECT * FROM pts", "SELECT * FROM pts" }, { m_db, m_db }, true);
    m_main->addWorkspaceWindow(window);
    QVERIFY(shown(window));
    for (ScatterPlotPointTab* tab : window->tabs()) {
        QVERIFY(tab->heatMapColorTexture1Filename().isEmpty());
        // isVisibleTo(tab) checks whether the button is hidden within the tab, whichever page
        // happens to be shown.
        QVERIFY(!tab->changeTexture1PushButton->isVisibleTo(tab));
    }
    window->tabs().at(1)->tabWidget->setCurrentIndex(ScatterPlotPointTab::RGBPage);
    window->widget()->updateGL();
    const ScatterPlotWidget::FrameStats& frame = window->widget()->lastFrame();
    // Ten pts rows in each of two tabs gives 20 points. Tab 1 is on the RGB page and tab 0 stays a
    // heat-map set, so there are two draw runs.
    QCOMPARE(frame.pointsDrawn, 20);
    QCOMPARE(frame.heatMapSets, 1); // drawn without a colour image
    QCOMPARE(frame.drawCalls, 2); // one run per set, in tab order
}

// Swaps in a profile with both features off, builds options from it, then puts the old profile
// back before any assertion. Because of that order, a failed check cannot leave the plain profile
// installed.
void TestScatterPlotWindow::optionsFollowTheBuildProfile()
{
    const BuildProfile* before = &BuildProfile::current();
    // Static, so the object the current-profile pointer refers to lives beyond this function.
    static BuildProfile plain;
    plain.pointDepthSorting = false;
    plain.heatMapColorTextures = false;
    BuildProfile::setCurrent(&plain);
    const ScatterPlotOptions options = newestScatterPlotOptions();
    BuildProfile::setCurrent(before);
    QVERIFY(!options.depthSorting);
    QVERIFY(!options.heatMapColorTextures);
    // The heat-map renderer factory is still set when both features are off.
    QVERIFY(options.heatMapRendererFactory);
    // Options built under the restored profile follow its two settings.
    const ScatterPlotOptions newest = newestScatterPlotOptions();
    QCOMPARE(newest.depthSorting, BuildProfile::current().pointDepthSorting);
    QCOMPARE(newest.heatMapColorTextures, BuildProfile::current().heatMapColorTextures);
}

LV_TEST_MAIN(TestScatterPlotWindow)
#include "test_scatterplotwindow.moc"
