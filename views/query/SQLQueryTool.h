#pragma once
#include <QIcon>
#include <QMainWindow>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/ISaveableWindow.h"
#include "views/query/DatabaseTree.h"
#include "ui_SQLQueryTool.h"

class QTreeWidget;
class QTreeWidgetItem;
class QueryInputTab;
class QueryOutputTab;
struct SQLQueryToolState;
class QSqlQueryModel;
class SavedTreeSelection;

// The SQL query tool: a tree of the loaded databases with their tables and columns, one input
// tab of SQL per database, and the results of the last successful run in tabs before the
// "Messages" list. Clicking tables and columns writes a SELECT into the database's input tab
// and runs it.
class SQLQueryTool : public QMainWindow, public Ui::SQLQueryToolClass, public ISaveableWindow
{
    Q_OBJECT
public:
    SQLQueryTool(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SQLQueryTool() override;

    // The tool's state as saved, and the same applied (its statements run again).
    void captureState(SQLQueryToolState& state);
    void applyState(const SQLQueryToolState& state);

    // The size the window was given (the form's), so that the workspace's frame keeps it
    // rather than the much smaller size its contents ask for.
    QSize sizeHint() const override;

    // ISaveableWindow
    int windowTypeId() override { return SQLQueryToolType; }
    int versionNumber() override { return 0; }

    // Input tabs, one per database (connection) name.
    void addDatabaseTab(const QString& databaseName);
    void addDatabaseTabs(const QStringList& databaseNames);
    bool removeDatabaseTabs(const QString& databaseName);
    void appendQueryText(const QString& text);
    int inputTabs(QVector<QueryInputTab*>& tabs) const;
    QueryInputTab* inputTabFor(const QString& databaseName) const;
    QueryInputTab* showInputTab(const QString& databaseName);

    // The database tree.
    void selectDatabaseItem(int index);
    void rebuildDatabaseTree();
    void generateQuery(QTreeWidgetItem* databaseItem);
    static void deselectAllTreeItems(QTreeWidget* tree);
    static void setSubtreeSelected(QTreeWidgetItem* item, bool selected);
    static void setAncestorsSelected(QTreeWidgetItem* item, bool selected);
    static bool isSubtreeSelected(QTreeWidgetItem* item);

    // The icon kinds of column items, by declared column type.
    enum ColumnIcon { ImageColumn, TextColumn, NumberColumn, UndefinedColumn };
    static ColumnIcon columnIconForType(const QString& declaredType);

    // One table of a selection: its name and its chosen columns (none: the whole table).
    using TableSelection = DatabaseTree::TableSelection;
    // The SELECT for the tables chosen under one database; empty when nothing is chosen.
    // Every name is quoted, so names from the file cannot change what the statement does.
    static QString selectStatement(const QVector<TableSelection>& selection, int limit);

    // Running statements and the result tabs.
    void execute(bool setLastQuery);
    void executeQueries(const QStringList& queries, const QStringList& databases, bool setLastQuery);
    void collectInputQueries(QStringList& queries, QStringList& databases, bool keepEmptyTabs) const;
    static void splitStatements(const QString& text, QStringList& queries,
        const QString& databaseName, QStringList& databases);
    void collectResultQueries(QStringList& queries, QStringList& databases) const;
    // Every page of tabWidget in tab order; the last one is the "Messages" page, which is no
    // result page and is given as null. Returns the number of pages.
    int resultTabs(QVector<QueryOutputTab*>& tabs) const;

    QStringList lastRunQueries;
    QStringList lastRunDatabases;

    // Action handlers, connected to the actions' triggered() signals by the constructor (a
    // QAction has no activated() signal); plain members so that connection by name leaves them.
    void on_actionHow_Do_I_activated();
    void on_actionQuery_activated();
    void on_actionNew_activated();
    void on_actionTable_activated();
    void on_actionLine_Graph_activated();
    void on_actionHistogram_activated();
    void on_actionPie_Chart_activated();
    void on_actionHeat_Map_activated();
    void on_actionBubble_Chart_activated();
    void on_actionScatter_Plot_activated();
    void on_actionWizard_activated();
    // Connected to each result view's doubleClicked() when the view is made.
    void on_tableView_doubleClicked(const QModelIndex& index);

public slots:
    void on_updateTreeView_released();
    void on_treeWidget_itemClicked(QTreeWidgetItem* item, int column);
    void on_limitRowsToSpinBox_editingFinished();

private:
    void connectActions();
    QueryInputTab* currentInputTab() const;
    void deleteTreeItems();
    void removeResultPage(int index);

    // True while load() runs the saved statements: one that would change data is not run.
    bool m_runningSavedQueries = false;
    // The selection read from a file, kept while part of it cannot be shown.
    SavedTreeSelection* m_savedSelection = nullptr;
    // A result page whose rows stopped on an error goes, and the error goes to Messages.
    void dropResultCutShort(QSqlQueryModel* model, const QString& error);
};
