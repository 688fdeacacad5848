#pragma once
// Checks that a plot window in the workspace opened whole: its frame inside the main window,
// no scroll bar in its docks, every control of its docks inside the window at the width it
// asks for (buttons not cut, combo boxes and page tabs not shortened), no dock titled like the
// group box it holds, and a square plot area.
// Header only: the tests of every program use it.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

#include "core/Workspace.h"
#include "views/scatter3d/ScatterPlotWidget.h"

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

namespace PlotWindowFit {

inline QString describe(const QWidget* widget)
{
    const QString name = widget->objectName().isEmpty()
        ? QString::fromLatin1(widget->metaObject()->className())
        : widget->objectName();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return name + " \"" + button->text() + "\"";
    return name;
}

// Presses the tool button of `action` as a user would; an action whose button the tool bar
// could not show (it went into the bar's extension menu) is triggered.
inline void press(QAction* action)
{
    for (QWidget* widget : action->associatedWidgets()) {
        auto* button = qobject_cast<QToolButton*>(widget);
        if (button && button->isVisible() && button->defaultAction() == action) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    action->trigger();
}

// Lets the windows lay themselves out and run what they queued on being shown.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

// Makes `window` the active window of the workspace and presses, in order, its tool bar buttons
// and check boxes named in `names`; false when one of them is missing or hidden.
inline bool activateAndPress(Workspace* workspace, QMainWindow* window, const QStringList& names)
{
    workspace->setActiveWindow(window);
    settle();
    for (const QString& name : names) {
        if (auto* box = window->findChild<QCheckBox*>(name)) {
            if (!box->isVisible())
                return false;
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        } else if (auto* action = window->findChild<QAction*>(name)) {
            press(action);
        } else {
            return false;
        }
        settle();
    }
    return true;
}

// The object names of the docks of `window` that show, sorted.
inline QStringList shownDocks(QMainWindow* window)
{
    QStringList shown;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        if (dock->isVisible())
            shown << dock->objectName();
    shown.sort();
    return shown;
}

// The last window of the workspace of the class `className`.
inline QMainWindow* lastWindowOfClass(Workspace* workspace, const QString& className)
{
    QMainWindow* found = nullptr;
    for (QWidget* candidate : workspace->windowList())
        if (candidate->metaObject()->className() == className)
            found = qobject_cast<QMainWindow*>(candidate);
    return found;
}

// With LV_SCREENSHOT_DIR set, the whole screen as `name`.png there, for a person to look at.
inline void screenshot(const QString& name)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("LV_SCREENSHOT_DIR"));
    if (dir.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(dir).filePath(QString(name).replace(' ', '_') + ".png"));
}

// An empty list when the window opened whole; otherwise what is wrong, one entry a fault.
inline QStringList problems(QWidget* mainWindow, QMainWindow* window, QWidget* plotArea,
    int squareTolerance = 3)
{
    QStringList found;
    QWidget* frame = Workspace::frameOf(window);
    if (!frame)
        return { "the window is not in the workspace" };
    const QRect frameInMain(frame->parentWidget()->mapTo(mainWindow, frame->pos()), frame->frameSize());
    if (!mainWindow->rect().contains(frameInMain))
        found << QString("frame %1,%2 %3x%4 leaves the main window %5x%6")
                     .arg(frameInMain.x()).arg(frameInMain.y()).arg(frameInMain.width())
                     .arg(frameInMain.height()).arg(mainWindow->width()).arg(mainWindow->height());
    if (!frame->parentWidget()->rect().contains(frame->geometry()))
        found << "the frame leaves the workspace";

    for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
        if (!dock->isVisible())
            continue;
        for (QScrollBar* bar : dock->findChildren<QScrollBar*>()) {
            if (bar->isVisible())
                found << dock->objectName() + " shows a scroll bar";
        }
        // The group boxes name the docks; a dock title over them would say it twice.
        for (QGroupBox* group : dock->findChildren<QGroupBox*>()) {
            if (!dock->windowTitle().isEmpty() && dock->windowTitle() == group->title())
                found << dock->objectName() + " repeats the title \"" + group->title() + "\"";
        }
        const QRect dockInWindow(dock->mapTo(window, QPoint()), dock->size());
        for (QWidget* control : dock->findChildren<QWidget*>()) {
            if (!control->isVisible())
                continue;
            const QRect inWindow(control->mapTo(window, QPoint()), control->size());
            const bool button = qobject_cast<QAbstractButton*>(control);
            if (button && (!window->rect().contains(inWindow) || !dockInWindow.contains(inWindow)))
                found << describe(control) + " lies outside the window";
            // The dock's own title buttons and a tab's close button are as small as Qt makes them.
            const bool ownButton = control->objectName().startsWith("qt_dockwidget_")
                || qobject_cast<QTabBar*>(control->parentWidget());
            const bool shortened = qobject_cast<QComboBox*>(control) || qobject_cast<QTabBar*>(control)
                || (button && !ownButton);
            if (shortened && control->width() < control->sizeHint().width())
                found << QString("%1 is %2 wide of the %3 it needs")
                             .arg(describe(control))
                             .arg(control->width())
                             .arg(control->sizeHint().width());
        }
    }

    if (!plotArea)
        found << "the window has no plot area";
    else if (qAbs(plotArea->width() - plotArea->height()) > squareTolerance)
        found << QString("plot area %1x%2 is not square").arg(plotArea->width()).arg(plotArea->height());
    return found;
}

// The controls a user reads or works in a dock: not the containers that hold them, the parts
// of a combo box or spin box, a scroll area's own bars, the dock's title buttons or a tab's
// close button.
inline bool isControl(const QWidget* widget, const QDockWidget* dock)
{
    const bool kind = qobject_cast<const QAbstractButton*>(widget)
        || qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTabBar*>(widget)
        || (qobject_cast<const QLabel*>(widget) && !static_cast<const QLabel*>(widget)->text().isEmpty());
    if (!kind || widget->objectName().startsWith("qt_dockwidget_")
        || qobject_cast<const QTabBar*>(widget->parentWidget()))
        return false;
    for (const QWidget* up = widget->parentWidget(); up && up != dock; up = up->parentWidget()) {
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up))
            return false;
    }
    return true;
}

// What keeps the shown controls of one dock, as its pages now stand, from being whole or
// reachable: a control smaller than its minimum size hint, one cut by a page or group that
// holds it, one that its dock's scroll area cannot bring into view whole.
inline QStringList controlProblems(QDockWidget* dock)
{
    QStringList found;
    auto* scroll = qobject_cast<QScrollArea*>(dock->widget());
    QWidget* contents = scroll ? scroll->widget() : dock->widget();
    if (!contents)
        return { dock->objectName() + " holds nothing" };
    if (scroll) {
        // Scrolled to either end, every part of the contents shows.
        const QWidget* view = scroll->viewport();
        const int vertical = scroll->verticalScrollBar()->isVisible() ? scroll->verticalScrollBar()->maximum() : 0;
        const int horizontal = scroll->horizontalScrollBar()->isVisible() ? scroll->horizontalScrollBar()->maximum() : 0;
        if (contents->height() > view->height() + vertical || contents->width() > view->width() + horizontal)
            found << QString("%1 shows %2x%3 of its %4x%5 contents and scrolls %6, %7")
                         .arg(dock->objectName()).arg(view->width()).arg(view->height())
                         .arg(contents->width()).arg(contents->height()).arg(horizontal).arg(vertical);
    }
    const QWidget* view = scroll ? scroll->viewport() : dock;
    for (QWidget* control : contents->findChildren<QWidget*>()) {
        if (!control->isVisible() || !isControl(control, dock))
            continue;
        QSize minimum = control->minimumSizeHint();
        // A tab bar that can scroll asks for room for its scroll buttons even when every tab
        // fits; one that cannot needs the width of all its tabs.
        if (auto* bar = qobject_cast<QTabBar*>(control))
            minimum.setWidth(bar->usesScrollButtons() ? 0 : bar->sizeHint().width());
        if (minimum.isValid() && (control->height() < minimum.height() || control->width() < minimum.width()))
            found << QString("%1 is %2x%3, below its minimum %4x%5")
                         .arg(describe(control)).arg(control->width()).arg(control->height())
                         .arg(minimum.width()).arg(minimum.height());
        for (QWidget* holder = control->parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect inHolder(control->mapTo(holder, QPoint()), control->size());
            if (!holder->rect().contains(inHolder)) {
                found << describe(control) + " is cut by " + describe(holder);
                break;
            }
            if (holder == contents)
                break;
        }
        if (control->height() > view->height() || control->width() > view->width())
            found << QString("%1 (%2x%3) cannot show whole in %4's view of %5x%6")
                         .arg(describe(control)).arg(control->width()).arg(control->height())
                         .arg(dock->objectName()).arg(view->width()).arg(view->height());
    }
    return found;
}

// The problems of every shown dock of `window`, each page of each of their tab widgets shown
// in turn by a click on its tab, as a user looks through them.
inline QStringList dockProblems(QMainWindow* window)
{
    QStringList found;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
        if (!dock->isVisible())
            continue;
        found << controlProblems(dock);
        for (QTabWidget* tabs : dock->findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int current = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (i == current)
                    continue;
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                    tabs->tabBar()->tabRect(i).center());
                settle();
                if (tabs->currentIndex() != i)
                    found << describe(tabs) + QString(" did not show page %1 on a click").arg(i);
                for (const QString& problem : controlProblems(dock))
                    found << tabs->tabText(i) + ": " + problem;
            }
            tabs->setCurrentIndex(current);
        }
    }
    found.removeDuplicates();
    return found;
}

// The area a plot window draws in: the 2D plot's canvas or the 3D view.
inline QWidget* plotAreaOf(QMainWindow* window)
{
    if (auto* plot = window->findChild<QwtPlot*>())
        return plot->canvas();
    return window->findChild<ScatterPlotWidget*>();
}

inline QStringList problems(QWidget* mainWindow, QMainWindow* window)
{
    return problems(mainWindow, window, plotAreaOf(window));
}

// Presses the window's dock buttons (object names in `docks`) whose state differs from
// `shown`; false when a button or its dock then does not match.
inline bool showDocks(QMainWindow* window, const QStringList& docks, const QStringList& shown)
{
    for (const QString& name : docks) {
        auto* action = window->findChild<QAction*>(name);
        if (!action)
            return false;
        if (action->isChecked() != shown.contains(name)) {
            press(action);
            settle();
        }
        if (action->isChecked() != shown.contains(name))
            return false;
    }
    int visible = 0;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        visible += dock->isVisible();
    return visible == shown.size();
}

// With some docks shown: the frame inside the workspace, a square plot area, every control of
// every dock whole or reachable, and a window whose docks scroll as tall or as wide as the
// workspace.
inline QStringList combinationProblems(QMainWindow* window)
{
    QStringList found;
    QWidget* frame = Workspace::frameOf(window);
    if (!frame)
        return { "the window is not in the workspace" };
    const QRect area = frame->parentWidget()->rect();
    if (!area.contains(frame->geometry()))
        found << "the frame leaves the workspace";
    QWidget* plotArea = plotAreaOf(window);
    if (!plotArea || qAbs(plotArea->width() - plotArea->height()) > 3)
        found << QString("plot area %1x%2 is not square").arg(plotArea ? plotArea->width() : 0)
                     .arg(plotArea ? plotArea->height() : 0);
    bool scrolls = false;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
        auto* scroll = qobject_cast<QScrollArea*>(dock->widget());
        scrolls = scrolls || (scroll && scroll->isVisible() && scroll->verticalScrollBar()->isVisible());
    }
    // Docks that scroll had no more room: the window reaches across or down the workspace.
    if (scrolls && frame->height() != area.height() && frame->width() != area.width())
        found << QString("the docks scroll in a frame of %1x%2 in the workspace's %3x%4")
                     .arg(frame->width()).arg(frame->height()).arg(area.width()).arg(area.height());
    return found << dockProblems(window);
}

// The dock buttons of the 2D and of the 3D windows' tool bars.
inline QStringList docks2d() { return { "actionPoints", "actionBackground" }; }
inline QStringList docks3d() { return { "actionPoints", "actionBackground", "actionPlanes", "actionCamera" }; }

// A row name for the docks shown: "Points+Planes", or "none".
inline QString docksTag(const QStringList& shown)
{
    return shown.isEmpty() ? QString("none") : QString(shown.join('+')).remove("action");
}

// The window made active, its dock buttons pressed until the docks in `shown` show, a screenshot
// named `shot`, and then what combinationProblems finds.
inline QStringList problemsWithDocks(Workspace* workspace, QMainWindow* window,
    const QStringList& docks, const QStringList& shown, const QString& shot)
{
    if (!activateAndPress(workspace, window, QStringList()) || !showDocks(window, docks, shown))
        return { "the dock buttons did not show " + docksTag(shown) };
    screenshot(shot);
    return combinationProblems(window);
}
}
