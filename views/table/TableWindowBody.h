#pragma once
#include <QMainWindow>
#include <QModelIndex>
#include <QStringList>

#include "core/ISaveableWindow.h"
#include "ui_TableWindow.h"

class AnimatedRowSet;
class QTableView;
class TableGLWidget;
struct TableWindowState;

// A child window showing one query result: a read-only table of every row, or, when the
// result is one image column with at most one other column, the image of the current row
// drawn by OpenGL with a one-line caption. It follows the timeline through its rows, which the
// build's window class owns (rows() and runQueries()). The dock holds the SQL, which can be
// edited and run again, and the tick definition.
class TableWindowBody : public QMainWindow, public Ui::TableWindowClass, public ISaveableWindow
{
    Q_OBJECT
public:
    explicit TableWindowBody(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TableWindowBody() override;

    // The result the window shows.
    virtual AnimatedRowSet& rows() = 0;

    // The size the window was given (the form's), so that the workspace's frame keeps it
    // rather than the much smaller size its contents ask for.
    QSize sizeHint() const override;

    // Runs every (query, database) pair on the window's model, so the last pair that runs
    // decides the result, then builds the first view. Called once, right after construction.
    void initialize(const QStringList& queries, const QStringList& databaseNames);
    // Chooses between the table view and the image view for the current result.
    void buildView();
    // Applies the tick definition line edit when it parses; its icon tells whether it does.
    void updateTickDefinition();

    // The window's state as saved, and the same applied (its queries run again).
    void captureState(TableWindowState& state);
    void applyState(const TableWindowState& state);

    // ISaveableWindow
    int windowTypeId() override { return TableWindowType; }
    int versionNumber() override { return 0; }

    // Exactly one of them is set once a view has been chosen; the other is null.
    QTableView* tableView() const { return m_tableView; }
    TableGLWidget* glView() const { return m_glView; }

    // The view's own signals reach these; the view is made after connection by name, so they
    // are plain members (connected by pointer) rather than slots that would match nothing.
    void on_tableView_clicked(const QModelIndex& index);
    void on_tableViewHeader_sectionClicked(int section);
    void on_tableView_doubleClicked(const QModelIndex& index);

public slots:
    void on_postfixTickDefinitionLineEdit_textEdited(const QString& text);
    void on_sqlQueryLineEdit_textEdited(const QString& text);
    void on_sqlQueryLineEdit_returnPressed();

protected:
    // Runs the (query, database) pairs on the rows; the last pair that runs decides the result.
    virtual void runQueries(const QStringList& queries, const QStringList& databaseNames) = 0;
    // A statement typed into the query line ran and its result is now the window's.
    virtual void typedStatementRan(const QString& statement) { Q_UNUSED(statement); }
    // The build's window class calls these when the timeline has moved its rows.
    void animationRangeChanged(int firstRow, int lastRow);
    void animationStopped();
    // The views read the rows; an owner that goes before this body deletes them first.
    void deleteViews();

private:
    QTableView* m_tableView = nullptr;
    TableGLWidget* m_glView = nullptr;
};
