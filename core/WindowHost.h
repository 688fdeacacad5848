#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class AnimatedModel;
class AnimatedRowSet;
class ProjectSettings;
class QImage;
class QWidget;

// What a child window asks of the main window. Window bodies (views/) talk to the main window
// only through this interface, so that every build's main window can serve the same windows.
// The one host in use is set by the main window when it is made and cleared when it goes.
class WindowHost
{
public:
    // The kinds of window a query result can be opened in.
    enum ResultView
    {
        TableResult,
        LineGraphResult,
        HistogramResult,
        SymbolChartResult,
        PieChartResult,
        HeatMapResult,
        ScatterPlotResult
    };

    virtual ~WindowHost();

    // Null while no main window exists (for instance in tests of a window alone).
    static WindowHost* instance();
    static void setInstance(WindowHost* host);

    // --- Databases and the timeline ---
    // The loaded database files, in load order.
    virtual const QStringList& databases() const = 0;
    // The timeline's timestamp column ("" when none is chosen).
    virtual QString timestampColumnName() const = 0;
    virtual ProjectSettings& settings() = 0;
    // Runs a view's complete (query, database) pairs on its model, the database of each query
    // chosen by the host (which may ask the user); the last pair that runs decides the result.
    // A failure of the last pair is told in the window that holds `view` (by default the model
    // itself, where it is a window).
    virtual void runViewQueries(AnimatedModel& model, const QStringList& queries,
        const QStringList& databases, QWidget* view = nullptr) = 0;
    // A query of the window that holds `view` failed, or fetching its rows stopped short (the
    // rows read stay); `error` names the query and the cause. Told the way the program tells a
    // window's query errors.
    virtual void tellQueryError(QWidget* view, const QString& error) = 0;
    // Asks for a new tick definition for the rows; returns the text chosen ("" when cancelled).
    virtual QString editTickDefinition(AnimatedRowSet& rows) = 0;
    // A statement that ran successfully from a window (the query clipboard's Last Query).
    virtual void recordStatement(const QString& statement) = 0;
    // Something a project saves has changed.
    virtual void markModified() = 0;
    // Puts a statement that ran at the top of the query clipboard (the earlier builds' clipboard
    // fills itself; an equal entry moves up instead of being added twice).
    virtual void addToQueryClipboard(const QString& query) = 0;
    // The "Edit Query" dialog of a window that holds one query, preset with `current`. A new
    // statement is tried through `run` (on the window's own connection; it returns the error
    // text, "" on success); after an error it is offered again. Returns the statement that ran,
    // "" when cancelled, empty or unchanged.
    virtual QString editWindowQuery(const QString& current,
        const std::function<QString(const QString&)>& run) = 0;

    // --- Opening other windows ---
    // A new SQL query tool running the pairs (or only showing the databases), in the workspace.
    virtual QWidget* openSQLQueryTool(const QStringList& queries, const QStringList& databases) = 0;
    // A new SQL query tool on one database file, its editor holding `query`, which runs at once
    // and goes to the query clipboard (the earlier programs' tool; where the build has the
    // newest tool, one running the one pair).
    virtual QWidget* openSQLQueryTool(const QString& query, const QString& databaseFile) = 0;
    // A numbered image viewer showing the image, in the workspace; null when none was made.
    virtual QWidget* openImageViewer(const QImage& image) = 0;
    // False for views whose windows this build does not have.
    virtual bool hasResultView(ResultView view) const = 0;
    // The view's window on the complete (query, database) pairs, made by its factory and shown
    // in the workspace but not titled; `databaseName` gets the database the window reports
    // for its title. Null when the build has no such view.
    virtual QWidget* openResultView(ResultView view, const QStringList& queries,
        const QStringList& databases, QString& databaseName) = 0;

    // --- Workspace services ---
    // "<base>:<n> <suffix>" with the next number of the counter shared by all windows.
    virtual void setNumberedWindowTitle(QWidget* window, const QString& base,
        const QString& suffix) = 0;
    // Squares the plot area of a plot window by growing its shorter side, then keeps the
    // window's frame inside the workspace.
    virtual void fitWindowToWorkspace(QWidget* window, QWidget* plotWidget) = 0;
};
