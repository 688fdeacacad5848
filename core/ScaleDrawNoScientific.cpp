/*
 * Formats each axis label in the system locale's 'g' form with ten significant digits.
 */
#include "core/ScaleDrawNoScientific.h"

#include <QLocale>

QwtText ScaleDrawNoScientific::label(double value) const
{
    return QwtText(QLocale::system().toString(value, 'g', 10));
}
