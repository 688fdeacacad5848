#include "core/Workspace.h"

#include <QMdiSubWindow>

Workspace::Workspace(QWidget* parent)
    : QMdiArea(parent)
{
    connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        if (frame && frame->widget())
            emit windowActivated(frame->widget());
    });
}

QMdiSubWindow* Workspace::addWindow(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* frame = addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The frame goes when its window is deleted directly (not through close()).
    connect(window, &QObject::destroyed, frame, [frame]() { frame->deleteLater(); });
    return frame;
}

QList<QWidget*> Workspace::windowList() const
{
    QList<QWidget*> windows;
    for (QMdiSubWindow* frame : subWindowList(QMdiArea::CreationOrder))
        if (frame->widget())
            windows.append(frame->widget());
    return windows;
}

QWidget* Workspace::activeWindow() const
{
    QMdiSubWindow* frame = activeSubWindow();
    if (!frame)
        frame = currentSubWindow();
    return frame ? frame->widget() : nullptr;
}

void Workspace::setActiveWindow(QWidget* window)
{
    if (QMdiSubWindow* frame = frameOf(window))
        setActiveSubWindow(frame);
}

QMdiSubWindow* Workspace::frameOf(QWidget* window)
{
    for (QWidget* w = window ? window->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame;
    return nullptr;
}
