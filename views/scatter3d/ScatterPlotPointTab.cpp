/*
 * Builds and runs one tab of the 3D scatter plot window: a form that picks the X, Y and Z columns,
 * point size, colour mode and textures for one query result. Rows come from an AnimatedRowSet,
 * either the tab's own ScatterPlotTabModel or one passed in. Numeric columns are read once into
 * m_columnCache, which model resets and row inserts clear. buildPoints turns the rows shown now
 * into m_points, storing positions against an origin that stays fixed while m_boundingBoxDirty is
 * false. Textures go through the window's ScatterPlotWidget, and captureState and applyState save
 * and restore the form, with kept values carrying names the form could not show.
 */
#include "views/scatter3d/ScatterPlotPointTab.h"

#include "core/ColumnClassifier.h"
#include "core/ProjectSettings.h"
#include "core/Prompts.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/WindowHost.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "widgets/ColumnComboBoxes.h"
#include "widgets/QtColorComboBox.h"
#include "core/ImageDecoding.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

// The axis entry that means no column. columnIndexOf maps it to -1, and such an axis places every
// point at 0.
const char* const ScatterPlotPointTab::ZeroColumn = "<Zero>";

namespace {
const char* const ImageFilter = "Image Files (*.png *.jpg *.bmp *.dds)";


// present marks the state as captured, because applyColorComboState ignores a state without it.
// Each of the colorItemCount colour items adds its colour and text, in order.
ColorComboState captureColorCombo(const QtColorComboBox* box)
{
    ColorComboState state;
    state.present = true;
    state.currentIndex = box->currentIndex();
    for (int i = 0; i < box->colorItemCount(); ++i) {
        state.colors.append(box->colorAt(i));
        state.texts.append(box->itemText(i));
    }
    return state;
}
}

// Shared with the window's background combo.
void applyColorComboState(QtColorComboBox* box, const ColorComboState& state)
{
    if (!state.present)
        return;
    // Blocked while the box is rebuilt, so clearing and inserting emit no change signals. The
    // blocker lifts on return.
    const QSignalBlocker blocker(box);
    box->clear();
    // The extra entry is hidden while items go in at indices 0 to n-1, and shown again once the
    // list is complete.
    box->setMoreEntryShown(false);
    for (int i = 0; i < state.colors.size(); ++i)
        box->insertColorItem(i, state.colors.at(i), state.texts.value(i));
    // A captured index outside the colour list selects the first colour.
    box->setCurrentIndex(state.currentIndex >= 0 && state.currentIndex < state.colors.size()
            ? state.currentIndex
            : 0);
    box->setMoreEntryShown(true);
}

ColorComboState captureColorComboState(const QtColorComboBox* box)
{
    return captureColorCombo(box);
}

double cellAsDouble(const QVariant& value)
{
    // Invalid, null and non-numeric cells, and infinite or NaN ones, all read as 0. For example,
    // "2.5" gives 2.5, while "abc" gives 0.
    if (!value.isValid() || value.isNull())
        return 0.0;
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

void ScatterPlotTabModel::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    AnimatedModel::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    // The view repaints on its own timer; nothing else to do here.
    Q_UNUSED(m_tab);
}

ScatterPlotPointTab::ScatterPlotPointTab(QWidget* page, Qt::WindowFlags flags,
    ScatterPlotWindow* window, const QString& query, const QString& databaseName,
    AnimatedRowSet* rows)
    : QWidget(page, flags)
    , m_window(window)
    , m_page(page)
    , m_boundingBox(Vec3f(), Vec3f())
{
    // A row set passed in is used as given. Without one, the tab makes its own model; the
    // destructor deletes it, and it is the only kind setQuery runs a query on.
    if (rows) {
        m_rows = rows;
    } else {
        m_ownModel = new ScatterPlotTabModel(this);
        m_rows = m_ownModel;
    }
    QSqlQueryModel* model = m_rows->model();
    // Cached column values and the bounding box go stale when the result is reset or grows.
    connect(model, &QAbstractItemModel::modelReset, this, [this]() { invalidateColumnCache(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this]() { invalidateColumnCache(); });
    // The form comes first, because everything below reads its widgets.
    setupForm();
    populateStandardColors(minColorComboBox);
    populateStandardColors(maxColorComboBox);
    minColorComboBox->selectColor(Qt::black);
    maxColorComboBox->selectColor(Qt::white);
    populateStandardColors(fixedRGBColorComboBox);
    // With no window, the texture buttons stay visible.
    if (window && !window->options().heatMapColorTextures) {
        changeTexture1PushButton->hide();
        changeTexture2PushButton->hide();
    }
    updateDiffusionEnabled();
    // Connected only after the form is built, named and filled, so none of the setup above calls
    // an on_ slot. It matches slots by the object names set in setupForm.
    QMetaObject::connectSlotsByName(this);
    forgetKeptOnUserChoice(xColumnComboBox, m_keptXColumn);
    forgetKeptOnUserChoice(yColumnComboBox, m_keptYColumn);
    forgetKeptOnUserChoice(zColumnComboBox, m_keptZColumn);
    forgetKeptOnUserChoice(rgbByColumnComboBox, m_keptRgbColumn);
    forgetKeptOnUserChoice(intensityByColumnComboBox, m_keptIntensityColumn);
    // Runs last, once the combos exist to be filled.
    if (!query.isEmpty())
        setQuery(query, databaseName);
}

ScatterPlotPointTab::~ScatterPlotPointTab()
{
    // Textures are given back through the window's widget before the model is deleted.
    deleteTextures();
    delete m_ownModel;
}

// Builds the form in code. Every control gets an object name, which connectSlotsByName in the
// constructor needs to reach the on_ slots.
void ScatterPlotPointTab::setupForm()
{
    setWindowTitle(tr("ScatterPlotPointTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    groupBox_2 = new QGroupBox(tr("XYZ Columns"), this);
    groupBox_2->setObjectName("groupBox_2");
    auto* grid = new QGridLayout(groupBox_2);
    // Adds a labelled combo on the given row of the XYZ grid.
    const auto makeCombo = [this, grid](const char* name, const char* label, const QString& tip, int row) {
        auto* box = new QComboBox(groupBox_2);
        box->setObjectName(name);
        box->setToolTip(tip);
        grid->addWidget(new QLabel(tr(label), groupBox_2), row, 0);
        grid->addWidget(box, row, 1);
        return box;
    };
    xColumnComboBox = makeCombo("xColumnComboBox", "X", tr("X axis column"), 0);
    yColumnComboBox = makeCombo("yColumnComboBox", "Y", tr("Y axis column"), 1);
    zColumnComboBox = makeCombo("zColumnComboBox", "Z", tr("Z axis column"), 2);
    label_8 = new QLabel(tr("Point Radius"), groupBox_2);
    label_8->setObjectName("label_8");
    pointRadiusSpinBox = new QSpinBox(groupBox_2);
    pointRadiusSpinBox->setObjectName("pointRadiusSpinBox");
    // Point size in pixels, from 1 to 255, starting at 5.
    pointRadiusSpinBox->setRange(1, 255);
    pointRadiusSpinBox->setValue(5);
    pointRadiusSpinBox->setToolTip(tr("Pixelsize of each point"));
    grid->addWidget(label_8, 3, 0);
    grid->addWidget(pointRadiusSpinBox, 3, 1);
    label_14 = new QLabel(tr("Diffusion MS"), groupBox_2);
    label_14->setObjectName("label_14");
    rateOfDiffusionSpinBox = new QDoubleSpinBox(groupBox_2);
    rateOfDiffusionSpinBox->setObjectName("rateOfDiffusionSpinBox");
    // Fade time of the heat-map pages, from 0 to 100000 in steps of 500. A value of 0 turns fading
    // off in buildPoints.
    rateOfDiffusionSpinBox->setRange(0, 100000);
    rateOfDiffusionSpinBox->setSingleStep(500);
    rateOfDiffusionSpinBox->setValue(0);
    rateOfDiffusionSpinBox->setToolTip(tr("Amount of time to fade heat map animations"));
    grid->addWidget(label_14, 4, 0);
    grid->addWidget(rateOfDiffusionSpinBox, 4, 1);
    layout->addWidget(groupBox_2);

    groupBox = new QGroupBox(tr("Color"), this);
    groupBox->setObjectName("groupBox");
    auto* colorLayout = new QVBoxLayout(groupBox);
    tabWidget = new QTabWidget(groupBox);
    tabWidget->setObjectName("tabWidget");
    tabWidget->setTabShape(QTabWidget::Triangular);
    tabWidget->setUsesScrollButtons(true);
    tabWidget->setToolTip(tr("Color by position, fixed color, or heat map"));
    colorLayout->addWidget(tabWidget);

    // Pages are made without a parent, and addTab places them in the tab widget. They are added as
    // Pos, RGB, RGB Col, Intensity and Intensity Col, so their tab indices run from 0 to 4 in that
    // order.
    const auto makePage = [this](const char* title) {
        auto* page = new QWidget;
        auto* pageLayout = new QGridLayout(page);
        tabWidget->addTab(page, tr(title));
        return pageLayout;
    };
    QGridLayout* pos = makePage("Pos");
    auto* label_7 = new QLabel(tr("Max Color"));
    label_7->setObjectName("label_7");
    maxColorComboBox = new QtColorComboBox;
    maxColorComboBox->setObjectName("maxColorComboBox");
    maxColorComboBox->setToolTip(tr("Color to show at maximum extent of AABB"));
    auto* label_6 = new QLabel(tr("Min Color"));
    label_6->setObjectName("label_6");
    minColorComboBox = new QtColorComboBox;
    minColorComboBox->setObjectName("minColorComboBox");
    minColorComboBox->setEditable(false);
    minColorComboBox->setToolTip(tr("Color to show at minimum extent of AABB"));
    pos->addWidget(label_7, 0, 0);
    pos->addWidget(maxColorComboBox, 0, 1);
    pos->addWidget(label_6, 1, 0);
    pos->addWidget(minColorComboBox, 1, 1);

    QGridLayout* rgb = makePage("RGB");
    auto* label_16 = new QLabel(tr("Fixed Color"));
    label_16->setObjectName("label_16");
    fixedRGBColorComboBox = new QtColorComboBox;
    fixedRGBColorComboBox->setObjectName("fixedRGBColorComboBox");
    fixedRGBColorComboBox->setToolTip(tr("Fixed color for points"));
    rgb->addWidget(label_16, 0, 0);
    rgb->addWidget(fixedRGBColorComboBox, 0, 1);

    QGridLayout* rgbCol = makePage("RGB Col");
    auto* label_3 = new QLabel(tr("Column to use"));
    label_3->setObjectName("label_3");
    rgbByColumnComboBox = new QComboBox;
    rgbByColumnComboBox->setObjectName("rgbByColumnComboBox");
    rgbByColumnComboBox->setToolTip(tr("Column based color for points"));
    rgbCol->addWidget(label_3, 0, 0);
    rgbCol->addWidget(rgbByColumnComboBox, 0, 1);

    QGridLayout* intensity = makePage("Intensity");
    changeTexture1PushButton = new QPushButton(tr("Change Texture"));
    changeTexture1PushButton->setObjectName("changeTexture1PushButton");
    changeTexture1PushButton->setToolTip(tr("Change heatmap texture"));
    auto* label_2 = new QLabel(tr("Intensity"));
    label_2->setObjectName("label_2");
    intensityFixedSpinBox = new QDoubleSpinBox;
    intensityFixedSpinBox->setObjectName("intensityFixedSpinBox");
    // Grey level of every point on the Intensity page, from 0.1 to 1.
    intensityFixedSpinBox->setRange(0.1, 1.0);
    intensityFixedSpinBox->setSingleStep(0.01);
    intensityFixedSpinBox->setValue(0.1);
    intensityFixedSpinBox->setToolTip(tr("Intensity per point. Sums to 1 for full intensity."));
    intensity->addWidget(changeTexture1PushButton, 0, 0, 1, 2);
    intensity->addWidget(label_2, 1, 0);
    intensity->addWidget(intensityFixedSpinBox, 1, 1);

    QGridLayout* intensityCol = makePage("Intensity Col");
    changeTexture2PushButton = new QPushButton(tr("Change Texture"));
    changeTexture2PushButton->setObjectName("changeTexture2PushButton");
    changeTexture2PushButton->setToolTip(tr("Change heatmap texture"));
    auto* label = new QLabel(tr("Intensity"));
    label->setObjectName("label");
    intensityByColumnComboBox = new QComboBox;
    intensityByColumnComboBox->setObjectName("intensityByColumnComboBox");
    intensityByColumnComboBox->setToolTip(tr("Intensity source column with values from 0 to 1"));
    intensityCol->addWidget(changeTexture2PushButton, 0, 0, 1, 2);
    intensityCol->addWidget(label, 1, 0);
    intensityCol->addWidget(intensityByColumnComboBox, 1, 1);
    // New tabs open on the RGB Col page.
    tabWidget->setCurrentIndex(RGBColumnPage);
    layout->addWidget(groupBox);

    auto* buttons = new QHBoxLayout;
    setTextureButton = new QPushButton(tr("Set Texture"), this);
    setTextureButton->setObjectName("setTextureButton");
    setTextureButton->setToolTip(tr("Texture to use per point"));
    clearTextureButton = new QPushButton(tr("Clear Texture"), this);
    clearTextureButton->setObjectName("clearTextureButton");
    clearTextureButton->setToolTip(tr("Remove point texture"));
    // Enabled once a point texture loads, or by applyState when a texture name is kept.
    clearTextureButton->setEnabled(false);
    buttons->addWidget(setTextureButton);
    buttons->addWidget(clearTextureButton);
    layout->addLayout(buttons);
    layout->addStretch(1);
}

void ScatterPlotPointTab::updateDiffusionEnabled()
{
    const int page = tabWidget->currentIndex();
    // Enabled on every page except these three, which leaves Intensity and Intensity Col, the
    // pages buildPoints fades.
    rateOfDiffusionSpinBox->setEnabled(page != PositionPage && page != RGBPage && page != RGBColumnPage);
}

void ScatterPlotPointTab::setQuery(const QString& query, const QString& databaseName)
{
    // Only the tab's own model runs the query, and only when a WindowHost exists. The combos are
    // refilled from the current result either way.
    if (m_ownModel) {
        if (WindowHost* host = WindowHost::instance())
            host->runViewQueries(*m_ownModel, QStringList(query), QStringList(databaseName), this);
    }
    fillColumnComboBoxes();
}

void ScatterPlotPointTab::fillColumnComboBoxes()
{
    const ProjectSettings& settings = columnSettings();
    QSqlQueryModel* model = m_rows->model();
    fillNumericColumnComboBox(settings, model, intensityByColumnComboBox, ProjectSettings::Magnitude);
    fillOtherColumnComboBox(settings, model, rgbByColumnComboBox, ProjectSettings::Color);
    fillAxisColumnComboBoxes(settings, model, xColumnComboBox, yColumnComboBox, zColumnComboBox, nullptr);
    // <Zero> goes after the real columns in each axis combo.
    for (QComboBox* box : { xColumnComboBox, yColumnComboBox, zColumnComboBox })
        box->addItem(QString::fromLatin1(ZeroColumn));
    // New column lists can change the axes, so the next build recomputes the origin and box.
    m_boundingBoxDirty = true;
}

int ScatterPlotPointTab::columnIndexOf(const QComboBox* box) const
{
    const QString name = box->currentText();
    // Empty text and <Zero> mean no column; any other text is looked up by name through
    // findColumnIndex.
    if (name.isEmpty() || name == QLatin1String(ZeroColumn))
        return -1;
    return findColumnIndex(m_rows->model(), name);
}

void ScatterPlotPointTab::invalidateColumnCache()
{
    // Drops every cached column, so the next columnValues call reads the model again.
    m_columnCache.clear();
    m_boundingBoxDirty = true;
}

// Negative and out-of-range columns give null. On first use a column is read in full, with all
// rows fetched and each cell passed through cellAsDouble. It stays in m_columnCache until
// invalidateColumnCache, and later calls return the cached vector.
const std::vector<double>* ScatterPlotPointTab::columnValues(int column) const
{
    if (column < 0)
        return nullptr;
    auto found = m_columnCache.find(column);
    if (found != m_columnCache.end())
        return &found->second;
    QSqlQueryModel* model = m_rows->model();
    if (column >= model->columnCount())
        return nullptr;
    const int rows = rowCountFetchAll(model);
    std::vector<double> values(rows > 0 ? std::size_t(rows) : 0);
    for (int row = 0; row < rows; ++row)
        values[row] = cellAsDouble(model->data(model->index(row, column)));
    return &(m_columnCache[column] = std::move(values));
}

bool ScatterPlotPointTab::timeAt(int timeColumn, int row, double& t) const
{
    const std::vector<double>* times = columnValues(timeColumn);
    // A missing column, or a row outside it, returns false and leaves t unchanged. Callers pass in
    // the default they want in that case.
    if (!times || row < 0 || row >= int(times->size()))
        return false;
    t = (*times)[row];
    return true;
}

// Rebuilds m_points from the current form and row range. The origin and bounding box are
// recomputed only while m_boundingBoxDirty is set, and that flag is cleared at the end.
void ScatterPlotPointTab::buildPoints()
{
    // 1. The form.
    const float pointSize = float(pointRadiusSpinBox->value());
    const float fixedIntensity = float(intensityFixedSpinBox->value());
    const double diffusion = rateOfDiffusionSpinBox->value();
    const QColor minColor = minColorComboBox->selectedColor();
    const QColor maxColor = maxColorComboBox->selectedColor();
    const QColor fixedColor = fixedRGBColorComboBox->selectedColor();
    // An axis set to <Zero> or left empty gives -1.
    const int columns[3] = { columnIndexOf(xColumnComboBox), columnIndexOf(yColumnComboBox),
        columnIndexOf(zColumnComboBox) };

    // 2. Colour mode.
    const int page = tabWidget->currentIndex();
    // Page indices up to IntensityPage are used as the mode itself. -1 (no page) or any higher
    // index is treated as IntensityColumnPage.
    const int colorMode = page >= 0 && page <= IntensityPage ? page : IntensityColumnPage;
    // Each colour column is looked up only for the mode that reads it.
    const int colorColumn = colorMode == RGBColumnPage ? columnIndexOf(rgbByColumnComboBox) : -1;
    const int intensityColumn
        = colorMode == IntensityColumnPage ? columnIndexOf(intensityByColumnComboBox) : -1;

    // 3. The set's drawing state.
    m_points.count = 0;
    m_points.colorMode = colorMode;
    m_points.pointSize = pointSize;
    m_points.minColor = minColor;
    m_points.maxColor = maxColor;
    m_points.pointTexture = m_pointTexture;
    m_points.heatMapTexture1 = m_heatMapTexture1;
    m_points.heatMapTexture2 = m_heatMapTexture2;

    // 4. The rows shown now.
    int first = 0;
    int end = 0;
    // rowRange fills the half-open range [first, end) to show, with RowLimit passed in.
    m_rows->rowRange(first, end, RowLimit);
    QSqlQueryModel* model = m_rows->model();
    const std::vector<double>* values[3]
        = { columnValues(columns[0]), columnValues(columns[1]), columnValues(columns[2]) };
    // The rows that exist: the length of the first axis column found, or else the whole result.
    // With X on <Zero> and a 500-row Y column this is 500. end is cut to it, so the value vectors
    // are never read past their end.
    const int available = values[0] ? int(values[0]->size())
        : values[1]                  ? int(values[1]->size())
        : values[2]                  ? int(values[2]->size())
                                     : rowCountFetchAll(model);
    if (end > available)
        end = available;
    if (first < 0)
        first = 0;

    // 5. Fade of the heat-map pages.
    bool fading = false;
    double tFirst = 0.0;
    double tOldest = 0.0;
    int timeColumn = -1;
    // An empty step still shows the trail of the rows before it.
    if (first > 0 && m_points.isHeatMap() && diffusion > 0.0) {
        WindowHost* host = WindowHost::instance();
        timeColumn = host ? findColumnIndex(model, host->timestampColumnName()) : -1;
        if (timeColumn >= 0 && timeAt(timeColumn, first, tFirst)) {
            int start = 0;
            for (int row = first - 1; row >= 0; --row) {
                double t = 0.0;
                timeAt(timeColumn, row, t);
                if (tFirst - t > diffusion) {
                    start = row + 1;
                    break;
                }
            }
            // No fade happens when the oldest kept row has the same time as the first, for example
            // when all timestamps are equal.
            if (timeAt(timeColumn, start, tOldest) && tOldest < tFirst) {
                fading = true;
                first = start;
            }
        }
    }

    // The origin that positions are stored against, fixed while the box stands.
    const bool animating = m_rows->hasAnimationRow();
    // Takes the lowest value on each axis. While the timeline animates it comes from every row, so
    // it stays put from step to step; otherwise it comes from the rows drawn. An axis without a
    // column keeps 0.
    if (m_boundingBoxDirty) {
        const int boxFirst = animating ? 0 : first;
        const int boxEnd = animating ? available : end;
        for (int axis = 0; axis < 3; ++axis) {
            double lowest = 0.0;
            bool any = false;
            if (values[axis])
                for (int row = boxFirst; row < boxEnd; ++row) {
                    const double v = (*values[axis])[row];
                    if (!any || v < lowest) {
                        lowest = v;
                        any = true;
                    }
                }
            m_origin[axis] = lowest;
        }
    }
    m_points.originX = m_origin[0];
    m_points.originY = m_origin[1];
    m_points.originZ = m_origin[2];
    // Float coordinates taken relative to the origin keep their precision: 1000000.25 against an
    // origin of 1000000 gives 0.25. A value too large for a float becomes 0.
    const auto coordinate = [&](int axis, int row) {
        if (!values[axis])
            return float(0.0 - m_origin[axis]);
        const float v = float((*values[axis])[row] - m_origin[axis]);
        return std::isfinite(v) ? v : 0.0f;
    };

    // 6. The points.
    const std::vector<double>* intensities = columnValues(intensityColumn);
    // Reserves space only for a non-empty range; RGB Col rows that get skipped leave part of it
    // unused.
    if (end > first)
        m_points.reserve(std::size_t(end - first));
    for (int row = first; row < end; ++row) {
        float fade = 1.0f;
        if (fading) {
            double t = tFirst;
            timeAt(timeColumn, row, t);
            fade = fadeForTime(t, tOldest, tFirst);
        }
        // Alpha defaults to opaque, and each mode sets only the channels it uses.
        unsigned char r = 0, g = 0, b = 0, a = 255;
        switch (colorMode) {
        // On the Pos page only the alpha, taken from the fixed colour, is stored; red, green and
        // blue stay 0.
        case PositionPage:
            a = (unsigned char)fixedColor.alpha();
            break;
        case RGBPage:
            r = (unsigned char)fixedColor.red();
            g = (unsigned char)fixedColor.green();
            b = (unsigned char)fixedColor.blue();
            a = (unsigned char)fixedColor.alpha();
            break;
        case RGBColumnPage: {
            const QVariant cell = colorColumn >= 0 ? model->data(model->index(row, colorColumn)) : QVariant();
            // A null cell, or text QColor cannot name, drops the row. No point is appended, so
            // m_points.count can end below end - first.
            if (cell.isNull())
                continue;
            QColor color;
            color.setNamedColor(cell.toString());
            if (!color.isValid())
                continue;
            r = (unsigned char)color.red();
            g = (unsigned char)color.green();
            b = (unsigned char)color.blue();
            a = (unsigned char)color.alpha();
            break;
        }
        case IntensityPage:
            // The fixed intensity sets the grey level and the fade sets alpha; without fading,
            // alpha gets 1.
            r = g = b = clampColorByte(fixedIntensity);
            a = clampColorByte(fade);
            break;
        default: {
            // A missing intensity column, or a row past its end, gives 0.
            const float v = intensities && row < int(intensities->size()) ? float((*intensities)[row]) : 0.0f;
            r = g = b = clampColorByte(v);
            a = clampColorByte(fade);
            break;
        }
        }
        ScatterPoint& p = m_points.append();
        p.x = coordinate(0, row);
        p.y = coordinate(1, row);
        p.z = coordinate(2, row);
        p.red = r;
        p.green = g;
        p.blue = b;
        p.alpha = a;
    }

    // 7. The box: the whole result while the timeline animates (so that it stands still),
    // otherwise the points.
    if (m_boundingBoxDirty) {
        m_boundingBox.reset();
        // While animating, the box covers every row of the result through the same coordinate
        // mapping, so it does not jump as the timeline moves. Otherwise it wraps the points just
        // built.
        if (animating) {
            for (int row = 0; row < available; ++row)
                m_boundingBox.extend(coordinate(0, row), coordinate(1, row), coordinate(2, row));
        } else {
            for (unsigned int i = 0; i < m_points.count; ++i)
                m_boundingBox.extend(m_points.points[i].x, m_points.points[i].y, m_points.points[i].z);
        }
        // The flag is cleared only here, so the origin and box stay fixed until a column change, a
        // new query or new rows set it again.
        m_boundingBoxDirty = false;
    }
}

// Fails when the name is empty, the image does not decode, there is no widget or the upload fails,
// and it warns for a non-empty name. On success, uploadTexture has written the id and the button
// shows the image.
bool ScatterPlotPointTab::loadTexture(const QString& fileName, unsigned int* textureId,
    QPushButton* button)
{
    QImage image;
    ScatterPlotWidget* widget = m_window ? m_window->widget() : nullptr;
    if (fileName.isEmpty() || !decodeImageFile(fileName, image) || !widget
        || !widget->uploadTexture(image, textureId)) {
        warnTextureLoadFailed(fileName);
        return false;
    }
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

bool ScatterPlotPointTab::loadPointTexture(const QString& fileName)
{
    // On success the clear button is enabled, the name is recorded for captureState and any name
    // kept from loaded state is dropped. A failure changes none of these.
    if (!loadTexture(fileName, &m_pointTexture, setTextureButton))
        return false;
    clearTextureButton->setEnabled(true);
    m_pointTextureFilename = fileName;
    m_keptPointTexture.forget();
    return true;
}

bool ScatterPlotPointTab::loadHeatMapTexture1(const QString& fileName)
{
    // Same steps as loadPointTexture, for the Intensity page's texture, and with no clear button.
    if (!loadTexture(fileName, &m_heatMapTexture1, changeTexture1PushButton))
        return false;
    m_heatMapTexture1Filename = fileName;
    m_keptHeatMapTexture1.forget();
    return true;
}

bool ScatterPlotPointTab::loadHeatMapTexture2(const QString& fileName)
{
    // Same again, for the Intensity Col page's texture.
    if (!loadTexture(fileName, &m_heatMapTexture2, changeTexture2PushButton))
        return false;
    m_heatMapTexture2Filename = fileName;
    m_keptHeatMapTexture2.forget();
    return true;
}

void ScatterPlotPointTab::warnTextureLoadFailed(const QString& fileName)
{
    // An empty name means no file was given, so nothing is reported.
    if (fileName.isEmpty())
        return;
    Prompts::instance().message(QMessageBox::Warning, this, tr("Texture load failed"),
        tr("Failed to load ") + fileName + ".", QMessageBox::Ok);
}

void ScatterPlotPointTab::clearPointTexture()
{
    // A texture a file named that did not load is cleared as well.
    m_keptPointTexture.forget();
    // If the id is still set afterwards, because there was no widget or deleteTexture left it, the
    // button and file name stay as they are.
    if (m_pointTexture) {
        if (ScatterPlotWidget* widget = m_window ? m_window->widget() : nullptr)
            widget->deleteTexture(&m_pointTexture);
        if (m_pointTexture)
            return;
    }
    clearTextureButton->setEnabled(false);
    setTextureButton->setIcon(QIcon());
    m_pointTextureFilename.clear();
}

void ScatterPlotPointTab::deleteTextures()
{
    ScatterPlotWidget* widget = m_window ? m_window->widget() : nullptr;
    // Without a widget nothing is deleted, and the ids keep their values.
    if (!widget)
        return;
    widget->deleteTexture(&m_pointTexture);
    widget->deleteTexture(&m_heatMapTexture1);
    widget->deleteTexture(&m_heatMapTexture2);
    // Whatever the heat map keeps for this tab's points goes with it.
    widget->tabPageChanged(&m_points, -1);
}

void ScatterPlotPointTab::on_setTextureButton_released()
{
    // Connected by name. A cancelled dialog returns an empty name and changes nothing.
    const QString fileName = Prompts::instance().openFileName(this, tr("Open Image"),
        "ScatterPlot", tr(ImageFilter));
    if (!fileName.isEmpty())
        loadPointTexture(fileName);
}

void ScatterPlotPointTab::on_changeTexture1PushButton_released()
{
    const QString fileName = Prompts::instance().openFileName(this, tr("Open Image"),
        "ScatterPlot/HeatMap", tr(ImageFilter));
    if (!fileName.isEmpty())
        loadHeatMapTexture1(fileName);
}

void ScatterPlotPointTab::on_changeTexture2PushButton_released()
{
    const QString fileName = Prompts::instance().openFileName(this, tr("Open Image"),
        "ScatterPlot/HeatMap", tr(ImageFilter));
    if (!fileName.isEmpty())
        loadHeatMapTexture2(fileName);
}

void ScatterPlotPointTab::on_clearTextureButton_released()
{
    clearPointTexture();
}

// Any axis change moves the origin and box, which the next buildPoints recomputes.
void ScatterPlotPointTab::on_xColumnComboBox_currentIndexChanged(int) { m_boundingBoxDirty = true; }

void ScatterPlotPointTab::on_yColumnComboBox_currentIndexChanged(int) { m_boundingBoxDirty = true; }

void ScatterPlotPointTab::on_zColumnComboBox_currentIndexChanged(int) { m_boundingBoxDirty = true; }

void ScatterPlotPointTab::on_tabWidget_currentChanged(int index)
{
    updateDiffusionEnabled();
    // The widget is told the new page for this tab's point set; deleteTextures passes -1 instead.
    if (m_window && m_window->widget())
        m_window->widget()->tabPageChanged(&m_points, index);
}

ScatterPlotPointTabState ScatterPlotPointTab::captureState() const
{
    ScatterPlotPointTabState state;
    state.tickDefinition = m_rows->tickDefinition();
    state.databaseName = m_rows->databaseName();
    state.query = m_rows->queryText();
    state.geometry = saveGeometry();
    // Each name goes through its kept value together with the current text or file name, and
    // whatever saved returns is what the state stores.
    state.xColumn = m_keptXColumn.saved(xColumnComboBox->currentText());
    state.yColumn = m_keptYColumn.saved(yColumnComboBox->currentText());
    state.zColumn = m_keptZColumn.saved(zColumnComboBox->currentText());
    state.pointRadius = pointRadiusSpinBox->value();
    state.rateOfDiffusion = rateOfDiffusionSpinBox->value();
    state.pointTextureFilename = m_keptPointTexture.saved(m_pointTextureFilename);
    state.heatMapTexture1Filename = m_keptHeatMapTexture1.saved(m_heatMapTexture1Filename);
    state.heatMapTexture2Filename = m_keptHeatMapTexture2.saved(m_heatMapTexture2Filename);
    state.colorPage = tabWidget->currentIndex();
    state.maxColor = captureColorCombo(maxColorComboBox);
    state.minColor = captureColorCombo(minColorComboBox);
    state.fixedColor = captureColorCombo(fixedRGBColorComboBox);
    state.rgbColumn = m_keptRgbColumn.saved(rgbByColumnComboBox->currentText());
    state.intensityFixed = intensityFixedSpinBox->value();
    state.intensityColumn = m_keptIntensityColumn.saved(intensityByColumnComboBox->currentText());
    return state;
}

void ScatterPlotPointTab::forgetKeptColumns()
{
    for (KeptValue* kept : { &m_keptXColumn, &m_keptYColumn, &m_keptZColumn, &m_keptRgbColumn,
             &m_keptIntensityColumn })
        kept->forget();
}

void ScatterPlotPointTab::applyState(const ScatterPlotPointTabState& state)
{
    // The form's own controls only: their inner parts (a tab widget's bar) keep talking.
    QWidget* const controls[] = { xColumnComboBox, yColumnComboBox, zColumnComboBox,
        pointRadiusSpinBox, rateOfDiffusionSpinBox, tabWidget, maxColorComboBox, minColorComboBox,
        fixedRGBColorComboBox, rgbByColumnComboBox, intensityFixedSpinBox, intensityByColumnComboBox };
    // One QSignalBlocker per control, reserved up front so that none is moved; all of them lift
    // when the vector is destroyed on return. Because the axis combos and tabWidget are silent,
    // the work their slots would do is repeated by hand at the end.
    std::vector<QSignalBlocker> blockers;
    blockers.reserve(std::size(controls));
    for (QWidget* control : controls)
        blockers.emplace_back(control);

    // The tick definition is resolved against the result, so the query runs first.
    if (!state.query.isEmpty() || !state.databaseName.isEmpty())
        setQuery(state.query, state.databaseName);
    m_rows->setTickDefinition(state.tickDefinition);
    if (!state.geometry.isEmpty()) {
        restoreGeometry(state.geometry);
        // The tab fills its page; restoring a child's geometry moves it below a title bar it
        // does not have, so its page's layout places it again.
        if (m_page && m_page->layout()) {
            m_page->layout()->invalidate();
            m_page->layout()->activate();
        }
    }
    selectKeptText(xColumnComboBox, state.xColumn, m_keptXColumn);
    selectKeptText(yColumnComboBox, state.yColumn, m_keptYColumn);
    selectKeptText(zColumnComboBox, state.zColumn, m_keptZColumn);
    pointRadiusSpinBox->setValue(state.pointRadius);
    rateOfDiffusionSpinBox->setValue(state.rateOfDiffusion);
    // An empty saved name clears the point texture, while empty heat-map names leave the current
    // textures in place.
    if (!state.pointTextureFilename.isEmpty())
        loadPointTexture(state.pointTextureFilename);
    else
        clearPointTexture();
    if (!state.heatMapTexture1Filename.isEmpty())
        loadHeatMapTexture1(state.heatMapTexture1Filename);
    if (!state.heatMapTexture2Filename.isEmpty())
        loadHeatMapTexture2(state.heatMapTexture2Filename);
    // Runs after the loads, which by now have recorded whether each saved name was used.
    m_keptPointTexture.keepIfUnused(state.pointTextureFilename, m_pointTextureFilename);
    // The user can clear a texture the tab keeps without showing it.
    clearTextureButton->setEnabled(m_pointTexture || m_keptPointTexture.isKept());
    m_keptHeatMapTexture1.keepIfUnused(state.heatMapTexture1Filename, m_heatMapTexture1Filename);
    m_keptHeatMapTexture2.keepIfUnused(state.heatMapTexture2Filename, m_heatMapTexture2Filename);
    // A page index the tab widget does not have leaves the current page as it is.
    if (state.colorPage >= 0 && state.colorPage < tabWidget->count())
        tabWidget->setCurrentIndex(state.colorPage);
    applyColorComboState(maxColorComboBox, state.maxColor);
    applyColorComboState(minColorComboBox, state.minColor);
    applyColorComboState(fixedRGBColorComboBox, state.fixedColor);
    selectKeptText(rgbByColumnComboBox, state.rgbColumn, m_keptRgbColumn);
    intensityFixedSpinBox->setValue(state.intensityFixed);
    selectKeptText(intensityByColumnComboBox, state.intensityColumn, m_keptIntensityColumn);
    // These last steps stand in for the blocked axis and page slots: diffusion enabling, a fresh
    // origin and box, and the widget told which page is current.
    updateDiffusionEnabled();
    m_boundingBoxDirty = true;
    if (m_window && m_window->widget())
        m_window->widget()->tabPageChanged(&m_points, tabWidget->currentIndex());
}
