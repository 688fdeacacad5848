#pragma once
#include <QByteArray>
#include <QGLFunctions>
#include <QPointer>
#include <QString>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/BuildProfile.h"
#include "views/scatter3d/HeatMapRenderer.h"

class QGLContext;
class QGLFramebufferObject;
class QGLShader;
class QGLShaderProgram;
class QOpenGLContext;

// The extensions the heat map needs, each matched as a whole blank-separated token of the
// extension string; false for a null string.
bool hasHeatMapExtensions(const char* extensions);
// The same for the current context's extension string.
bool hasHeatMapExtensions();

// The entry points looked up before the heat map is built, in table order.
constexpr int HeatMapEntryPointCount = 18;
extern const char* const heatMapEntryPointNames[HeatMapEntryPointCount];
// Fills the table from `resolve`, one name after another; "glActiveTexture", the one the heat
// map calls, counts only when `activeTexture` is available. True when no entry is null.
bool resolveHeatMapEntryPoints(const std::function<void*(const char*)>& resolve, bool activeTexture);
// The table through the context. Under GLX any name resolves, so "glActiveTexture" is taken
// from Qt's function resolver, which knows whether the context really has it.
bool resolveGLFunctions(const QGLContext* context);

// The earlier programs' heat map, through Qt's shader-program and framebuffer classes, as the
// build profile describes it: every heat-map point set adds its points up into a square
// framebuffer of its own (made when its tab moves to a heat-map page, or at its first use,
// freed when it leaves), and after all sets are added up each is drawn over the view through
// the program. A problem is recorded once and handed to the widget, which reports it after
// its paint; a context that replaces a lost one gets its program and framebuffers anew.
class ShaderProgramHeatMapRenderer : public HeatMapRenderer
{
public:
    // `colorRamp`: the sets' colour images are mapped through "heatMapSampler" on unit 1.
    ShaderProgramHeatMapRenderer(const ShaderHeatMapProfile& profile, bool colorRamp);
    ~ShaderProgramHeatMapRenderer() override;

    void initialize(QGLWidget* widget) override;
    void tabPageChanged(const ScatterPointSet* set, int page) override;
    void beginFrame(int viewportWidth, int viewportHeight) override;
    void accumulate(const HeatMapBatch& batch) override;
    void resolveAll() override;
    void release() override;
    bool isDisabled() const override;
    HeatMapProblem takeProblem() override;
    int resolveCount() const override { return m_resolves; }

    // Makes a framebuffer into the empty slot on the widget's context; false, the slot left
    // empty, when there is no valid context or the framebuffer is not valid (reported).
    bool createHeatMapFramebuffer(QGLFramebufferObject** slot);
    // Frees the slot's framebuffer with the widget's context current.
    void deleteHeatMapFramebuffer(QGLFramebufferObject** slot);

    // What is built (tests, benchmarks).
    QGLShaderProgram* program() const { return m_program; }
    QGLFramebufferObject* framebuffer(const ScatterPointSet* set) const;
    int framebufferCount() const;
    const ShaderHeatMapProfile& profile() const { return m_profile; }
    // Leaves the sets added up in their framebuffers instead of drawing them (tests).
    void setResolveEnabled(bool enabled) { m_resolveEnabled = enabled; }
    // Replace the context's extension string and entry-point lookup (tests of the checks).
    void setExtensionSource(std::function<QByteArray()> source) { m_extensionSource = std::move(source); }
    void setFunctionResolver(std::function<bool(const QGLContext*)> resolver)
    {
        m_functionResolver = std::move(resolver);
    }

private:
    struct FrameSet
    {
        const ScatterPointSet* set;
        QGLFramebufferObject* framebuffer;
        unsigned int colorTexture;
    };

    void report(const QString& title, const QString& text);
    bool checkFeatures();
    void buildProgram();
    bool addShaderFile(int type, const QString& fileName, QGLShader** slot);
    bool linkShaderProgram();
    bool findInputs();
    void deleteProgram();
    void deleteFramebuffers();
    void forgetContextObjects();
    void resolveFullScreen();
    void resolveThroughAttributes();

    ShaderHeatMapProfile m_profile;
    bool m_colorRamp;
    QGLWidget* m_widget = nullptr;
    QPointer<QOpenGLContext> m_context;
    QGLFunctions m_gl;
    bool m_openGL15 = false;
    bool m_featuresMissing = false;
    QGLShaderProgram* m_program = nullptr;
    QGLShader* m_fragmentShader = nullptr;
    QGLShader* m_vertexShader = nullptr;
    int m_intensitySamplerLocation = -1;
    int m_heatMapSamplerLocation = -1;
    int m_vertexLocation = -1;
    int m_texcoordLocation = -1;
    std::unordered_map<const ScatterPointSet*, QGLFramebufferObject*> m_framebuffers;
    // Sets whose framebuffer could not be made; tried again when their page changes.
    std::unordered_set<const ScatterPointSet*> m_framebufferFailed;
    std::vector<FrameSet> m_frame;
    HeatMapProblem m_problem;
    bool m_resolveEnabled = true;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    int m_resolves = 0;
    std::function<QByteArray()> m_extensionSource;
    std::function<bool(const QGLContext*)> m_functionResolver;
};
