/*
 * Runs a fit callback once, after the window first shows. The filter sees the Show event, detaches
 * itself and queues fitOnce with a zero timer.
 */
#include "widgets/FitWhenShown.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

FitWhenShown::FitWhenShown(QWidget* window, std::function<void()> fit)
    : QObject(window)
    , m_fit(std::move(fit))
{
    window->installEventFilter(this);
}

bool FitWhenShown::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        watched->removeEventFilter(this);
        // Tied to `this`, so the queued call is dropped if the object is gone. Returning false
        // lets the Show event proceed.
        QTimer::singleShot(0, this, [this]() { fitOnce(); });
    }
    return false;
}

void FitWhenShown::fitOnce()
{
    if (m_fit) {
        // Moved out and cleared before the call, so a second or re-entrant call finds nothing to
        // run.
        const std::function<void()> fit = std::move(m_fit);
        m_fit = nullptr;
        fit();
    }
}
