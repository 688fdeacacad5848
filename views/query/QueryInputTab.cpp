#include "views/query/QueryInputTab.h"

#include <QTextCursor>
#include <QVBoxLayout>

QueryInputTab::QueryInputTab(const QString& databaseName, QWidget* parent)
    : QWidget(parent)
    , databaseName(databaseName)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("tab");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&editor);
}

void QueryInputTab::replaceText(const QString& text)
{
    // Rewriting the same text would only add a step to undo.
    if (text == editor.toPlainText())
        return;
    QTextCursor cursor(editor.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
}
