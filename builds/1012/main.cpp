#include <QApplication>

#include "app/Lumivane.h"
#include "builds/1012/Profile1012.h"
#include "core/BuildProfile.h"
#include "core/DdsImagePlugin.h"

// The main window of lumivane-build-1012 with its profile; its files, per-window query
// containers and window variants are not part of it yet.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BuildProfile::setCurrent(&profile1012());
    DdsImagePlugin::registerReader();
    return runMainWindow();
}
