#pragma once

class Lumivane;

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
};
