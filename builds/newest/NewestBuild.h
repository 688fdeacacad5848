#pragma once
#include "app/MainWindowBuild.h"

// The newest program's parts of the main window: XML settings, recent projects, layouts and
// projects, its table and pie chart windows and their creators, and its XML window records.
class NewestBuild : public MainWindowBuild
{
public:
    // Makes the newest build current: its profile, its main-window parts and its window
    // serialisers. Called by main (and the tests of this program) before any main window.
    static void install();

    void start(Lumivane& main) override;
    void finish(Lumivane& main) override;
};
