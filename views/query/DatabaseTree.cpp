/*
 * Builds the database tree and holds its selection rules, for the query tools' shared use. rebuild
 * clears the tree and adds one item per database path, then reads that file's tables and columns
 * through a connection that lives only while that database is read. The click helpers keep the
 * selection to one database, and a table apart from its own columns. selectionUnder and
 * selectStatement then turn what is selected under a database into a SELECT. selectedPaths and
 * selectPaths save a selection as index paths and set it again on a rebuilt tree, checking each
 * item's text.
 */
#include "views/query/DatabaseTree.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "core/BuildProfile.h"
#include "core/SqlIdentifier.h"

namespace DatabaseTree {

namespace {
// Lists only objects of type 'table', sorted by name, so views and indexes get no item.
const char* const tableListQuery = "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;";
// The name under which addTablesOf adds its connection; it is removed after each database, so the
// next one adds it anew.
const char* const probeConnection = "TEMP";

// The tables of one database and their columns, read through the probe connection.
void addTablesOf(QTreeWidgetItem* databaseItem, const QString& path, const Icons& icons)
{
    {
        // Read-only: SQLite would otherwise create an empty file where a loaded database has
        // been moved or deleted since.
        QSqlDatabase db = QSqlDatabase::addDatabase(BuildProfile::current().databaseDriver(), probeConnection);
        // Each database is read in turn through this connection; a file that cannot be opened gets
        // its tree item with no tables below it.
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        db.setDatabaseName(path);
        const bool opened = db.open();
        QSqlQuery tables(db);
        // When the open fails the query never runs, so isActive() below stays false and no table
        // item is made.
        if (opened)
            tables.exec(tableListQuery);
        QList<QTreeWidgetItem*> tableItems;
        while (tables.isActive() && tables.next()) {
            auto* tableItem = new QTreeWidgetItem(databaseItem);
            tableItem->setText(0, tables.value(0).toString());
            tableItem->setIcon(0, icons.table);
            tableItems.append(tableItem);
        }
        tables.finish();

        for (QTreeWidgetItem* tableItem : tableItems) {
            QSqlQuery columns(db);
            // The name comes from the file, so it is quoted; table_info gives one row per column,
            // with the name in field 1 and the declared type in field 2.
            columns.exec("PRAGMA table_info(" + quoteSqlIdentifier(tableItem->text(0)) + ");");
            while (columns.next()) {
                auto* columnItem = new QTreeWidgetItem(tableItem);
                columnItem->setText(0, columns.value(1).toString());
                columnItem->setIcon(0, icons.columns[columnIconForType(columns.value(2).toString())]);
            }
        }
        db.close();
    }
    // Runs only once the block has destroyed db and both queries, because a Qt connection should
    // no longer be in use when it is removed.
    QSqlDatabase::removeDatabase(probeConnection);
}

}

// Matches the whole lower-cased type: "" gives Undefined, "BLOB" gives Image and "INTEGER" gives
// Number, but "int", "DOUBLE" or "NUMERIC(10,2)" fall through to Text.
ColumnIcon columnIconForType(const QString& declaredType)
{
    if (declaredType.isEmpty())
        return UndefinedColumn;
    const QString type = declaredType.toLower();
    if (type == QLatin1String("blob") || type == QLatin1String("bytea"))
        return ImageColumn;
    static const char* const numberTypes[] = { "smallint", "integer", "bigint", "decimal",
        "numeric", "real", "double precision", "serial", "bigserial" };
    for (const char* number : numberTypes) {
        if (type == QLatin1String(number))
            return NumberColumn;
    }
    return TextColumn;
}

// Resolves each file name through the current build profile; columns is filled by ColumnIcon, so
// its order follows the enum.
Icons Icons::fromProfile()
{
    const BuildProfile& profile = BuildProfile::current();
    Icons icons;
    icons.table = QIcon(profile.icon("Resources/sql_table.png"));
    icons.columns[ImageColumn] = QIcon(profile.icon("Resources/sql_column_image.png"));
    icons.columns[TextColumn] = QIcon(profile.icon("Resources/sql_column_text.png"));
    icons.columns[NumberColumn] = QIcon(profile.icon("Resources/sql_column_number.png"));
    icons.columns[UndefinedColumn] = QIcon(profile.icon("Resources/sql_column_undefined.png"));
    icons.database = QIcon(profile.icon("Resources/sql_database.png"));
    return icons;
}

void rebuild(QTreeWidget* tree, const QStringList& databases, const Icons& icons)
{
    // Deletes every item first, selection included, so selections must be saved before a rebuild
    // and restored after it.
    tree->clear();
    for (const QString& path : databases) {
        auto* databaseItem = new QTreeWidgetItem(tree);
        databaseItem->setText(0, path);
        databaseItem->setIcon(0, icons.database);
        databaseItem->setToolTip(0, path);
        // Opens and reads each file synchronously, so the rebuild takes as long as reading every
        // loaded database.
        addTablesOf(databaseItem, path, icons);
    }
}

QTreeWidgetItem* topLevelItemOf(QTreeWidgetItem* item)
{
    // Expects a non-null item; the first item with no parent is the database item.
    while (item->parent())
        item = item->parent();
    return item;
}

void deselectAll(QTreeWidget* tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        item->setSelected(false);
        // setSubtreeSelected leaves the item itself alone, so the top-level item is deselected
        // separately.
        setSubtreeSelected(item, false);
    }
}

void setSubtreeSelected(QTreeWidgetItem* item, bool selected)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // Children are cleared before their own item, depth first; with databases, tables and
        // columns the recursion is three levels deep at most.
        setSubtreeSelected(child, selected);
        child->setSelected(selected);
    }
}

void setAncestorsSelected(QTreeWidgetItem* item, bool selected)
{
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setSelected(selected);
}

bool isSubtreeSelected(QTreeWidgetItem* item)
{
    // Checks the item before its children and stops at the first selected one found.
    if (item->isSelected())
        return true;
    for (int i = 0; i < item->childCount(); ++i) {
        if (isSubtreeSelected(item->child(i)))
            return true;
    }
    return false;
}

QTreeWidgetItem* applyTableOrColumnClick(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // Only a click that selected the item clears anything: a column deselects its table and
    // database, and a table deselects its columns and its database.
    if (item->isSelected()) {
        setSubtreeSelected(item, false);
        setAncestorsSelected(item, false);
    }
    QTreeWidgetItem* databaseItem = topLevelItemOf(item);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* other = tree->topLevelItem(i);
        // Other database items keep their own state; only what lies below them is cleared.
        if (other != databaseItem)
            setSubtreeSelected(other, false);
    }
    return databaseItem;
}

void applyDatabaseClick(QTreeWidget* tree, QTreeWidgetItem* databaseItem)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree->topLevelItem(i);
        // Clears below the clicked database too, so a click on it drops its table and column
        // choices.
        setSubtreeSelected(top, false);
        if (top != databaseItem)
            top->setSelected(false);
    }
}

QVector<TableSelection> selectionUnder(QTreeWidgetItem* databaseItem)
{
    QVector<TableSelection> selection;
    for (int t = 0; t < databaseItem->childCount(); ++t) {
        QTreeWidgetItem* tableItem = databaseItem->child(t);
        // A table counts when it or any of its columns is selected.
        if (!isSubtreeSelected(tableItem))
            continue;
        TableSelection chosen;
        chosen.table = tableItem->text(0);
        for (int c = 0; c < tableItem->childCount(); ++c) {
            // When columns are selected they alone are listed, even if the table item is selected
            // as well; with none, the empty list means the whole table.
            if (tableItem->child(c)->isSelected())
                chosen.columns << tableItem->child(c)->text(0);
        }
        selection.append(chosen);
    }
    return selection;
}

QString selectStatement(const QVector<TableSelection>& selection, int limit)
{
    // Column names are qualified with their table only when more than one table is chosen.
    const int n = selection.size();
    QString tables;
    QString columns;
    for (const TableSelection& chosen : selection) {
        const QString table = quoteSqlIdentifier(chosen.table);
        if (!tables.isEmpty())
            tables += ", ";
        tables += table;
        if (!chosen.columns.isEmpty()) {
            for (const QString& column : chosen.columns) {
                if (!columns.isEmpty())
                    columns += ", ";
                if (n > 1)
                    columns += table + ".";
                columns += quoteSqlIdentifier(column);
            }
        } else {
            if (!columns.isEmpty())
                columns += ", ";
            // A single table with no columns and limit 100 gives "SELECT * FROM t LIMIT 100;",
            // with t in quoted form; two tables give a comma join such as "SELECT a.x, b.* FROM a,
            // b".
            columns += n == 1 ? QStringLiteral("*") : table + ".*";
        }
    }
    // Each entry adds at least one column term, so this is empty only for an empty selection.
    if (columns.isEmpty())
        return QString();
    QString statement = "SELECT " + columns + " FROM " + tables;
    // A limit of 0 or below writes no LIMIT clause.
    if (limit > 0)
        statement += " LIMIT " + QString::number(limit);
    return statement + ";";
}

QList<SelectedPath> selectedPaths(QTreeWidget* tree)
{
    QList<SelectedPath> paths;
    for (QTreeWidgetItem* item : tree->selectedItems()) {
        SelectedPath path;
        path.text = item->text(0);
        // Walks up and prepends each position, so column 2 of table 0 in database 1 is saved as
        // [1, 0, 2].
        for (QTreeWidgetItem* at = item; at; at = at->parent()) {
            path.indices.prepend(at->parent() ? at->parent()->indexOfChild(at)
                                              : tree->indexOfTopLevelItem(at));
        }
        paths.append(path);
    }
    return paths;
}

bool selectPaths(QTreeWidget* tree, const QList<SelectedPath>& paths)
{
    bool allFit = true;
    for (const SelectedPath& path : paths) {
        const QList<int>& indices = path.indices;
        // An empty path or a first index outside the top level fits nothing and counts as failed.
        if (indices.isEmpty() || indices.first() < 0 || indices.first() >= tree->topLevelItemCount()) {
            allFit = false;
            continue;
        }
        QTreeWidgetItem* item = tree->topLevelItem(indices.first());
        for (int level = 1; item && level < indices.size(); ++level) {
            // Items are expanded on the way even when the path then fails further down.
            item->setExpanded(true);
            const int child = indices.at(level);
            // An index out of range gives null, which ends the walk and fails the path.
            item = child >= 0 && child < item->childCount() ? item->child(child) : nullptr;
        }
        // Only the final item's text is compared; the items on the way are matched by position
        // alone.
        if (item && item->text(0) == path.text)
            item->setSelected(true);
        else
            allFit = false;
    }
    return allFit;
}

}
