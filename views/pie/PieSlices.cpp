#include "views/pie/PieSlices.h"

#include "core/SqliteColumnView.h"
#include "core/SqliteResult.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// `cell(row, column)` gives a cell's value; rows are visited in order.
template <class Cell>
QList<PieSlice> collectSlices(Cell&& cell, int firstRow, int endRow, int labelColumn,
    int valueColumn, int colorColumn)
{
    QList<PieSlice> slices;
    QHash<QString, int> sliceOfLabel;
    double sum = 0;
    for (int row = firstRow; row < endRow && slices.size() < MaxPieLabels; ++row) {
        const double value = cell(row, valueColumn).toDouble();
        // Not greater than 0 also excludes NaN. An infinite value, or one that would make the
        // sum infinite, cannot be turned into angles.
        if (!(value > 0) || !std::isfinite(sum + value))
            continue;
        sum += value;

        const QString label = labelColumn >= 0 ? cell(row, labelColumn).toString() : QString();

        QColor color;
        if (colorColumn >= 0) {
            const QVariant text = cell(row, colorColumn);
            if (!text.isNull())
                color.setNamedColor(text.toString());
        }
        if (!color.isValid()) {
            // Drawn for every counted row, also when its label exists already, so that the
            // colours depend on the rows alone.
            const int red = std::rand() % 256;
            const int blue = std::rand() % 256;
            const int green = std::rand() % 256;
            color = QColor(red, green, blue);
        }

        const auto existing = sliceOfLabel.constFind(label);
        if (existing != sliceOfLabel.constEnd()) {
            slices[*existing].value += value;
        } else {
            sliceOfLabel.insert(label, slices.size());
            slices.append(PieSlice { label, value, color });
        }
    }
    return slices;
}

}

QList<PieSlice> computePieSlices(const QAbstractItemModel* model, int firstRow, int endRow,
    int labelColumn, int valueColumn, int colorColumn)
{
    // Reseeded on every computation so that redrawing the same rows keeps their colours.
    std::srand(0);
    if (!model || valueColumn < 0 || valueColumn >= model->columnCount())
        return QList<PieSlice>();
    const int columns = model->columnCount();
    if (labelColumn >= columns)
        labelColumn = -1;
    if (colorColumn >= columns)
        colorColumn = -1;
    firstRow = qMax(firstRow, 0);
    endRow = qMin(endRow, model->rowCount());

    QList<PieSlice> slices;
    const auto* queryModel = qobject_cast<const QSqlQueryModel*>(model);
    if (queryModel && SqliteResult::of(queryModel)) {
        // Straight from the column store of our own driver: no model call per cell.
        const ColumnView views[3] = { ColumnView(queryModel, labelColumn),
            ColumnView(queryModel, valueColumn), ColumnView(queryModel, colorColumn) };
        slices = collectSlices(
            [&](int row, int column) {
                const ColumnView& view = column == valueColumn ? views[1]
                    : column == labelColumn                   ? views[0]
                                                              : views[2];
                return view.value(row);
            },
            firstRow, endRow, labelColumn, valueColumn, colorColumn);
    } else if (queryModel && queryModel->query().record().count() == columns) {
        // Straight from the result the model holds: its data() costs about three times as
        // much per cell, which shows on a million rows.
        QSqlQuery query = queryModel->query();
        int current = -1;
        bool onRow = false;
        slices = collectSlices(
            [&](int row, int column) {
                if (row != current) {
                    current = row;
                    onRow = query.seek(row);
                }
                return onRow ? query.value(column) : QVariant();
            },
            firstRow, endRow, labelColumn, valueColumn, colorColumn);
    } else {
        slices = collectSlices(
            [model](int row, int column) { return model->data(model->index(row, column)); },
            firstRow, endRow, labelColumn, valueColumn, colorColumn);
    }

    std::stable_sort(slices.begin(), slices.end(),
        [](const PieSlice& a, const PieSlice& b) { return a.value > b.value; });
    return slices;
}
