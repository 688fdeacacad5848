#pragma once
#include <QString>

#include "core/AnimatedRowSet.h"

// A query result that follows the timeline: a row set in the registry the timeline walks, with
// the query run on a named database connection. The newest build's table and pie chart windows
// and the tabs of the plot windows are AnimatedModel objects.
class AnimatedModel : public AnimatedRowSet
{
public:
    AnimatedModel();
    ~AnimatedModel() override;

    // Runs the query on the connection `databaseName` and sets the tick definition (also when
    // the query fails). Returns an empty text on success, otherwise the error; on failure the
    // stored database name stays as it was. An error met while reading the rows is returned
    // too, but the query ran there: the model keeps the rows read before it and the database
    // name is stored.
    QString setQuery(const QString& query, const QString& tickDefinition,
        const QString& databaseName);

    // Keeps the query and its database without running it (a statement a file asked for that
    // would change data): the model is empty, and queryText() and databaseName() give them back
    // so that the window shows the statement and saves it again. Sets the tick definition.
    void holdQuery(const QString& query, const QString& tickDefinition,
        const QString& databaseName);
};
