#pragma once
#include <QString>
#include <QWidget>

class QSqlQueryModel;
class SQLQueryToolOutputTab;

// One result page of the SQL query tool: the statement as it ran, its database and its view.
class QueryOutputTab : public QWidget
{
public:
    // Builds the page with its view of `model`, which the page then owns.
    QueryOutputTab(const QString& databaseName, const QString& query, QSqlQueryModel* model,
        QWidget* parent = nullptr);

    QString databaseName;
    QString query;
    SQLQueryToolOutputTab* outputTab = nullptr;
};
