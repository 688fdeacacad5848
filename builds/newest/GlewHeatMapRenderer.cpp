// The only source that includes GLEW; it must come before any Qt GL header.
#include <GL/glew.h>

#include "builds/newest/GlewHeatMapRenderer.h"

#include "views/scatter3d/ScatterPoint.h"

#include <QGLFramebufferObject>
#include <QGLWidget>
#include <QTextStream>

namespace {
// Process-wide flag that all renderers share. It is set the first time glewInit succeeds and is
// never cleared. Until it is set, the GL 2.0 entry points that GLEW loads (programs, shaders,
// glActiveTexture) must not be called.
bool s_glewReady = false;
const char* const VertexShaderFile = "Shaders/HeatMap.vsh";
const char* const FragmentShaderFile = "Shaders/HeatMap.fsh";
const char* const ShaderProblemTitle = "Failed to link shaders";
// Info logs are cut to 256 characters. Each log buffer is one longer than this and zero-filled, so
// the text is always terminated.
const int LogLimit = 256;
}

GlewHeatMapRenderer::GlewHeatMapRenderer() = default;

GlewHeatMapRenderer::~GlewHeatMapRenderer()
{
    // The widget releases with its context current; whatever is left belongs to a context
    // that is gone.
    delete m_framebuffer;
}

bool GlewHeatMapRenderer::glewReady()
{
    return s_glewReady;
}

void GlewHeatMapRenderer::initialize(QGLWidget*)
{
    // A failure is tried again at the next initialisation of any widget.
    if (!s_glewReady && glewInit() == GLEW_OK)
        s_glewReady = true;
}

// Only the first problem is kept, and only while the renderer is still enabled. After that,
// m_disabled stays true for this instance, so ensureProgram refuses forever and nothing is built
// again.
void GlewHeatMapRenderer::fail(const QString& title, const QString& text)
{
    if (m_problem.isEmpty() && !m_disabled)
        m_problem = HeatMapProblem { title, text };
    m_disabled = true;
    freeObjects();
}

// Returns the stored problem and clears it, so a caller that reports it sees it only once.
HeatMapProblem GlewHeatMapRenderer::takeProblem()
{
    HeatMapProblem problem = m_problem;
    m_problem = HeatMapProblem();
    return problem;
}

// Also used to undo a half-built program. Each GL object is deleted only when its handle is set,
// then zeroed, so calling this twice is harmless.
void GlewHeatMapRenderer::freeObjects()
{
    if (m_program) {
        glDeleteProgram(m_program);
        m_program = 0;
    }
    if (m_vertexShader) {
        glDeleteShader(m_vertexShader);
        m_vertexShader = 0;
    }
    if (m_fragmentShader) {
        glDeleteShader(m_fragmentShader);
        m_fragmentShader = 0;
    }
    delete m_framebuffer;
    m_framebuffer = nullptr;
    m_intensitySamplerLocation = -1;
    m_heatMapSamplerLocation = -1;
}

// Without GLEW the glDelete* entry points are not loaded, so only the framebuffer is freed.
// Clearing the pending set keeps a later resolve from touching a set of a frame that has ended.
void GlewHeatMapRenderer::release()
{
    if (s_glewReady)
        freeObjects();
    else {
        delete m_framebuffer;
        m_framebuffer = nullptr;
    }
    m_pendingSet = nullptr;
}

// Returns the shader handle, or 0 after fail() has recorded why. Reading line by line rebuilds the
// source with '\n' endings and a final newline.
unsigned int GlewHeatMapRenderer::compileShaderFile(unsigned int type, const char* fileName)
{
    QByteArray raw;
    QString problem;
    if (!readShaderFile(QString::fromLatin1(fileName), raw, problem)) {
        fail(ShaderProblemTitle, problem);
        return 0;
    }
    QTextStream stream(raw);
    QString source;
    while (!stream.atEnd())
        source += stream.readLine() + '\n';
    // A file of only whitespace counts as empty.
    if (source.trimmed().isEmpty()) {
        fail(ShaderProblemTitle, QString("The shader file \"%1\" is empty.").arg(fileName));
        return 0;
    }
    const GLuint shader = glCreateShader(type);
    if (!shader) {
        fail(ShaderProblemTitle, QString("Cannot create a shader for \"%1\".").arg(fileName));
        return 0;
    }
    const QByteArray bytes = source.toUtf8();
    const char* text = bytes.constData();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    char log[LogLimit + 1] = {};
    GLsizei length = 0;
    glGetShaderInfoLog(shader, LogLimit, &length, log);
    // The handle is not yet in a member, so it is deleted here rather than by freeObjects.
    glDeleteShader(shader);
    fail(ShaderProblemTitle,
        QString("The shader file \"%1\" does not compile:\n%2").arg(fileName, QString::fromLatin1(log)));
    return 0;
}

// Builds the program lazily in this order: vertex shader, fragment shader, link, sampler
// locations, framebuffer. Every failure after the version check goes through fail(), which frees
// what was built. So a nonzero m_program means the whole chain succeeded. The missing-GLEW or
// pre-2.0 case does not disable the renderer; it is checked again at each call.
bool GlewHeatMapRenderer::ensureProgram()
{
    if (m_disabled)
        return false;
    if (m_program)
        return true;
    // Without OpenGL 2.0 there is no heat map, and nothing to report.
    if (!s_glewReady || !GLEW_VERSION_2_0)
        return false;
    m_vertexShader = compileShaderFile(GL_VERTEX_SHADER, VertexShaderFile);
    if (!m_vertexShader)
        return false;
    m_fragmentShader = compileShaderFile(GL_FRAGMENT_SHADER, FragmentShaderFile);
    if (!m_fragmentShader)
        return false;
    m_program = glCreateProgram();
    if (!m_program) {
        fail(ShaderProblemTitle, "Cannot create the heat-map shader program.");
        return false;
    }
    glAttachShader(m_program, m_vertexShader);
    glAttachShader(m_program, m_fragmentShader);
    glLinkProgram(m_program);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[LogLimit + 1] = {};
        GLsizei length = 0;
        glGetProgramInfoLog(m_program, LogLimit, &length, log);
        fail(ShaderProblemTitle,
            QString("The shaders \"%1\" and \"%2\" do not link:\n%3")
                .arg(VertexShaderFile, FragmentShaderFile, QString::fromLatin1(log)));
        return false;
    }
    m_intensitySamplerLocation = glGetUniformLocation(m_program, "intensitySampler");
    m_heatMapSamplerLocation = glGetUniformLocation(m_program, "heatMapSampler");
    // A uniform the shader never uses is also reported as -1, since GLSL compilers drop unused
    // uniforms.
    if (m_intensitySamplerLocation < 0 || m_heatMapSamplerLocation < 0) {
        fail(FragmentShaderFile,
            m_intensitySamplerLocation < 0 ? "Can't find intensitySampler" : "Can't find heatMapSampler");
        return false;
    }
    m_framebuffer = new QGLFramebufferObject(FramebufferSize, FramebufferSize, GL_TEXTURE_2D);
    if (!m_framebuffer->isValid()) {
        fail("Heat map unavailable",
            QString("The %1 × %1 heat-map framebuffer could not be made.").arg(FramebufferSize));
        return false;
    }
    return true;
}

void GlewHeatMapRenderer::beginFrame(int viewportWidth, int viewportHeight)
{
    m_viewportWidth = viewportWidth;
    m_viewportHeight = viewportHeight;
    m_pendingSet = nullptr;
    m_pendingColorTexture = 0;
    m_resolves = 0;
}

// Batches of one set add into the same framebuffer. The first batch of a new set first resolves
// the previous set and then clears. For batches A, A, B followed by resolveAll: A clears and
// draws, A adds, B resolves A and then clears, and resolveAll resolves B. The result is two
// resolves.
void GlewHeatMapRenderer::accumulate(const HeatMapBatch& batch)
{
    if (batch.count <= 0 || !batch.set || !ensureProgram())
        return;
    const bool newSet = batch.set != m_pendingSet;
    if (newSet) {
        resolvePending();
        m_pendingSet = batch.set;
        m_pendingColorTexture = batch.colorTexture;
    }
    // If binding fails, this batch's points are dropped, but the set stays pending and is still
    // resolved.
    if (!m_framebuffer->bind())
        return;
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, FramebufferSize, FramebufferSize);
    if (newSet) {
        // The clear happens only at a set's first batch. The push and pop restore the clear colour
        // and depth state around it.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPopAttrib();
    }
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    // With additive blending, overlapping points sum their colours, which builds up the intensity
    // that the resolve maps through the ramp.
    glBlendFunc(GL_ONE, GL_ONE);
    // Colours (4 bytes) and positions (3 floats) are read with one stride from interleaved point
    // records.
    glColorPointer(4, GL_UNSIGNED_BYTE, batch.stride, batch.colors);
    glVertexPointer(3, GL_FLOAT, batch.stride, batch.positions);
    glDrawArrays(GL_POINTS, 0, batch.count);
    glPopAttrib();
    m_framebuffer->release();
}

// Draws one quad over the widget's viewport. The shader reads summed intensity from the
// framebuffer texture on unit 0 and the set's colour ramp on unit 1. The set is cleared before the
// enabled check, so a disabled resolve still consumes it, and m_resolves counts only drawn quads.
void GlewHeatMapRenderer::resolvePending()
{
    if (!m_pendingSet || !m_framebuffer || !m_program)
        return;
    m_pendingSet = nullptr;
    if (!m_resolveEnabled)
        return;
    ++m_resolves;
    glPushAttrib(GL_VIEWPORT_BIT);
    // Switches back to the widget's size recorded by beginFrame; the accumulation used the 512 ×
    // 512 framebuffer.
    glViewport(0, 0, m_viewportWidth, m_viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_framebuffer->texture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_pendingColorTexture);
    // Full intensity reads the top of the ramp, not a blend with its bottom.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Points drawn after a heat map must not be hidden by its quad.
    glDepthMask(GL_FALSE);
    glUseProgram(m_program);
    // Sampler values match the texture units bound just above: intensity on 0, ramp on 1.
    glUniform1i(m_intensitySamplerLocation, 0);
    glUniform1i(m_heatMapSamplerLocation, 1);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    drawFullScreenQuad();
    glUseProgram(0);
    // Unit 1 is unbound first, leaving unit 0 active once the cleanup finishes.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Only the last set can still be pending, because accumulate resolved every earlier one when its
// successor began.
void GlewHeatMapRenderer::resolveAll()
{
    resolvePending();
}

ScatterPlotOptions newestScatterPlotOptions()
{
    ScatterPlotOptions options;
    // Each call makes a new renderer, so every 3D widget gets its own framebuffer, program and
    // disabled state.
    options.heatMapRendererFactory = []() -> HeatMapRenderer* { return new GlewHeatMapRenderer; };
    return options;
}
