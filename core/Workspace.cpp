#include "core/Workspace.h"

#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalBlocker>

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
    QMdiSubWindow* frame = nullptr;
    if (m_batchDepth > 0) {
        // The batch's previous window has its own place by now: the new one is not placed
        // around it. And a window that stays on top is raised without a look at the others.
        // Both are undone when the batch ends.
        if (!m_batch.isEmpty() && m_batch.last())
            m_batch.last()->setAttribute(Qt::WA_Moved, false);
        frame = addSubWindow(window, Qt::SubWindow | Qt::WindowStaysOnTopHint);
        m_batch.append(frame);
    } else {
        frame = addSubWindow(window);
    }
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The frame goes when its window is deleted directly (not through close()).
    connect(window, &QObject::destroyed, frame, [frame]() { frame->deleteLater(); });
    return frame;
}

void Workspace::showWindow(QWidget* window)
{
    QMdiSubWindow* frame = frameOf(window);
    // A frame that is disabled while it shows is not activated: QMdiArea skips it.
    const bool quietly = m_batchDepth > 0 && frame && frame->isEnabled();
    if (quietly)
        frame->setEnabled(false);
    window->show();
    if (frame)
        frame->show();
    if (quietly)
        frame->setEnabled(true);
}

Workspace::Batch::Batch(Workspace& workspace)
    : m_workspace(workspace)
{
    ++m_workspace.m_batchDepth;
}

Workspace::Batch::~Batch()
{
    if (--m_workspace.m_batchDepth == 0)
        m_workspace.endBatch();
}

void Workspace::endBatch()
{
    QMdiSubWindow* last = nullptr;
    for (const QPointer<QMdiSubWindow>& frame : qAsConst(m_batch)) {
        if (!frame)
            continue;
        // Every frame was placed (moved) when it was added. The flag only ever mattered to the
        // raising, so it goes without the frame being re-parented (and hidden) as a change of
        // window flags would do; the system menu's "Stay on Top" follows.
        frame->setAttribute(Qt::WA_Moved, true);
        frame->overrideWindowFlags(frame->windowFlags() & ~Qt::WindowStaysOnTopHint);
        if (QMenu* menu = frame->systemMenu()) {
            for (QAction* action : menu->actions()) {
                if (action->isCheckable()) {
                    const QSignalBlocker quiet(action);
                    action->setChecked(false);
                }
            }
        }
        last = frame;
    }
    m_batch.clear();
    if (last && last->isVisible())
        setActiveSubWindow(last);
    emit batchAdded();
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
