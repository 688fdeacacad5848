/*
 * Keeps every live ISaveableWindow in a singly linked list in creation order: a window is appended
 * when constructed and unlinked when destroyed. It also copies a window's geometry and dock state
 * into and out of its saved record.
 */
#include "core/ISaveableWindow.h"

#include <QMainWindow>
#include <QMdiSubWindow>

#include "core/Workspace.h"
#include "core/MainWindowState.h"

ISaveableWindow* ISaveableWindow::s_firstWindow = nullptr;
ISaveableWindow* ISaveableWindow::s_lastWindow = nullptr;

ISaveableWindow::ISaveableWindow()
{
    (s_lastWindow ? s_lastWindow->nextWindow : s_firstWindow) = this;
    s_lastWindow = this;
}

ISaveableWindow::~ISaveableWindow()
{
    ISaveableWindow* previous = nullptr;
    // The walk goes over the link pointers themselves, so unlinking the head works the same as
    // unlinking a middle window. previous trails one step behind and becomes the new tail when the
    // last window leaves.
    for (ISaveableWindow** link = &s_firstWindow; *link; link = &(*link)->nextWindow) {
        if (*link == this) {
            *link = nextWindow;
            if (s_lastWindow == this)
                s_lastWindow = previous;
            break;
        }
        previous = *link;
    }
}

void allSaveableWindows(QVector<ISaveableWindow*>& windows)
{
    windows.clear();
    for (ISaveableWindow* window = ISaveableWindow::firstWindow(); window;
         window = window->nextWindow)
        windows.append(window);
}

void ISaveableWindow::captureGeometry(QMainWindow* window, WindowGeometryState& state)
{
    const QWidget* frame = Workspace::frameOf(window);
    state.geometry = (frame ? frame : window)->saveGeometry();
    state.dockState = window->saveState(0);
}

void ISaveableWindow::applyGeometry(QMainWindow* window, const WindowGeometryState& state)
{
    QWidget* frame = Workspace::frameOf(window);
    // The frame gets the geometry only while the window sits in the workspace, matching the
    // capture in captureGeometry.
    MainWindowState::restoreGeometry(frame ? frame : window, state.geometry);
    MainWindowState::restore(window, state.dockState, 0);
}
