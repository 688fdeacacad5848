#pragma once
#include "views/scatter3d/HeatMapRenderer.h"
#include "views/scatter3d/ScatterPlotOptions.h"

class QGLFramebufferObject;

// The newest build's heat map: GLSL 1.10 programs from "Shaders/HeatMap.vsh" and
// "Shaders/HeatMap.fsh" reached through GLEW, one 512 × 512 framebuffer shared by all sets
// of the widget. A set's points are added up with additive blending, then resolved once
// through its colour ramp before the next set starts. Any shader or framebuffer problem is
// recorded once, frees what was built, and switches the heat map off for this widget.
class GlewHeatMapRenderer : public HeatMapRenderer
{
public:
    static constexpr int FramebufferSize = 512;

    GlewHeatMapRenderer();
    ~GlewHeatMapRenderer() override;

    void initialize(QGLWidget* widget) override;
    void beginFrame(int viewportWidth, int viewportHeight) override;
    void accumulate(const HeatMapBatch& batch) override;
    void resolveAll() override;
    void release() override;
    bool isDisabled() const override { return m_disabled; }
    HeatMapProblem takeProblem() override;
    int resolveCount() const override { return m_resolves; }

    // Whether glewInit has succeeded in this process.
    static bool glewReady();
    // The built program (0 when none) and the framebuffer, for tests that read it back.
    unsigned int program() const { return m_program; }
    QGLFramebufferObject* framebuffer() const { return m_framebuffer; }
    // Leaves the last set accumulated in the framebuffer instead of resolving it (tests).
    void setResolveEnabled(bool enabled) { m_resolveEnabled = enabled; }

private:
    bool ensureProgram();
    unsigned int compileShaderFile(unsigned int type, const char* fileName);
    void fail(const QString& title, const QString& text);
    void freeObjects();
    void resolvePending();

    bool m_disabled = false;
    bool m_resolveEnabled = true;
    unsigned int m_program = 0;
    unsigned int m_vertexShader = 0;
    unsigned int m_fragmentShader = 0;
    int m_intensitySamplerLocation = -1;
    int m_heatMapSamplerLocation = -1;
    QGLFramebufferObject* m_framebuffer = nullptr;
    HeatMapProblem m_problem;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    const ScatterPointSet* m_pendingSet = nullptr;
    unsigned int m_pendingColorTexture = 0;
    int m_resolves = 0;
};

// The options of this build's 3D windows: the profile's features and the GLEW heat map.
ScatterPlotOptions newestScatterPlotOptions();
