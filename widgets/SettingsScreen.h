#pragma once
#include <QDialog>
#include <QStringList>

#include "core/ProjectSettings.h"
#include "ui_SettingsScreen.h"

class QPlainTextEdit;

// Edits a copy of the project settings and the show-tips flag. Nothing reaches the caller
// until OK, which hands both over through settingsAccepted; Cancel just closes.
class SettingsScreen : public QDialog, public Ui::SettingsScreenClass
{
    Q_OBJECT
public:
    SettingsScreen(QWidget* parent, Qt::WindowFlags flags, const ProjectSettings& settings,
        bool showTipsOnStartup);
    ~SettingsScreen() override;

    // One name per line, in list order.
    static void setListText(QPlainTextEdit* edit, const QStringList& names);
    // Every non-empty line, exactly as written.
    static QStringList listFromText(const QPlainTextEdit* edit);

    // Shows whether the tick definition line parses; true when it does.
    bool validateTickDefinition();

    const ProjectSettings& editedSettings() const { return m_settings; }

signals:
    void settingsAccepted(const ProjectSettings& settings, bool showTipsOnStartup);

public slots:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();
    void on_postfixTickDefinitionLineEdit_textEdited(const QString& text);

private:
    // The edit of a list; null for the colour list where the program edits one name.
    QPlainTextEdit* listEdit(int list) const;

    ProjectSettings m_settings;
};
