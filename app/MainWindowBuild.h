#pragma once
#include <QString>

class Lumivane;
class QWidget;

// The parts of the main window that differ by program beyond its profile: the files it reads
// and writes (settings, recent projects, layouts, projects) and the windows it can open. Each
// program's main installs its build before making the main window. Without a build the main
// window has the profile's title, opens no result views and reads or writes no file.
class MainWindowBuild
{
public:
    virtual ~MainWindowBuild();

    static MainWindowBuild* current();
    // The build must outlive every main window made while it is current.
    static void setCurrent(MainWindowBuild* build);

    // At the end of the main window's construction, before the startup tips: reads the
    // settings files, connects the file actions and registers the result views.
    virtual void start(Lumivane& main) = 0;
    // First thing in the main window's destruction: writes the settings file.
    virtual void finish(Lumivane& main) = 0;
    // A new SQL query tool of the build's own kind with `main` as parent, not yet in the
    // workspace: a window that is a SingleDatabaseQueryTool (core/). Null (the default): the
    // main window makes the shared tool of views/query.
    virtual QWidget* makeSQLQueryTool(Lumivane& main);
    // Tells a view window's query error the build's own way; false (the default): the main
    // window shows it in the window's status bar.
    virtual bool tellQueryError(Lumivane& main, QWidget* window, const QString& error);
};
