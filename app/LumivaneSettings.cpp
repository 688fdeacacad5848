#include "app/Lumivane.h"

#include "core/XmlStateDocument.h"
#include "widgets/SettingsScreen.h"

namespace {
const char* const appSettingsFile = "AppSettings.xml";
}

QString Lumivane::manualAddress() { return QStringLiteral(LUMIVANE_MANUAL_URL); }

void Lumivane::setSettings(const ProjectSettings& settings) { m_settings = settings; }

void Lumivane::on_actionEditSettings_activated()
{
    auto* dialog = new SettingsScreen(this, Qt::WindowFlags(), m_settings, m_showTipsOnStartup);
    dialog->setModal(true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &SettingsScreen::settingsAccepted, this,
        [this](const ProjectSettings& settings, bool showTips) {
            m_showTipsOnStartup = showTips;
            setSettings(settings);
        });
    dialog->show();
    // Opening the dialog counts as a change, whatever the user then does.
    m_modified = true;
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
