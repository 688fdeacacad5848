#pragma once
#include <QString>
#include <QStringList>

#include "core/SavedWindowState.h"

// What a table window saves of itself.
struct TableWindowState
{
    SavedWindowHeader header;
    // Parallel lists of (query, database) pairs; the window holds one pair.
    QStringList databaseNames;
    QStringList queries;
    WindowGeometryState geometry;
    // The text of the tick definition field, valid or not.
    QString tickDefinitionText;
};
