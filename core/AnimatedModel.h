#pragma once
#include <QString>

#include "core/AnimatedRowSet.h"

// A query result that follows the timeline: the row set plus the global registry the timeline
// walks, and the query run on a named database connection. The table and pie chart windows and
// the tabs of the plot windows are AnimatedModel objects.
class AnimatedModel : public AnimatedRowSet
{
public:
    AnimatedModel();
    ~AnimatedModel() override;

    // Runs the query on the connection `databaseName` and sets the tick definition (also when
    // the query fails). Returns an empty text on success, otherwise the error; on failure the
    // stored database name stays as it was. An error met while reading the rows is a failure
    // too, and the model then holds no rows.
    QString setQuery(const QString& query, const QString& tickDefinition,
        const QString& databaseName);

    // Every live model in creation order, linked through nextInstance.
    static AnimatedModel* firstInstance() { return s_firstInstance; }
    static AnimatedModel* s_firstInstance;
    AnimatedModel* nextInstance = nullptr;
};
