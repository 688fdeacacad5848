#pragma once
#include <QString>
#include <QStringList>

#include "core/SavedWindowState.h"

// What a pie chart window saves of itself.
struct PieWindowState
{
    SavedWindowHeader header;
    // Parallel lists of (query, database) pairs; the window holds one pair.
    QStringList databaseNames;
    QStringList queries;
    WindowGeometryState geometry;
    QString tickDefinition;
    // The chosen column names; one that is empty or not offered leaves the box's default.
    QString colorColumn;
    QString labelColumn;
    QString valueColumn;
};
