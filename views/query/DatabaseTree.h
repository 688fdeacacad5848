#pragma once
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QTreeWidget;
class QTreeWidgetItem;

// The database tree of the SQL query tools: one top-level item per loaded database (its file
// path), its tables below it and their columns below them. The tree's building, its selection
// rules and the SELECT written from a selection, shared by every kind of query tool.
namespace DatabaseTree {

// The icon kinds of column items, by declared column type.
enum ColumnIcon { ImageColumn, TextColumn, NumberColumn, UndefinedColumn };
ColumnIcon columnIconForType(const QString& declaredType);

struct Icons
{
    QIcon database;
    QIcon table;
    QIcon columns[4]; // by ColumnIcon
    // The tree's icons under the names of the program's profile.
    static Icons fromProfile();
};

// Deletes every item and builds the tree anew from `databases`, in order. Each database is
// read through the read-only probe connection "TEMP", removed again after it: the probe never
// changes a file and never creates one where a loaded database has gone. A database that
// cannot be read shows without tables.
void rebuild(QTreeWidget* tree, const QStringList& databases, const Icons& icons);

QTreeWidgetItem* topLevelItemOf(QTreeWidgetItem* item);
void deselectAll(QTreeWidget* tree);
// The selection of every descendant of the item, depth first; the item itself is unchanged.
void setSubtreeSelected(QTreeWidgetItem* item, bool selected);
// The selection of the parent, its parent and so on; the item itself is unchanged.
void setAncestorsSelected(QTreeWidgetItem* item, bool selected);
bool isSubtreeSelected(QTreeWidgetItem* item);

// A click on a table or column item (whose selection the tree has toggled already): a table
// and its own columns are never selected together, and nothing stays selected under the other
// databases. Returns the item's database item.
QTreeWidgetItem* applyTableOrColumnClick(QTreeWidget* tree, QTreeWidgetItem* item);
// A click on a database item: everything below every database and every other database item
// is deselected; the clicked item keeps its toggled state.
void applyDatabaseClick(QTreeWidget* tree, QTreeWidgetItem* databaseItem);

// One table of a selection: its name and its chosen columns (none: the whole table).
struct TableSelection
{
    QString table;
    QStringList columns;
};
// The tables selected themselves or through a column under one database item, in tree order.
QVector<TableSelection> selectionUnder(QTreeWidgetItem* databaseItem);
// The SELECT for the tables chosen under one database; empty when nothing is chosen. Names
// that need it are quoted, so names from the file cannot change what the statement does.
QString selectStatement(const QVector<TableSelection>& selection, int limit);

// A selected item as saved: its text and its index path from the top level.
struct SelectedPath
{
    QString text;
    QList<int> indices;
};
QList<SelectedPath> selectedPaths(QTreeWidget* tree);
// Selects the item at the end of each path when its text is still the saved one, expanding
// the items on the way; a path that no longer fits selects nothing. True when every path fit.
bool selectPaths(QTreeWidget* tree, const QList<SelectedPath>& paths);

}
