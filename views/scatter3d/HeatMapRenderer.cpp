#include "views/scatter3d/HeatMapRenderer.h"

HeatMapRenderer::~HeatMapRenderer() = default;

void HeatMapRenderer::tabPageChanged(const ScatterPointSet*, int) { }
