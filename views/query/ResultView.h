#pragma once

class QObject;
class QSqlQueryModel;
class QTableView;

// Shows a query result in a table view of an SQL query tool: cells holding image bytes are
// drawn as images (a delegate and its deferred painter, both children of `owner`), and the
// columns take the width of their contents.
void showQueryResult(QTableView* view, QSqlQueryModel* model, QObject* owner);
