/*
 * Exercises the main window's workspace against a real, shown main window: adding and closing
 * windows, numbered titles, lookup by title base, fitting a frame to its plot and to the main
 * window, and the column classification and combo box fillers over query results. Every test
 * function gets a fresh main window from init, set as the global main window and the WindowHost
 * instance, and cleanup deletes it again. The whole case runs in a fresh working directory with
 * one in-memory SQLite connection, which the query helper reads through a single shared model.
 * Plot-shaped windows are built from PlotArea, whose fixed size hint lets the data rows state
 * expected sizes as plain numbers.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "builds/newest/PieWindow.h"
#include "views/query/SQLQueryTool.h"
#include "builds/newest/TableWindow.h"
#include "widgets/DockScrollArea.h"

#include <QBuffer>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <QGLWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QVBoxLayout>

namespace {
// Stands in for a plot: asks for a fixed size and takes whatever room the window gives it.
class PlotArea : public QWidget
{
public:
    // Expanding both ways, so a layout hands the area every spare pixel and the test can read the
    // room it was given back from its size.
    explicit PlotArea(const QSize& hint)
        : m_hint(hint)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return m_hint; }
    // A tiny minimum lets layouts shrink the area far below its hint, so only the fit logic
    // decides its final size.
    QSize minimumSizeHint() const override { return QSize(10, 10); }

private:
    QSize m_hint;
};

// Builds a parentless window whose only content is a margin-free PlotArea, so the plot fills the
// window; the plot comes back through the out-parameter because fitWindowToWorkspace takes it
// separately from the window.
QWidget* plotWindow(const QSize& plotHint, PlotArea** plot)
{
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    *plot = new PlotArea(plotHint);
    layout->addWidget(*plot);
    return window;
}

// Returns every item text in order, so a whole combo box can be compared against one list.
QStringList itemTexts(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}
}

class TestWorkspace : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void addedWindowsLiveInTheWorkspace();
    void windowKindsOpenAtTheirFormSize_data();
    void windowKindsOpenAtTheirFormSize();
    void numberedTitlesShareOneCounter();
    void windowsFoundByTitleBase_data();
    void windowsFoundByTitleBase();
    void fitSquaresThePlotArea_data();
    void fitSquaresThePlotArea();
    void fitKeepsTheFrameInsideTheMainWindow_data();
    void fitKeepsTheFrameInsideTheMainWindow();
    void fitIgnoresHiddenWindows();
    void fitGivesDocksTheirControls_data();
    void fitGivesDocksTheirControls();
    void classifyColumns_data();
    void classifyColumns();
    void firstMatchingColumn_data();
    void firstMatchingColumn();
    void fillersPickPreferredColumns();
    void fillersOnResultWithoutRows();
    void selectComboBoxText();

private:
    // Returns the shared member model, so the result stays valid only until the next call replaces
    // its query.
    QSqlQueryModel* query(const QString& sql);

    // Made the current directory for the whole case and deleted in cleanupTestCase, which removes
    // files such as sizes.db with it.
    QTemporaryDir* m_dir = nullptr;
    // Recreated by init and deleted by cleanup for every test function.
    Lumivane* m_main = nullptr;
    // One model for all queries; cleanupTestCase clears it before closing the connection it reads
    // from.
    QSqlQueryModel m_model;
};

// The named connection is opened once and serves only the query helper; it lives in memory, so
// nothing is left on disk.
void TestWorkspace::initTestCase()
{
    m_dir = TestSupport::enterFreshWorkingDirectory();
    QSqlDatabase db = QSqlDatabase::addDatabase(SqliteDriver::Key, "workspace-test");
    db.setDatabaseName(":memory:");
    QVERIFY(db.open());
}

// The 1000 by 700 size is the geometry that the fit tests' data rows are worked out against, and
// waiting for exposure makes that geometry real before a test starts.
void TestWorkspace::init()
{
    m_main = new Lumivane;
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
    m_main->resize(1000, 700);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

// The globals are cleared before the delete, so neither keeps pointing at the deleted main window
// between tests.
void TestWorkspace::cleanup()
{
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    delete m_main;
    m_main = nullptr;
}

// The model is cleared first so it holds no result from the connection when that connection is
// closed; the directory goes last.
void TestWorkspace::cleanupTestCase()
{
    m_model.clear();
    QSqlDatabase::database("workspace-test").close();
    delete m_dir;
}

// The workspace sizes a window's frame from the window's size hint; every kind opens at the
// size of its form, the way the user first sees it.
void TestWorkspace::windowKindsOpenAtTheirFormSize_data()
{
    // kind chooses how the window is opened, size is the expected size of the window itself (not
    // its frame), and titleBase is the text its title must start with before a colon.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("titleBase");
    QTest::newRow("SQL query tool") << "tool" << QSize(830, 487) << "SQL Query Tool";
    QTest::newRow("table window") << "table" << QSize(489, 485) << "Table";
    QTest::newRow("table window, single image") << "image table" << QSize(489, 485) << "Table";
    QTest::newRow("image viewer") << "viewer" << QSize(500, 400) << "Image Viewer";
    QTest::newRow("pie chart") << "pie" << QSize(988, 750) << "Pie Chart";
}

void TestWorkspace::windowKindsOpenAtTheirFormSize()
{
    // Enlarged to 1250 by 1000, above the largest expected form of 988 by 750.
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(QString, titleBase);
    m_main->resize(1250, 1000);
    const QString db = QDir::current().absoluteFilePath("sizes.db");
    // Built only by the first row; later rows reuse the file in the same working directory. The
    // pictures table holds one 4 by 4 red PNG written as a hex blob literal.
    if (!QFile::exists(db)) {
        QVERIFY(TestSupport::writeLoggerDatabase(db, 4));
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        image.save(&buffer, "PNG");
        QVERIFY(TestSupport::execOnDatabase(db, { "CREATE TABLE pictures (Picture BLOB)",
            "INSERT INTO pictures VALUES (x'" + png.toHex() + "')" }));
    }
    QVERIFY(m_main->loadDatabase(db));
    // Both columns are numeric, as the table and pie windows are given them to show.
    const QString query = "SELECT AutoTickCount, TimestampNumeric FROM functionCalls";

    QWidget* window = nullptr;
    if (kind == "tool") {
        window = m_main->openSQLQueryTool(QStringList(), QStringList(db));
    } else if (kind == "table") {
        // Table and pie windows are titled here by hand; the tool and viewer kinds must already
        // carry a title starting with their base.
        window = m_main->createTableWindow(QStringList(query), QStringList(db));
        m_main->setNumberedWindowTitle(window, titleBase, db);
    } else if (kind == "image table") {
        // As the user opens it: the SQL query tool's Table action on a single image column.
        SQLQueryTool* tool =
            m_main->openSQLQueryTool(QStringList("SELECT Picture FROM pictures"), QStringList(db));
        QVERIFY(QTest::qWaitForWindowExposed(tool));
        tool->actionTable->trigger();
        // The Table action's new window is the last one in the workspace list; it must contain a
        // QGLWidget, which the screen check below reads from.
        window = qobject_cast<TableWindow*>(m_main->workspace()->windowList().last());
        QVERIFY(window);
        QVERIFY(window->findChild<QGLWidget*>());
    } else if (kind == "viewer") {
        window = m_main->createImageViewer();
    } else {
        window = m_main->createPieWindow(QStringList(query), QStringList(db));
        m_main->setNumberedWindowTitle(window, titleBase, db);
    }
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QMdiSubWindow* frame = Workspace::frameOf(window);
    QVERIFY(frame);
    // The window, not its frame, must match the form size; the frame only has to be visible.
    QCOMPARE(window->size(), size);
    QVERIFY(frame->isVisible());
    QVERIFY(window->windowTitle().startsWith(titleBase + ":"));
    if (kind == "image table") {
        // The image shows at once where the view is: read back from the screen itself, since
        // the view draws into a native window of its own.
        auto* view = window->findChild<QGLWidget*>();
        // The view's rectangle in global coordinates; the pixel at half its width and a third of
        // its height must turn red, retried because drawing can come after exposure.
        const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
        QTRY_COMPARE(QGuiApplication::primaryScreen()
                         ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                         .toImage()
                         .pixelColor(area.width() / 2, area.height() / 3),
            QColor(Qt::red));
    }
    // Unloaded at the end of every row; the next row loads the file again.
    m_main->unloadDatabase(db);
}

QSqlQueryModel* TestWorkspace::query(const QString& sql)
{
    m_model.setQuery(sql, QSqlDatabase::database("workspace-test"));
    return &m_model;
}

// The window list keeps the order of addition; each added window is shown, gets a visible frame
// and is marked to delete on close.
void TestWorkspace::addedWindowsLiveInTheWorkspace()
{
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    m_main->addWorkspaceWindow(first);
    m_main->addWorkspaceWindow(second);
    QCOMPARE(m_main->workspace()->windowList(), (QList<QWidget*>() << first << second));
    QVERIFY(first->isVisible());
    QVERIFY(Workspace::frameOf(first)->isVisible());
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));

    // Closing a window deletes it and its frame.
    QPointer<QMdiSubWindow> frame = Workspace::frameOf(first);
    // QPointer turns null once its object is deleted; QTRY waits because the deletion can happen
    // later in the event loop.
    first->close();
    QTRY_VERIFY(!first);
    QTRY_VERIFY(!frame);
    QCOMPARE(m_main->workspace()->windowList(), QList<QWidget*>() << second);
}

// The counter belongs to a main window and is shared by every title base: Line Graph takes 1,
// Table takes 2, and an empty suffix still leaves the space after the number.
void TestWorkspace::numberedTitlesShareOneCounter()
{
    auto* a = new QWidget;
    auto* b = new QWidget;
    m_main->addWorkspaceWindow(a);
    m_main->addWorkspaceWindow(b);
    m_main->setNumberedWindowTitle(a, "Line Graph", "/data/log.db");
    m_main->setNumberedWindowTitle(b, "Table", QString());
    QCOMPARE(a->windowTitle(), QString("Line Graph:1 /data/log.db"));
    QCOMPARE(b->windowTitle(), QString("Table:2 "));

    // Closing windows does not give numbers back.
    a->close();
    QTRY_COMPARE(m_main->workspace()->windowList().size(), 1);
    auto* c = new QWidget;
    m_main->addWorkspaceWindow(c);
    m_main->setNumberedWindowTitle(c, "Line Graph", "x");
    QCOMPARE(c->windowTitle(), QString("Line Graph:3 x"));

    // A new main window starts again at 1.
    Lumivane other;
    QWidget d;
    other.setNumberedWindowTitle(&d, "Pie Chart", "y");
    QCOMPARE(d.windowTitle(), QString("Pie Chart:1 y"));
    g_mainWindow = m_main;
    WindowHost::setInstance(m_main);
}

// A base is the text before the colon, or the whole title when it has none; the match is exact and
// case-sensitive, so neither a prefix of a base nor a longer base counts, and with no windows
// nothing is found.
void TestWorkspace::windowsFoundByTitleBase_data()
{
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("found");
    const QStringList open { "Line Graph:4 /data/a.db", "Table:7 ", "Image Viewer" };
    QTest::newRow("same base, other number and suffix") << open << "Line Graph:99 other" << true;
    QTest::newRow("base alone") << open << "Line Graph" << true;
    QTest::newRow("title without colon") << open << "Image Viewer" << true;
    QTest::newRow("title without colon vs numbered") << open << "Image Viewer:2 z" << true;
    QTest::newRow("case differs") << open << "line graph:4 /data/a.db" << false;
    QTest::newRow("prefix of a base") << open << "Line:1 " << false;
    QTest::newRow("longer base") << open << "Table Window:1 " << false;
    QTest::newRow("no windows") << QStringList() << "Table:7 " << false;
}

// Every listed title becomes a window in the workspace before hasWindowTitled is asked about the
// row's title.
void TestWorkspace::windowsFoundByTitleBase()
{
    QFETCH(QStringList, open);
    QFETCH(QString, title);
    QFETCH(bool, found);
    for (const QString& t : open) {
        auto* window = new QWidget;
        window->setWindowTitle(t);
        m_main->addWorkspaceWindow(window);
    }
    QCOMPARE(m_main->hasWindowTitled(title), found);
}

// growth is how far the frame ends up beyond its own size hint: a 400 by 300 plot needs 100 more
// in height to be 400 square, a 250 by 320 plot 70 more in width to be 320 square.
void TestWorkspace::fitSquaresThePlotArea_data()
{
    QTest::addColumn<QSize>("plotHint");
    QTest::addColumn<QSize>("growth");
    QTest::newRow("wide plot grows in height") << QSize(400, 300) << QSize(0, 100);
    QTest::newRow("tall plot grows in width") << QSize(250, 320) << QSize(70, 0);
    QTest::newRow("square plot keeps its size") << QSize(300, 300) << QSize(0, 0);
}

void TestWorkspace::fitSquaresThePlotArea()
{
    QFETCH(QSize, plotHint);
    QFETCH(QSize, growth);
    PlotArea* plot = nullptr;
    QWidget* window = plotWindow(plotHint, &plot);
    m_main->addWorkspaceWindow(window);
    QMdiSubWindow* frame = Workspace::frameOf(window);
    // Resized to 600 by 600 first, so the fitted size cannot simply be the starting size;
    // processEvents lets the layout apply it.
    frame->resize(600, 600);
    QCoreApplication::processEvents();

    fitWindowToWorkspace(window, plot);
    QCOMPARE(frame->size(), frame->sizeHint() + growth);
    // The plot becomes a square on its longer side, for example 400 by 400 from a 400 by 300 hint.
    const int side = qMax(plotHint.width(), plotHint.height());
    QCOMPARE(plot->size(), QSize(side, side));
}

// Each row starts the frame at a point; the flags say whether fitting must pull it back from the
// right or bottom edge.
void TestWorkspace::fitKeepsTheFrameInsideTheMainWindow_data()
{
    QTest::addColumn<QSize>("plotHint");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<bool>("movedLeft");
    QTest::addColumn<bool>("movedUp");
    QTest::newRow("inside stays") << QSize(200, 200) << QPoint(30, 40) << false << false;
    QTest::newRow("over the right edge") << QSize(200, 200) << QPoint(900, 40) << true << false;
    QTest::newRow("over the bottom") << QSize(200, 200) << QPoint(30, 600) << false << true;
    // At y 430 the frame still lies inside the 700-high main window but crosses the bottom of the
    // workspace's visible area, which the main window's bars and docks make shorter.
    QTest::newRow("over the bottom of the workspace only") << QSize(200, 200) << QPoint(30, 430)
                                                          << false << true;
    // Squared, it is as tall as the workspace and then narrow enough to stay where it is across.
    QTest::newRow("wider than the main window") << QSize(1200, 100) << QPoint(50, 50) << false
                                                << true;
}

// A moved frame ends flush with the viewport's right or bottom edge, but never at a negative
// coordinate; an unmoved one keeps its start coordinate, and either way the frame ends inside the
// viewport.
void TestWorkspace::fitKeepsTheFrameInsideTheMainWindow()
{
    QFETCH(QSize, plotHint);
    QFETCH(QPoint, start);
    QFETCH(bool, movedLeft);
    QFETCH(bool, movedUp);
    PlotArea* plot = nullptr;
    QWidget* window = plotWindow(plotHint, &plot);
    m_main->addWorkspaceWindow(window);
    QMdiSubWindow* frame = Workspace::frameOf(window);
    frame->move(start);

    fitWindowToWorkspace(window, plot);
    // The workspace's visible area, which the main window's bars and docks leave.
    const QSize size = frame->frameSize();
    const int W = m_main->workspace()->viewport()->width();
    const int H = m_main->workspace()->viewport()->height();
    QCOMPARE(frame->x(), movedLeft ? qMax(0, W - size.width()) : start.x());
    QCOMPARE(frame->y(), movedUp ? qMax(0, H - size.height()) : start.y());
    QVERIFY(m_main->workspace()->viewport()->rect().contains(frame->geometry()));
}

// A hidden frame keeps its geometry untouched, even one lying outside the workspace.
void TestWorkspace::fitIgnoresHiddenWindows()
{
    PlotArea* plot = nullptr;
    QWidget* window = plotWindow(QSize(400, 300), &plot);
    m_main->addWorkspaceWindow(window);
    QMdiSubWindow* frame = Workspace::frameOf(window);
    frame->hide();
    frame->setGeometry(900, 650, 123, 77);
    fitWindowToWorkspace(window, plot);
    QCOMPARE(frame->geometry(), QRect(900, 650, 123, 77));

    // Outside the workspace the window itself is fitted.
    PlotArea* loosePlot = nullptr;
    // A window that is not in the workspace has no frame, so its own size is fitted: a 300 by 250
    // plot becomes 300 by 300.
    QScopedPointer<QWidget> loose(plotWindow(QSize(300, 250), &loosePlot));
    loose->show();
    QVERIFY(QTest::qWaitForWindowExposed(loose.data()));
    fitWindowToWorkspace(loose.data(), loosePlot);
    QCOMPARE(loosePlot->size(), QSize(300, 300));
}

// The controls need at least 300 by 420; at 1000 by 700 the dock has room for them, at 600 by 380
// it has not.
void TestWorkspace::fitGivesDocksTheirControls_data()
{
    QTest::addColumn<QSize>("mainSize");
    QTest::addColumn<bool>("room");
    QTest::newRow("room for the dock") << QSize(1000, 700) << true;
    QTest::newRow("workspace too small") << QSize(600, 380) << false;
}

void TestWorkspace::fitGivesDocksTheirControls()
{
    QFETCH(QSize, mainSize);
    QFETCH(bool, room);
    m_main->resize(mainSize);
    // Starts at 250 by 200, smaller than the dock's controls alone, so only the fit can make room.
    auto* window = new QMainWindow;
    PlotArea* plot = new PlotArea(QSize(200, 150));
    window->setCentralWidget(plot);
    auto* controls = new QWidget;
    controls->setMinimumSize(300, 420);
    auto* dock = new QDockWidget(window);
    auto* scroll = new DockScrollArea(controls, dock);
    dock->setWidget(scroll);
    window->addDockWidget(Qt::RightDockWidgetArea, dock);
    window->resize(250, 200);
    m_main->addWorkspaceWindow(window);
    QMdiSubWindow* frame = Workspace::frameOf(window);
    QVERIFY(QTest::qWaitForWindowExposed(frame));

    fitWindowToWorkspace(window, plot);
    QCoreApplication::processEvents();
    // The frame's parent is the area the frame must stay inside.
    const QRect area = frame->parentWidget()->rect();
    QVERIFY(area.contains(frame->geometry()));
    // A cramped window scrolls its dock vertically, never cutting the controls' width.
    QCOMPARE(scroll->verticalScrollBar()->isVisible(), !room);
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QVERIFY(controls->width() >= 300);
    if (room) {
        QVERIFY(controls->height() >= 420);
        QCOMPARE(plot->width(), plot->height());
    } else {
        // When cramped, the frame takes the area's full height and the dock scrolls instead.
        QCOMPARE(frame->height(), area.height());
    }
}

// A column counts as numeric from the values the query returns, so with no rows every column is
// other, and NULL, text and blob columns are other. Each name is listed once, at its first column
// in each list: for the three a columns, numeric keeps 0, other keeps 2 and the second numeric a
// at 1 is dropped. timeColumn indexes the numeric names, not the model's columns, so Timestamp at
// model column 1 gives 0; it is -1 when no preferred name matches.
void TestWorkspace::classifyColumns_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("all");
    QTest::addColumn<QStringList>("numeric");
    QTest::addColumn<QList<int>>("numericColumns");
    QTest::addColumn<QStringList>("other");
    QTest::addColumn<QList<int>>("otherColumns");
    QTest::addColumn<int>("timeColumn");

    QTest::newRow("mixed types")
        << "SELECT 1 AS a, 'text' AS b, 2.5 AS c, NULL AS d, x'00ff' AS e"
        << QStringList { "a", "b", "c", "d", "e" } << QStringList { "a", "c" }
        << QList<int> { 0, 2 } << QStringList { "b", "d", "e" } << QList<int> { 1, 3, 4 } << -1;
    QTest::newRow("preferred time column wins over position")
        << "SELECT 1 AS x, 2 AS TimestampNumeric, 3 AS y"
        << QStringList { "x", "TimestampNumeric", "y" }
        << QStringList { "x", "TimestampNumeric", "y" } << QList<int> { 0, 1, 2 }
        << QStringList() << QList<int>() << 1;
    QTest::newRow("time index counts numeric names only")
        << "SELECT 'n' AS name, 5 AS Timestamp" << QStringList { "name", "Timestamp" }
        << QStringList { "Timestamp" } << QList<int> { 1 } << QStringList { "name" }
        << QList<int> { 0 } << 0;
    QTest::newRow("repeated name listed once")
        << "SELECT 1 AS a, 2 AS a, 'x' AS a" << QStringList { "a" } << QStringList { "a" }
        << QList<int> { 0 } << QStringList { "a" } << QList<int> { 2 } << -1;
    QTest::newRow("no rows: every column is other")
        << "SELECT 1 AS x, 2 AS TimestampNumeric WHERE 0" << QStringList { "x", "TimestampNumeric" }
        << QStringList() << QList<int>() << QStringList { "x", "TimestampNumeric" }
        << QList<int> { 0, 1 } << -1;
}

void TestWorkspace::classifyColumns()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, all);
    QFETCH(QStringList, numeric);
    QFETCH(QList<int>, numericColumns);
    QFETCH(QStringList, other);
    QFETCH(QList<int>, otherColumns);
    QFETCH(int, timeColumn);

    QSqlQueryModel* model = query(sql);
    QVERIFY2(!model->lastError().isValid(), qPrintable(model->lastError().text()));
    QStringList gotAll, gotNumeric, gotOther;
    QList<int> gotNumericColumns, gotOtherColumns;
    // Started at 42 so the test also proves that -1 is written rather than left as found.
    int gotTime = 42;
    m_main->classifyColumns(model, gotAll, gotNumeric, gotNumericColumns, gotOther,
        gotOtherColumns, gotTime);
    QCOMPARE(gotAll, all);
    QCOMPARE(gotNumeric, numeric);
    QCOMPARE(gotNumericColumns, numericColumns);
    QCOMPARE(gotOther, other);
    QCOMPARE(gotOtherColumns, otherColumns);
    QCOMPARE(gotTime, timeColumn);
}

// list selects one of the settings' column lists, and the result indexes columns: the name
// earliest in the list wins over column order, case is ignored, the first of two equal names wins,
// and an out-of-range list, no match or no columns give -1.
void TestWorkspace::firstMatchingColumn_data()
{
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("expected");
    QTest::newRow("case ignored") << QStringList { "a", "positionx" } << int(ProjectSettings::X)
                                  << 1;
    QTest::newRow("list order decides") << QStringList { "X", "Timestamp", "PositionX" }
                                        << int(ProjectSettings::X) << 2;
    QTest::newRow("first of two equal names") << QStringList { "fps", "FPS" }
                                              << int(ProjectSettings::Y) << 0;
    QTest::newRow("later preferred name") << QStringList { "Timestamp", "other" }
                                          << int(ProjectSettings::Time) << 0;
    QTest::newRow("no match") << QStringList { "a", "b" } << int(ProjectSettings::Color) << -1;
    QTest::newRow("no columns") << QStringList() << int(ProjectSettings::Magnitude) << -1;
    QTest::newRow("list out of range") << QStringList { "Color" } << 6 << -1;
}

void TestWorkspace::firstMatchingColumn()
{
    QFETCH(QStringList, columns);
    QFETCH(int, list);
    QFETCH(int, expected);
    QCOMPARE(m_main->settings().firstMatchingColumn(columns, list), expected);
}

// The axis filler returns one bit per box that found its default, here x 1, y 2 and time 8; z
// finds none and adds nothing. The stale item shows that each box is cleared before it is filled,
// and boxes given as null are skipped.
void TestWorkspace::fillersPickPreferredColumns()
{
    QSqlQueryModel* model = query("SELECT 1 AS x, 2 AS PositionY, 3 AS TimestampNumeric, "
                                  "4 AS Intensity, 'red' AS name, 'blue' AS color");
    QComboBox x, y, z, time;
    z.addItem("stale");
    QCOMPARE(m_main->fillAxisColumnComboBoxes(model, &x, &y, &z, &time), 1 | 2 | 8);
    const QStringList numeric { "x", "PositionY", "TimestampNumeric", "Intensity" };
    for (QComboBox* box : { &x, &y, &z, &time })
        QCOMPARE(itemTexts(*box), numeric);
    QCOMPARE(x.currentText(), QString("x"));
    QCOMPARE(y.currentText(), QString("PositionY"));
    QCOMPARE(z.currentIndex(), 0); // no default: the first name stays current
    QCOMPARE(time.currentText(), QString("TimestampNumeric"));
    QCOMPARE(m_main->fillAxisColumnComboBoxes(model, nullptr, nullptr, &z, nullptr), 0);

    QComboBox magnitude, symbol, color;
    m_main->fillMagnitudeColumnComboBox(model, &magnitude);
    m_main->fillSymbolMagnitudeComboBox(model, &symbol);
    m_main->fillColorColumnComboBox(model, &color);
    QCOMPARE(itemTexts(magnitude), numeric);
    QCOMPARE(magnitude.currentText(), QString("Intensity"));
    QCOMPARE(itemTexts(symbol), numeric);
    QCOMPARE(symbol.currentText(), QString("Intensity"));
    // The colour box lists only the non-numeric columns and picks the one named color.
    QCOMPARE(itemTexts(color), (QStringList { "name", "color" }));
    QCOMPARE(color.currentText(), QString("color"));

    // The settings in force decide.
    ProjectSettings settings = m_main->settings();
    settings.columnLists[ProjectSettings::Magnitude] = QStringList { "PositionY" };
    m_main->settings() = settings;
    m_main->fillMagnitudeColumnComboBox(model, &magnitude);
    QCOMPARE(magnitude.currentText(), QString("PositionY"));
}

// With no rows nothing is numeric: the numeric boxes stay empty with no current item, while the
// colour box lists all three columns and still picks Color.
void TestWorkspace::fillersOnResultWithoutRows()
{
    QSqlQueryModel* model = query("SELECT 1 AS x, 2 AS Magnitude, 'c' AS Color WHERE 0");
    QComboBox x, y, z, time, magnitude, color;
    QCOMPARE(m_main->fillAxisColumnComboBoxes(model, &x, &y, &z, &time), 0);
    m_main->fillMagnitudeColumnComboBox(model, &magnitude);
    m_main->fillColorColumnComboBox(model, &color);
    for (QComboBox* box : { &x, &y, &z, &time, &magnitude }) {
        QCOMPARE(box->count(), 0);
        QCOMPARE(box->currentIndex(), -1);
    }
    QCOMPARE(itemTexts(color), (QStringList { "x", "Magnitude", "Color" }));
    QCOMPARE(color.currentText(), QString("Color"));
}

// Only a whole, case-sensitive match selects an item; a text with no match leaves the current
// index where it was.
void TestWorkspace::selectComboBoxText()
{
    QComboBox box;
    box.addItems({ "alpha", "Beta", "gamma" });
    box.setCurrentIndex(0);
    ::selectComboBoxText(&box, "gamma");
    QCOMPARE(box.currentIndex(), 2);
    ::selectComboBoxText(&box, "beta"); // case counts
    QCOMPARE(box.currentIndex(), 2);
    ::selectComboBoxText(&box, "gam"); // whole text only
    QCOMPARE(box.currentIndex(), 2);
    ::selectComboBoxText(&box, "Beta");
    QCOMPARE(box.currentIndex(), 1);
}

LV_TEST_MAIN(TestWorkspace)
#include "test_workspace.moc"
