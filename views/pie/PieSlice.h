#pragma once
#include <QColor>
#include <QString>

// One slice of a pie chart: the rows whose label is exactly `label`, summed.
struct PieSlice
{
    QString label;
    // Always greater than 0 once collected.
    double value = 0;
    // Invalid until set.
    QColor color;
};
Q_DECLARE_TYPEINFO(PieSlice, Q_MOVABLE_TYPE);
