#include "views/query/QueryOutputTab.h"

#include <QVBoxLayout>

#include "views/query/SQLQueryToolOutputTab.h"

QueryOutputTab::QueryOutputTab(const QString& databaseName, const QString& query,
    QSqlQueryModel* model, QWidget* parent)
    : QWidget(parent)
    , databaseName(databaseName)
    , query(query)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("tab");
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    outputTab = new SQLQueryToolOutputTab(this, Qt::WindowFlags(), databaseName, query, model);
    layout->addWidget(outputTab);
}
