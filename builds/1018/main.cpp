#include <QApplication>

#include "app/Lumivane.h"
#include "builds/1018/Build1018.h"
#include "core/BuildProfile.h"
#include "core/DdsImagePlugin.h"

// The main window of lumivane-build-1018: its profile, its stream files and its windows over
// per-window query containers.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Build1018::install();
    DdsImagePlugin::registerReader();
    return runMainWindow();
}
