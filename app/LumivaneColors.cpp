/*
 * Fills a color combo box with the standard colors.
 */
#include "app/Lumivane.h"

#include "widgets/QtColorComboBox.h"

void Lumivane::populateColorComboBox(QtColorComboBox* box)
{
    populateStandardColors(box);
}
