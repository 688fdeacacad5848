#pragma once
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

// One page of the SQL query tool's input tab widget: the SQL text written for one database.
class QueryInputTab : public QWidget
{
public:
    explicit QueryInputTab(const QString& databaseName, QWidget* parent = nullptr);

    // Replaces the editor's text as one undoable edit (setPlainText would drop the history).
    void replaceText(const QString& text);

    QString databaseName;
    QPlainTextEdit editor;
};
