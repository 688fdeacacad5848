#pragma once
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include "core/ISaveableWindow.h"
#include "core/KeptValue.h"
#include "views/pie/PieSlice.h"
#include "ui_PieWindow.h"

class AnimatedRowSet;
class PieWidget;
struct PieWindowState;

// A child window showing one query result as a pie chart with a legend. The dock's three
// combo boxes choose the columns of each slice's label, value and (optionally) colour. It
// follows the timeline through its rows, which the build's window class owns (rows() and
// runQueries()), computing the slices again from the rows of each step.
class PieWindowBody : public QMainWindow, public Ui::PieWindowClass, public ISaveableWindow
{
    Q_OBJECT
public:
    explicit PieWindowBody(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PieWindowBody() override;

    // The result the window shows.
    virtual AnimatedRowSet& rows() = 0;

    // Runs every (query, database) pair on the window's model, so the last pair that runs
    // decides the result, then builds the pie. Called once, right after construction.
    void initialize(const QStringList& queries, const QStringList& databaseNames);
    // The label combo lists every column, the value combo the numeric ones and the colour
    // combo the others plus "<AutoSelect>" (current unless a preferred colour column exists).
    void fillColumnComboBoxes();
    // Computes the slices of the rows shown now from the chosen columns.
    void updateSlices();

    // The slices of the last computation, largest value first.
    const QList<PieSlice>& orderedSlices() const { return m_orderedSlices; }
    PieWidget* pieWidget() const { return m_pieWidget; }
    bool isFilling() const { return m_filling; }

    // The window's state as saved, and the same applied: the queries run again, the columns
    // are chosen with the boxes' signals blocked, and the pie is computed and drawn once. A
    // column the result does not offer is saved as it was read until the user chooses one.
    void captureState(PieWindowState& state);
    void applyState(const PieWindowState& state);

    // ISaveableWindow
    int windowTypeId() override { return PieWindowType; }
    int versionNumber() override { return 0; }

    // The size the window was given (the form's), so that the workspace's frame keeps it;
    // the pie widget itself asks for no size.
    QSize sizeHint() const override;

    static const char* const AutoSelectText;

public slots:
    void on_labelColumnCombobox_currentIndexChanged(const QString& text);
    void on_valueColumnCombobox_currentIndexChanged(const QString& text);
    void on_colorColumnCombobox_currentIndexChanged(const QString& text);
    // Opens an SQL query tool on the window's query; a build's window may edit it otherwise.
    virtual void on_actionEdit_SQL_triggered(bool checked);
    void on_actionEdit_Tick_triggered(bool checked);
    void on_actionShow_Columns_toggled(bool checked);

protected:
    // Runs the (query, database) pairs on the rows; the last pair that runs decides the result.
    virtual void runQueries(const QStringList& queries, const QStringList& databaseNames) = 0;
    // The build's window class calls this when the timeline has moved its rows.
    void animationRangeChanged();

private:
    void recomputeAndRepaint();
    void repaintPie();

    QList<PieSlice> m_orderedSlices;
    bool m_filling = false;
    // Column names read from a file that the result does not offer, saved again as read.
    KeptValue m_keptColorColumn;
    KeptValue m_keptLabelColumn;
    KeptValue m_keptValueColumn;
    PieWidget* m_pieWidget = nullptr;
};
