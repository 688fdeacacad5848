#pragma once
#include <QPointer>
#include <QSqlQueryModel>
#include <QString>
#include <qwt_scale_draw.h>

// Labels an axis with the text of a result column instead of numbers: the label of a tick is
// the column's value in the row whose place in the result matches the tick's place on the
// scale. Without a model it labels with plain numbers.
class QwtModelScaleDraw : public QwtScaleDraw
{
public:
    QwtModelScaleDraw();
    ~QwtModelScaleDraw() override;

    // A null model switches back to numbers. The model is watched: once it is gone, the axis
    // shows numbers again.
    void setModel(QSqlQueryModel* model, const QString& columnName);
    QSqlQueryModel* model() const { return m_model.data(); }
    QString columnName() const { return m_columnName; }

    QwtText label(double value) const override;
    // Forgets the cached labels, so that the next repaint asks label() again.
    void refreshLabels() { invalidateCache(); }

private:
    QPointer<QSqlQueryModel> m_model;
    QString m_columnName;
};
