/*
 * Draws the scatter plot window's 3D view with legacy OpenGL, repainted by a repeating timer while
 * the widget is visible. Each paint asks every point tab of the window to rebuild its points and
 * joins their boxes in the frame of the first valid set's origin. It then fits the camera and
 * draws the background image, the grid planes with labels taken from a texture atlas, the plain
 * point sets (depth sorted or in tab order) and the heat-map sets, which go batch by batch to a
 * HeatMapRenderer. Texture ids live in the widget's GL context, so each method that touches GL
 * makes it current first and gives up when it is not valid. captureState and applyState carry the
 * background, plane options and camera to and from a saved state.
 */
#include "views/scatter3d/ScatterPlotWidget.h"

#include "core/Prompts.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "widgets/QtColorComboBox.h"
#include "core/ImageDecoding.h"

#include <GL/glu.h>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>
#include <cstddef>

#ifndef GL_POINT_SPRITE
// Defined only when the GL headers in use lack these point sprite names, so the calls below still
// compile.
#define GL_POINT_SPRITE 0x8861
#endif
#ifndef GL_COORD_REPLACE
#define GL_COORD_REPLACE 0x8862
#endif

// Built once on the first call and shared by every later call.
QFont scatterPlotLabelFont()
{
    static const QFont font("Times", 12, QFont::Bold);
    return font;
}

// The timer starts here and repeats every RepaintInterval; animationTimerUpdate skips hidden
// views. Mouse tracking also delivers moves with no button held, and mouseMoveEvent ignores those.
ScatterPlotWidget::ScatterPlotWidget(ScatterPlotWindow* window, Qt::WindowFlags flags,
    HeatMapRenderer* renderer)
    : QGLWidget(window, nullptr, flags)
    , m_window(window)
    , m_renderer(renderer)
{
    connect(&m_repaintTimer, &QTimer::timeout, this, &ScatterPlotWidget::animationTimerUpdate);
    setMouseTracking(true);
    setUpdatesEnabled(true);
    m_repaintTimer.setInterval(RepaintInterval);
    m_repaintTimer.setSingleShot(false);
    m_repaintTimer.start();
}

ScatterPlotWidget::~ScatterPlotWidget()
{
    releaseGL();
}

// Needs the context current; when it is not valid nothing is freed and the ids are left as they
// are. Emptying m_atlasTexts along with the label id keeps the atlas cache in step with having no
// texture.
void ScatterPlotWidget::releaseGL()
{
    makeCurrent();
    if (!context() || !context()->isValid())
        return;
    // The background came from bindTexture, so QGLWidget frees it; the label texture came from
    // glGenTextures, so plain glDeleteTextures frees it.
    if (m_backgroundTexture) {
        QGLWidget::deleteTexture(m_backgroundTexture);
        m_backgroundTexture = 0;
    }
    if (m_labelTexture) {
        glDeleteTextures(1, &m_labelTexture);
        m_labelTexture = 0;
        m_atlasTexts.clear();
    }
    if (m_renderer)
        m_renderer->release();
}

// Without a renderer a page change is dropped.
void ScatterPlotWidget::tabPageChanged(const ScatterPointSet* set, int page)
{
    if (m_renderer)
        m_renderer->tabPageChanged(set, page);
}

// Alpha is always 1; the colour shows at the next glClear in paintGL.
void ScatterPlotWidget::setClearColor(const QColor& color)
{
    makeCurrent();
    glClearColor(color.red() / 255.0f, color.green() / 255.0f, color.blue() / 255.0f, 1.0f);
}

// The old id is deleted only after the new image is bound, so a failed upload leaves the previous
// texture and id in place. It returns false for an invalid context, a null image or a zero id from
// bindTexture; *textureId must hold 0 or a texture of this context.
bool ScatterPlotWidget::uploadTexture(const QImage& image, unsigned int* textureId)
{
    makeCurrent();
    if (!context() || !context()->isValid() || image.isNull())
        return false;
    const GLuint id = bindTexture(image, GL_TEXTURE_2D, GL_RGBA);
    if (!id)
        return false;
    if (*textureId)
        QGLWidget::deleteTexture(*textureId);
    *textureId = id;
    return true;
}

// An id of 0 means there is nothing to free; with an invalid context the id stays set.
void ScatterPlotWidget::deleteTexture(unsigned int* textureId)
{
    if (!*textureId)
        return;
    makeCurrent();
    if (!context() || !context()->isValid())
        return;
    QGLWidget::deleteTexture(*textureId);
    *textureId = 0;
}

// An empty name, a failed decode or a failed upload returns false and leaves the previous
// background and file name as they were. On success the kept value is forgotten, so captureState
// saves the name that actually loaded.
bool ScatterPlotWidget::loadBackgroundImage(const QString& fileName)
{
    QImage image;
    if (fileName.isEmpty() || !decodeImageFile(fileName, image)
        || !uploadTexture(image, &m_backgroundTexture))
        return false;
    m_backgroundTextureFilename = fileName;
    m_keptBackgroundTexture.forget();
    return true;
}

// The kept value goes too, so a background that failed to load is not saved again after the user
// clears it.
void ScatterPlotWidget::clearBackground()
{
    deleteTexture(&m_backgroundTexture);
    m_backgroundTextureFilename.clear();
    m_keptBackgroundTexture.forget();
}

void ScatterPlotWidget::animationTimerUpdate()
{
    // A hidden view (closed, minimised or in a hidden workspace tab) costs nothing.
    if (!isVisible())
        return;
    updateGL();
}

// The clear colour comes from the window's background combo, or white when there is no window or
// its colour is invalid. The two version flags are read here once: m_openGL15 lets
// setPointSpriteState use sprites and blending, and m_openGL2 lets paintGL draw axis labels.
void ScatterPlotWidget::initializeGL()
{
    const QColor background = m_window ? m_window->backgroundColorCombobox->selectedColor() : QColor(Qt::white);
    const QColor clear = background.isValid() ? background : QColor(Qt::white);
    glClearColor(clear.red() / 255.0f, clear.green() / 255.0f, clear.blue() / 255.0f, 1.0f);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glPointSize(5.0f);
    const QGLFormat::OpenGLVersionFlags flags = QGLFormat::openGLVersionFlags();
    m_openGL15 = flags.testFlag(QGLFormat::OpenGL_Version_1_5);
    if (m_openGL15)
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    m_openGL2 = flags.testFlag(QGLFormat::OpenGL_Version_2_0);
    if (m_renderer)
        m_renderer->initialize(this);
}

// m_backgroundRect is centred on the origin with y flipped: for 800x600 it spans x -400..400 from
// top 300 with height -600, which gluOrtho2D in paintGL turns into -400..400 by -300..300. A zero
// size skips the projection, whose aspect would divide by zero; paintGL sets its own projection
// from the camera anyway.
void ScatterPlotWidget::resizeGL(int width, int height)
{
    glViewport(0, 0, width, height);
    m_backgroundRect = QRectF(-float(width) / 2.0f, float(height) / 2.0f, width, -height);
    if (width != 0 && height != 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, double(float(width) / float(height)), 0.1, 10000.0);
        glMatrixMode(GL_MODELVIEW);
    }
}

void ScatterPlotWidget::setPointSpriteState(float pointSize, unsigned int texture)
{
    glPointSize(pointSize);
    if (!m_openGL15) {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_POINT_SPRITE);
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The sprite is modulated by each point's colour. The alpha test drops almost fully
    // transparent texels so they write no depth that would hide points drawn later behind the
    // sprite's corners.
    if (texture) {
        // The sprite shapes the point: smoothing would only add a costly coverage pass.
        glDisable(GL_POINT_SMOOTH);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0039f);
    } else {
        // With no texture the point is a smoothed disc, and alpha testing is turned off again
        // since an earlier textured set may have left it on.
        glEnable(GL_POINT_SMOOTH);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_ALPHA_TEST);
        glAlphaFunc(GL_ALWAYS, 1.0f);
    }
    glEnable(GL_POINT_SPRITE);
}

// Each channel follows its own axis: the point's offset inside the box as a fraction of that axis'
// extent, mixed linearly between the set's minColor and maxColor. For a box with x 0..10, p.x 2.5,
// min red 0 and max red 200, the fraction is 0.25 and red becomes 50. An axis of zero extent gives
// the low colour; alpha is left as it is.
void ScatterPlotWidget::colorPointsByPosition(DepthSortedPoint* points, int count, const AABB& box)
{
    if (count <= 0)
        return;
    const float extent[3] = { box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z };
    for (int i = 0; i < count; ++i) {
        DepthSortedPoint& p = points[i];
        const ScatterPointSet* set = p.source;
        if (!set)
            continue;
        const QColor& lo = set->minColor;
        const QColor& hi = set->maxColor;
        const float value[3] = { p.x - box.min.x, p.y - box.min.y, p.z - box.min.z };
        // The colour is written into the entries themselves, which is why paintGL hands in the
        // sorter's storage.
        unsigned char* channel[3] = { &p.red, &p.green, &p.blue };
        const int low[3] = { lo.red(), lo.green(), lo.blue() };
        const int high[3] = { hi.red(), hi.green(), hi.blue() };
        for (int axis = 0; axis < 3; ++axis) {
            float fraction = extent[axis] > 0.0f ? value[axis] / extent[axis] : 0.0f;
            // Points outside the box (or NaN) take the nearest end's colour, never a wrapped one.
            if (!(fraction > 0.0f))
                fraction = 0.0f;
            if (fraction > 1.0f)
                fraction = 1.0f;
            const int c = low[axis] + int(float(high[axis] - low[axis]) * fraction);
            *channel[axis] = (unsigned char)(c < 0 ? 0 : (c > 255 ? 255 : c));
        }
    }
}

// Lines lie on three planes through the cube's low corner: z = lo.z, x = lo.x and y = lo.y. A
// single tick draws only the three axis lines from that corner, since the spacing below would
// divide by zero.
void ScatterPlotWidget::drawGridPlanes(const AABB& box, int ticks)
{
    const Vec3f lo = box.cubeMin();
    const Vec3f hi = box.cubeMax();
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    if (ticks == 1) {
        glBegin(GL_LINE_STRIP);
        glVertex3f(hi.x, lo.y, lo.z);
        glVertex3f(lo.x, lo.y, lo.z);
        glVertex3f(lo.x, hi.y, lo.z);
        glEnd();
        glBegin(GL_LINES);
        glVertex3f(lo.x, lo.y, lo.z);
        glVertex3f(lo.x, lo.y, hi.z);
        glEnd();
        return;
    }
    if (ticks <= 0)
        return;
    // For example, a largest extent of 10 with 5 ticks gives a step of 2.5 and lines at lo + 0,
    // 2.5, 5, 7.5 and 10 on each axis.
    const float step = box.largestExtent() * (1.0f / float(ticks - 1));
    glBegin(GL_LINES);
    for (int i = 0; i < ticks; ++i) {
        const float ax = lo.x + float(i) * step;
        const float ay = lo.y + float(i) * step;
        const float az = lo.z + float(i) * step;
        // For each y value, one line runs along x on the z = lo.z plane and one along z on the x =
        // lo.x plane; the z and x values below do the same on their planes.
        glVertex3f(hi.x, ay, lo.z);
        glVertex3f(lo.x, ay, lo.z);
        glVertex3f(lo.x, ay, lo.z);
        glVertex3f(lo.x, ay, hi.z);
        glVertex3f(hi.x, lo.y, az);
        glVertex3f(lo.x, lo.y, az);
        glVertex3f(lo.x, lo.y, az);
        glVertex3f(lo.x, hi.y, az);
        glVertex3f(ax, hi.y, lo.z);
        glVertex3f(ax, lo.y, lo.z);
        glVertex3f(ax, lo.y, lo.z);
        glVertex3f(ax, lo.y, hi.z);
    }
    glEnd();
}

// Axis names sit just past the far end of each axis, by 1% of the box's extent on that axis. Tick
// labels sit at the grid line positions, 0.1 units outside the low edges. Every call appends to
// m_labels, which paintGL empties at the start of each frame.
void ScatterPlotWidget::collectAxisLabels(const AABB& box, int ticks)
{
    const Vec3f lo = box.cubeMin();
    const Vec3f hi = box.cubeMax();
    m_labels.push_back({ Vec3f(hi.x + 0.01f * (box.max.x - box.min.x), lo.y, lo.z), "X", true });
    m_labels.push_back({ Vec3f(lo.x, hi.y + 0.01f * (box.max.y - box.min.y), lo.z), "Y", true });
    m_labels.push_back({ Vec3f(lo.x, lo.y, hi.z + 0.01f * (box.max.z - box.min.z)), "Z", true });
    if (ticks <= 1)
        return;
    const float step = box.largestExtent() * (1.0f / float(ticks - 1));
    const double origin[3] = { m_stats.originX, m_stats.originY, m_stats.originZ };
    const QByteArray format = tickLabelFormat().toLatin1();
    for (int i = 0; i < ticks; ++i) {
        // The text is the origin plus the local coordinate, put through the tick format: with
        // origin X 1000, v.x 2.5 and "%3.2f" the label reads "1002.50".
        const Vec3f v(lo.x + float(i) * step, lo.y + float(i) * step, lo.z + float(i) * step);
        // Labels show the data's own values: the view draws relative to an origin.
        m_labels.push_back({ Vec3f(v.x, lo.y - 0.1f, lo.z), QString::asprintf(format.constData(), origin[0] + v.x), false });
        m_labels.push_back({ Vec3f(lo.x - 0.1f, v.y, lo.z), QString::asprintf(format.constData(), origin[1] + v.y), false });
        m_labels.push_back({ Vec3f(lo.x - 0.1f, lo.y, v.z), QString::asprintf(format.constData(), origin[2] + v.z), false });
    }
}

// Falls back to "%3.2f" when there is no window or the option is empty.
QString ScatterPlotWidget::tickLabelFormat() const
{
    const QString format = m_window ? m_window->options().tickLabelFormat : QString();
    return format.isEmpty() ? QStringLiteral("%3.2f") : format;
}

// Uses bold Times when there is no window or the labelFont option is set, and the default QFont
// otherwise.
QFont ScatterPlotWidget::axisNameFont() const
{
    return !m_window || m_window->options().labelFont ? scatterPlotLabelFont() : QFont();
}

QStringList ScatterPlotWidget::lastLabelTexts() const
{
    QStringList texts;
    for (const Label& label : m_labels)
        texts << label.text;
    return texts;
}

// Uses the matrices and viewport that paintGL captured this frame. It returns false when
// gluProject fails, when the point lies outside the 0..1 depth range (before the near or past the
// far plane), or when the result is not finite.
bool ScatterPlotWidget::projectToWindow(const Vec3f& p, double& wx, double& wy, double& wz) const
{
    if (gluProject(p.x, p.y, p.z, m_modelView, m_projection, m_viewport, &wx, &wy, &wz) != GL_TRUE)
        return false;
    return wz >= 0.0 && wz <= 1.0 && std::isfinite(wx) && std::isfinite(wy);
}

// GL window y counts up from the bottom and widget pixels count down from the top: with a viewport
// 600 high, wy 100 becomes pixel y 500.
bool ScatterPlotWidget::projectToWidget(const Vec3f& p, QPointF& pixel) const
{
    double wx = 0, wy = 0, wz = 0;
    if (!projectToWindow(p, wx, wy, wz))
        return false;
    pixel = QPointF(wx, double(m_viewport[3]) - wy);
    return true;
}

// Packs every label's text into one texture. It is rebuilt only when there is no texture yet or
// the texts or the axis font differ from the last build; otherwise the cell layout from that build
// stays valid.
void ScatterPlotWidget::updateLabelAtlas()
{
    QStringList texts;
    texts.reserve(int(m_labels.size()));
    for (const Label& label : m_labels)
        texts << label.text;
    const QFont axisFont = axisNameFont();
    if (m_labelTexture && texts == m_atlasTexts && axisFont == m_atlasAxisFont)
        return;
    m_atlasTexts = texts;
    m_atlasAxisFont = axisFont;

    // Cells in rows of at most AtlasWidth pixels (wider only for a longer text).
    static const int AtlasWidth = 512;
    static const int Padding = 1;
    // Measured on an image, as they are drawn.
    static QImage metricsDevice(1, 1, QImage::Format_RGBA8888_Premultiplied);
    const QFont tickFont;
    const QFontMetrics axisMetrics(axisFont, &metricsDevice);
    const QFontMetrics tickMetrics(tickFont, &metricsDevice);
    m_labelCells.assign(m_labels.size(), LabelCell());
    int atlasWidth = AtlasWidth;
    int x = 0, y = 0, rowHeight = 0;
    // Shelf packing: cells go left to right, and a new row starts when a cell would cross the
    // width, except for the first cell of a row. A text wider than 512 therefore widens the whole
    // atlas. With x 480 and a 40-pixel cell in a 512-wide atlas, the cell starts a new row.
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const QFontMetrics& metrics = m_labels[i].axisName ? axisMetrics : tickMetrics;
        const QRect bounds = metrics.boundingRect(m_labels[i].text)
                                 .adjusted(-Padding, -Padding, Padding, Padding);
        if (x > 0 && x + bounds.width() > atlasWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        m_labelCells[i].cell = QRect(QPoint(x, y), bounds.size());
        // The bounding rect's top-left is relative to the text's baseline; drawing at cell.topLeft
        // - offset puts the glyphs inside the cell, and drawAxisLabels adds the offset to the
        // anchor so the baseline sits on the anchor.
        m_labelCells[i].offset = bounds.topLeft();
        atlasWidth = std::max(atlasWidth, bounds.width());
        x += bounds.width();
        rowHeight = std::max(rowHeight, bounds.height());
    }
    // The height is at least 1, so the image is never empty.
    m_atlasSize = QSize(atlasWidth, std::max(1, y + rowHeight));

    // Premultiplied RGBA8888 bytes match the GL_RGBA / GL_UNSIGNED_BYTE upload below, and being
    // premultiplied is why drawAxisLabels blends with GL_ONE.
    QImage atlas(m_atlasSize, QImage::Format_RGBA8888_Premultiplied);
    atlas.fill(Qt::transparent);
    {
        QPainter painter(&atlas);
        painter.setPen(Qt::black);
        for (std::size_t i = 0; i < m_labels.size(); ++i) {
            painter.setFont(m_labels[i].axisName ? axisFont : tickFont);
            const LabelCell& c = m_labelCells[i];
            painter.drawText(c.cell.topLeft() - c.offset, m_labels[i].text);
        }
    }
    // The id is generated once and reused; each rebuild replaces its image.
    if (!m_labelTexture)
        glGenTextures(1, &m_labelTexture);
    glBindTexture(GL_TEXTURE_2D, m_labelTexture);
    // Rows of 4-byte pixels are always 4-aligned. Nearest filtering keeps text sharp because the
    // quads map texels to pixels 1:1.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_atlasSize.width(), m_atlasSize.height(), 0, GL_RGBA,
        GL_UNSIGNED_BYTE, atlas.constBits());
}

// Pushes the enable, colour, texture and current state together with both matrices, and restores
// them at the end, so the grid and point state around it is untouched.
void ScatterPlotWidget::drawAxisLabels()
{
    if (m_labels.empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    updateLabelAtlas();
    const int h = height();
    // Each label is a quad of its text at the depth of its anchor, in window coordinates, and
    // is depth tested against what is drawn already; points drawn later in front of it cover
    // it, those behind its letters are hidden by them.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Top-left origin with y down matches widget pixels; depth runs 0..1, so a vertex at z = -wz
    // lands at depth wz.
    glOrtho(0, width(), h, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, m_labelTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Size of one texel in texture coordinates, used to turn cell pixels into s and t.
    const float u = 1.0f / float(m_atlasSize.width());
    const float v = 1.0f / float(m_atlasSize.height());
    glBegin(GL_QUADS);
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        double wx = 0, wy = 0, wz = 0;
        if (!projectToWindow(m_labels[i].position, wx, wy, wz))
            continue;
        const LabelCell& c = m_labelCells[i];
        // The anchor is rounded to whole pixels so the nearest-filtered texels fall 1:1 on screen.
        const QPoint origin(qRound(wx), qRound(double(h) - wy));
        const QRect screen(origin + c.offset, c.cell.size());
        // Negated because glOrtho with near 0 and far 1 maps eye z of -wz to depth wz, the
        // anchor's own depth.
        const float z = float(-wz);
        const float s0 = float(c.cell.left()) * u, s1 = float(c.cell.left() + c.cell.width()) * u;
        const float t0 = float(c.cell.top()) * v, t1 = float(c.cell.top() + c.cell.height()) * v;
        const float x0 = float(screen.left()), x1 = float(screen.left() + screen.width());
        const float y0 = float(screen.top()), y1 = float(screen.top() + screen.height());
        glTexCoord2f(s0, t0);
        glVertex3f(x0, y0, z);
        glTexCoord2f(s1, t0);
        glVertex3f(x1, y0, z);
        glTexCoord2f(s1, t1);
        glVertex3f(x1, y1, z);
        glTexCoord2f(s0, t1);
        glVertex3f(x0, y1, z);
        // Only labels that projected are recorded, with their screen rect and depth; the stats
        // count only these.
        m_drawnLabels.push_back({ m_labels[i].text, QRectF(screen), wz, m_labels[i].axisName });
    }
    glEnd();
    m_stats.labels = int(m_drawnLabels.size());
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Draws in batches of at most MaxBatch points, for example 2*MaxBatch + 1 points in three calls,
// the last holding one point. The pointers stride over DepthSortedPoint entries, so the colour
// pointer reads four consecutive bytes starting at red.
void ScatterPlotWidget::drawPoints(DepthSortedPoint* points, int count)
{
    const int stride = int(sizeof(DepthSortedPoint));
    for (int start = 0; start < count; start += MaxBatch) {
        const int n = std::min(MaxBatch, count - start);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, &points[start].red);
        glVertexPointer(3, GL_FLOAT, stride, &points[start].x);
        glDrawArrays(GL_POINTS, 0, n);
        m_stats.pointsDrawn += n;
        ++m_stats.drawCalls;
    }
}

// Options are copied once per frame. A zero-sized view stops after the clear unless drawEmptyView
// is set, and in that case the projection is not touched.
void ScatterPlotWidget::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const ScatterPlotOptions options = m_window ? m_window->options() : ScatterPlotOptions();
    const int w = qMax(0, width());
    const int h = qMax(0, height());
    const bool noSize = w == 0 || h == 0;
    if (noSize && !options.drawEmptyView)
        return;
    // Stats and both label lists start empty each frame; m_frames counts painted frames.
    m_stats = FrameStats();
    m_labels.clear();
    m_drawnLabels.clear();
    ++m_frames;
    glViewport(0, 0, w, h);
    glEnable(GL_POINT_SMOOTH);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);

    // 1. Point sets and their union box, in the frame of the first set's origin.
    const QList<ScatterPlotPointTab*> tabs = m_window ? m_window->tabs() : QList<ScatterPlotPointTab*>();
    AABB box;
    bool originChosen = false;
    for (ScatterPlotPointTab* tab : tabs) {
        tab->buildPoints();
        const ScatterPointSet& set = tab->points();
        if (!tab->boundingBox().valid)
            continue;
        // The first tab with a valid box fixes the origin. Every other set is shifted by the
        // difference of origins, which is computed in double and only then narrowed to float so
        // that large absolute coordinates keep their precision: origins 1000 and 1003 give an
        // offset of 3.
        if (!originChosen) {
            m_stats.originX = set.originX;
            m_stats.originY = set.originY;
            m_stats.originZ = set.originZ;
            originChosen = true;
        }
        const Vec3f offset(float(set.originX - m_stats.originX), float(set.originY - m_stats.originY),
            float(set.originZ - m_stats.originZ));
        const AABB& b = tab->boundingBox();
        box.extend(b.min + offset);
        box.extend(b.max + offset);
    }
    // Nothing to show (no tab, empty results): the default cube keeps the view finite.
    if (!box.valid)
        box = AABB(Vec3f(-100.0f, -100.0f, -100.0f), Vec3f(100.0f, 100.0f, 100.0f));
    m_stats.unionBox = box;

    // 2. Camera.
    const Vec3f centre = box.centre();
    // Near and far planes scale with the camera distance: a distance of 500 with factors 0.01 and
    // 10 gives 5 and 5000.
    m_camera.fitIfPending(box.largestExtent());
    if (!noSize) {
        m_stats.nearPlane = double(m_camera.distance) * options.nearPlaneFactor;
        m_stats.farPlane = double(m_camera.distance) * options.farPlaneFactor;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(60.0, double(float(w) / float(h)), m_stats.nearPlane, m_stats.farPlane);
        glMatrixMode(GL_MODELVIEW);
    }
    float modelView[16];
    m_camera.modelViewMatrix(centre, modelView);
    glLoadMatrixf(modelView);
    Vec3f eye;
    Vec3f direction;
    m_camera.eyeAndDirection(centre, eye, direction);
    // Saved for projectToWindow, which places the axis labels later in this frame.
    glGetDoublev(GL_MODELVIEW_MATRIX, m_modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
    glGetIntegerv(GL_VIEWPORT, m_viewport);

    // 3. Points of the plain sets, back to front; heat-map sets need no order (they add up).
    const bool sorting = options.depthSorting;
    int plainCount = 0;
    QList<const ScatterPointSet*> heatMapSets;
    QList<Vec3f> heatMapOffsets;
    for (ScatterPlotPointTab* tab : tabs) {
        const ScatterPointSet& set = tab->points();
        if (set.isHeatMap()) {
            heatMapSets.append(&set);
            heatMapOffsets.append(Vec3f(float(set.originX - m_stats.originX),
                float(set.originY - m_stats.originY), float(set.originZ - m_stats.originZ)));
        } else if (set.colorMode >= 0 && set.colorMode <= ScatterPointSet::RGBFromColumn) {
            plainCount += int(set.count);
        }
    }
    PointDepthSorter sorter(plainCount, eye.x, eye.y, eye.z, direction.x, direction.y, direction.z);
    for (ScatterPlotPointTab* tab : tabs) {
        const ScatterPointSet& set = tab->points();
        if (set.isHeatMap() || set.colorMode < 0 || set.colorMode > ScatterPointSet::RGBFromColumn)
            continue;
        const Vec3f offset(float(set.originX - m_stats.originX), float(set.originY - m_stats.originY),
            float(set.originZ - m_stats.originZ));
        DepthSortedPoint entry;
        entry.source = &set;
        for (unsigned int i = 0; i < set.count; ++i) {
            const ScatterPoint& p = set.points[i];
            entry.x = p.x + offset.x;
            entry.y = p.y + offset.y;
            entry.z = p.z + offset.z;
            entry.red = p.red;
            entry.green = p.green;
            entry.blue = p.blue;
            entry.alpha = p.alpha;
            sorter.addPoint(entry);
        }
    }
    // Without sorting, the entries stay in the order they were added, tab by tab.
    if (sorting)
        sorter.sortAndBatch();

    // 4. Background.
    if (m_backgroundTexture) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluOrtho2D(m_backgroundRect.x(), m_backgroundRect.x() + m_backgroundRect.width(),
            m_backgroundRect.y() + m_backgroundRect.height(), m_backgroundRect.y());
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // Blending stays as the last points left it: an image with transparency is blended.
        glDisable(GL_DEPTH_TEST);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        drawTexture(m_backgroundRect, m_backgroundTexture, GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    // 5. Grid planes and axis labels, before the points.
    if (m_window && m_window->showPlanesCheckBox->isChecked()) {
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDisable(GL_POINT_SPRITE);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        const int ticks = m_window->ticksPerPlaneSpinbox->value();
        drawGridPlanes(box, ticks);
        if (m_openGL2) {
            collectAxisLabels(box, ticks);
            drawAxisLabels();
        }
    }

    // 6. Points.
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // drawRun applies the first entry's set to the whole run, so each run must hold points of one
    // set. Colouring by position writes into the sorter's entries against this frame's union box.
    const auto drawRun = [&](DepthSortedPoint* start, int n) {
        const ScatterPointSet* set = start->source;
        setPointSpriteState(set->pointSize, set->pointTexture);
        if (set->colorMode == ScatterPointSet::ByPosition)
            colorPointsByPosition(start, n, box);
        drawPoints(start, n);
    };
    if (sorting) {
        for (int b = 0; b < sorter.batchCount(); ++b)
            drawRun(sorter.batchStart(b), sorter.batchSize(b));
    } else if (sorter.count() > 0) {
        // Unsorted: the entries are in tab order, so runs of one set are contiguous.
        DepthSortedPoint* entries = const_cast<DepthSortedPoint*>(sorter.entries());
        int start = 0;
        // Sources A, A, B give runs [0, 2) and [2, 3); i reaching count flushes the last run.
        for (int i = 1; i <= sorter.count(); ++i)
            if (i == sorter.count() || entries[i].source != entries[start].source) {
                drawRun(entries + start, i - start);
                start = i;
            }
    }

    // 7. Heat maps: each set added up whole, then resolved once.
    if (!heatMapSets.isEmpty() && m_renderer && !m_renderer->isDisabled()) {
        const bool colorImages = options.heatMapColorTextures;
        m_renderer->beginFrame(w, h);
        for (int s = 0; s < heatMapSets.size(); ++s) {
            const ScatterPointSet* set = heatMapSets.at(s);
            const unsigned int colorTexture = colorImages ? set->heatMapColorTexture() : 0;
            if (set->count == 0 || (colorImages && !colorTexture))
                continue;
            const Vec3f offset = heatMapOffsets.at(s);
            // The scratch buffer is reused across sets and frames; each batch below points into
            // it, so it must not be resized until the batch has been accumulated.
            m_scratch.resize(set->count);
            for (unsigned int i = 0; i < set->count; ++i) {
                const ScatterPoint& p = set->points[i];
                DepthSortedPoint& e = m_scratch[i];
                e.x = p.x + offset.x;
                e.y = p.y + offset.y;
                e.z = p.z + offset.z;
                e.red = p.red;
                e.green = p.green;
                e.blue = p.blue;
                e.alpha = p.alpha;
                e.source = set;
            }
            setPointSpriteState(set->pointSize, set->pointTexture);
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_COLOR_ARRAY);
            ++m_stats.heatMapSets;
            for (int start = 0; start < int(set->count); start += MaxBatch) {
                HeatMapBatch batch;
                batch.set = set;
                batch.colorTexture = colorTexture;
                batch.positions = &m_scratch[start].x;
                batch.colors = &m_scratch[start].red;
                batch.stride = int(sizeof(DepthSortedPoint));
                batch.count = std::min(MaxBatch, int(set->count) - start);
                m_renderer->accumulate(batch);
                m_stats.pointsDrawn += batch.count;
                ++m_stats.drawCalls;
            }
        }
        m_renderer->resolveAll();
    }

    // 8. Back to a known state.
    glMatrixMode(GL_MODELVIEW);
    glDepthMask(GL_TRUE);
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_ALWAYS, 1.0f);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_POINT_SPRITE);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGetError();
    reportHeatMapProblem();
}

// At most one problem is shown: once m_problemReported is set, this file never clears it, and
// takeProblem is no longer called.
void ScatterPlotWidget::reportHeatMapProblem()
{
    if (m_problemReported || !m_renderer)
        return;
    const HeatMapProblem problem = m_renderer->takeProblem();
    if (problem.isEmpty())
        return;
    m_problemReported = true;
    // A modal box opened inside the paint would re-enter it from the repaint timer: the
    // message waits until the paint has returned.
    QMetaObject::invokeMethod(this, [this, problem]() {
        Prompts::instance().message(QMessageBox::Warning, this, problem.title, problem.text, QMessageBox::Ok);
    }, Qt::QueuedConnection);
}

void ScatterPlotWidget::mousePressEvent(QMouseEvent* event)
{
    // Records where a drag starts; the moves below continue from it.
    m_camera.press(event->x(), event->y());
}

void ScatterPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    // When both buttons are held, the left-button drag wins.
    if (event->buttons() & Qt::LeftButton)
        m_camera.dragLeft(event->x(), event->y());
    else if (event->buttons() & Qt::RightButton)
        m_camera.dragRight(event->x(), event->y());
}

void ScatterPlotWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left double click resets the view.
    if (event->button() == Qt::LeftButton)
        m_camera.resetView();
}

void ScatterPlotWidget::on_backgroundButton_released()
{
    const QString fileName = Prompts::instance().openFileName(this, tr("Open Image"), QString(),
        tr("Image Files (*.png *.jpg *.bmp *.dds)"));
    // An empty name means the dialog was cancelled.
    if (!fileName.isEmpty())
        loadBackgroundImage(fileName);
}

void ScatterPlotWidget::on_clearBackgroundButton_released()
{
    clearBackground();
}

void ScatterPlotWidget::on_ScatterPlotPointTab_pointRadiusSpinBox_valueChanged(int value)
{
    // Takes effect at once, although each paint sets every set's own size through
    // setPointSpriteState.
    makeCurrent();
    if (context() && context()->isValid())
        glPointSize(float(value));
}

// Fixed pairs of height and angle for the axis and perspective views.
void ScatterPlotWidget::on_xAxisRadioButton_released() { m_camera.setOrientation(0.0f, -90.0f); }

void ScatterPlotWidget::on_yAxisRadioButton_released() { m_camera.setOrientation(90.0f, 0.0f); }

void ScatterPlotWidget::on_zAxisRadioButton_released() { m_camera.setOrientation(0.0f, 0.0f); }

void ScatterPlotWidget::on_perspectiveRadioButton_released()
{
    m_camera.setOrientation(ScatterPlotCamera::PerspectiveHeight, ScatterPlotCamera::PerspectiveAngle);
}

void ScatterPlotWidget::on_userDefinedRadioButton_released()
{
    // The user-defined view reads its height and angle from the window's spin boxes.
    if (m_window)
        m_camera.setOrientation(float(m_window->userDefinedCameraHeightSpinbox->value()),
            float(m_window->userDefinedCameraAngleSpinbox->value()));
}

void ScatterPlotWidget::on_saveAngleButton_released()
{
    if (!m_window)
        return;
    // The flag stops the two spin box slots from switching the radio button to user-defined and
    // writing the camera back while its own values are copied.
    m_updatingUserSpinBoxes = true;
    m_window->userDefinedCameraHeightSpinbox->setValue(m_camera.height);
    m_window->userDefinedCameraAngleSpinbox->setValue(m_camera.angle);
    m_updatingUserSpinBoxes = false;
}

void ScatterPlotWidget::on_userDefinedCameraHeightSpinbox_valueChanged(double value)
{
    // Editing either spin box selects the user-defined view and moves the camera at once.
    if (m_updatingUserSpinBoxes || !m_window)
        return;
    m_window->userDefinedRadioButton->setChecked(true);
    m_camera.height = float(value);
}

void ScatterPlotWidget::on_userDefinedCameraAngleSpinbox_valueChanged(double value)
{
    if (m_updatingUserSpinBoxes || !m_window)
        return;
    m_window->userDefinedRadioButton->setChecked(true);
    m_camera.angle = float(value);
}

// The background name passes through the kept value, so a name from a file that failed to load is
// saved again. Without a window only the background and camera are filled in.
ScatterPlotWidgetState ScatterPlotWidget::captureState() const
{
    ScatterPlotWidgetState state;
    state.backgroundTextureFilename = m_keptBackgroundTexture.saved(m_backgroundTextureFilename);
    if (m_window) {
        state.showPlanes = m_window->showPlanesCheckBox->isChecked();
        state.ticksPerPlane = m_window->ticksPerPlaneSpinbox->value();
        state.userDefinedCameraHeight = m_window->userDefinedCameraHeightSpinbox->value();
        state.userDefinedCameraAngle = m_window->userDefinedCameraAngleSpinbox->value();
        state.xAxis = m_window->xAxisRadioButton->isChecked();
        state.yAxis = m_window->yAxisRadioButton->isChecked();
        state.zAxis = m_window->zAxisRadioButton->isChecked();
        state.perspective = m_window->perspectiveRadioButton->isChecked();
        state.userDefined = m_window->userDefinedRadioButton->isChecked();
    }
    state.cameraDistance = m_camera.distance;
    state.cameraHeight = m_camera.height;
    state.cameraAngle = m_camera.angle;
    return state;
}

// The background is loaded before keepIfUnused, which compares the requested name with the one in
// use so that a failed load is remembered. Blocking the spin boxes keeps their slots from
// selecting the user-defined view or moving the camera.
void ScatterPlotWidget::applyState(const ScatterPlotWidgetState& state)
{
    if (!state.backgroundTextureFilename.isEmpty())
        loadBackgroundImage(state.backgroundTextureFilename);
    else
        clearBackground();
    m_keptBackgroundTexture.keepIfUnused(state.backgroundTextureFilename, m_backgroundTextureFilename);
    if (m_window) {
        const QSignalBlocker b1(m_window->showPlanesCheckBox);
        const QSignalBlocker b2(m_window->ticksPerPlaneSpinbox);
        const QSignalBlocker b3(m_window->userDefinedCameraHeightSpinbox);
        const QSignalBlocker b4(m_window->userDefinedCameraAngleSpinbox);
        m_window->showPlanesCheckBox->setChecked(state.showPlanes);
        m_window->ticksPerPlaneSpinbox->setValue(state.ticksPerPlane);
        m_window->userDefinedCameraHeightSpinbox->setValue(state.userDefinedCameraHeight);
        m_window->userDefinedCameraAngleSpinbox->setValue(state.userDefinedCameraAngle);
        // Radio buttons are exclusive: set the checked one last.
        QRadioButton* buttons[5] = { m_window->xAxisRadioButton, m_window->yAxisRadioButton,
            m_window->zAxisRadioButton, m_window->perspectiveRadioButton, m_window->userDefinedRadioButton };
        const bool checked[5] = { state.xAxis, state.yAxis, state.zAxis, state.perspective, state.userDefined };
        // Only buttons marked true are checked; when all are false, the current choice stays.
        // setChecked does not emit released, so none of the orientation slots runs here.
        for (int i = 0; i < 5; ++i)
            if (checked[i])
                buttons[i]->setChecked(true);
    }
    // The loaded camera wins over the spin boxes; a loaded distance is kept instead of being
    // fitted again.
    m_camera.setLoadedOrientation(state.hasCameraHeight ? state.cameraHeight : m_camera.height,
        state.hasCameraAngle ? state.cameraAngle : m_camera.angle);
    if (state.hasCameraDistance)
        m_camera.setLoadedDistance(state.cameraDistance);
}
