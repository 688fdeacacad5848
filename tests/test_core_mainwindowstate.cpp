/*
 * Tests MainWindowState, which checks a QMainWindow saveState blob or a widget saveGeometry blob
 * before it restores one. makeWindow builds windows with stable object names in a chosen
 * arrangement, so state saved from one window restores into another built the same way; stateOf
 * saves such a window with version 7. The tests check that every state Qt writes is accepted, that
 * truncated, extended and altered blobs are refused, and that refused geometry leaves the widget
 * where it was. Sweeps of single-byte changes restore whatever passes the check and require state
 * restores to take under two seconds and geometry to stay within twice the desktop. A sub-window
 * frame restored repeatedly must keep its place.
 */
#include "support/TestSupport.h"

#include "core/MainWindowState.h"

#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QToolBar>

namespace {

// A main window with the given arrangement of docks and tool bars; names are stable so that
// one window's state restores into another built the same way.
QMainWindow* makeWindow(const QString& arrangement)
{
    // The caller owns the returned window; stateOf and the tests hold it in a QScopedPointer.
    auto* window = new QMainWindow;
    window->setCentralWidget(new QLabel("centre"));
    // Keywords are matched as substrings, so one arrangement string can combine several of them,
    // for example "tabbed split floating hidden dock".
    if (arrangement.contains("grouped"))
        window->setDockOptions(window->dockOptions() | QMainWindow::GroupedDragging);
    QList<QDockWidget*> docks;
    for (int i = 0; i < 4; ++i) {
        auto* dock = new QDockWidget(QString("Dock %1").arg(i), window);
        // The object names must match between windows for saved state to restore into them.
        dock->setObjectName(QString("dock%1").arg(i));
        dock->setWidget(new QLabel(QString("dock %1").arg(i)));
        docks << dock;
    }
    auto* top = new QToolBar("Top", window);
    top->setObjectName("topToolBar");
    top->addAction("a");
    auto* second = new QToolBar("Second", window);
    second->setObjectName("secondToolBar");
    second->addAction("b");

    // The docks and tool bars are deleted rather than added, so the saved state records none of
    // them.
    if (arrangement == "empty") {
        for (QDockWidget* dock : docks)
            delete dock;
        delete top;
        delete second;
        return window;
    }
    window->addToolBar(Qt::TopToolBarArea, top);
    if (arrangement.contains("toolbar lines")) {
        // The break puts the second tool bar on its own line under the first.
        window->addToolBarBreak(Qt::TopToolBarArea);
        window->addToolBar(Qt::TopToolBarArea, second);
    } else {
        window->addToolBar(Qt::LeftToolBarArea, second);
    }
    if (arrangement.contains("hidden toolbar"))
        second->hide();

    // Each dock starts in a different area, so tabbing, splitting and the corner setting all
    // change the saved state.
    window->addDockWidget(Qt::RightDockWidgetArea, docks[0]);
    window->addDockWidget(Qt::BottomDockWidgetArea, docks[1]);
    window->addDockWidget(Qt::LeftDockWidgetArea, docks[2]);
    window->addDockWidget(Qt::TopDockWidgetArea, docks[3]);
    if (arrangement.contains("tabbed"))
        window->tabifyDockWidget(docks[0], docks[2]);
    if (arrangement.contains("split"))
        window->splitDockWidget(docks[1], docks[3], Qt::Horizontal);
    if (arrangement.contains("hidden dock"))
        docks[1]->hide();
    if (arrangement.contains("floating"))
        docks[3]->setFloating(true);
    if (arrangement.contains("corner"))
        window->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    return window;
}

QByteArray stateOf(const QString& arrangement, bool shown)
{
    QScopedPointer<QMainWindow> window(makeWindow(arrangement));
    window->resize(640, 480);
    // A shown window is exposed before saving, so the state comes from a laid-out window; the
    // hidden case saves one that was never shown.
    if (shown) {
        window->show();
        TestSupport::verifyExposed(window.data());
    }
    return window->saveState(7);
}

}

class TestMainWindowState : public QObject
{
    Q_OBJECT
private slots:
    void acceptsWhatQtWrites_data();
    void acceptsWhatQtWrites();
    void rejectsDamage_data();
    void rejectsDamage();
    void everyOneByteChangeIsSafe();
    void geometry_data();
    void geometry();
    void everyOneByteGeometryChangeIsSafe();
    void childFrameKeepsItsPlace_data();
    void childFrameKeepsItsPlace();
};

void TestMainWindowState::acceptsWhatQtWrites_data()
{
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<bool>("shown");
    // Each of the 11 arrangements gets a hidden row and a shown row, 22 rows in all.
    for (const char* arrangement : { "empty", "plain", "toolbar lines", "hidden toolbar", "tabbed",
             "split", "hidden dock", "floating", "corner", "tabbed split floating hidden dock",
             "grouped tabbed floating" }) {
        QTest::newRow(qPrintable(QString(arrangement) + ", hidden")) << QString(arrangement) << false;
        QTest::newRow(qPrintable(QString(arrangement) + ", shown")) << QString(arrangement) << true;
    }
}

void TestMainWindowState::acceptsWhatQtWrites()
{
    QFETCH(QString, arrangement);
    QFETCH(bool, shown);
    const QByteArray state = stateOf(arrangement, shown);
    QVERIFY(MainWindowState::isWellFormed(state));
    QScopedPointer<QMainWindow> other(makeWindow(arrangement));
    // The restore passes the same version, 7, that stateOf saved with.
    QVERIFY(MainWindowState::restore(other.data(), state, 7));
}

void TestMainWindowState::rejectsDamage_data()
{
    const QByteArray state = stateOf("tabbed split", false);
    QTest::addColumn<QByteArray>("damaged");
    // An empty blob passes the check.
    QTest::newRow("empty is harmless") << QByteArray();
    QTest::newRow("not a state") << QByteArray("layout");
    QTest::newRow("truncated") << state.left(state.size() - 3);
    // Adding a single byte to the end is enough for the check to refuse the blob.
    QTest::newRow("trailing byte") << state + char(0xfd);
    QByteArray area = state;
    area[16] = char(42); // the first dock area number (after two ints, a marker and a count)
    QTest::newRow("dock area out of range") << area;
    QByteArray count = state;
    count[9] = char(0x7f); // the count of dock areas
    QTest::newRow("huge dock area count") << count;
}

void TestMainWindowState::rejectsDamage()
{
    QFETCH(QByteArray, damaged);
    // For the empty row only the check is tested.
    if (damaged.isEmpty()) {
        QVERIFY(MainWindowState::isWellFormed(damaged));
        return;
    }
    QVERIFY(!MainWindowState::isWellFormed(damaged));
    QScopedPointer<QMainWindow> window(makeWindow("tabbed split"));
    QVERIFY(!MainWindowState::restore(window.data(), damaged));
}

// Whatever a single damaged byte makes of a state, what passes the check restores quickly and
// without a crash.
void TestMainWindowState::everyOneByteChangeIsSafe()
{
    const QByteArray state = stateOf("tabbed split floating hidden dock corner", false);
    QScopedPointer<QMainWindow> window(makeWindow("tabbed split floating hidden dock corner"));
    int accepted = 0;
    for (int at = 0; at < state.size(); ++at) {
        // Five values are tried at each byte; a value equal to the original byte is skipped,
        // because it would not be a change.
        for (char value : { char(0x00), char(0x01), char(0x2a), char(0x7f), char(0xff) }) {
            if (state[at] == value)
                continue;
            QByteArray damaged = state;
            damaged[at] = value;
            if (!MainWindowState::isWellFormed(damaged))
                continue;
            ++accepted;
            QElapsedTimer timer;
            timer.start();
            // Qt's own restoreState is applied to every blob that passes the check, and each
            // restore is timed on its own.
            window->restoreState(damaged, 7);
            QVERIFY2(timer.elapsed() < 2000, qPrintable(QString("byte %1").arg(at)));
        }
    }
    // The number of accepted blobs is logged, not asserted.
    qInfo("%d of the damaged states passed the check", accepted);
}

namespace {
QByteArray savedGeometry()
{
    QWidget widget;
    // The widget is shown and exposed before saving, so the saved geometry comes from a mapped
    // window.
    widget.setGeometry(40, 50, 300, 200);
    widget.show();
    TestSupport::verifyExposed(&widget);
    return widget.saveGeometry();
}

// Sets a 32-bit big-endian field of a saved geometry.
QByteArray withField(QByteArray geometry, int offset, qint32 value)
{
    // Writes the value most significant byte first; for example, 0x00040000 at offset 4 gives 00
    // 04 00 00. geometry is taken by value, so the caller's copy is unchanged.
    for (int i = 0; i < 4; ++i)
        geometry[offset + i] = char((quint32(value) >> (24 - 8 * i)) & 0xff);
    return geometry;
}
}

void TestMainWindowState::geometry_data()
{
    const QByteArray good = savedGeometry();
    QTest::addColumn<QByteArray>("geometry");
    QTest::addColumn<bool>("wellFormed");
    QTest::newRow("as saved") << good << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not a geometry") << QByteArray("geometry") << false;
    QTest::newRow("truncated") << good.left(30) << false;
    QTest::newRow("newer version") << withField(good, 4, 0x00040000) << false;
    // Frame rectangle: left, top, right, bottom from byte 8; the client one from byte 50.
    QTest::newRow("huge frame") << withField(good, 16, 0x7fffffff) << false;
    QTest::newRow("inverted client") << withField(good, 62, -2147483647) << false;
    // A 300-wide frame at x 900000 still passes, so a window far from any screen is not refused
    // for its position alone.
    QTest::newRow("far off screen") << withField(withField(good, 8, 900000), 16, 900300) << true;
    // A client right edge of 40000 makes the client rectangle wider than the desktop, and the
    // check refuses it.
    QTest::newRow("wider than the desktop") << withField(good, 58, 40000) << false;
}

void TestMainWindowState::geometry()
{
    QFETCH(QByteArray, geometry);
    QFETCH(bool, wellFormed);
    QCOMPARE(MainWindowState::isWellFormedGeometry(geometry), wellFormed);
    QWidget widget;
    widget.setGeometry(10, 10, 120, 90);
    const bool restored = MainWindowState::restoreGeometry(&widget, geometry);
    // Only refused blobs are checked for an unchanged geometry; what an accepted blob does to the
    // widget is not compared.
    if (!wellFormed) {
        QVERIFY(!restored);
        QCOMPARE(widget.geometry(), QRect(10, 10, 120, 90));
    }
}

// What passes the check leaves a window no larger than twice the desktop once restored.
void TestMainWindowState::everyOneByteGeometryChangeIsSafe()
{
    const QByteArray good = savedGeometry();
    // The bound uses the virtual size of the primary screen.
    const QSize screen = QGuiApplication::primaryScreen()->virtualSize();
    for (int at = 0; at < good.size(); ++at) {
        for (char value : { char(0x00), char(0x7f), char(0x80), char(0xff) }) {
            QByteArray damaged = good;
            damaged[at] = value;
            if (!MainWindowState::isWellFormedGeometry(damaged))
                continue;
            QWidget widget;
            // Qt's restoreGeometry is applied to each accepted blob, and the widget is shown
            // before its size is checked.
            widget.restoreGeometry(damaged);
            widget.show();
            QVERIFY2(widget.width() <= 2 * screen.width() && widget.height() <= 2 * screen.height(),
                qPrintable(QString("byte %1: %2 x %3").arg(at).arg(widget.width()).arg(widget.height())));
        }
    }
}

void TestMainWindowState::childFrameKeepsItsPlace_data()
{
    QTest::addColumn<QRect>("place");
    QTest::newRow("top left corner") << QRect(0, 0, 300, 200);
    QTest::newRow("near the top") << QRect(40, 7, 250, 180);
    QTest::newRow("further down") << QRect(30, 60, 200, 150);
}

void TestMainWindowState::childFrameKeepsItsPlace()
{
    // A workspace frame saved and restored again and again stays where it was.
    QFETCH(QRect, place);
    QMdiArea area;
    // The area is 800 x 600 at the origin, large enough for every place in the data.
    area.resize(800, 600);
    area.move(0, 0);
    QMdiSubWindow* frame = area.addSubWindow(new QLabel("window"));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    frame->setGeometry(place);
    // Each round saves the frame, moves it to 100,100 at 50 x 50 and restores it; three rounds
    // show that no offset builds up from one round to the next.
    for (int round = 0; round < 3; ++round) {
        const QByteArray saved = frame->saveGeometry();
        frame->setGeometry(QRect(100, 100, 50, 50));
        QVERIFY(MainWindowState::restoreGeometry(frame, saved));
        QCOMPARE(frame->geometry(), place);
    }
}

LV_TEST_MAIN(TestMainWindowState)
#include "test_core_mainwindowstate.moc"
