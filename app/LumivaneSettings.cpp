/*
 * Edits the project settings through a modal dialog that deletes itself when closed. The window's
 * settings and startup-tips flag change only when the dialog reports acceptance, and both come
 * back together.
 */
#include "app/Lumivane.h"

#include "widgets/SettingsScreen.h"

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
