// Workspace services of the main window: child windows in the workspace, numbered titles,
// plot-window fitting and the column combo boxes of the view windows.
#include "app/Lumivane.h"

#include "core/ColumnClassifier.h"
#include "core/Workspace.h"

#include <QMdiSubWindow>

namespace {
QString titleBase(const QString& title)
{
    const int colon = title.indexOf(QLatin1Char(':'));
    return colon == -1 ? title : title.left(colon);
}
}

void Lumivane::addWorkspaceWindow(QWidget* window)
{
    if (!window)
        return;
    QMdiSubWindow* frame = m_workspace->addWindow(window);
    connect(window, &QObject::destroyed, this, &Lumivane::onWindowClosed);
    connect(m_workspace, &Workspace::windowActivated, this, &Lumivane::onWorkspaceWindowGotFocus,
        Qt::UniqueConnection);
    window->show();
    frame->show();
    addWindowMenuEntry(window);
    markActiveWindowEntry(m_workspace->activeWindow());
    m_modified = true;
}

void Lumivane::setNumberedWindowTitle(QWidget* window, const QString& base, const QString& suffix)
{
    if (!window)
        return;
    const int number = m_windowCounter++;
    window->setWindowTitle(base + QLatin1Char(':') + QString::number(number) + QLatin1Char(' ')
        + suffix);
    // A window opened during playback joins the timeline range at once.
    if (m_animationTimer.isActive())
        recomputeTimelineRange();
}

bool Lumivane::hasWindowTitled(const QString& title) const
{
    const QString base = titleBase(title);
    for (QWidget* window : m_workspace->windowList()) {
        if (titleBase(window->windowTitle()) == base)
            return true;
    }
    return false;
}

void Lumivane::classifyColumns(QSqlQueryModel* model, QStringList& allNames,
    QStringList& numericNames, QList<int>& numericColumns, QStringList& otherNames,
    QList<int>& otherColumns, int& defaultTimeColumn)
{
    ::classifyColumns(m_settings, model, allNames, numericNames, numericColumns, otherNames,
        otherColumns, defaultTimeColumn);
}

int Lumivane::fillAxisColumnComboBoxes(
    QSqlQueryModel* model, QComboBox* x, QComboBox* y, QComboBox* z, QComboBox* time)
{
    return ::fillAxisColumnComboBoxes(m_settings, model, x, y, z, time);
}

void Lumivane::fillMagnitudeColumnComboBox(QSqlQueryModel* model, QComboBox* box)
{
    fillNumericColumnComboBox(m_settings, model, box, ProjectSettings::Magnitude);
}

void Lumivane::fillSymbolMagnitudeComboBox(QSqlQueryModel* model, QComboBox* box)
{
    fillNumericColumnComboBox(m_settings, model, box, ProjectSettings::Magnitude);
}

void Lumivane::fillColorColumnComboBox(QSqlQueryModel* model, QComboBox* box)
{
    fillOtherColumnComboBox(m_settings, model, box, ProjectSettings::Color);
}

void fitWindowToWorkspace(QWidget* window, QWidget* plotWidget)
{
    if (!window || !plotWidget || !window->isVisible())
        return;

    // Inside the workspace the MDI frame carries the geometry; the window follows it.
    QWidget* frame = Workspace::frameOf(window);
    if (!frame)
        frame = window;

    frame->adjustSize();
    const int w = plotWidget->width();
    const int h = plotWidget->height();
    if (h < w)
        frame->resize(frame->width(), frame->height() + (w - h));
    else if (w < h)
        frame->resize(frame->width() + (h - w), frame->height());

    if (!g_mainWindow)
        return;
    // A frame in the workspace is kept inside the workspace's visible area (the main window's
    // bars and docks take the rest of the main window), shrunk to it where it is larger.
    QWidget* area = frame != window ? frame->parentWidget() : nullptr;
    const int areaWidth = area ? area->width() : g_mainWindow->width();
    // Without a workspace, room is left below the window for the main window's own bars.
    const int areaHeight = area ? area->height() : g_mainWindow->height() - 54;
    if (area && (frame->width() > areaWidth || frame->height() > areaHeight))
        frame->resize(qMin(frame->width(), areaWidth), qMin(frame->height(), areaHeight));
    const QSize frameSize = frame->frameSize();
    int x = frame->x();
    int y = frame->y();
    if (x + frameSize.width() > areaWidth)
        x = qMax(0, areaWidth - frameSize.width());
    if (y + frameSize.height() > areaHeight)
        y = qMax(0, areaHeight - frameSize.height());
    frame->move(x, y);
}

void Lumivane::fitWindowToWorkspace(QWidget* window, QWidget* plotWidget)
{
    ::fitWindowToWorkspace(window, plotWidget);
}
