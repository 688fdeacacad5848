#pragma once
#include <QString>
#include <QWidget>

#include "ui_SQLQueryToolOutputTab.h"

class QSqlQueryModel;

// The view of one query result: the rows (image cells drawn as images), the query and the
// database it ran on.
class SQLQueryToolOutputTab : public QWidget, public Ui::SQLQueryToolOutputTabClass
{
public:
    // Takes ownership of the model; it goes with this view.
    SQLQueryToolOutputTab(QWidget* parent, Qt::WindowFlags flags, const QString& databaseName,
        const QString& query, QSqlQueryModel* model);
};
