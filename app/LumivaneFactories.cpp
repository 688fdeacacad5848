// View factories of the main window: the windows that show query results over time. Each one
// creates its window with the main window as parent, lets it run its queries, puts it into the
// workspace and returns it; callers give the title.
#include "app/Lumivane.h"

#include "core/ISaveableWindow.h"
#include "core/WindowFactories.h"
#include "views/pie/PieWindow.h"
#include "views/table/TableWindow.h"

namespace {

template <class Window>
QString databaseNameOf(ISaveableWindow* window)
{
    auto* view = dynamic_cast<Window*>(window);
    return view ? view->databaseName() : QString();
}

// Layout loading recreates saved view windows by type id through WindowFactories, with empty
// lists; the window then loads its own queries. Registered when the program starts, so the
// creators reach the main window through g_mainWindow, which is set long before any layout
// loads. View windows take the database name they loaded as their title suffix.
bool registerViewCreators()
{
    WindowFactories::registerCreator(
        TableWindowType,
        []() -> ISaveableWindow* {
            return g_mainWindow ? g_mainWindow->createTableWindow(QStringList(), QStringList())
                                : nullptr;
        },
        &databaseNameOf<TableWindow>);
    WindowFactories::registerCreator(
        PieWindowType,
        []() -> ISaveableWindow* {
            return g_mainWindow ? g_mainWindow->createPieWindow(QStringList(), QStringList())
                                : nullptr;
        },
        &databaseNameOf<PieWindow>);
    return true;
}

[[maybe_unused]] const bool viewCreatorsRegistered = registerViewCreators();

}

TableWindow* Lumivane::createTableWindow(QStringList queries, QStringList databases)
{
    auto* window = new TableWindow(this, Qt::WindowStaysOnTopHint);
    window->initialize(queries, databases);
    addWorkspaceWindow(window);
    return window;
}

PieWindow* Lumivane::createPieWindow(QStringList queries, QStringList databases)
{
    auto* window = new PieWindow(this, Qt::WindowStaysOnTopHint);
    window->initialize(queries, databases);
    addWorkspaceWindow(window);
    return window;
}
