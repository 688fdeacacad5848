#pragma once
#include <QString>

#include "core/PostfixTickDefinition.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/TimestampColumnIndex.h"

class StateReader;
class StateWriter;

// One query result that follows the timeline: the fetch-all model, its tick definition, the
// window of rows the timeline shows now and the row search the timeline uses. It runs no query
// of its own; AnimatedModel adds that (and a window that owns its result directly can use this
// class alone). Row sets that follow the timeline join one registry in creation order, which
// the timeline walks.
class AnimatedRowSet
{
public:
    AnimatedRowSet();
    virtual ~AnimatedRowSet();
    AnimatedRowSet(const AnimatedRowSet&) = delete;
    AnimatedRowSet& operator=(const AnimatedRowSet&) = delete;

    // Called by the timeline; windows override them to redraw (after calling these).
    virtual void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp);
    virtual void stopAnimation();

    // Valid when the text parses and every column it names exists in the current result.
    void setTickDefinition(const QString& text);
    QString tickDefinition() const { return m_tickDefinition.text(); }
    const PostfixTickDefinition& postfixTickDefinition() const { return m_tickDefinition; }
    // The definition text under the key "queryString"; a loaded text is resolved against the
    // current result.
    void saveTickDefinition(StateWriter& document) const;
    void loadTickDefinition(StateReader& document);

    // Keeps a query that could not run (its database is not there, or the query fails) with
    // the database it was meant for: the model is empty, and queryText() and databaseName()
    // give them back, so that the window shows them and saves them again.
    void keepQueryNotRun(const QString& query, const QString& databaseName);

    QString databaseName() const { return m_databaseName; }
    // The connection that statements typed into the window run on; the database name unless
    // the row set keeps a connection of its own.
    virtual QString connectionName() const { return m_databaseName; }
    QString queryText() const;
    QSqlQueryModelFetchAll* model() const { return &m_model; }

    // A cell as a double; false outside the result and for null cells.
    bool valueAt(int row, int column, double& value) const;
    bool valueAtColumn(int row, const QString& columnName, double& value) const;

    // The half-open range of rows shown now: the animated window while one is set, otherwise
    // every row (limit 0) or at most `limit` rows from the top.
    void rowRange(int& firstRow, int& endRow, int limit) const;
    // True while the timeline has set a window with a last row of 0 or more.
    bool hasAnimationRow() const { return animating && animLastRow >= 0; }

    // The rows at time `t` in a column sorted ascending; false (outputs untouched) when the
    // column is missing, unusable or `t` lies outside its first and last values.
    bool findRowsAtTimestamp(const QString& timestampColumn, double t, int& firstRow,
        int& lastRow, double& firstTimestamp, double& lastTimestamp) const;

    // The last row of the tick next to `row` in the given direction; -1 without a usable
    // tick definition.
    int nextTickRow(int row, bool forward) const;

    // The registered row sets in creation order, linked through nextRegistered().
    static AnimatedRowSet* firstRegistered() { return s_firstRegistered; }
    AnimatedRowSet* nextRegistered() const { return m_nextRegistered; }
    bool isRegistered() const { return m_registered; }

    int previousStepRow = 0;
    int stepRow = 0;
    int animFirstRow = 0;
    int animLastRow = -1;
    bool animating = false;
    bool tickDefinitionValid = false;

protected:
    // Appends the row set to the registry; it leaves when destroyed.
    void joinRegistry();

    PostfixTickDefinition m_tickDefinition;
    // Fetching more rows does not change the result, so read-only callers may fetch.
    mutable QSqlQueryModelFetchAll m_model;
    QString m_databaseName;
    // A query the row set was given but could not run: queryText() gives it back while the
    // model holds no query, so that the window shows and saves it.
    QString m_queryNotRun;

private:
    static AnimatedRowSet* s_firstRegistered;
    // The last registered row set, so that many windows join the registry in linear time.
    static AnimatedRowSet* s_lastRegistered;
    AnimatedRowSet* m_nextRegistered = nullptr;
    bool m_registered = false;

    // The timestamp column of m_model as doubles for the row search; declared after the model
    // so that it lets go of the model's signals first.
    mutable TimestampColumnIndex m_timestampIndex;
};
