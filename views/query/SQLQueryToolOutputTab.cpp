#include "views/query/SQLQueryToolOutputTab.h"

#include <QSqlQueryModel>

#include "views/query/ResultView.h"

SQLQueryToolOutputTab::SQLQueryToolOutputTab(QWidget* parent, Qt::WindowFlags flags,
    const QString& databaseName, const QString& query, QSqlQueryModel* model)
    : QWidget(parent, flags)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);
    queryLabel->setText(QStringLiteral("Query: ") + query);
    databaseLabel->setText(QStringLiteral("Database: ") + databaseName);

    // Parented after the view exists, so the view is destroyed first and never shows a
    // deleted model.
    model->setParent(this);

    showQueryResult(tableView, model, this);
}
