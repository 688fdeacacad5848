#pragma once
// Shared set-up of tests that drive a real main window with fake saveable windows in it. Header
// only: the test support library links the core alone, and this needs the whole program.
#include <QList>
#include <QStringList>
#include <QtTest>

#include "app/Lumivane.h"
#include "core/WindowFactories.h"
#include "core/Workspace.h"
#include "support/FakeSaveableWindow.h"
#include "support/TestSupport.h"
#include "widgets/StartupTips.h"

namespace MainWindowFixture {

// A shown main window set as g_mainWindow, without its startup tips (a window of their own that
// would take the focus), whose workspace takes the fake windows that layouts recreate.
// Activation is not waited for: the workspace falls back to its current window, and activation
// can be slow on a loaded machine.
inline Lumivane* start()
{
    auto* main = new Lumivane;
    g_mainWindow = main;
    WindowHost::setInstance(main);
    for (StartupTips* tips : main->findChildren<StartupTips*>())
        delete tips;
    main->show();
    TestSupport::verifyExposed(main);
    main->activateWindow();
    FakeSaveableWindow::registerCreator([main](QWidget* w) { main->addWorkspaceWindow(w); });
    return main;
}

// Unloads the databases, deletes the window and forgets the fake windows' creator.
inline void stop(Lumivane*& main)
{
    WindowFactories::unregisterCreator(FakeSaveableWindow::DefaultTypeId);
    if (main) {
        for (const QString& path : QStringList(main->databases()))
            main->unloadDatabase(path);
    }
    delete main;
    main = nullptr;
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
}

// A fake window added to the workspace, titled and made active.
inline FakeSaveableWindow* addFake(Lumivane* main, const QString& title, const QString& payload,
    const QString& databaseName)
{
    auto* window = new FakeSaveableWindow;
    window->payload = payload;
    window->databaseName = databaseName;
    main->addWorkspaceWindow(window);
    window->setWindowTitle(title);
    main->workspace()->setActiveWindow(window);
    return window;
}

// The fake windows of the workspace in creation order.
inline QList<FakeSaveableWindow*> fakes(Lumivane* main)
{
    QList<FakeSaveableWindow*> result;
    for (QWidget* window : main->workspace()->windowList())
        if (auto* fake = dynamic_cast<FakeSaveableWindow*>(window))
            result.append(fake);
    return result;
}

}
