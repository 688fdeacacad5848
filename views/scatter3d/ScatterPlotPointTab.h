#pragma once
#include <QString>
#include <QWidget>
#include <unordered_map>
#include <vector>

#include "core/AnimatedModel.h"
#include "core/KeptValue.h"
#include "views/scatter3d/AABB.h"
#include "views/scatter3d/ScatterPoint.h"
#include "views/scatter3d/ScatterPlotWindowState.h"

class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QtColorComboBox;
class ScatterPlotWindow;
class ScatterPlotPointTab;

// The timeline model of one point tab in this build: it joins the timeline's registry, and the
// tab reads its rows through the AnimatedRowSet part only, so a build that shares one row set
// between all tabs of a window can hand that in instead.
class ScatterPlotTabModel : public AnimatedModel
{
public:
    explicit ScatterPlotTabModel(ScatterPlotPointTab* tab)
        : m_tab(tab)
    {
    }
    void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp) override;

private:
    ScatterPlotPointTab* m_tab;
};

// One point input source of a 3D scatter plot window: a query on a database, its X, Y and Z
// columns, point size, colouring (five pages: by position, fixed colour, colour column, fixed
// intensity, intensity column), a point sprite texture and two heat-map colour images. Before
// every repaint the view asks it to rebuild its point set from the rows the timeline shows;
// on the heat-map pages older rows fade in over the diffusion time.
class ScatterPlotPointTab : public QWidget
{
    Q_OBJECT
public:
    enum Page { PositionPage = 0, RGBPage = 1, RGBColumnPage = 2, IntensityPage = 3, IntensityColumnPage = 4 };
    static constexpr int RowLimit = 2047;
    static const char* const ZeroColumn; // "<Zero>"

    // `rows` null: the tab owns a model of its own (this build).
    ScatterPlotPointTab(QWidget* page, Qt::WindowFlags flags, ScatterPlotWindow* window,
        const QString& query, const QString& databaseName, AnimatedRowSet* rows = nullptr);
    ~ScatterPlotPointTab() override;

    // Runs the query on the tab's model (through the main window) and fills the column boxes.
    void setQuery(const QString& query, const QString& databaseName);
    // Fills the column boxes from the current result.
    void fillColumnComboBoxes();
    // Rebuilds the point set (and the box when its columns changed) from the rows shown now.
    void buildPoints();

    bool loadPointTexture(const QString& fileName);
    bool loadHeatMapTexture1(const QString& fileName);
    bool loadHeatMapTexture2(const QString& fileName);
    void clearPointTexture();
    void deleteTextures();

    ScatterPlotPointTabState captureState() const;
    // Runs the state's query, then sets every control; signals blocked meanwhile.
    void applyState(const ScatterPlotPointTabState& state);
    // The user ran a query of his own: the columns read with the file's query go.
    void forgetKeptColumns();

    AnimatedRowSet& rows() { return *m_rows; }
    // The timeline model (null when the rows belong to someone else).
    AnimatedModel* animatedModel() { return m_ownModel; }
    QWidget* page() const { return m_page; }
    const ScatterPointSet& points() const { return m_points; }
    const AABB& boundingBox() const { return m_boundingBox; }
    bool boundingBoxDirty() const { return m_boundingBoxDirty; }
    void markBoundingBoxDirty() { m_boundingBoxDirty = true; }
    unsigned int pointTexture() const { return m_pointTexture; }
    unsigned int heatMapTexture1() const { return m_heatMapTexture1; }
    unsigned int heatMapTexture2() const { return m_heatMapTexture2; }
    QString currentPointTextureFilename() const { return m_pointTextureFilename; }
    QString heatMapColorTexture1Filename() const { return m_heatMapTexture1Filename; }
    QString heatMapColorTexture2Filename() const { return m_heatMapTexture2Filename; }
    // Row column index of a combo's current text (-1 for "<Zero>" or a name not in the result).
    int columnIndexOf(const QComboBox* box) const;
    // The column as doubles (null and non-finite cells 0), cached until the result changes.
    const std::vector<double>* columnValues(int column) const;

    // Form
    QGroupBox* groupBox_2 = nullptr;
    QComboBox* xColumnComboBox = nullptr;
    QComboBox* yColumnComboBox = nullptr;
    QComboBox* zColumnComboBox = nullptr;
    QLabel* label_8 = nullptr;
    QSpinBox* pointRadiusSpinBox = nullptr;
    QLabel* label_14 = nullptr;
    QDoubleSpinBox* rateOfDiffusionSpinBox = nullptr;
    QGroupBox* groupBox = nullptr;
    QTabWidget* tabWidget = nullptr;
    QtColorComboBox* maxColorComboBox = nullptr;
    QtColorComboBox* minColorComboBox = nullptr;
    QtColorComboBox* fixedRGBColorComboBox = nullptr;
    QComboBox* rgbByColumnComboBox = nullptr;
    QPushButton* changeTexture1PushButton = nullptr;
    QDoubleSpinBox* intensityFixedSpinBox = nullptr;
    QPushButton* changeTexture2PushButton = nullptr;
    QComboBox* intensityByColumnComboBox = nullptr;
    QPushButton* setTextureButton = nullptr;
    QPushButton* clearTextureButton = nullptr;

public slots:
    void on_setTextureButton_released();
    void on_changeTexture1PushButton_released();
    void on_changeTexture2PushButton_released();
    void on_clearTextureButton_released();
    void on_xColumnComboBox_currentIndexChanged(int index);
    void on_yColumnComboBox_currentIndexChanged(int index);
    void on_zColumnComboBox_currentIndexChanged(int index);
    void on_tabWidget_currentChanged(int index);

private:
    void setupForm();
    void updateDiffusionEnabled();
    bool loadTexture(const QString& fileName, unsigned int* textureId, QPushButton* button);
    void warnTextureLoadFailed(const QString& fileName);
    void invalidateColumnCache();
    bool timeAt(int timeColumn, int row, double& t) const;

    ScatterPlotWindow* m_window;
    QWidget* m_page;
    ScatterPlotTabModel* m_ownModel = nullptr;
    AnimatedRowSet* m_rows = nullptr;
    unsigned int m_pointTexture = 0;
    unsigned int m_heatMapTexture1 = 0;
    unsigned int m_heatMapTexture2 = 0;
    AABB m_boundingBox;
    bool m_boundingBoxDirty = true;
    double m_origin[3] = { 0.0, 0.0, 0.0 };
    ScatterPointSet m_points;
    QString m_pointTextureFilename;
    QString m_heatMapTexture1Filename;
    QString m_heatMapTexture2Filename;
    // What a file named that the tab could not use (a column its result lacks, an image that
    // did not load), saved again as read until the user sets it.
    KeptValue m_keptXColumn;
    KeptValue m_keptYColumn;
    KeptValue m_keptZColumn;
    KeptValue m_keptRgbColumn;
    KeptValue m_keptIntensityColumn;
    KeptValue m_keptPointTexture;
    KeptValue m_keptHeatMapTexture1;
    KeptValue m_keptHeatMapTexture2;
    mutable std::unordered_map<int, std::vector<double>> m_columnCache;
};

// Reads a cell as the 3D view does: 0 for column -1, null cells and non-finite values.
double cellAsDouble(const QVariant& value);
