/*
 * Draws heat maps for the point sets of a 3D view in two passes per frame. accumulate() adds each
 * set's points, with additive blending, into an offscreen framebuffer kept per set; resolveAll()
 * then lays each set's framebuffer texture over the view. Depending on the profile, that is done
 * either as a quad drawn with fixed-function state and an optional shader program, or as a
 * rectangle fed through the program's attributes. initialize() runs with the widget's context
 * current, checks extensions and resolves entry points when the profile asks for it, and builds
 * the program once per context. Problems are kept as the first one reported, until takeProblem().
 * A frame must go beginFrame, then accumulate for each batch, then resolveAll.
 */
#include "builds/earlier/ShaderProgramHeatMapRenderer.h"

#include "views/scatter3d/ScatterPoint.h"

#include <GL/glu.h>
#include <QGLContext>
#include <QGLFramebufferObject>
#include <QGLShader>
#include <QGLShaderProgram>
#include <QGLWidget>
#include <QOpenGLContext>
#include <cstring>
#include <iterator>

#ifndef GL_CLAMP_TO_EDGE
// Defined here only when the GL header in use lacks these names.
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_TEXTURE0
#define GL_TEXTURE0 0x84C0
#define GL_TEXTURE1 0x84C1
#endif

// Ordered by entry-point index; resolveHeatMapEntryPoints stores each name's address at the same
// index, so the list must hold exactly HeatMapEntryPointCount names.
const char* const heatMapEntryPointNames[HeatMapEntryPointCount] = {
    "glGenFramebuffersEXT",
    "glGenRenderbuffersEXT",
    "glBindRenderbufferEXT",
    "glRenderbufferStorageEXT",
    "glDeleteFramebuffersEXT",
    "glDeleteRenderbuffersEXT",
    "glBindFramebufferEXT",
    "glFramebufferTexture2DEXT",
    "glFramebufferRenderbufferEXT",
    "glCheckFramebufferStatusEXT",
    "glActiveTexture",
    "glTexImage3D",
    "glGenBuffers",
    "glBindBuffer",
    "glBufferData",
    "glDeleteBuffers",
    "glMapBuffer",
    "glUnmapBuffer",
};

namespace {
// Every one of these must appear in the driver's extension string for the heat map to run.
const char* const RequiredExtensions[] = { "GL_EXT_framebuffer_object", "GL_ARB_vertex_shader",
    "GL_ARB_fragment_shader", "GL_ARB_shader_objects" };

// Filled and checked as a whole; of these the heat map calls only the texture-unit selection,
// and that through Qt's function resolver.
void* s_entryPoints[HeatMapEntryPointCount] = {};

const char* const FeaturesMissingTitle = "OpenGL features missing";

bool isHeatMapPage(int page)
{
    // The tab's colour pages are numbered as the colour modes.
    return page == ScatterPointSet::FixedIntensity || page == ScatterPointSet::IntensityFromColumn;
}
}

// Matches whole space-separated tokens only, so a longer name that merely starts with a required
// one does not count. A null string, or an empty one, leaves every entry unseen and gives false.
bool hasHeatMapExtensions(const char* extensions)
{
    if (!extensions)
        return false;
    bool seen[std::size(RequiredExtensions)] = {};
    const char* p = extensions;
    // Runs of spaces are skipped; a trailing space gives an empty token, which matches nothing,
    // and then the scan ends.
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        const std::size_t length = std::size_t(end - p);
        for (std::size_t i = 0; i < std::size(RequiredExtensions); ++i)
            if (std::strlen(RequiredExtensions[i]) == length
                && std::strncmp(RequiredExtensions[i], p, length) == 0)
                seen[i] = true;
        p = end;
    }
    for (bool s : seen)
        if (!s)
            return false;
    return true;
}

bool hasHeatMapExtensions()
{
    // Reads the current context's extension string; with no context current, glGetString gives
    // null and so false.
    return hasHeatMapExtensions(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

// Looks up every name, even after a failure, and stores each address. Without multitexture
// support, glActiveTexture is stored as null, so the result is false even when the address was
// found.
bool resolveHeatMapEntryPoints(const std::function<void*(const char*)>& resolve, bool activeTexture)
{
    bool all = true;
    for (int i = 0; i < HeatMapEntryPointCount; ++i) {
        void* function = resolve(heatMapEntryPointNames[i]);
        if (std::strcmp(heatMapEntryPointNames[i], "glActiveTexture") == 0 && !activeTexture)
            function = nullptr;
        s_entryPoints[i] = function;
        if (!function)
            all = false;
    }
    return all;
}

bool resolveGLFunctions(const QGLContext* context)
{
    if (!context || !context->isValid())
        return false;
    // Used here only to ask whether multitexture is available.
    QGLFunctions functions(context);
    return resolveHeatMapEntryPoints(
        [context](const char* name) {
            return reinterpret_cast<void*>(context->getProcAddress(QString::fromLatin1(name)));
        },
        functions.hasOpenGLFeature(QGLFunctions::Multitexture));
}

ShaderProgramHeatMapRenderer::ShaderProgramHeatMapRenderer(const ShaderHeatMapProfile& profile,
    bool colorRamp)
    : m_profile(profile)
    , m_colorRamp(colorRamp)
{
}

ShaderProgramHeatMapRenderer::~ShaderProgramHeatMapRenderer()
{
    // The widget releases with its context current; what is left belongs to a context that is
    // gone, and Qt's resource guards know not to touch it.
    forgetContextObjects();
}

void ShaderProgramHeatMapRenderer::report(const QString& title, const QString& text)
{
    // Keeps only the first problem until it is taken, so later failures cannot hide the cause that
    // started them.
    if (m_problem.isEmpty())
        m_problem = HeatMapProblem { title, text };
}

HeatMapProblem ShaderProgramHeatMapRenderer::takeProblem()
{
    // Hands the problem over and clears it, so the next report is kept again.
    HeatMapProblem problem = m_problem;
    m_problem = HeatMapProblem();
    return problem;
}

bool ShaderProgramHeatMapRenderer::isDisabled() const
{
    // Before initialize() there is no widget, so the renderer stays disabled until its first use
    // in a context.
    if (m_featuresMissing || !m_widget)
        return true;
    // The fixed-function quad can still show the added-up intensity without the program; the
    // quad fed through the program's attributes cannot.
    return !m_program && m_profile.quadThroughAttributes;
}

// Deletes without making any context current; it is used when the old context is gone or replaced,
// and in the destructor.
void ShaderProgramHeatMapRenderer::forgetContextObjects()
{
    deleteProgram();
    for (auto& entry : m_framebuffers)
        delete entry.second;
    m_framebuffers.clear();
    m_framebufferFailed.clear();
    m_frame.clear();
}

void ShaderProgramHeatMapRenderer::initialize(QGLWidget* widget)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (m_context != current) {
        // A new context (the old one is gone, or the widget was given another): nothing made
        // in the old one may be used here.
        forgetContextObjects();
        m_context = current;
    }
    m_widget = widget;
    // m_gl supplies glActiveTexture for the resolve passes.
    m_gl.initializeGLFunctions(widget->context());
    m_openGL15 = QGLFormat::openGLVersionFlags().testFlag(QGLFormat::OpenGL_Version_1_5);
    // Features are checked only when the profile asks; otherwise they are never counted as
    // missing.
    m_featuresMissing = m_profile.extensionCheck && !checkFeatures();
    // Building happens once per context. After a failed build m_program is null again, so each
    // later initialize() tries once more.
    if (m_featuresMissing || m_program)
        return;
    buildProgram();
}

bool ShaderProgramHeatMapRenderer::checkFeatures()
{
    // An injected extension source or function resolver, when set, replaces querying the live
    // context.
    const bool extensions = m_extensionSource
        ? hasHeatMapExtensions(m_extensionSource().constData())
        : hasHeatMapExtensions();
    if (!extensions) {
        report(FeaturesMissingTitle,
            "The OpenGL extensions required to run the heat map are missing. The heat map will "
            "be disabled.\n");
        return false;
    }
    const bool resolved = m_functionResolver ? m_functionResolver(m_widget->context())
                                             : resolveGLFunctions(m_widget->context());
    if (!resolved) {
        report(FeaturesMissingTitle,
            "Failed to resolve OpenGL functions required to run the heat map.\nThe heat map will "
            "be disabled.\n");
        return false;
    }
    return true;
}

bool ShaderProgramHeatMapRenderer::addShaderFile(int type, const QString& fileName, QGLShader** slot)
{
    QByteArray source;
    QString problem;
    if (!readShaderFile(fileName, source, problem)) {
        report("Failed to compile " + fileName, problem);
        return false;
    }
    *slot = new QGLShader(QGLShader::ShaderType(type), m_widget->context());
    QString title;
    QString log;
    // Stops at the first failing step and titles the problem after that step. With linkEachShader,
    // the program is linked and bound after each shader, and released again on success.
    if (!(*slot)->compileSourceCode(source)) {
        title = "Failed to compile " + fileName;
        log = (*slot)->log();
    } else if (!m_program->addShader(*slot)) {
        title = "Failed to add " + fileName;
        log = m_program->log();
    } else if (m_profile.linkEachShader && !m_program->link()) {
        title = "Failed to link " + fileName;
        log = m_program->log();
    } else if (m_profile.linkEachShader && !m_program->bind()) {
        title = "Failed to enable " + fileName;
        log = m_program->log();
    }
    if (title.isEmpty()) {
        if (m_profile.linkEachShader)
            m_program->release();
        return true;
    }
    report(title, log.isEmpty() ? QString("\"%1\": no further details.").arg(fileName) : log);
    // The shader is taken out of the program before it is deleted, so the program keeps no pointer
    // to it.
    if (m_program->shaders().contains(*slot))
        m_program->removeShader(*slot);
    delete *slot;
    *slot = nullptr;
    return false;
}

bool ShaderProgramHeatMapRenderer::linkShaderProgram()
{
    if (m_program->link())
        return true;
    report("Failed to link shaders", m_program->log());
    return false;
}

bool ShaderProgramHeatMapRenderer::findInputs()
{
    // intensitySampler is always required; heatMapSampler is required only when a colour ramp is
    // drawn.
    m_intensitySamplerLocation = m_program->uniformLocation("intensitySampler");
    if (m_intensitySamplerLocation < 0) {
        report(m_profile.fragmentProblemTitle, "Can't find intensitySampler");
        return false;
    }
    if (m_colorRamp) {
        m_heatMapSamplerLocation = m_program->uniformLocation("heatMapSampler");
        if (m_heatMapSamplerLocation < 0) {
            report(m_profile.fragmentProblemTitle, "Can't find heatMapSampler");
            return false;
        }
    }
    return true;
}

void ShaderProgramHeatMapRenderer::buildProgram()
{
    m_program = new QGLShaderProgram(m_widget->context());
    // The fragment shader always goes in first; a failure at any step skips the remaining ones.
    bool built = addShaderFile(QGLShader::Fragment, m_profile.fragmentShaderFile, &m_fragmentShader);
    // Linked one shader at a time, the samplers are looked for before the vertex shader comes.
    if (built && m_profile.linkEachShader)
        built = findInputs();
    built = built && addShaderFile(QGLShader::Vertex, m_profile.vertexShaderFile, &m_vertexShader);
    // Without per-shader linking, the program is linked once, after both shaders are in.
    if (built && !m_profile.linkEachShader)
        built = linkShaderProgram() && findInputs();
    if (built && m_profile.quadThroughAttributes) {
        // Attributes are known only to the linked program, and only through the attribute lookup.
        m_vertexLocation = m_program->attributeLocation("vertex");
        m_texcoordLocation = m_program->attributeLocation("texcoord0");
        if (m_vertexLocation < 0) {
            report(m_profile.fragmentProblemTitle, "Can't find vertex");
            built = false;
        } else if (m_texcoordLocation < 0) {
            report(m_profile.vertexProblemTitle, "Can't find texcoord0");
            built = false;
        }
    }
    // Any failure drops everything, so a null m_program means there is no usable program;
    // isDisabled() then decides whether the fixed-function quad is still drawn.
    if (!built)
        deleteProgram();
}

void ShaderProgramHeatMapRenderer::deleteProgram()
{
    delete m_program;
    m_program = nullptr;
    delete m_fragmentShader;
    m_fragmentShader = nullptr;
    delete m_vertexShader;
    m_vertexShader = nullptr;
    // -1 is the value Qt's location lookups give for "not found".
    m_intensitySamplerLocation = -1;
    m_heatMapSamplerLocation = -1;
    m_vertexLocation = -1;
    m_texcoordLocation = -1;
}

bool ShaderProgramHeatMapRenderer::createHeatMapFramebuffer(QGLFramebufferObject** slot)
{
    if (!m_widget)
        return false;
    // Made current first, so the framebuffer belongs to the widget's context.
    m_widget->makeCurrent();
    if (!m_widget->context() || !m_widget->context()->isValid())
        return false;
    // A square of the profile's size, with a 2D texture attachment that the resolve passes sample.
    auto* framebuffer = new QGLFramebufferObject(m_profile.framebufferSize, m_profile.framebufferSize,
        GL_TEXTURE_2D);
    if (!framebuffer->isValid()) {
        delete framebuffer;
        report("Heat map unavailable",
            QString("The %1 × %1 heat-map framebuffer could not be made.").arg(m_profile.framebufferSize));
        return false;
    }
    *slot = framebuffer;
    return true;
}

void ShaderProgramHeatMapRenderer::deleteHeatMapFramebuffer(QGLFramebufferObject** slot)
{
    if (!*slot)
        return;
    // The widget's context is made current, so the framebuffer is deleted in the context that made
    // it.
    if (m_widget)
        m_widget->makeCurrent();
    delete *slot;
    *slot = nullptr;
}

void ShaderProgramHeatMapRenderer::deleteFramebuffers()
{
    for (auto& entry : m_framebuffers)
        deleteHeatMapFramebuffer(&entry.second);
    m_framebuffers.clear();
    m_framebufferFailed.clear();
}

QGLFramebufferObject* ShaderProgramHeatMapRenderer::framebuffer(const ScatterPointSet* set) const
{
    const auto found = m_framebuffers.find(set);
    return found == m_framebuffers.end() ? nullptr : found->second;
}

int ShaderProgramHeatMapRenderer::framebufferCount() const
{
    return int(m_framebuffers.size());
}

void ShaderProgramHeatMapRenderer::tabPageChanged(const ScatterPointSet* set, int page)
{
    // Any page change clears a past failure, so the set may try for a framebuffer again.
    m_framebufferFailed.erase(set);
    auto found = m_framebuffers.find(set);
    if (isHeatMapPage(page)) {
        // Before the view's first paint there is no context yet: the set gets its framebuffer
        // when it is first drawn.
        if (found == m_framebuffers.end() && m_widget && !m_featuresMissing) {
            // A failed creation is remembered, so accumulate() does not retry it on every frame.
            QGLFramebufferObject* framebuffer = nullptr;
            if (createHeatMapFramebuffer(&framebuffer))
                m_framebuffers[set] = framebuffer;
            else
                m_framebufferFailed.insert(set);
        }
        return;
    }
    // Leaving the colour pages frees the set's framebuffer straight away.
    if (found != m_framebuffers.end()) {
        deleteHeatMapFramebuffer(&found->second);
        m_framebuffers.erase(found);
    }
}

void ShaderProgramHeatMapRenderer::beginFrame(int viewportWidth, int viewportHeight)
{
    m_viewportWidth = viewportWidth;
    m_viewportHeight = viewportHeight;
    // The per-frame list of sets and the count of resolved sets start empty on every frame.
    m_frame.clear();
    m_resolves = 0;
}

void ShaderProgramHeatMapRenderer::accumulate(const HeatMapBatch& batch)
{
    // Disabled renderers, empty batches and batches without a set draw nothing; with a colour
    // ramp, a batch without a colour texture is skipped too.
    if (isDisabled() || batch.count <= 0 || !batch.set)
        return;
    if (m_colorRamp && !batch.colorTexture)
        return;
    // A set's batches are chunks of one image only while they arrive one after another. A set
    // whose batches are interleaved with another set's is cleared again and recorded a second
    // time.
    const bool firstChunk = m_frame.empty() || m_frame.back().set != batch.set;
    if (firstChunk) {
        QGLFramebufferObject* framebuffer = this->framebuffer(batch.set);
        if (!framebuffer && !m_framebufferFailed.count(batch.set)) {
            // A set restored from a file reached its heat-map page before the view had a context.
            if (createHeatMapFramebuffer(&framebuffer))
                m_framebuffers[batch.set] = framebuffer;
            else
                m_framebufferFailed.insert(batch.set);
        }
        // Recorded even without a framebuffer, so that the set's other chunks are skipped too.
        m_frame.push_back({ batch.set, framebuffer, batch.colorTexture });
    }
    QGLFramebufferObject* framebuffer = m_frame.back().framebuffer;
    if (!framebuffer || !framebuffer->bind())
        return;
    // Points are drawn into the whole framebuffer; the outer push at the next line restores the
    // view's viewport at the end.
    const int size = m_profile.framebufferSize;
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, size, size);
    if (firstChunk) {
        // The inner push keeps the clear's colour and depth settings from outlasting the first
        // chunk.
        glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPopAttrib();
    }
    glEnable(GL_BLEND);
    // Sprites are weighted by their alpha only when the profile asks for it, the context has
    // OpenGL 1.5 and the set has a point texture. Otherwise colours simply add: two points of 0.25
    // meet at 0.5.
    if (m_profile.spritesWeightedByAlpha && m_openGL15 && batch.set->pointTexture) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        glDisable(GL_ALPHA_TEST);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    // Every set draws its own colours, whatever its sprite.
    glColorPointer(4, GL_UNSIGNED_BYTE, batch.stride, batch.colors);
    glVertexPointer(3, GL_FLOAT, batch.stride, batch.positions);
    glDrawArrays(GL_POINTS, 0, batch.count);
    glDisable(GL_BLEND);
    glPopAttrib();
    // Drawing goes back to the window's own framebuffer before the next batch or the resolve.
    framebuffer->release();
}

void ShaderProgramHeatMapRenderer::resolveAll()
{
    // The point-drawing state is reset before resolving, whether or not anything is resolved.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 1.0f);
    if (m_resolveEnabled && !isDisabled()) {
        if (m_profile.quadThroughAttributes)
            resolveThroughAttributes();
        else
            resolveFullScreen();
    }
    // The frame list is emptied even when resolving is switched off or disabled, so the next frame
    // starts clean.
    m_frame.clear();
}

void ShaderProgramHeatMapRenderer::resolveFullScreen()
{
    bool programEnabled = false;
    for (const FrameSet& entry : m_frame) {
        // Sets without a framebuffer, and ramp sets without a colour texture, are left out of the
        // image.
        if (!entry.framebuffer || (m_colorRamp && !entry.colorTexture))
            continue;
        // The program is bound once for all sets, with unit 0 holding the intensity and unit 1 the
        // ramp. A failed bind is retried for the next set, and meanwhile the quad shows the
        // added-up image itself.
        if (!programEnabled && m_program) {
            programEnabled = m_program->bind();
            m_program->setUniformValue(m_intensitySamplerLocation, 0);
            if (m_heatMapSamplerLocation >= 0)
                m_program->setUniformValue(m_heatMapSamplerLocation, 1);
        }
        glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
        // Where nothing was added up the quad leaves the scene alone.
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        glViewport(0, 0, m_viewportWidth, m_viewportHeight);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        // Identity matrices with a unit orthographic box map the quad's coordinates straight to
        // the viewport.
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        m_gl.glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, entry.colorTexture);
        if (entry.colorTexture) {
            // Full intensity reads the top of the ramp, not a blend with its bottom.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        m_gl.glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, entry.framebuffer->texture());
        glEnable(GL_TEXTURE_2D);
        // Without the program the added-up image itself is shown.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glDisable(GL_DEPTH_TEST);
        drawFullScreenQuad();
        // The texture-environment mode goes back to OpenGL's default before the state is restored.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        m_gl.glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        m_gl.glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopAttrib();
        // Counts the sets actually drawn over the view in this frame.
        ++m_resolves;
    }
    if (programEnabled) {
        m_program->release();
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
}

void ShaderProgramHeatMapRenderer::resolveThroughAttributes()
{
    bool any = false;
    // When no set has a framebuffer, the program is never bound and nothing is drawn.
    for (const FrameSet& entry : m_frame)
        any = any || entry.framebuffer;
    if (!any || !m_program || !m_program->bind())
        return;
    // The background rectangle: the view's size centred on the origin, y upwards.
    const float x = -float(m_viewportWidth) / 2.0f;
    const float y = float(m_viewportHeight) / 2.0f;
    const float w = float(m_viewportWidth);
    const float h = -float(m_viewportHeight);
    const GLfloat corners[8] = { x, y, x + w, y, x + w, y + h, x, y + h };
    const GLfloat texcoords[8] = { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f };

    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, m_viewportWidth, m_viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(x, x + w, y + h, y);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    // The added-up coverage decides how much of the scene shows through.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_program->setAttributeArray(m_vertexLocation, corners, 2);
    m_program->setAttributeArray(m_texcoordLocation, texcoords, 2);
    m_program->enableAttributeArray(m_vertexLocation);
    m_program->enableAttributeArray(m_texcoordLocation);
    // Only the intensity sampler is set on this path, always on unit 0.
    m_program->setUniformValue(m_intensitySamplerLocation, 0);
    m_gl.glActiveTexture(GL_TEXTURE0);
    for (const FrameSet& entry : m_frame) {
        if (!entry.framebuffer)
            continue;
        glBindTexture(GL_TEXTURE_2D, entry.framebuffer->texture());
        // The four corners drawn as a fan cover the view once for each set.
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        ++m_resolves;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    m_program->disableAttributeArray(m_vertexLocation);
    m_program->disableAttributeArray(m_texcoordLocation);
    m_program->release();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Unlike forgetContextObjects(), the framebuffers here are deleted with the widget's context made
// current.
void ShaderProgramHeatMapRenderer::release()
{
    deleteFramebuffers();
    deleteProgram();
    m_frame.clear();
}
