#pragma once
#include <QList>

#include "views/pie/PieSlice.h"

class QAbstractItemModel;

// At most this many distinct labels are collected from one set of rows.
constexpr int MaxPieLabels = 50;

// The slices of rows [firstRow, endRow) of the model, largest value first; of equal values the
// label seen first comes first. Rows with equal labels are summed. A row counts only when its
// value is a positive finite number and keeps the sum of all slices finite. Collection stops
// at the row that brings the MaxPieLabels-th label. A label's colour is that of its first row:
// the colour column's text as a colour name, or else the next draw from the C library's
// generator, which is reseeded with 0 first, so the same rows always give the same colours.
// A column of -1 is missing: no label gives the empty label, no value column gives no slices.
QList<PieSlice> computePieSlices(const QAbstractItemModel* model, int firstRow, int endRow,
    int labelColumn, int valueColumn, int colorColumn);
