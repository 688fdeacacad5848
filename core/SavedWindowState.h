#pragma once
#include <QByteArray>
#include <QString>

// The head of every saved window's record: its kind, its title and the version of its form.
struct SavedWindowHeader
{
    int typeId = -1;
    QString title;
    int version = 0;
};

// A window's place in the workspace (the geometry of its workspace frame while it has one)
// and its dock and tool bar state, as QWidget::saveGeometry and QMainWindow::saveState give
// them.
struct WindowGeometryState
{
    QByteArray geometry;
    QByteArray dockState;
};
