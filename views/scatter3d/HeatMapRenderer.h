#pragma once
#include <QByteArray>
#include <QString>

class QGLWidget;
struct ScatterPointSet;

// The points of one heat-map point set (or a chunk of them) to be added into the heat map.
// The arrays are interleaved: three floats of position and four colour bytes per point, the
// grey level being the intensity and alpha the fade.
struct HeatMapBatch
{
    const ScatterPointSet* set = nullptr;
    unsigned int colorTexture = 0; // the set's colour ramp for its page; 0 = none
    const void* positions = nullptr;
    const void* colors = nullptr;
    int stride = 0;
    int count = 0;
};

// A problem found while building the heat map, reported once by the widget after its paint.
struct HeatMapProblem
{
    QString title;
    QString text;
    bool isEmpty() const { return title.isEmpty() && text.isEmpty(); }
};

// How the 3D view draws its heat-map point sets: their points are added up into an offscreen
// intensity image and then mapped through a colour ramp over the view. The widget calls, with
// its GL context current: initialize from initializeGL; per repaint beginFrame, accumulate for
// every heat-map set (all chunks of one set in a row, sets in tab order; the point size and
// sprite state already set), then resolveAll; release before the context goes. A build plugs
// in its own way of doing it without the widget changing.
class HeatMapRenderer
{
public:
    virtual ~HeatMapRenderer();

    virtual void initialize(QGLWidget* widget) = 0;
    // A point tab moved to colour page `page` (builds that keep per-set buffers use it); -1
    // when the tab gives up its GL objects (closed, or its window closing).
    virtual void tabPageChanged(const ScatterPointSet* set, int page);
    virtual void beginFrame(int viewportWidth, int viewportHeight) = 0;
    virtual void accumulate(const HeatMapBatch& batch) = 0;
    virtual void resolveAll() = 0;
    // Frees every GL object; the context is current.
    virtual void release() = 0;

    // True once a problem has switched the heat map off for this widget.
    virtual bool isDisabled() const = 0;
    // The problem found since the last call (empty when none); each is handed out once.
    virtual HeatMapProblem takeProblem() = 0;
    // Number of resolve passes of the last frame (for tests and benchmarks).
    virtual int resolveCount() const = 0;
};

// Draws the square from -1 to 1 with texture coordinates 0 to 1 through the fixed pipeline: the
// resolve pass of a heat map over the current projection.
void drawFullScreenQuad();

// Largest shader source a heat map reads: its own are a few hundred bytes, and a file from the
// run folder is outside input.
constexpr qint64 MaxShaderFileBytes = qint64(1024) * 1024;

// Reads a heat-map shader source file (a regular file of at most MaxShaderFileBytes). On failure
// leaves `source` untouched and sets `problem` to a text naming the file and the cause.
bool readShaderFile(const QString& fileName, QByteArray& source, QString& problem);
