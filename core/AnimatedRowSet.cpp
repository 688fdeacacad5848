/*
 * Keeps the per-result state the timeline reads and writes: the animated row window, the tick
 * definition checked against the model, and cell and timestamp lookups on the fetch-all model. Row
 * sets that join the registry form one singly linked list, kept through static head and tail
 * pointers and each member's m_nextRegistered. Joining appends at the tail, and the destructor
 * unlinks the row set. Timestamp searches use m_timestampIndex when it can be prepared for the
 * column, and otherwise walk the model.
 */
#include "core/AnimatedRowSet.h"

#include <QSqlQuery>

AnimatedRowSet* AnimatedRowSet::s_firstRegistered = nullptr;
AnimatedRowSet* AnimatedRowSet::s_lastRegistered = nullptr;

AnimatedRowSet::AnimatedRowSet() = default;

// Row sets that never joined are not in the list, so they skip the walk.
AnimatedRowSet::~AnimatedRowSet()
{
    if (!m_registered)
        return;
    // The node before this one is tracked so that the tail can move back to it. In a registry
    // A→B→C, destroying C leaves B as the tail. Destroying the only member leaves both ends null.
    AnimatedRowSet* previous = nullptr;
    // The loop walks pointers to links, so the head and inner links are rewritten the same way.
    for (AnimatedRowSet** link = &s_firstRegistered; *link; link = &(*link)->m_nextRegistered) {
        if (*link == this) {
            *link = m_nextRegistered;
            if (s_lastRegistered == this)
                s_lastRegistered = previous;
            break;
        }
        previous = *link;
    }
}

void AnimatedRowSet::joinRegistry()
{
    // When the row set is already the tail, a second join would link it after itself.
    if (m_registered)
        return;
    (s_lastRegistered ? s_lastRegistered->m_nextRegistered : s_firstRegistered) = this;
    s_lastRegistered = this;
    m_registered = true;
}

// The timestamps are not used here; overriding windows receive them. The fetch-all row count is
// taken and its result dropped before the last row is stored.
void AnimatedRowSet::setAnimationRange(int firstRow, int lastRow, double, double)
{
    animFirstRow = firstRow;
    rowCountFetchAll(&m_model);
    animLastRow = lastRow;
    animating = true;
}

// animFirstRow and animLastRow are kept. hasAnimationRow() turns false because it also needs
// animating.
void AnimatedRowSet::stopAnimation()
{
    animating = false;
}

// && short-circuits, so columns are resolved only for text that parses.
void AnimatedRowSet::setTickDefinition(const QString& text)
{
    tickDefinitionValid = m_tickDefinition.setDefinition(text)
        && m_tickDefinition.resolveColumns(&m_model);
}

void AnimatedRowSet::saveTickDefinition(StateWriter& document) const
{
    m_tickDefinition.save(document);
}

// The loaded text is set again so that tickDefinitionValid is recomputed against the current
// model.
void AnimatedRowSet::loadTickDefinition(StateReader& document)
{
    m_tickDefinition.load(document);
    setTickDefinition(m_tickDefinition.text());
}

void AnimatedRowSet::keepQueryNotRun(const QString& query, const QString& databaseName)
{
    // Clearing the model empties its last query, so queryText() falls back to the stored text.
    m_model.clear();
    m_queryNotRun = query;
    m_databaseName = databaseName;
}

QString AnimatedRowSet::queryText() const
{
    // A query the model actually ran takes precedence over m_queryNotRun.
    const QString ran = m_model.query().lastQuery();
    return ran.isEmpty() ? m_queryNotRun : ran;
}

bool AnimatedRowSet::valueAt(int row, int column, double& value) const
{
    // The bound counts every fetched row, not just the rows fetched so far. The column is not
    // checked here. An out-of-range column gives an invalid index whose data is null, so it also
    // yields false.
    const int rows = rowCountFetchAll(&m_model);
    if (row < 0 || row >= rows)
        return false;
    const QVariant cell = m_model.data(m_model.index(row, column));
    if (cell.isNull())
        return false;
    // Text that does not convert gives 0.0 rather than false.
    value = cell.toDouble();
    return true;
}

bool AnimatedRowSet::valueAtColumn(int row, const QString& columnName, double& value) const
{
    const int column = findColumnIndex(&m_model, columnName);
    if (column == -1)
        return false;
    return valueAt(row, column, value);
}

// With the window set to rows 10..14, the range is [10, 15). Otherwise, with limit 0 it covers
// every row. With a limit it ends at the smaller of fetchUntil's result and the limit.
void AnimatedRowSet::rowRange(int& firstRow, int& endRow, int limit) const
{
    if (hasAnimationRow()) {
        firstRow = animFirstRow;
        endRow = animLastRow + 1;
        return;
    }
    firstRow = 0;
    if (limit == 0)
        endRow = rowCountFetchAll(&m_model);
    else
        endRow = qMin(fetchUntil(&m_model, limit), limit);
}

bool AnimatedRowSet::findRowsAtTimestamp(const QString& timestampColumn, double t,
    int& firstRow, int& lastRow, double& firstTimestamp, double& lastTimestamp) const
{
    const int column = findColumnIndex(&m_model, timestampColumn);
    // A missing column (-1) is passed on as it is, and both search paths receive it.
    if (m_timestampIndex.prepare(&m_model, column))
        return m_timestampIndex.find(t, firstRow, lastRow, firstTimestamp, lastTimestamp);
    return findRowsAtTimestampWalk(&m_model, column, t, firstRow, lastRow, firstTimestamp,
        lastTimestamp);
}

int AnimatedRowSet::nextTickRow(int row, bool forward) const
{
    // An empty token list also counts as unusable, even when it parsed.
    if (!tickDefinitionValid || m_tickDefinition.tokens().isEmpty())
        return -1;
    return m_tickDefinition.findTickRow(&m_model, row, forward);
}
