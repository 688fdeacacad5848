// The application settings file of this build, "AppSettings.xml".
#include "app/Lumivane.h"

#include "core/xml/XmlStateDocument.h"

namespace {
const char* const appSettingsFile = "AppSettings.xml";
}

void Lumivane::loadAppSettings()
{
    XmlStateDocument document("AppSettings");
    if (document.loadFile(appSettingsFile))
        document.readBool("showTipsOnStartup", m_showTipsOnStartup, true);
}

// A settings file that cannot be written keeps its previous content (the save is atomic) and
// is not worth a message at exit.
void Lumivane::saveAppSettings()
{
    XmlStateDocument document("AppSettings");
    document.writeBool("showTipsOnStartup", m_showTipsOnStartup);
    // Something else in the file's place (a device, a FIFO, a folder) is left alone, and said.
    if (!isRegularFileOrNothing(appSettingsFile))
        reportSaveFailure(appSettingsFile, "The path is not a regular file.");
    else
        document.saveFile(appSettingsFile);
}
