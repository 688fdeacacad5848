// Workspace services of the main window: child windows in the workspace, numbered titles,
// plot-window fitting and the column combo boxes of the view windows.
#include "app/Lumivane.h"

#include "core/ColumnClassifier.h"
#include "core/Workspace.h"
#include "widgets/DockScrollArea.h"

#include <QDockWidget>
#include <QLayout>
#include <QMainWindow>
#include <QMap>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <climits>

namespace {
QString titleBase(const QString& title)
{
    const int colon = title.indexOf(QLatin1Char(':'));
    return colon == -1 ? title : title.left(colon);
}

// Lays out the frame and the window inside it now, so that their children's sizes can be read.
void settleLayouts(QWidget* window, QWidget* frame)
{
    // A layout that is still active would not run again for a size set from outside.
    for (QWidget* widget : { frame, window }) {
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
}

bool isSideArea(Qt::DockWidgetArea area)
{
    return area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
}

// The room a main window's menu, tool and status bars take around its central widget and docks.
QSize barsAround(QMainWindow* window)
{
    QSize bars(0, 0);
    QWidget* menu = window->menuWidget();
    if (menu && menu->isVisibleTo(window))
        bars.rheight() += menu->sizeHint().height();
    QMap<Qt::ToolBarArea, int> thickness;
    for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isVisibleTo(window) || bar->isFloating())
            continue;
        const Qt::ToolBarArea area = window->toolBarArea(bar);
        const bool across = area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
        thickness[area] = qMax(thickness.value(area),
            across ? bar->sizeHint().height() : bar->sizeHint().width());
    }
    bars.rheight() += thickness.value(Qt::TopToolBarArea) + thickness.value(Qt::BottomToolBarArea);
    bars.rwidth() += thickness.value(Qt::LeftToolBarArea) + thickness.value(Qt::RightToolBarArea);
    auto* status = window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (status && status->isVisibleTo(window))
        bars.rheight() += status->sizeHint().height();
    return bars;
}

// The visible side docks of a main window, by area, each area's docks from top to bottom.
QMap<Qt::DockWidgetArea, QList<QDockWidget*>> sideDocks(QMainWindow* window)
{
    QMap<Qt::DockWidgetArea, QList<QDockWidget*>> docksByArea;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const Qt::DockWidgetArea area = window->dockWidgetArea(dock);
        if (dock->isVisibleTo(window) && !dock->isFloating() && isSideArea(area))
            docksByArea[area].append(dock);
    }
    for (QList<QDockWidget*>& docks : docksByArea) {
        std::stable_sort(docks.begin(), docks.end(),
            [](const QDockWidget* a, const QDockWidget* b) { return a->y() < b->y(); });
    }
    return docksByArea;
}

// Heights for docks stacked in `available` pixels: the docks that ask for no more than an even
// share of what is left get all they ask for, the others share the rest evenly and scroll.
QList<int> shareHeights(const QList<int>& wanted, const QList<int>& minimum, int available)
{
    QList<int> order;
    for (int i = 0; i < wanted.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(),
        [&wanted](int a, int b) { return wanted.at(a) < wanted.at(b); });
    QList<int> heights = wanted;
    int left = available;
    for (int k = 0; k < order.size(); ++k) {
        const int i = order.at(k);
        const int share = left / (order.size() - k);
        heights[i] = qMax(minimum.at(i), qMin(wanted.at(i), share));
        left -= heights.at(i);
    }
    return heights;
}

// Shares the height of each side dock area among its docks as the window now stands.
void shareDockHeights(QMainWindow* window)
{
    const int separator = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent,
        nullptr, window);
    const QMap<Qt::DockWidgetArea, QList<QDockWidget*>> docksByArea = sideDocks(window);
    for (const QList<QDockWidget*>& docks : docksByArea) {
        if (docks.size() < 2)
            continue;
        const int available = docks.last()->geometry().bottom() - docks.first()->y() + 1
            - separator * (docks.size() - 1);
        QList<int> wanted;
        QList<int> minimum;
        for (QDockWidget* dock : docks) {
            wanted.append(dock->sizeHint().expandedTo(dock->minimumSizeHint()).height());
            minimum.append(dock->minimumSizeHint().height());
        }
        window->resizeDocks(docks, shareHeights(wanted, minimum, available), Qt::Vertical);
    }
}

// Sizes a main window (through its frame) to what its contents ask for: the central widget its
// size hint, each visible side dock the width and height its controls need, the docks of one
// area one above the other, and its bars around them. An area whose docks need more than the
// `maxHeight` the workspace leaves the window is widened by a scroll bar: its docks will scroll.
void fitMainWindowToContents(QMainWindow* window, QWidget* frame, int maxHeight)
{
    settleLayouts(window, frame);
    QWidget* central = window->centralWidget();
    if (!central)
        return;
    const int separator = window->style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent,
        nullptr, window);

    const QList<QDockWidget*> allDocks
        = window->findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Controls that changed since the docks were last laid out (a combo box filled, a page
    // shown) have told only their parents so far; every cached hint is asked again.
    for (QDockWidget* dock : allDocks) {
        for (QLayout* layout : dock->findChildren<QLayout*>())
            layout->invalidate();
        for (QWidget* widget : dock->findChildren<QWidget*>())
            widget->updateGeometry();
        if (auto* scroll = dynamic_cast<DockScrollArea*>(dock->widget()))
            scroll->keepNaturalHeight();
    }

    const QMap<Qt::DockWidgetArea, QList<QDockWidget*>> docksByArea = sideDocks(window);
    const QSize bars = barsAround(window);
    const int scrollBar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);

    // A central widget that asks for nothing (an OpenGL view) keeps a pixel, so that the
    // layout places it and its size can be read for squaring.
    const QSize centralHint = central->sizeHint().expandedTo(central->minimumSizeHint())
                                  .expandedTo(QSize(1, 1));
    int rowWidth = centralHint.width();
    int rowHeight = centralHint.height();
    QMap<Qt::DockWidgetArea, int> areaWidths;
    for (auto it = docksByArea.cbegin(); it != docksByArea.cend(); ++it) {
        int width = 0;
        int height = -separator;
        for (QDockWidget* dock : it.value()) {
            const QSize hint = dock->sizeHint().expandedTo(dock->minimumSizeHint());
            width = qMax(width, hint.width());
            height += hint.height() + separator;
        }
        if (bars.height() + height > maxHeight)
            width += scrollBar;
        areaWidths[it.key()] = width;
        rowWidth += width + separator;
        rowHeight = qMax(rowHeight, height);
    }

    const QSize size = (bars + QSize(rowWidth, rowHeight)).expandedTo(window->minimumSizeHint());
    frame->resize(frame->size() + size - window->size());
    settleLayouts(window, frame);
    for (auto it = docksByArea.cbegin(); it != docksByArea.cend(); ++it) {
        QList<int> widths;
        QList<int> heights;
        for (QDockWidget* dock : it.value()) {
            widths.append(areaWidths.value(it.key()));
            heights.append(dock->sizeHint().height());
        }
        window->resizeDocks(it.value(), widths, Qt::Horizontal);
        window->resizeDocks(it.value(), heights, Qt::Vertical);
    }
}
}

void Lumivane::addWorkspaceWindow(QWidget* window)
{
    if (!window)
        return;
    m_workspace->addWindow(window);
    connect(window, &QObject::destroyed, this, &Lumivane::onWindowClosed);
    connect(m_workspace, &Workspace::windowActivated, this, &Lumivane::onWorkspaceWindowGotFocus,
        Qt::UniqueConnection);
    m_workspace->showWindow(window);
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

    // A frame in the workspace is kept inside the workspace's visible area (the main window's
    // bars and docks take the rest of the main window), shrunk to it where it is larger: then
    // its docks scroll.
    QWidget* area = frame != window ? frame->parentWidget() : nullptr;
    const int areaWidth = area ? area->width() : g_mainWindow ? g_mainWindow->width() : 0;
    // Without a workspace, room is left below the window for the main window's own bars.
    const int areaHeight = area ? area->height() : g_mainWindow ? g_mainWindow->height() - 54 : 0;

    auto* mainWindow = qobject_cast<QMainWindow*>(window);
    if (mainWindow) {
        const int decoration = frame->height() - window->height();
        fitMainWindowToContents(mainWindow, frame, area ? areaHeight - decoration : INT_MAX);
    } else {
        frame->adjustSize();
    }
    settleLayouts(window, frame);
    const int w = plotWidget->width();
    const int h = plotWidget->height();
    if (h < w)
        frame->resize(frame->width(), frame->height() + (w - h));
    else if (w < h)
        frame->resize(frame->width() + (h - w), frame->height());

    if (!g_mainWindow)
        return;
    if (area && (frame->width() > areaWidth || frame->height() > areaHeight)) {
        frame->resize(qMin(frame->width(), areaWidth), qMin(frame->height(), areaHeight));
        // The plot area is made square again within the workspace: wider when its height is
        // what the docks beside it take, narrower or lower where the workspace ends.
        settleLayouts(window, frame);
        const int wider = plotWidget->height() - plotWidget->width();
        frame->resize(qMin(areaWidth, frame->width() + wider), frame->height());
        settleLayouts(window, frame);
        const int lower = plotWidget->height() - plotWidget->width();
        if (lower > 0)
            frame->resize(frame->width(), frame->height() - lower);
    }
    if (mainWindow) {
        settleLayouts(window, frame);
        shareDockHeights(mainWindow);
    }
    const QSize frameSize = frame->frameSize();
    int x = frame->x();
    int y = frame->y();
    if (x + frameSize.width() > areaWidth)
        x = qMax(0, areaWidth - frameSize.width());
    if (y + frameSize.height() > areaHeight)
        y = qMax(0, areaHeight - frameSize.height());
    frame->move(x, y);
    if (mainWindow)
        settleLayouts(window, frame);
}

void Lumivane::fitWindowToWorkspace(QWidget* window, QWidget* plotWidget)
{
    ::fitWindowToWorkspace(window, plotWidget);
}
