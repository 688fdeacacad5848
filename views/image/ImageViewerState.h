#pragma once
#include <QString>

#include "core/SavedWindowState.h"

// What an image viewer saves of itself.
struct ImageViewerState
{
    SavedWindowHeader header;
    WindowGeometryState geometry;
    bool fitToWindow = false;
    // Empty for an image that came from a database cell (it is not saved).
    QString fileName;
};
