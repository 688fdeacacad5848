/*
 * Drives the table window through Qt Test against a temporary SQLite log database. init builds a
 * fresh working directory and a shown main window, registered as both the global main window and
 * the window host. It then loads the logger tables plus an images table and an empty counter
 * table. Each test opens table windows on that database and checks several things: which view is
 * chosen, how selection and scrolling follow the timeline, what the GL view draws, how typed SQL
 * runs, and how state is saved and restored. cleanup closes every window, unloads the databases,
 * clears the global instances and requires every scripted prompt to have been answered.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Clock.h"
#include "core/WindowFactories.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/image/ImageViewer.h"
#include "views/table/TableGLWidget.h"
#include "builds/newest/TableWindow.h"

#include <QBuffer>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QOpenGLContext>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QWindow>

#include <memory>

namespace {

// Row 0 shows four quadrants, so that orientation shows; rows 1 to 3 are plain colours and
// row 4 holds bytes that are no image.
const QColor TopLeft(255, 0, 0);
const QColor TopRight(0, 255, 0);
const QColor BottomLeft(0, 0, 255);
const QColor BottomRight(255, 255, 0);
// Used in order for images rows 1 to 3, so glViewFollowsTimeline indexes it with row - 1. Each
// colour differs from the others in some channel by far more than the tolerance of near.
const QColor PlainColours[] = { QColor(0, 255, 255), QColor(255, 0, 255), QColor(128, 0, 0) };

// The buffer writes straight into bytes, so the returned array holds the whole PNG once save
// returns, ready for blobLiteral.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Four 8 by 8 quadrants of distinct colours, so a flip or rotation in a viewer swaps the colours
// found at the quarter points. RGB32 is also the format the viewer's pixmap is converted to before
// the exact comparison in doubleClickOpensImageViewer.
QImage quadrantImage()
{
    QImage image(16, 16, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 8, 8, TopLeft);
    painter.fillRect(8, 0, 8, 8, TopRight);
    painter.fillRect(0, 8, 8, 8, BottomLeft);
    painter.fillRect(8, 8, 8, 8, BottomRight);
    return image;
}

// A single colour, so any sampled pixel of the stretched image should show it.
QImage plainImage(const QColor& colour)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Builds an SQLite hex blob literal so that image bytes can be inserted through plain SQL text,
// e.g. bytes 0x00 0x11 become X'0011'.
QString blobLiteral(const QByteArray& bytes)
{
    return "X'" + QString::fromLatin1(bytes.toHex()) + "'";
}

// True only when all three channels are within tolerance, which allows for filtering when the GL
// view scales an image, e.g. (250, 10, 0) is near red but (200, 0, 0) is not.
bool near(QRgb pixel, const QColor& expected, int tolerance = 24)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance
        && qAbs(qGreen(pixel) - expected.green()) <= tolerance
        && qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// Gives the actual colour in failure messages of VERIFY_PIXEL.
QString describe(QRgb pixel)
{
    return QString("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// On failure, reports the coordinates and the colour actually found. image, x and y are evaluated
// more than once, so arguments must have no side effects.
#define VERIFY_PIXEL(image, x, y, colour)                                                     \
    QVERIFY2(near((image).pixel((x), (y)), (colour)),                                         \
        qPrintable(QString("pixel (%1, %2) is %3").arg(x).arg(y).arg(describe((image).pixel((x), (y))))))

// What the GL view shows now.
QImage frameOf(TableGLWidget* view)
{
    // updateGL renders at once, so the grab reflects the latest setAnimationRange or stopAnimation
    // rather than an older frame.
    view->updateGL();
    return view->grabFrameBuffer();
}

// Counts pixels with a grey level under 100 in the inclusive rectangle; the tests use it to find
// dark text on a white background. The rectangle must lie inside the image.
int darkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                ++count;
    return count;
}

// Sorted, so comparisons with rowsFromTo do not depend on the order in which the selection model
// reports rows.
QList<int> selectedRows(QTableView* view)
{
    QList<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Inclusive range. first greater than last gives an empty list, which is what the reversed
// timeline case expects.
QList<int> rowsFromTo(int first, int last)
{
    QList<int> rows;
    for (int row = first; row <= last; ++row)
        rows.append(row);
    return rows;
}

// Reads the row count over a separate connection named "count", independent of the window's model,
// and returns -1 if the open or the query fails. The inner block ends db and query before
// removeDatabase, because Qt keeps a connection that is still referenced.
int countRows(const QString& path, const QString& table)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("SELECT COUNT(*) FROM " + table) && query.next())
                count = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("count");
    return count;
}

}

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name, which then runs once per row.
class TestTableWindow : public QObject
{
    Q_OBJECT
private slots:
    // Run before and after every test function and every data row, so each row starts with a new
    // directory, main window and database.
    void init();
    void cleanup();

    void viewChoice_data();
    void viewChoice();
    void unequalListsStayInBounds_data();
    void unequalListsStayInBounds();
    void tableFollowsTimeline_data();
    void tableFollowsTimeline();
    void tableFollowsPlayback();
    void glViewPixels_data();
    void glViewPixels();
    void glViewFollowsTimeline();
    void glTextureReleasedOnClose();
    void typedSqlRunsOnce();
    void typedSqlFailureRestoresText();
    void typedSqlChoosesViewAgain();
    void headerClickInsertsColumnName();
    void doubleClickOpensImageViewer();
    void tickDefinitionIcon();
    void saveLoadRoundTrip();
    void layoutCreatorRestoresTable();
    void userWalkthrough();

private:
    TableWindow* open(const QString& query);
    QTableView* tableOf(TableWindow* window);

    // Reset last in cleanup, after the main window and its database connections are gone.
    std::unique_ptr<QTemporaryDir> m_dir;
    // cleanup requires its unanswered count to be zero before destroying it.
    std::unique_ptr<ScriptedPrompts> m_prompts;
    std::unique_ptr<Lumivane> m_window;
    // Installed through Clock::setInstance only by tests that need it; cleanup clears the
    // instance.
    ManualClock m_clock;
    QString m_db;
};

void TestTableWindow::init()
{
    // Ownership of the returned directory passes to m_dir; m_db is built from its path below.
    m_dir.reset(TestSupport::enterFreshWorkingDirectory());
    m_prompts.reset(new ScriptedPrompts);
    m_window.reset(new Lumivane);
    // Both globals point at the new main window; cleanup clears them before destroying it, so no
    // stale pointer survives into the next test.
    g_mainWindow = m_window.get();
    WindowHost::setInstance(m_window.get());
    m_window->resize(1000, 800);
    m_window->show();
    // The pixel grabs and mouse clicks in the tests need a window really shown on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_db = m_dir->path() + "/log.sqlite";
    // Logger tables with 200 rows. The tests expect functionCalls to have 200 rows and 6 columns
    // with SourceLine at index 2, and time 300 to fall on row 30.
    QVERIFY(TestSupport::writeLoggerDatabase(m_db, 200));
    QStringList images;
    // Row 0 at time 0 holds the quadrant PNG. Rows 1 to 3 hold the plain colours at times 500,
    // 1000 and 1500. Label and Note give text columns.
    images << "CREATE TABLE images (TimestampNumeric REAL, Img BLOB, Label TEXT, Note TEXT)";
    images << QString("INSERT INTO images VALUES (0, %1, 'frame0', 'a')")
                  .arg(blobLiteral(pngBytes(quadrantImage())));
    // Spread over the logger tables' time span, so that both kinds of window follow playback.
    for (int i = 0; i < 3; ++i)
        images << QString("INSERT INTO images VALUES (%1, %2, 'frame%3', 'b')")
                      .arg((i + 1) * 500)
                      .arg(blobLiteral(pngBytes(plainImage(PlainColours[i]))))
                      .arg(i + 1);
    // Four bytes that decode as no image, used to check the GL view's fallback.
    images << "INSERT INTO images VALUES (1990, X'00112233', 'frame4', 'c')";
    // Starts empty, so the typed SQL tests can count how often an INSERT ran.
    images << "CREATE TABLE counter (n INTEGER)";
    QVERIFY(TestSupport::execOnDatabase(m_db, images));
    // viewChoice depends on the timeline column being found under exactly this name, with this
    // case.
    QVERIFY(m_window->loadDatabase(m_db));
    QCOMPARE(m_window->timestampColumnName(), QString("TimestampNumeric"));
}

void TestTableWindow::cleanup()
{
    if (m_window) {
        m_window->closeAllWorkspaceWindows();
        // Iterates over a copy, so unloading databases does not disturb the loop.
        for (const QString& db : QStringList(m_window->databases()))
            m_window->unloadDatabase(db);
    }
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    m_window.reset();
    // A test may leave a manual clock installed; clearing it keeps the next test from using that
    // clock.
    Clock::setInstance(nullptr);
    // Checked before m_prompts is destroyed, so any scripted answer left unused fails the test.
    QCOMPARE(m_prompts->unanswered, 0);
    m_prompts.reset();
    m_dir.reset();
}

// An empty query opens a window with no query and no database. Otherwise the single query runs
// against the test database.
TableWindow* TestTableWindow::open(const QString& query)
{
    return query.isEmpty() ? m_window->createTableWindow(QStringList(), QStringList())
                           : m_window->createTableWindow(QStringList(query), QStringList(m_db));
}

// Finds the view by the object name that viewChoice checks the table view carries.
QTableView* TestTableWindow::tableOf(TableWindow* window)
{
    return window->findChild<QTableView*>("tableView");
}

// These rows expect the GL view only when the result has rows, exactly one column of decodable
// image bytes, and at most one more column besides TimestampNumeric. That name is matched with its
// exact case.
void TestTableWindow::viewChoice_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("glView");

    QTest::newRow("no columns") << "" << false;
    QTest::newRow("image alone") << "SELECT Img FROM images" << true;
    QTest::newRow("image and text") << "SELECT Img, Label FROM images" << true;
    QTest::newRow("timeline column not counted")
        << "SELECT TimestampNumeric, Img, Label FROM images" << true;
    QTest::newRow("timeline name is case-sensitive")
        << "SELECT TimestampNumeric AS timestampnumeric, Img, Label FROM images" << false;
    QTest::newRow("two other columns") << "SELECT Img, Label, Note FROM images" << false;
    QTest::newRow("two image columns") << "SELECT Img, Img AS Copy FROM images" << false;
    QTest::newRow("bytes that are no image") << "SELECT X'00112233' AS Junk FROM images" << false;
    QTest::newRow("image result without rows") << "SELECT Img FROM images WHERE 0" << false;
    QTest::newRow("plain table") << "SELECT * FROM functionCalls" << false;
}

void TestTableWindow::viewChoice()
{
    QFETCH(QString, query);
    QFETCH(bool, glView);

    TableWindow* window = open(query);
    QVERIFY(window->isVisible());
    // A new window is shown at once and appended last to the workspace list.
    QCOMPARE(m_window->workspace()->windowList().last(), window);
    QCOMPARE(bool(window->glView()), glView);
    QCOMPARE(bool(window->tableView()), !glView);
    QCOMPARE(window->mainLayout->count(), 1);
    // The cast gives both branches of the conditional a common type.
    QWidget* view = window->glView() ? static_cast<QWidget*>(window->glView()) : window->tableView();
    QCOMPARE(window->mainLayout->itemAt(0)->widget(), view);
    QVERIFY(!window->mainToolBar->isVisible());
    QVERIFY(!window->mainToolBar->isEnabled());
    if (window->tableView()) {
        QCOMPARE(window->tableView()->objectName(), QString("tableView"));
        QCOMPARE(window->tableView()->model(), window->model());
        // Row-wise multiple selection lets the timeline select a range of rows.
        QCOMPARE(window->tableView()->selectionMode(), QAbstractItemView::MultiSelection);
        QCOMPARE(window->tableView()->selectionBehavior(), QAbstractItemView::SelectRows);
    }
    QCOMPARE(window->sqlQueryLineEdit->text(), query);
    // The cursor is expected just past "SELECT ", at 7, or at the end of a shorter query; for the
    // empty query that is 0.
    QCOMPARE(window->sqlQueryLineEdit->cursorPosition(), qMin(7, query.size()));
}

// Lists of unequal length. The window is expected to take only the first query, or none when the
// query list is empty, without reading past either list.
void TestTableWindow::unequalListsStayInBounds_data()
{
    QTest::addColumn<QStringList>("queries");
    QTest::addColumn<int>("databases");
    QTest::addColumn<QString>("expectedQuery");

    QTest::newRow("more queries") << QStringList { "SELECT * FROM images", "SELECT 1" } << 1
                                  << "SELECT * FROM images";
    QTest::newRow("more databases") << QStringList { "SELECT * FROM images" } << 3
                                    << "SELECT * FROM images";
    QTest::newRow("no queries") << QStringList() << 2 << "";
}

void TestTableWindow::unequalListsStayInBounds()
{
    QFETCH(QStringList, queries);
    QFETCH(int, databases);
    QFETCH(QString, expectedQuery);

    // `databases` copies of the test database path, e.g. 3 gives three equal names.
    const QStringList names = QVector<QString>(databases, m_db).toList();
    TableWindow* window = m_window->createTableWindow(queries, names);
    QCOMPARE(window->queryText(), expectedQuery);

    // The same from a saved window whose lists were cut short by hand.
    XmlStateDocument document("SaveableWindow");
    document.writeStringList("databaseNames", names);
    document.writeStringList("queries", queries);
    // An empty window is filled by load, the same order layoutCreatorRestoresTable uses.
    TableWindow* restored = m_window->createTableWindow(QStringList(), QStringList());
    XmlWindowStates::load(*restored, document);
    QCOMPARE(restored->queryText(), expectedQuery);
}

// Inclusive rows given as the first two arguments of setAnimationRange.
void TestTableWindow::tableFollowsTimeline_data()
{
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");

    QTest::newRow("one row") << 40 << 40;
    QTest::newRow("several rows") << 100 << 104;
    QTest::newRow("from the top") << 0 << 2;
    QTest::newRow("reversed selects none") << 60 << 59;
}

void TestTableWindow::tableFollowsTimeline()
{
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);

    TableWindow* window = open("SELECT * FROM functionCalls");
    QTableView* view = window->tableView();
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // A previous step's rows, which the new step must replace.
    window->setAnimationRange(10, 12, 100, 100);
    QCOMPARE(selectedRows(view), rowsFromTo(10, 12));

    // The table is expected to select exactly these rows and scroll so that firstRow is the top
    // row of the viewport, which is what rowAt(0) reports.
    window->setAnimationRange(firstRow, lastRow, 0, 0);
    QCOMPARE(selectedRows(view), rowsFromTo(firstRow, lastRow));
    QCOMPARE(view->rowAt(0), firstRow);
    int first = -1;
    int end = -1;
    // rowRange reports through its reference arguments; during the animation first equals the
    // first selected row.
    window->rowRange(first, end, 0);
    QCOMPARE(first, firstRow);

    // Stopping scrolls back to the top but keeps the selection. rowRange then reports end 200,
    // matching the rows written in init.
    window->stopAnimation();
    QCOMPARE(view->rowAt(0), 0);
    QCOMPARE(selectedRows(view), rowsFromTo(firstRow, lastRow));
    window->rowRange(first, end, 0);
    QCOMPARE(end, 200);
}

void TestTableWindow::tableFollowsPlayback()
{
    // The timer handler is called by hand with the manual clock, so the selected rows depend only
    // on the advances below.
    Clock::setInstance(&m_clock);
    TableWindow* window = open("SELECT * FROM functionCalls");
    m_window->setNumberedWindowTitle(window, "Table", m_db);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_window->timestampIntervalSpinBox->setValue(1);
    m_window->playbackFPSSpinBox->setValue(10);
    m_window->playAnimationToolButton->click();
    for (int frame = 0; frame < 3; ++frame) {
        m_clock.advance(1000);
        m_window->animationTimerUpdate();
    }
    // Each frame of 1000 ms moves the time by 1000 * 1 / 10, so three reach time 300: row 30.
    const QList<int> rows = selectedRows(window->tableView());
    QVERIFY(!rows.isEmpty());
    QCOMPARE(rows.last(), 30);
    // While playing, the first selected row sits at the top; stopping scrolls back to row 0.
    QCOMPARE(window->tableView()->rowAt(0), rows.first());
    m_window->stopAnimationToolButton->click();
    QCOMPARE(window->tableView()->rowAt(0), 0);
}

// The caption is expected to name the one column that is neither the image nor the timeline,
// together with its row 0 value.
void TestTableWindow::glViewPixels_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("caption");

    QTest::newRow("without caption") << "SELECT Img FROM images" << "";
    QTest::newRow("timeline column is no caption")
        << "SELECT Img, TimestampNumeric FROM images" << "";
    QTest::newRow("with caption") << "SELECT TimestampNumeric, Img, Label FROM images"
                                  << "Label: frame0";
}

void TestTableWindow::glViewPixels()
{
    QFETCH(QString, query);
    QFETCH(QString, caption);

    TableWindow* window = open(query);
    TableGLWidget* view = window->glView();
    QVERIFY(view);
    QVERIFY(view->format().profile() != QGLFormat::CoreProfile);
    // The frame is resized so that the view has room for both the image and a caption strip.
    Workspace::frameOf(window)->resize(400, 420);
    QVERIFY(QTest::qWaitForWindowExposed(view));

    // The native GL surface follows the frame's new size a little later.
    QImage image;
    // Grabs until the surface has caught up; the assignment keeps the last grab for the checks
    // below.
    QTRY_VERIFY(near((image = frameOf(view)).pixel(2, 1), TopLeft));
    QCOMPARE(image.size(), view->size());
    QCOMPARE(view->viewWidth(), view->width());
    QCOMPARE(view->viewHeight(), view->height());
    const int w = image.width();
    const int h = image.height();
    // An empty caption must give a strip of 0, so that the image fills the whole height.
    const int strip = view->captionHeight(caption);
    QCOMPARE(strip == 0, caption.isEmpty());
    // E.g. with h 400 and a strip of 20, imageHeight is 380 and the quarter points sample rows 95
    // and 285.
    const int imageHeight = h - strip;

    // Upright and stretched over the area above the caption.
    VERIFY_PIXEL(image, w / 4, imageHeight / 4, TopLeft);
    VERIFY_PIXEL(image, 3 * w / 4, imageHeight / 4, TopRight);
    VERIFY_PIXEL(image, w / 4, 3 * imageHeight / 4, BottomLeft);
    VERIFY_PIXEL(image, 3 * w / 4, 3 * imageHeight / 4, BottomRight);
    // Points next to the corners show that the image reaches the edges with no border.
    VERIFY_PIXEL(image, 2, 1, TopLeft);
    VERIFY_PIXEL(image, w - 2, imageHeight - 2, BottomRight);
    if (caption.isEmpty()) {
        // Without a caption, the bottom row still belongs to the image.
        VERIFY_PIXEL(image, 2, h - 1, BottomLeft);
        return;
    }
    // The strip under the image is the white background with the caption's dark text at the
    // left, standing on a baseline 2 pixels above the bottom edge.
    VERIFY_PIXEL(image, w - 3, imageHeight + 1, Qt::white);
    VERIFY_PIXEL(image, w - 3, h - 1, Qt::white);
    // Dark text must lie within textWidth + 4 of the left edge. Nothing dark may appear from
    // textWidth + 6 through column w - 3, since that rectangle's right edge is (textWidth + 6) +
    // (w - textWidth - 8) - 1.
    const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(caption);
    QVERIFY(darkPixels(image, QRect(0, imageHeight, textWidth + 4, strip)) > 20);
    QCOMPARE(darkPixels(image, QRect(textWidth + 6, imageHeight, w - textWidth - 8, strip)), 0);
    QCOMPARE(darkPixels(image, QRect(0, h - 1, w, 1)), 0);
}

void TestTableWindow::glViewFollowsTimeline()
{
    TableWindow* window = open("SELECT Img, Label FROM images");
    TableGLWidget* view = window->glView();
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QTRY_VERIFY(near(frameOf(view).pixel(2, 1), TopLeft));
    // Centre of the image area above a caption strip, measured with the strip height of a
    // one-letter caption.
    const QPoint middle(view->width() / 2, (view->height() - view->captionHeight("x")) / 2);

    for (int row = 1; row <= 3; ++row) {
        // The shown image is expected to be that of the first selected row, e.g. row 2 shows
        // PlainColours[1].
        window->setAnimationRange(row, 3, row * 10, row * 10);
        const QImage image = frameOf(view);
        VERIFY_PIXEL(image, middle.x(), middle.y(), PlainColours[row - 1]);
    }

    // Bytes that do not decode: only the message on the cleared view.
    window->setAnimationRange(4, 4, 40, 40);
    QImage image = frameOf(view);
    VERIFY_PIXEL(image, middle.x(), middle.y(), Qt::white);
    VERIFY_PIXEL(image, view->width() - 2, view->height() - 2, Qt::white);
    // The message is expected within a 150 by 30 area at the top left.
    QVERIFY(darkPixels(image, QRect(0, 0, 150, 30)) > 20);

    // Stopping returns to row 0's quadrant image.
    window->stopAnimation();
    image = frameOf(view);
    VERIFY_PIXEL(image, 2, 1, TopLeft);
}

void TestTableWindow::glTextureReleasedOnClose()
{
    TableWindow* window = open("SELECT Img FROM images");
    TableGLWidget* view = window->glView();
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    // One render makes the view create its texture.
    frameOf(view);
    const GLuint texture = view->texture();
    QVERIFY(texture != 0);

    // Looks at the texture in the view's context just before that context goes away.
    QOpenGLContext* context = view->context()->contextHandle();
    QPointer<QWindow> surface = view->windowHandle();
    QVERIFY(context && surface);
    int stillThere = -1;
    // The direct connection runs the lambda inside the signal, while the context still exists. If
    // the surface is already gone, stillThere stays -1 and the final compare fails.
    connect(context, &QOpenGLContext::aboutToBeDestroyed, this, [&]() {
        if (surface && context->makeCurrent(surface))
            stillThere = glIsTexture(texture) ? 1 : 0;
    }, Qt::DirectConnection);

    // guard turns null once the window is deleted, which may happen after close returns, hence
    // QTRY_VERIFY.
    QPointer<TableWindow> guard(window);
    QVERIFY(Workspace::frameOf(window)->close());
    QTRY_VERIFY(!guard);
    // 0 means the context was made current and the name no longer referred to a texture.
    QCOMPARE(stillThere, 0);
}

void TestTableWindow::typedSqlRunsOnce()
{
    TableWindow* window = open("SELECT * FROM images");
    window->sqlQueryLineEdit->setText("INSERT INTO counter VALUES (1)");
    // Return runs the typed statement against the window's own database.
    QTest::keyClick(window->sqlQueryLineEdit, Qt::Key_Return);
    QCOMPARE(countRows(m_db, "counter"), 1);
    QCOMPARE(window->queryText(), QString("INSERT INTO counter VALUES (1)"));
    // A statement without result columns still leaves a table view.
    QVERIFY(window->tableView());

    window->sqlQueryLineEdit->setText("SELECT * FROM counter");
    QTest::keyClick(window->sqlQueryLineEdit, Qt::Key_Return);
    QCOMPARE(window->model()->rowCount(), 1);
    // Replacing the query does not run the INSERT again, so the count stays 1.
    QCOMPARE(countRows(m_db, "counter"), 1);
}

void TestTableWindow::typedSqlFailureRestoresText()
{
    TableWindow* window = open("SELECT * FROM functionCalls");
    QTableView* view = window->tableView();
    window->sqlQueryLineEdit->setText("SELEC nothing FROM nowhere");
    QTest::keyClick(window->sqlQueryLineEdit, Qt::Key_Return);
    // A failing statement restores the last working query in both the line edit and the window.
    // The view and its six-column model stay, and no prompt is shown.
    QCOMPARE(window->sqlQueryLineEdit->text(), QString("SELECT * FROM functionCalls"));
    QCOMPARE(window->queryText(), QString("SELECT * FROM functionCalls"));
    QCOMPARE(window->tableView(), view);
    QCOMPARE(window->model()->columnCount(), 6);
    QCOMPARE(m_prompts->asked.size(), 0);

    // A window without a database of its own runs nothing at all.
    TableWindow* empty = open(QString());
    empty->sqlQueryLineEdit->setText("INSERT INTO counter VALUES (2)");
    QTest::keyClick(empty->sqlQueryLineEdit, Qt::Key_Return);
    // The line edit is expected to be cleared, and nothing is inserted.
    QCOMPARE(empty->sqlQueryLineEdit->text(), QString());
    QCOMPARE(countRows(m_db, "counter"), 0);
}

void TestTableWindow::typedSqlChoosesViewAgain()
{
    TableWindow* window = open("SELECT * FROM functionCalls");
    QPointer<QTableView> oldView = window->tableView();
    window->sqlQueryLineEdit->setText("SELECT Img, Label FROM images");
    QTest::keyClick(window->sqlQueryLineEdit, Qt::Key_Return);
    // The new result qualifies for the GL view, which replaces the table as the layout's only
    // widget.
    QVERIFY(window->glView());
    QVERIFY(!window->tableView());
    QCOMPARE(window->mainLayout->count(), 1);
    // The old view may be deleted asynchronously, hence QTRY_VERIFY.
    QTRY_VERIFY(!oldView);
    QCOMPARE(window->sqlQueryLineEdit->cursorPosition(), 7);
}

void TestTableWindow::headerClickInsertsColumnName()
{
    TableWindow* window = open("SELECT * FROM functionCalls");
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QHeaderView* header = window->tableView()->horizontalHeader();
    QCOMPARE(window->sqlQueryLineEdit->cursorPosition(), 7);
    // Four pixels into section 2, halfway down the header, so the click lands in that section
    // whatever its width.
    const QPoint inSection2(header->sectionViewportPosition(2) + 4, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, inSection2);
    // The column name is inserted at the cursor, 7, before the existing "*", and focus moves to
    // the line edit.
    QCOMPARE(window->sqlQueryLineEdit->text(), QString("SELECT SourceLine* FROM functionCalls"));
    QCOMPARE(window->focusWidget(), window->sqlQueryLineEdit);
}

void TestTableWindow::doubleClickOpensImageViewer()
{
    TableWindow* window = open("SELECT Img, Label, Note FROM images");
    QTableView* view = window->tableView();
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const int before = m_window->workspace()->windowList().size();
    // QTest sends a widget only the double-click event itself; a user's first click comes
    // before it.
    auto doubleClick = [view](int column) {
        const QPoint centre = view->visualRect(view->model()->index(0, column)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    };

    QSignalSpy doubleClicks(view, &QAbstractItemView::doubleClicked);
    doubleClick(1); // a text cell: nothing
    // The signal shows that the double click reached the view, so the unchanged window count means
    // text cells are ignored.
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(m_window->workspace()->windowList().size(), before);

    doubleClick(0);
    QCOMPARE(m_window->workspace()->windowList().size(), before + 1);
    // The viewer opened from the image cell is the last window in the workspace.
    auto* viewer = qobject_cast<ImageViewer*>(m_window->workspace()->windowList().last());
    QVERIFY(viewer);
    QVERIFY(viewer->windowTitle().startsWith("Image Viewer:"));
    QVERIFY(viewer->fileName().isEmpty());
    QVERIFY(viewer->imageLabel()->pixmap());
    // The pixmap decoded from the blob must match the source image pixel for pixel once both are
    // in the same format.
    QCOMPARE(viewer->imageLabel()->pixmap()->toImage().convertToFormat(QImage::Format_RGB32),
        quadrantImage());
}

void TestTableWindow::tickDefinitionIcon()
{
    TableWindow* window = open("SELECT * FROM functionCalls");
    // Either icon may be null if its file is not found from the working directory, and the icon
    // comparisons are then skipped.
    const QImage ok = QIcon("Resources/ok.png").pixmap(16, 16).toImage();
    const QImage notOk = QIcon("Resources/notok.png").pixmap(16, 16).toImage();
    auto icon = [&]() { return window->postfixTickDefinitionOKToolButton->icon().pixmap(16, 16).toImage(); };

    window->postfixTickDefinitionLineEdit->clear();
    // Key clicks emit the edit signals, so the definition is parsed and accepted.
    QTest::keyClicks(window->postfixTickDefinitionLineEdit, "AutoTickCount,CHANGED");
    QCOMPARE(window->tickDefinition(), QString("AutoTickCount,CHANGED"));
    QVERIFY(window->tickDefinitionValid);
    if (!ok.isNull())
        QCOMPARE(icon(), ok);

    // setText emits no textEdited, so the slot is called directly. The rejected definition leaves
    // the last accepted one in place.
    window->postfixTickDefinitionLineEdit->setText("AutoTickCount,AND");
    window->on_postfixTickDefinitionLineEdit_textEdited(window->postfixTickDefinitionLineEdit->text());
    QCOMPARE(window->tickDefinition(), QString("AutoTickCount,CHANGED"));
    // Compared only when the two images differ, since otherwise the icon could not tell them
    // apart.
    if (!notOk.isNull() && notOk != ok)
        QCOMPARE(icon(), notOk);
}

void TestTableWindow::saveLoadRoundTrip()
{
    const QString query = "SELECT Img, Label FROM images";
    TableWindow* window = open(query);
    QVERIFY(window->glView());
    m_window->setNumberedWindowTitle(window, "Table", m_db);
    window->postfixTickDefinitionLineEdit->setText("AutoIPAddress,SAME");
    Workspace::frameOf(window)->setGeometry(30, 40, 350, 300);

    XmlStateDocument document("Layout");
    // State goes into a SaveableWindow child made current, the shape that load reads back.
    document.setCurrent(document.createChild("SaveableWindow"));
    XmlWindowStates::save(*window, document);

    TestSupport::verifyViewWindowHeader(
        document, TableWindowType, window->windowTitle(), m_db, query);
    // verifyViewWindowHeader reports failures through QTest, so the test stops here when the
    // header was wrong.
    if (QTest::currentTestFailed())
        return;
    QString tick;
    // "missing" is the fallback when the element is absent, so the compare then shows a readable
    // value.
    document.readString("postfixTickDefinitionLineEdit", tick, "missing");
    QCOMPARE(tick, QString("AutoIPAddress,SAME"));
    QCOMPARE(document.child("postfixTickDefinitionLineEdit").attribute("type"), QString("QLineEdit"));
    QVERIFY(!document.child("geo_data").attribute("value").isEmpty());
    QVERIFY(!document.child("layout_data").attribute("value").isEmpty());

    TableWindow* restored = m_window->createTableWindow(QStringList(), QStringList());
    XmlWindowStates::load(*restored, document);
    QCOMPARE(restored->databaseName(), m_db);
    QCOMPARE(restored->queryText(), query);
    QCOMPARE(restored->sqlQueryLineEdit->text(), query);
    QCOMPARE(restored->postfixTickDefinitionLineEdit->text(), QString("AutoIPAddress,SAME"));
    QCOMPARE(restored->tickDefinition(), QString("AutoIPAddress,SAME"));
    QCOMPARE(Workspace::frameOf(restored)->geometry(), QRect(30, 40, 350, 300));
    // A restored window keeps the table it was created with, even for an image result.
    QVERIFY(restored->tableView());
    QVERIFY(!restored->glView());
    // All five rows of the images table are listed.
    QCOMPARE(restored->tableView()->model()->rowCount(), 5);
}

void TestTableWindow::layoutCreatorRestoresTable()
{
    // Registration is what makes TableWindowType creatable by type.
    m_window->registerWindowFactories();
    QVERIFY(WindowFactories::hasCreator(TableWindowType));
    XmlStateDocument document("SaveableWindow");
    document.writeStringList("databaseNames", QStringList(m_db));
    document.writeStringList("queries", QStringList("SELECT * FROM functionCalls"));

    ISaveableWindow* created = WindowFactories::create(TableWindowType);
    auto* window = dynamic_cast<TableWindow*>(created);
    QVERIFY(window);
    // Creating through the factory already adds the window to the workspace.
    QCOMPARE(m_window->workspace()->windowList().last(), window);
    XmlWindowStates::load(*window, document);
    // The suffix comes from the database name that load read from the document.
    QCOMPARE(WindowFactories::titleSuffix(TableWindowType, created), m_db);
    QCOMPARE(window->model()->rowCount(), 200);
}

// Opens a table and an image window as a user would, plays the timeline with the real clock
// and timer, pauses and steps; with LV_SCREENSHOT_DIR set it keeps screenshots of the screen.
void TestTableWindow::userWalkthrough()
{
    const QString folder = qEnvironmentVariable("LV_SCREENSHOT_DIR");
    // Runs the external import command with arguments for the root window. execute blocks until
    // the command exits, and an empty folder takes no screenshots.
    auto screenshot = [&folder](const QString& name) {
        if (!folder.isEmpty())
            QProcess::execute("import", { "-window", "root", folder + "/" + name + ".png" });
    };

    // The startup tips would cover the windows in the screenshots.
    for (QDialog* dialog : m_window->findChildren<QDialog*>())
        dialog->close();
    TableWindow* table = open("SELECT * FROM defaultPacketLogTable");
    m_window->setNumberedWindowTitle(table, "Table", m_db);
    TableWindow* images = open("SELECT TimestampNumeric, Img, Label FROM images");
    m_window->setNumberedWindowTitle(images, "Table", m_db);
    // Tiling keeps both windows visible for the exposure wait and the screenshots.
    m_window->workspace()->tile();
    QVERIFY(QTest::qWaitForWindowExposed(images->glView()));

    // By the rule stated in tableFollowsPlayback, each 40 ms frame moves the time by 40 * 20 / 25
    // = 32, so 30 frames reach 960.
    m_window->timestampIntervalSpinBox->setValue(20);
    m_window->playbackFPSSpinBox->setValue(25);
    // Frames driven by a manual clock, so what is selected does not depend on the load.
    ManualClock clock;
    Clock::setInstance(&clock);
    m_window->playAnimationToolButton->click();
    for (int frame = 0; frame < 30; ++frame) {
        clock.advance(40);
        m_window->animationTimerUpdate();
    }
    m_window->playAnimationToolButton->click(); // pause
    // The real clock is restored before stepping, so the step buttons run without the manual
    // clock.
    Clock::setInstance(nullptr);
    QVERIFY(!m_window->animationTimer().isActive());
    QList<int> rows = selectedRows(table->tableView());
    QVERIFY(!rows.isEmpty());
    QCOMPARE(table->tableView()->rowAt(0), rows.first());
    // Lets the windows repaint before the screenshot.
    QTest::qWait(200);
    screenshot("tablewindow-paused");

    const int before = rows.last();
    // Two steps forward must move the first selected row past the last row selected at the pause.
    m_window->stepForwardsToolButton->click();
    m_window->stepForwardsToolButton->click();
    rows = selectedRows(table->tableView());
    QVERIFY(!rows.isEmpty());
    QVERIFY(rows.first() > before);
    QCOMPARE(table->tableView()->rowAt(0), rows.first());
    const int afterSteps = rows.first();
    m_window->stepBackwardsToolButton->click();
    rows = selectedRows(table->tableView());
    QVERIFY(!rows.isEmpty());
    QVERIFY(rows.first() < afterSteps);
    QTest::qWait(200);
    screenshot("tablewindow-stepped");

    // Stopping scrolls the table back to its top row.
    m_window->stopAnimationToolButton->click();
    QCOMPARE(table->tableView()->rowAt(0), 0);
    QTest::qWait(200);
    screenshot("tablewindow-stopped");
}

// Runs the test class; the moc include below supplies the meta-object code for the slots declared
// in this source file.
LV_TEST_MAIN(TestTableWindow)
#include "test_tablewindow.moc"
