#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "core/SavedWindowState.h"

// What an SQL query tool saves of itself.
struct SQLQueryToolState
{
    SavedWindowHeader header;
    // The input tabs' statements, one (query, database) pair each; empty tabs included.
    QStringList databases;
    QStringList queries;
    int limitRows = 1000;
    WindowGeometryState geometry;
    // A selected tree item: its text and its path of child indexes from the top level.
    struct SelectedItem
    {
        QString text;
        QList<int> indices;
    };
    QList<SelectedItem> selectedItems;
};
