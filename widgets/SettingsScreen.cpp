#include "widgets/SettingsScreen.h"

#include <QIcon>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/BuildProfile.h"
#include "core/PostfixTickDefinition.h"

SettingsScreen::SettingsScreen(QWidget* parent, Qt::WindowFlags flags,
    const ProjectSettings& settings, bool showTipsOnStartup)
    : QDialog(parent, flags)
    , m_settings(settings)
{
    setupUi(this);
    // A program has either the colour list or the single colour column, never both.
    if (BuildProfile::current().settingsSingleColorColumn) {
        delete defaultColorColumnPlainTextEdit;
        defaultColorColumnPlainTextEdit = nullptr;
        defaultColorColumnLayout->setAlignment(defaultColorLineEdit, Qt::AlignTop);
        defaultColorLineEdit->setText(m_settings.columnLists[ProjectSettings::Color].value(0));
    } else {
        delete defaultColorLineEdit;
        defaultColorLineEdit = nullptr;
    }
    for (int i = 0; i < ProjectSettings::ColumnListCount; ++i) {
        if (QPlainTextEdit* edit = listEdit(i))
            setListText(edit, m_settings.columnLists[i]);
    }
    defaultFunctionCallQueryLineEdit->setText(m_settings.functionCallQuery);
    defaultPacketLogQueryLineEdit->setText(m_settings.packetLogQuery);
    defaultNetworkStatisticsQueryLineEdit->setText(m_settings.networkStatisticsQuery);
    postfixTickDefinitionLineEdit->setText(m_settings.postfixTickDefinition);
    // A line edit shows the end of a text set into it; a long query is read from its start.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setCursorPosition(0);
    showTipsOnStartupCheckbox->setChecked(showTipsOnStartup);
    validateTickDefinition();
}

SettingsScreen::~SettingsScreen() = default;

QPlainTextEdit* SettingsScreen::listEdit(int list) const
{
    switch (list) {
    case ProjectSettings::Magnitude:
        return defaultSymbolMagnitudeColumnsTextEdit;
    case ProjectSettings::X:
        return defaultXColumnsTextEdit;
    case ProjectSettings::Y:
        return defaultYColumnsTextEdit;
    case ProjectSettings::Z:
        return defaultZColumnsTextEdit;
    case ProjectSettings::Time:
        return defaultTimeColumnsTextEdit;
    case ProjectSettings::Color:
        return defaultColorColumnPlainTextEdit;
    }
    return nullptr;
}

void SettingsScreen::setListText(QPlainTextEdit* edit, const QStringList& names)
{
    // Set whole, so that the edit shows its first line (appending scrolls to the last).
    edit->setPlainText(names.join(QLatin1Char('\n')));
}

QStringList SettingsScreen::listFromText(const QPlainTextEdit* edit)
{
    QStringList names;
    for (const QString& line : edit->toPlainText().split('\n')) {
        if (!line.isEmpty())
            names.append(line);
    }
    return names;
}

bool SettingsScreen::validateTickDefinition()
{
    QList<TickToken> tokens;
    const bool ok = PostfixTickDefinition::parse(postfixTickDefinitionLineEdit->text(), tokens);
    postfixTickDefinitionOKToolButton->setIcon(
        QIcon(BuildProfile::current().icon(ok ? "Resources/ok.png" : "Resources/notok.png")));
    return ok;
}

void SettingsScreen::on_buttonBox_accepted()
{
    for (int i = 0; i < ProjectSettings::ColumnListCount; ++i) {
        if (const QPlainTextEdit* edit = listEdit(i))
            m_settings.columnLists[i] = listFromText(edit);
    }
    // The one name exactly as typed, an empty one included.
    if (defaultColorLineEdit)
        m_settings.columnLists[ProjectSettings::Color] = QStringList { defaultColorLineEdit->text() };
    m_settings.functionCallQuery = defaultFunctionCallQueryLineEdit->text();
    m_settings.packetLogQuery = defaultPacketLogQueryLineEdit->text();
    m_settings.networkStatisticsQuery = defaultNetworkStatisticsQueryLineEdit->text();
    // A definition that does not parse would break single stepping; keep the previous one.
    if (validateTickDefinition())
        m_settings.postfixTickDefinition = postfixTickDefinitionLineEdit->text();
    emit settingsAccepted(m_settings, showTipsOnStartupCheckbox->isChecked());
    close();
}

// Cancel closes the dialog through the form's own connection.
void SettingsScreen::on_buttonBox_rejected() { }

void SettingsScreen::on_postfixTickDefinitionLineEdit_textEdited(const QString&)
{
    validateTickDefinition();
}
