#include "views/query/SQLQueryToolHelp.h"

SQLQueryToolHelp::SQLQueryToolHelp(QMessageBox::Icon icon, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent,
    Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    setupUi(this);
}
