#pragma once
#include <QFont>
#include <QGLWidget>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <vector>

#include "core/KeptValue.h"
#include "views/scatter3d/AABB.h"
#include "views/scatter3d/HeatMapRenderer.h"
#include "views/scatter3d/PointDepthSorter.h"
#include "views/scatter3d/ScatterPlotCamera.h"
#include "views/scatter3d/ScatterPlotWindowState.h"

class ScatterPlotWindow;
struct ScatterPointSet;

// The OpenGL view of a 3D scatter plot window. A 30 ms timer repaints it while it is visible;
// each repaint rebuilds every tab's point set, joins their boxes, places the orbiting camera,
// and draws the background image, the grid planes with axis labels, the points (sorted back
// to front, as point sprites) and the heat maps through the heat-map renderer.
class ScatterPlotWidget : public QGLWidget
{
    Q_OBJECT
public:
    static constexpr int RepaintInterval = 30;
    // No single draw call takes more points than this; longer sets are drawn in chunks.
    static constexpr int MaxBatch = 2047;

    // Takes the renderer; without one, heat-map sets are not drawn.
    ScatterPlotWidget(ScatterPlotWindow* window, Qt::WindowFlags flags,
        HeatMapRenderer* renderer = nullptr);
    ~ScatterPlotWidget() override;

    void setClearColor(const QColor& color);
    bool uploadTexture(const QImage& image, unsigned int* textureId);
    void deleteTexture(unsigned int* textureId);
    // False (nothing changes, nothing reported) when the image cannot be read or uploaded.
    bool loadBackgroundImage(const QString& fileName);
    void clearBackground();
    QString backgroundTextureFilename() const { return m_backgroundTextureFilename; }
    unsigned int backgroundTexture() const { return m_backgroundTexture; }

    // Frees every GL object of the view (background, heat map) with its context current.
    void releaseGL();
    void tabPageChanged(const ScatterPointSet* set, int page);

    ScatterPlotCamera& camera() { return m_camera; }
    HeatMapRenderer* heatMapRenderer() const { return m_renderer.get(); }
    bool openGL2() const { return m_openGL2; }

    ScatterPlotWidgetState captureState() const;
    void applyState(const ScatterPlotWidgetState& state);

    // What the last repaint drew (tests, benchmarks).
    struct FrameStats
    {
        int pointsDrawn = 0;
        int drawCalls = 0;
        int heatMapSets = 0;
        int labels = 0;
        AABB unionBox;
        double originX = 0.0, originY = 0.0, originZ = 0.0;
        // The perspective's planes; 0 when the view had no size and so no projection.
        double nearPlane = 0.0, farPlane = 0.0;
    };
    const FrameStats& lastFrame() const { return m_stats; }
    // A label the last repaint drew: its text, where its image lies (widget pixels, origin at
    // the top left) and the depth it was drawn at (0 near to 1 far).
    struct DrawnLabel
    {
        QString text;
        QRectF rect;
        double depth = 0.0;
        bool axisName = false;
    };
    const std::vector<DrawnLabel>& drawnLabels() const { return m_drawnLabels; }
    // Repaints that drew something since the view was made.
    int frameCount() const { return m_frames; }
    // Where a point of the union frame lands on the widget after the last repaint (pixels,
    // origin at the top left); false when it is behind the camera.
    bool projectToWidget(const Vec3f& p, QPointF& pixel) const;

    // The format of the tick values and the font of the axis names, as the window's options say.
    QString tickLabelFormat() const;
    QFont axisNameFont() const;
    // The texts of the labels collected by the last repaint, in drawing order.
    QStringList lastLabelTexts() const;

    // Pure helpers of the drawing, tested on their own.
    static void colorPointsByPosition(DepthSortedPoint* points, int count, const AABB& box);

public slots:
    void animationTimerUpdate();
    void on_backgroundButton_released();
    void on_clearBackgroundButton_released();
    void on_ScatterPlotPointTab_pointRadiusSpinBox_valueChanged(int value);
    void on_xAxisRadioButton_released();
    void on_yAxisRadioButton_released();
    void on_zAxisRadioButton_released();
    void on_perspectiveRadioButton_released();
    void on_userDefinedRadioButton_released();
    void on_saveAngleButton_released();
    void on_userDefinedCameraHeightSpinbox_valueChanged(double value);
    void on_userDefinedCameraAngleSpinbox_valueChanged(double value);
    void on_showPlanesCheckBox_toggled(bool) { }
    void on_ticksPerPlaneSpinbox_valueChanged(int) { }
    void on_ScatterPlotPointTab_xColumnComboBox_currentIndexChanged(int) { }
    void on_ScatterPlotPointTab_yColumnComboBox_currentIndexChanged(int) { }
    void on_ScatterPlotPointTab_zColumnComboBox_currentIndexChanged(int) { }
    void on_ScatterPlotPointTab_tabWidget_currentChanged(int) { }
    void on_ScatterPlotPointTab_rgbByColumnComboBox_currentIndexChanged(int) { }
    void on_ScatterPlotPointTab_minColorComboBox_activated(const QColor&) { }
    void on_ScatterPlotPointTab_maxColorComboBox_activated(const QColor&) { }
    void on_ScatterPlotPointTab_fixedRGBColorComboBox_activated(const QColor&) { }
    void on_ScatterPlotPointTab_rateOfDiffusionSpinBox_valueChanged(double) { }
    void on_ScatterPlotPointTab_intensityFixedSpinBox_valueChanged(double) { }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Label
    {
        Vec3f position;
        QString text;
        bool axisName;
    };
    void setPointSpriteState(float pointSize, unsigned int texture);
    void drawGridPlanes(const AABB& box, int ticks);
    // Window coordinates (origin at the bottom left, depth 0 to 1) of a point of the union
    // frame; false when it is outside the depth range.
    bool projectToWindow(const Vec3f& p, double& wx, double& wy, double& wz) const;
    void collectAxisLabels(const AABB& box, int ticks);
    void drawAxisLabels();
    void updateLabelAtlas();
    void drawPoints(DepthSortedPoint* points, int count);
    void reportHeatMapProblem();

    ScatterPlotWindow* m_window;
    QTimer m_repaintTimer;
    QRectF m_backgroundRect;
    unsigned int m_backgroundTexture = 0;
    QString m_backgroundTextureFilename;
    // A background image a file named that did not load, saved again until the user sets one.
    KeptValue m_keptBackgroundTexture;
    bool m_openGL15 = false;
    bool m_openGL2 = false;
    ScatterPlotCamera m_camera;
    bool m_updatingUserSpinBoxes = false;
    std::unique_ptr<HeatMapRenderer> m_renderer;
    bool m_problemReported = false;
    FrameStats m_stats;
    int m_frames = 0;
    std::vector<Label> m_labels;
    std::vector<DrawnLabel> m_drawnLabels;
    // Every label text is rasterised once into one texture, an atlas of cells that each label
    // draws from as one quad at its own depth; the atlas is made again only when the texts
    // or the fonts change.
    struct LabelCell
    {
        QRect cell;     // in the atlas
        QPoint offset;  // of the cell's top left from the text's baseline origin
    };
    std::vector<LabelCell> m_labelCells;
    QStringList m_atlasTexts;
    QFont m_atlasAxisFont;
    QSize m_atlasSize;
    unsigned int m_labelTexture = 0;
    std::vector<DepthSortedPoint> m_scratch;
    double m_modelView[16] = {};
    double m_projection[16] = {};
    int m_viewport[4] = {};
};

// The axis label font of every 3D view.
QFont scatterPlotLabelFont();
