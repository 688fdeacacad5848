#include "views/pie/PieSlices.h"

#include <QAbstractItemModel>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>

QList<PieSlice> computePieSlices(const QAbstractItemModel* model, int firstRow, int endRow,
    int labelColumn, int valueColumn, int colorColumn)
{
    // Reseeded on every computation so that redrawing the same rows keeps their colours.
    std::srand(0);
    QList<PieSlice> slices;
    if (!model || valueColumn < 0 || valueColumn >= model->columnCount())
        return slices;
    const int columns = model->columnCount();
    const bool hasLabel = labelColumn >= 0 && labelColumn < columns;
    const bool hasColor = colorColumn >= 0 && colorColumn < columns;
    firstRow = qMax(firstRow, 0);
    endRow = qMin(endRow, model->rowCount());

    QHash<QString, int> sliceOfLabel;
    double sum = 0;
    for (int row = firstRow; row < endRow && slices.size() < MaxPieLabels; ++row) {
        const double value = model->data(model->index(row, valueColumn)).toDouble();
        // Not greater than 0 also excludes NaN. An infinite value, or one that would make the
        // sum infinite, cannot be turned into angles.
        if (!(value > 0) || !std::isfinite(sum + value))
            continue;
        sum += value;

        const QString label
            = hasLabel ? model->data(model->index(row, labelColumn)).toString() : QString();

        QColor color;
        if (hasColor) {
            const QVariant cell = model->data(model->index(row, colorColumn));
            if (!cell.isNull())
                color.setNamedColor(cell.toString());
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

    std::stable_sort(slices.begin(), slices.end(),
        [](const PieSlice& a, const PieSlice& b) { return a.value > b.value; });
    return slices;
}
