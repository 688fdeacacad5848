/*
 * Turns axis ticks into text from a query column: label() maps the tick's place on the current
 * scale to a row with labelRow and reads that cell.
 */
#include "views/plot2d/QwtModelScaleDraw.h"

#include "core/QSqlQueryModelFetchAll.h"
#include "views/plot2d/Plot2dMath.h"

QwtModelScaleDraw::QwtModelScaleDraw() = default;

QwtModelScaleDraw::~QwtModelScaleDraw() = default;

void QwtModelScaleDraw::setModel(QSqlQueryModel* model, const QString& columnName)
{
    m_model = model;
    m_columnName = model ? columnName : QString();
    // The base class caches drawn labels; clearing them keeps the old column's texts from staying
    // on the axis.
    invalidateCache();
}

QwtText QwtModelScaleDraw::label(double value) const
{
    QSqlQueryModel* model = m_model.data();
    if (!model)
        return QwtScaleDraw::label(value);
    const int column = findColumnIndex(model, m_columnName);
    if (column == -1)
        return QwtText(QStringLiteral("Can't find column"));
    const int rows = rowCountFetchAll(model);
    const int row = Plot2dMath::labelRow(
        value, scaleDiv().lowerBound(), scaleDiv().upperBound(), rows);
    if (row < 0)
        return QwtText(QString());
    return QwtText(model->data(model->index(row, column)).toString());
}
