/*
 * Wires the newest build into the shared main window: install makes its profile, main-window hooks
 * and XML window serialisers current, start connects the file and layout actions, registers the
 * result-view openers and then loads recent projects and app settings, and finish saves those
 * settings.
 */
#include "builds/newest/NewestBuild.h"

#include <QMenu>

#include "app/Lumivane.h"
#include "builds/newest/NewestProfile.h"
#include "builds/newest/XmlViewStates.h"
#include "core/BuildProfile.h"

const char* const Lumivane::productVersionName = "Lumivane Beta 1";

// Defined in builds/newest/NewestResultViews.cpp.
void registerNewestResultViews(Lumivane& main);

void NewestBuild::install()
{
    // Function-local static, so the pointer handed to setCurrent stays valid for the rest of the
    // program and repeated install calls reuse one object.
    static NewestBuild build;
    BuildProfile::setCurrent(&newestProfile());
    MainWindowBuild::setCurrent(&build);
    XmlViewStates::registerAll();
}

void NewestBuild::start(Lumivane& main)
{
    const struct
    {
        QAction* action;
        void (Lumivane::*slot)();
    } handlers[] = {
        { main.actionSave_Layout, &Lumivane::on_actionSave_Layout_activated },
        { main.actionLoad_Layout, &Lumivane::on_actionLoad_Layout_activated },
        { main.actionNew_Project, &Lumivane::on_actionNew_Project_activated },
        { main.actionOpen_Project, &Lumivane::on_actionOpen_Project_activated },
        { main.actionSave_Project, &Lumivane::on_actionSave_Project_activated },
        { main.actionSave_Project_As, &Lumivane::on_actionSave_Project_As_activated },
        { main.actionQuit, &Lumivane::on_actionQuit_activated },
    };
    for (const auto& handler : handlers)
        QObject::connect(handler.action, &QAction::triggered, &main, handler.slot);
    QObject::connect(main.menu_Recent_Projects, &QMenu::triggered, &main,
        &Lumivane::on_menu_Recent_Projects_triggered);
    registerNewestResultViews(main);

    // Loaded only after every connection above is made.
    main.loadRecentProjects();
    main.loadAppSettings();
}

void NewestBuild::finish(Lumivane& main) { main.saveAppSettings(); }
