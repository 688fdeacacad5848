/*
 * Shows the current build profile's startup tips one at a time in the text browser, starting at
 * tip 0, and copies the checkbox state into the parent's "showTipsOnStartup" property. Each step
 * and display re-reads the tip count and the parent's "manualAddress" property.
 */
#include "widgets/StartupTips.h"

#include <QIcon>
#include <QVariant>

#include "core/BuildProfile.h"

StartupTips::StartupTips(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    const QString icon = BuildProfile::current().startupTipsIcon;
    setWindowIcon(icon.isEmpty() ? QIcon() : QIcon(icon));
    showTip();
}

int StartupTips::tipCount() { return BuildProfile::current().startupTips.size(); }

QString StartupTips::tipText(int index, const QString& manualAddress)
{
    // An index outside the profile's list, including any index when it has no tips, gives empty
    // text.
    if (index < 0 || index >= tipCount())
        return QString();
    return BuildProfile::current().startupTip(index, manualAddress);
}

void StartupTips::showTip()
{
    const QString address
        = parentWidget() ? parentWidget()->property("manualAddress").toString() : QString();
    textBrowser->setText(tipText(m_tipIndex, address));
}

// Next goes down through the tips and Previous up, both wrapping round.
void StartupTips::on_nextTipPushButton_released()
{
    if (tipCount() == 0)
        return;
    // With four tips, index 0 wraps to 3.
    m_tipIndex = m_tipIndex == 0 ? tipCount() - 1 : m_tipIndex - 1;
    showTip();
}

void StartupTips::on_previousTipPushButton_released()
{
    if (tipCount() == 0)
        return;
    // With four tips, index 3 wraps to 0.
    m_tipIndex = m_tipIndex == tipCount() - 1 ? 0 : m_tipIndex + 1;
    showTip();
}

void StartupTips::on_showTipsOnStartupCheckBox_toggled(bool checked)
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QVariant current = owner->property("showTipsOnStartup");
    // Writes only when the parent already has the property and its value differs.
    if (current.isValid() && current.toBool() != checked)
        owner->setProperty("showTipsOnStartup", checked);
}
