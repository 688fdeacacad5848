#pragma once
#include <qwt_scale_draw.h>

// Scale labels in the locale's general number format with up to 10 significant digits, so
// that large timestamps show in full instead of in exponent form.
class ScaleDrawNoScientific : public QwtScaleDraw
{
public:
    QwtText label(double value) const override;
};
