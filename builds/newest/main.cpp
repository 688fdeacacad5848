/*
 * Starts the newest build: it picks the GLX integration unless one is already set, then installs
 * the build, the DDS reader and the SQLite driver before running the main window.
 */
#include <QApplication>
#include <QMessageBox>

#include "app/Lumivane.h"
#include "builds/newest/NewestBuild.h"
#include "core/DdsImagePlugin.h"
#include "core/SqliteDriver.h"

int main(int argc, char** argv)
{
    // Debian's GLEW speaks GLX only.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "xcb_glx");
    QApplication app(argc, argv);
    NewestBuild::install();
    DdsImagePlugin::registerReader();
    // A missing driver only raises a warning, and startup continues.
    if (!SqliteDriver::registerDriver())
        QMessageBox::warning(nullptr, "SQLite driver missing",
            "Qt's SQLite driver plugin was not found; databases cannot be loaded.");
    return runMainWindow();
}
