#pragma once
#include <QMessageBox>

#include "ui_SQLQueryToolHelp.h"

// The SQL query tool's help box. Shown without blocking, so the tool stays usable while it is
// open.
class SQLQueryToolHelp : public QMessageBox, public Ui::SQLQueryToolHelpClass
{
    Q_OBJECT
public:
    SQLQueryToolHelp(QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags);
};

// Shows the help box over `tool`, and the wizard's placeholder: both tools' How Do I? and Wizard.
void showSQLQueryToolHelp(QWidget* tool);
void showSQLQueryToolWizard(QWidget* tool);
