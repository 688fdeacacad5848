#include "views/query/ResultView.h"

#include <QSqlQueryModel>
#include <QTableView>

#include "widgets/ByteArrayAsImageItemDelegate.h"
#include "widgets/ModelIndicesDeferredPainter.h"

void showQueryResult(QTableView* view, QSqlQueryModel* model, QObject* owner)
{
    auto* delegate = new ByteArrayAsImageItemDelegate(owner);
    delegate->deferredPainter = new ModelIndicesDeferredPainter(view, owner);
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->show();
    view->resizeColumnsToContents();
}
