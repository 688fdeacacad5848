#pragma once
#include <QMainWindow>
#include <QModelIndex>
#include <QSharedPointer>
#include <QString>

#include "core/ISaveableWindow.h"
#include "core/QueryClipboardTarget.h"
#include "core/SingleDatabaseQueryTool.h"
#include "core/WindowHost.h"
#include "ui_EarlierSQLQueryTool.h"

class QSqlQueryModel;
class SavedTreeSelection;
class QSqlQueryModelFetchAll;
class QTableView;
class QTreeWidgetItem;
struct SQLQueryToolState;

// The SQL query tool of the earlier programs, apart from the newest program's tool of the same
// name (views/query), which shares its database tree, statement splitting, image cells and help
// box with it.
namespace earlier {

// One connection the tool has opened. It is removed when the last holder lets go: the tool, or
// a result page still showing rows read lazily through it (removing a connection whose results
// are still being read cuts them short).
class ToolConnection
{
public:
    ToolConnection(const QString& name, const QString& databaseFile);
    ~ToolConnection();
    ToolConnection(const ToolConnection&) = delete;
    ToolConnection& operator=(const ToolConnection&) = delete;

    const QString name;
    const QString databaseFile;
};

// A "Result %i" page: a read-only table of one statement's rows, on the connection it ran on.
class ResultPage : public QWidget
{
public:
    // Takes the model, which goes with the page.
    ResultPage(QSqlQueryModelFetchAll* model, const QSharedPointer<ToolConnection>& connection);
    ~ResultPage() override;

    QSqlQueryModelFetchAll* model() const { return m_model; }
    QString databaseFile() const { return m_connection->databaseFile; }
    QTableView* tableView = nullptr;

private:
    QSqlQueryModelFetchAll* m_model;
    QSharedPointer<ToolConnection> m_connection;
    // The database file the tool was given while it had none open, and that did not open.
    QString m_unopenedDatabaseFile;
};

// One SQL editor run on one database at a time, through a connection of the tool's own named
// after its window title; the results of the last successful run in "Result %i" tabs before
// "Messages"; the tree of the loaded databases writes SELECTs into the editor. Statements that
// run (when asked to) go to the top of the main window's query clipboard.
class SQLQueryTool : public QMainWindow,
                     public Ui::EarlierSQLQueryToolClass,
                     public ISaveableWindow,
                     public SingleDatabaseQueryTool,
                     public QueryClipboardTarget
{
    Q_OBJECT
public:
    explicit SQLQueryTool(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~SQLQueryTool() override;

    // The form's size, so that the workspace's frame keeps it.
    QSize sizeHint() const override;

    // ISaveableWindow
    int windowTypeId() override { return SQLQueryToolType; }
    int versionNumber() override { return 0; }
    // The editor's text on the current database file, the row limit and the selected tree
    // items; applying sets the limit and the selection (the text ran when the tool was made).
    void captureState(SQLQueryToolState& state);
    void applyState(const SQLQueryToolState& state);

    // SingleDatabaseQueryTool
    bool openToolConnection(const QString& databaseFile) override;
    QString currentDatabaseFile() const override;
    void setQueryText(const QString& text) override;
    void execute(bool addToClipboard, Origin origin = Typed) override;
    void databaseLoaded(const QString& databaseFile) override;
    void databaseUnloaded(const QString& databaseFile) override;
    void selectDatabaseItem(int index) override;
    void expandDatabaseTree() override;

    // QueryClipboardTarget: the entry replaces the editor's text and runs.
    void runFromClipboard(const QString& text) override;

    // True, with the connection let go, when it was open on the file.
    bool closeToolConnection(const QString& databaseFile);
    // The name of the connection in use; empty when there is none.
    QString connectionName() const;
    // Runs the statements of `text`, each into a model of its own: all of them, or none when
    // one fails (its error goes to Messages and the results shown stay).
    void executeQueries(const QString& text, bool addToClipboard, Origin origin = Typed);
    void rebuildDatabaseTree();
    void generateQuery(QTreeWidgetItem* databaseItem);

    // The result pages in tab order (Messages is none).
    int resultCount() const { return tabWidget->count() - 1; }
    ResultPage* resultPage(int index) const;
    // The result the open-as actions take: the only one, or the current tab's; null, after
    // telling why, when there is none or Messages is current among several.
    QSqlQueryModel* selectedResultModel();

    // Action handlers, connected to the actions' triggered() by the constructor.
    void on_actionQuery_activated();
    void on_actionNew_activated();
    void on_actionTable_activated();
    void on_actionLine_Graph_activated();
    void on_actionHistogram_activated();
    void on_actionPie_Chart_activated();
    void on_actionHeat_Map_activated();
    void on_actionBubble_Chart_activated();
    void on_actionScatter_Plot_activated();
    void on_actionHow_Do_I_activated();
    void on_actionWizard_activated();
    void on_tableView_doubleClicked(const QModelIndex& index);
    void on_updateTreeView_released();
    void on_treeWidget_itemClicked(QTreeWidgetItem* item, int column);
    void on_limitRowsToSpinBox_valueChanged(int value);

private:
    void connectActions();
    void applyProfileIcons();
    void addMessage(const QString& message);
    ResultPage* selectedResultPage();
    // False when no result was handed over (none chosen, or the view is missing).
    bool openResultsAs(WindowHost::ResultView view, const QString& titleBase);

    QSharedPointer<ToolConnection> m_connection;
    // The database file the tool was given while it had none open, and that did not open.
    QString m_unopenedDatabaseFile;
    // The selection read from a file, kept while part of it cannot be shown.
    SavedTreeSelection* m_savedSelection = nullptr;
};

}
