#include "views/query/SQLQueryToolOutputTab.h"

#include <QSqlQueryModel>

#include "widgets/ByteArrayAsImageItemDelegate.h"
#include "widgets/ModelIndicesDeferredPainter.h"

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

    auto* delegate = new ByteArrayAsImageItemDelegate(this);
    delegate->deferredPainter = new ModelIndicesDeferredPainter(tableView, this);
    tableView->setModel(model);
    tableView->setItemDelegate(delegate);
    tableView->show();
    tableView->resizeColumnsToContents();
}
