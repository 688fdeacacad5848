#include <QApplication>

#include "app/Lumivane.h"
#include "builds/1018/Profile1018.h"
#include "core/BuildProfile.h"
#include "core/DdsImagePlugin.h"

// The main window of lumivane-build-1018 with its profile; its files, per-window query
// containers and window variants are not part of it yet.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BuildProfile::setCurrent(&profile1018());
    DdsImagePlugin::registerReader();
    int result = 0;
    {
        Lumivane window;
        g_mainWindow = &window;
        WindowHost::setInstance(&window);
        window.show();
        result = app.exec();
    }
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    return result;
}
