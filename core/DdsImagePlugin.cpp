#include "core/DdsImagePlugin.h"

void DdsImagePlugin::registerReader() { }
