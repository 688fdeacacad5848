#include "widgets/StartupTips.h"

#include <QVariant>

StartupTips::StartupTips(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    showTip();
}

QString StartupTips::tipText(int index, const QString& manualAddress)
{
    switch (index) {
    case 0:
        return "Press F1 and click to get context sensitive help";
    case 1:
        return "The manual is located at " + manualAddress;
    case 2:
        return "Click file/load database to open an SQLite database. The Quorvex projects to "
               "create databases can be found under Samples/SQLite3.";
    case 3:
        return "Layouts can be used with different databases by loading the database(s) you want "
               "to use before loading the layout.";
    }
    return QString();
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
    m_tipIndex = m_tipIndex == 0 ? tipCount - 1 : m_tipIndex - 1;
    showTip();
}

void StartupTips::on_previousTipPushButton_released()
{
    m_tipIndex = m_tipIndex == tipCount - 1 ? 0 : m_tipIndex + 1;
    showTip();
}

void StartupTips::on_showTipsOnStartupCheckBox_toggled(bool checked)
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QVariant current = owner->property("showTipsOnStartup");
    if (current.isValid() && current.toBool() != checked)
        owner->setProperty("showTipsOnStartup", checked);
}
