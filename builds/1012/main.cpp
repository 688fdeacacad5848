#include <QApplication>

#include "app/Lumivane.h"
#include "builds/1012/Build1012.h"
#include "core/DdsImagePlugin.h"

// The main window of lumivane-build-1012: its profile, its stream files and its windows over
// per-window query containers.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Build1012::install();
    DdsImagePlugin::registerReader();
    return runMainWindow();
}
