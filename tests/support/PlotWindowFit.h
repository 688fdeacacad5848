#pragma once
// Checks that a plot window in the workspace opened whole: its frame inside the main window,
// no scroll bar in its docks, every control of its docks inside the window at the width it
// asks for (buttons not cut, combo boxes and page tabs not shortened), no dock titled like the
// group box it holds, and a square plot area.
// Header only: the tests of every program use it.
#include <QAbstractButton>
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
}
