#pragma once
#include <QMainWindow>
#include <QModelIndex>
#include <QStringList>

#include "core/AnimatedModel.h"
#include "core/AnimatedModelList.h"
#include "core/ISaveableWindow.h"
#include "ui_TableWindow.h"

class QTableView;
class TableGLWidget;

// A child window showing one query result: a read-only table of every row, or, when the
// result is one image column with at most one other column, the image of the current row
// drawn by OpenGL with a one-line caption. It follows the timeline and is its own (single)
// animated model. The dock holds the SQL, which can be edited and run again, and the tick
// definition.
class TableWindow : public QMainWindow,
                    public Ui::TableWindowClass,
                    public AnimatedModelList,
                    public ISaveableWindow,
                    public AnimatedModel
{
    Q_OBJECT
public:
    explicit TableWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TableWindow() override;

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

    // AnimatedModelList: the window is its only model.
    AnimatedModel* modelAt(int index) override { return this; }
    int modelCount() override { return 1; }

    // AnimatedModel
    void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp) override;
    void stopAnimation() override;

    // ISaveableWindow
    void save(XmlStateDocument& document) override;
    void load(XmlStateDocument& document) override;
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

private:
    QTableView* m_tableView = nullptr;
    TableGLWidget* m_glView = nullptr;
};
