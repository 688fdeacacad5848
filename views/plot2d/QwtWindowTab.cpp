/*
 * Builds and runs the form of one input source of the 2D plot: the X/Y column, colour and label
 * controls plus a Line, Histogram and Symbol page, and the QwtSymbolCurve and HistogramItem that
 * draw the source. setQuery and applyState run the query through the window, clear the column
 * cache, refill the column boxes and call updateCurveData, which turns the cached numeric columns
 * into curve points, histogram bins and symbol sizes. applyStyle and giveCurveSymbol turn the
 * form's choices into pen, curve style and symbol. Only the item that suits the current page stays
 * attached to the shared plot. m_busy stops the spin boxes that updateCurveData sets from
 * recomputing again, and captureState/applyState convert the form to and from QwtWindowTabState.
 */
#include "views/plot2d/QwtWindowTab.h"

#include "core/ColumnClassifier.h"
#include "core/ProjectSettings.h"
#include "core/QSqlQueryModelFetchAll.h"
#include "core/WindowFactories.h"
#include "views/plot2d/HistogramItem.h"
#include "views/plot2d/Plot2dMath.h"
#include "views/plot2d/QwtSymbolCurve.h"
#include "views/plot2d/QwtWindow.h"
#include "widgets/ColumnComboBoxes.h"
#include "widgets/QtColorComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <qwt_plot.h>
#include <qwt_symbol.h>

#include <limits>
#include <vector>

namespace {


// The symbol page passes its combo index straight to QwtSymbol::Style, so this order must follow
// that enum from Ellipse on; the line page puts "No Symbol" in front and converts its index with
// lineSymbolStyleForIndex.
const QStringList symbolNames = { "Ellipse", "Rect", "Diamond", "Triangle", "DTriangle",
    "UTriangle", "LTriangle", "RTriangle", "Cross", "XCross", "HLine", "VLine", "Star1", "Star2",
    "Hexagon" };

template <class W>
W* named(QWidget* parent, const char* name, const char* toolTip = nullptr)
{
    // The object name matters: connectSlotsByName pairs on_<objectName>_<signal> slots with the
    // widget by this name. A null parent is allowed for pages that addTab reparents later.
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    if (toolTip)
        widget->setToolTip(QString::fromLatin1(toolTip));
    return widget;
}

void selectText(QComboBox* box, const QString& text)
{
    // An empty saved text keeps the current selection, and a text the box lacks also keeps it; the
    // match is exact and case-sensitive.
    if (text.isEmpty())
        return;
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
}

}

void QwtTabModel::setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
    double lastTimestamp)
{
    // The base class records the range first, so the onRange hook, when set, sees the model
    // already updated.
    AnimatedModel::setAnimationRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
    if (onRange)
        onRange(firstRow, lastRow, firstTimestamp, lastTimestamp);
}

// Either ownedRows holds the row set and rows refers to it, or ownedRows is null and rows is a set
// the tab does not own. Without a window there is no plot, so the items are built but never
// attached.
QwtWindowTab::QwtWindowTab(QWidget* page, QwtWindow* window, AnimatedRowSet& rows,
    std::unique_ptr<AnimatedRowSet> ownedRows)
    : QWidget(page)
    , m_ownedRows(std::move(ownedRows))
    , m_rows(rows)
    , m_window(window)
    , m_plot(window ? window->plot() : nullptr)
{
    // setupForm must come first: applyStyle and the colour calls below read its widgets, and the
    // curve and histogram must exist before applyStyle touches them.
    setupForm();
    m_curve = new QwtSymbolCurve;
    m_histogram = new HistogramItem(QString());
    // Room for the three bars of the histogram's icon and a stretch of line.
    m_histogram->setLegendIconSize(QSize(20, 12));
    m_curve->setLegendIconSize(QSize(20, 12));
    m_pen = QPen();
    populateStandardColors(colorComboBox);
    applyStyle();
    m_histogram->setColor(colorComboBox->selectedColor());
    // Slots are connected only after the form has its starting values, so the setValue and
    // setCurrentIndex calls in setupForm and here trigger no slot while the form is being built.
    QMetaObject::connectSlotsByName(this);
    forgetKeptOnUserChoice(xColumnComboBox, m_keptXColumn);
    forgetKeptOnUserChoice(yColumnComboBox, m_keptYColumn);
    forgetKeptOnUserChoice(symbolMagnitudeComboBox, m_keptMagnitudeColumn);
}

QwtWindowTab::~QwtWindowTab()
{
    // The plot items are not Qt children of the tab, so the tab deletes them itself.
    delete m_curve;
    delete m_histogram;
}

AnimatedModel* QwtWindowTab::ownModel() const
{
    // Null when the tab reads rows it does not own, or when its own row set is not an
    // AnimatedModel.
    return dynamic_cast<AnimatedModel*>(m_ownedRows.get());
}

void QwtWindowTab::setupForm()
{
    setObjectName("QwtWindowTabClass");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    xColumnComboBox = named<QComboBox>(this, "xColumnComboBox", "X axis source column");
    xColumnComboBox->setWhatsThis("Column from source table to use for the X axis. Default chosen by options settings.");
    yColumnComboBox = named<QComboBox>(this, "yColumnComboBox", "Y axis source column");
    yColumnComboBox->setWhatsThis("Column from source table to use for the Y axis. Default chosen by options settings.");
    colorComboBox = named<QtColorComboBox>(this, "colorComboBox", "Color to render with");
    colorComboBox->setWhatsThis("Color to render lines / bars / symbols with.");
    windowTabLineEdit = named<QLineEdit>(this, "windowTabLineEdit", "Label for the legend");
    windowTabLineEdit->setWhatsThis("The label is applied to the legend, if one is visible. If no label is specified, one is generated automatically.");
    grid->addWidget(new QLabel("X Column", this), 0, 0);
    grid->addWidget(xColumnComboBox, 0, 1);
    grid->addWidget(new QLabel("Y Column", this), 1, 0);
    grid->addWidget(yColumnComboBox, 1, 1);
    grid->addWidget(new QLabel("Fixed Color", this), 2, 0);
    grid->addWidget(colorComboBox, 2, 1);
    windowTabLabel = named<QLabel>(this, "windowTabLabel");
    windowTabLabel->setText("Label");
    grid->addWidget(windowTabLabel, 3, 0);
    grid->addWidget(windowTabLineEdit, 3, 1);

    // Pages are added in the order Line, Histogram, Symbol; LinePage, HistogramPage and SymbolPage
    // are compared against these indices throughout the file.
    tabWidget = named<QTabWidget>(this, "tabWidget", "x=f(y) or y=f(x)");
    tabWidget->setTabShape(QTabWidget::Triangular);
    tabWidget->setWhatsThis("Method to use to display this input source. Line is for line or bar graph. Histogram is a bar graph where values are accumulated over ranges. Symbol displays points only, unconnected by lines.");
    layout->addWidget(tabWidget);

    auto* lineTab = named<QWidget>(nullptr, "lineTab");
    auto* lineForm = new QFormLayout(lineTab);
    curveStyleComboBox = named<QComboBox>(lineTab, "curveStyleComboBox", "Line render algorithm");
    curveStyleComboBox->setWhatsThis("NoCurve means do not draw anything. Other settings control algorithm used to draw lines, for example choosing between a line or bar graph.");
    // Index 0 "NoCurve" turns off the pen style and width controls in applyStyle and
    // on_curveStyleComboBox_activated; other indices go through curveStyleForIndex.
    curveStyleComboBox->addItems({ "NoCurve", "Lines", "Sticks", "Steps", "Dots" });
    curveStyleComboBox->setCurrentIndex(1);
    lineAlignmentComboBox = named<QComboBox>(lineTab, "lineAlignmentComboBox", "x=f(y) or y=f(x)");
    lineAlignmentComboBox->setWhatsThis("X is a function of Y, or Y is a function of X");
    lineAlignmentComboBox->addItems({ "y=f(x)", "x=f(y)" });
    penStyleComboBox = named<QComboBox>(lineTab, "penStyleComboBox", "Line render mode");
    penStyleComboBox->setWhatsThis("NoPen means do not draw anything. Other settings control how lines are drawn, for example solid or dashed.");
    // The index is cast straight to Qt::PenStyle, so this order must stay NoPen, SolidLine,
    // DashLine, DotLine, DashDotLine, DashDotDotLine as in Qt's enum.
    penStyleComboBox->addItems({ "NoPen", "SolidLine", "DashLine", "DotLine", "DashDotLine",
        "DashDotDotLine" });
    penStyleComboBox->setCurrentIndex(1);
    linePenWidthSpinBox = named<QSpinBox>(lineTab, "linePenWidthSpinBox", "Line width");
    linePenWidthSpinBox->setRange(1, 30);
    linePenWidthSpinBox->setWhatsThis("Line thickness, in pixels.");
    symbolStyleComboBox = named<QComboBox>(lineTab, "symbolStyleComboBox", "Symbol to draw at plot points");
    symbolStyleComboBox->setWhatsThis("Use to optionally render a symbol at each point, in addition to lines between the points. For greater control over symbol rendering, select the symbol tab.");
    // Index 0 means no symbol and turns off the size box, so every other index is one past its
    // place in symbolNames.
    symbolStyleComboBox->addItem("No Symbol");
    symbolStyleComboBox->addItems(symbolNames);
    symbolSizeDoubleSpinBox = named<QDoubleSpinBox>(lineTab, "symbolSizeDoubleSpinBox", "Symbol size at each plot point");
    symbolSizeDoubleSpinBox->setMinimum(1);
    symbolSizeDoubleSpinBox->setDecimals(2);
    symbolSizeDoubleSpinBox->setValue(12);
    symbolSizeDoubleSpinBox->setWhatsThis("Symbol size, in pixels. Only relevant if a point symbol is used.");
    lineForm->addRow("Curve Style", curveStyleComboBox);
    lineForm->addRow("Alignment", lineAlignmentComboBox);
    lineForm->addRow("Pen Style", penStyleComboBox);
    lineForm->addRow("Pen Width", linePenWidthSpinBox);
    lineForm->addRow("Point Symbol", symbolStyleComboBox);
    lineForm->addRow("Symbol Size", symbolSizeDoubleSpinBox);
    tabWidget->addTab(lineTab, "Line");

    auto* barTab = named<QWidget>(nullptr, "barTab");
    auto* barForm = new QFormLayout(barTab);
    baselineDoubleSpinBox = named<QDoubleSpinBox>(barTab, "baselineDoubleSpinBox", "Baseline for input values");
    baselineDoubleSpinBox->setRange(-99999, 99999);
    baselineDoubleSpinBox->setWhatsThis("Baseline from which values start on the value axis. For example, if the baseline is 300 and the value is 400, then only 100 units will be displayed.");
    histogramAlignmentComboBox = named<QComboBox>(barTab, "histogramAlignmentComboBox");
    histogramAlignmentComboBox->setWhatsThis("X is a function of Y, or Y is a function of X");
    histogramAlignmentComboBox->addItems({ "y=f(x)", "x=f(y)" });
    histogramIntervalDoubleSpinBox = named<QDoubleSpinBox>(barTab, "histogramIntervalDoubleSpinBox", "Histogram interval applied to each bar");
    // More decimals than the form's two, so that an interval computed from the division
    // count gives the same count back.
    histogramIntervalDoubleSpinBox->setDecimals(6);
    histogramIntervalDoubleSpinBox->setRange(-999999, 999999);
    histogramIntervalDoubleSpinBox->setValue(1);
    histogramIntervalDoubleSpinBox->setWhatsThis("Range over X that each histogram bar should represent. Determines the number of bars using a fixed value per bar.");
    divisionCountSpinBox = named<QSpinBox>(barTab, "divisionCountSpinBox", "Total number of bars");
    divisionCountSpinBox->setMinimum(1);
    divisionCountSpinBox->setValue(10);
    divisionCountSpinBox->setWhatsThis("Number of bars to show. Value per bar is the total range divided by the number of divisions.");
    barForm->addRow("Baseline", baselineDoubleSpinBox);
    barForm->addRow("Alignment", histogramAlignmentComboBox);
    barForm->addRow("Interval", histogramIntervalDoubleSpinBox);
    barForm->addRow("Division Count", divisionCountSpinBox);
    tabWidget->addTab(barTab, "Histogram");

    auto* symbolTab = named<QWidget>(nullptr, "symbolTab");
    auto* symbolForm = new QFormLayout(symbolTab);
    symbolStyleComboBox_2 = named<QComboBox>(symbolTab, "symbolStyleComboBox_2", "Point render style");
    symbolStyleComboBox_2->setWhatsThis("What to render for each point.");
    symbolStyleComboBox_2->addItems(symbolNames);
    absoluteBaselineCheckbox = named<QCheckBox>(symbolTab, "absoluteBaselineCheckbox", "If unchecked, lowest magnitude of input sources is added to baseline.");
    absoluteBaselineCheckbox->setText("Use Baseline");
    absoluteBaselineCheckbox->setWhatsThis("If checked, the baseline magnitude is fixed by the baseline spinner. If unchecked, the baseline magnitude is the minimum across the input points.");
    symbolMagnitudeComboBox = named<QComboBox>(symbolTab, "symbolMagnitudeComboBox", "Source column for magnitude");
    symbolMagnitudeComboBox->setWhatsThis("What column of the input table to use for the magnitude source. Magnitude determines the size of each symbol.");
    baselineSymbolDoubleSpinBox = named<QDoubleSpinBox>(symbolTab, "baselineSymbolDoubleSpinBox", "Added to all input values.");
    baselineSymbolDoubleSpinBox->setRange(-999999, 999999);
    baselineSymbolDoubleSpinBox->setWhatsThis("If absolute baseline is checked, this value is used as the baseline magnitude for the input points. Higher values make the symbols smaller, while smaller values make them larger.");
    symbolSizeAlgorithmComboBox = named<QComboBox>(symbolTab, "symbolSizeAlgorithmComboBox", "Pixel size determination algorithm");
    // The index of this box is passed to the Plot2dMath size functions as the algorithm, so the
    // order of these names is the order those functions expect.
    symbolSizeAlgorithmComboBox->addItems({ "Radius", "Diameter", "Square Area", "Cube Volume",
        "Circle Area", "Sphere Volume" });
    symbolSizeAlgorithmComboBox->setWhatsThis("Algorithm to use map magnitude to pixel size. Diameter means a magnitude of 1 is a pixel size of 1. Square area means the pixel size is the square root of the magnitude. Cube value uses the cube root. Circle area uses the inverse of PI*r^2. Sphere volume uses the inverse of 4/3 * PI * (r/2)^3");
    symbolForm->addRow("Point Type", symbolStyleComboBox_2);
    symbolForm->addRow(absoluteBaselineCheckbox);
    symbolForm->addRow("Magnitude Column", symbolMagnitudeComboBox);
    symbolForm->addRow("Baseline", baselineSymbolDoubleSpinBox);
    symbolForm->addRow("Output as", symbolSizeAlgorithmComboBox);
    tabWidget->addTab(symbolTab, "Symbol");
    // This switch happens before slots are connected, so no page change is handled yet.
    tabWidget->setCurrentIndex(0);
    // The pages keep their controls readable; the dock scrolls instead.
    tabWidget->setMinimumHeight(tabWidget->sizeHint().height());
}

void QwtWindowTab::replot()
{
    // Without a window the tab only updates its items; the window decides when the plot is
    // redrawn.
    if (m_window)
        m_window->replot();
}

void QwtWindowTab::setQuery(const QString& query, const QString& databaseName)
{
    // The query runs through the window, so without a window the rows stay as they were and only
    // the form is refreshed from them.
    if (m_window)
        m_window->runTabQuery(*this, query, databaseName);
    // The old cached columns belong to the previous result and must be dropped before any column
    // is read.
    m_cache.clear();
    fillColumnComboBoxes();
    // True: the bin width is derived from the division count, so a fresh result keeps its bar
    // count and gets a width to match.
    updateCurveData(true);
    if (!m_plot)
        return;
    // Exactly one of the two items stays on the plot: the histogram on the Histogram page, the
    // curve on the Line and Symbol pages.
    if (tabWidget->currentIndex() == HistogramPage) {
        m_curve->setVisible(false);
        m_curve->detach();
        m_histogram->setVisible(true);
        m_histogram->attach(m_plot);
    } else {
        m_curve->detach();
        m_curve->setVisible(true);
        m_curve->attach(m_plot);
        m_histogram->setVisible(false);
        m_histogram->detach();
    }
}

void QwtWindowTab::fillColumnComboBoxes()
{
    const ProjectSettings& settings = columnSettings();
    QSqlQueryModel* model = m_rows.model();
    // The magnitude box gets numeric columns only; the axis boxes are filled with the same
    // settings and model.
    fillNumericColumnComboBox(settings, model, symbolMagnitudeComboBox, ProjectSettings::Magnitude);
    fillAxisColumnComboBoxes(settings, model, xColumnComboBox, yColumnComboBox, nullptr, nullptr);
}

int QwtWindowTab::binCount() const
{
    // The samples last handed to the histogram; when the current data give no usable bins,
    // updateCurveData leaves the earlier ones in place.
    return int(m_histogram->dataSize());
}

void QwtWindowTab::updateCurveData(bool fromDivisionCount)
{
    // Setting the interval or division count below emits valueChanged; with m_busy set those slots
    // return at once instead of recomputing inside this call.
    m_busy = true;
    QSqlQueryModel* model = m_rows.model();
    const int rows = m_cache.rowCount(model);
    updateTitle();

    const int algorithm = symbolSizeAlgorithmComboBox->currentIndex();
    const int xColumn = findColumnIndex(model, xColumnComboBox->currentText());
    const int yColumn = findColumnIndex(model, yColumnComboBox->currentText());
    const int magnitudeColumn = findColumnIndex(model, symbolMagnitudeComboBox->currentText());

    QVector<double> xs;
    QVector<double> ys;
    QVector<double> sizes;
    // Start values chosen so the first finite x and magnitude replace them; minMagnitude <=
    // maxMagnitude later means at least one usable magnitude was seen.
    double minX = std::numeric_limits<double>::max();
    double maxX = std::numeric_limits<double>::lowest();
    double minMagnitude = std::numeric_limits<double>::max();
    double maxMagnitude = std::numeric_limits<double>::lowest();

    const PlotColumnCache::Column* xs0 = m_cache.column(model, xColumn);
    const PlotColumnCache::Column* ys0 = m_cache.column(model, yColumn);
    const bool symbolPage = tabWidget->currentIndex() == SymbolPage;
    // The magnitude column matters only to the symbol chart.
    const PlotColumnCache::Column* ms0
        = symbolPage ? m_cache.column(model, magnitudeColumn) : nullptr;
    // A missing x or y column, or an empty result, leaves xs and ys empty, and the curve is then
    // given no points.
    const bool haveData = xs0 && ys0 && rows > 0;
    if (haveData) {
        xs.reserve(rows);
        ys.reserve(rows);
        if (ms0)
            sizes.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            // Null and non-finite coordinates are left out alike.
            if (xs0->states[i] != PlotColumnCache::Number || ys0->states[i] != PlotColumnCache::Number)
                continue;
            const double x = xs0->values[i];
            xs.append(x);
            ys.append(ys0->values[i]);
            if (x < minX)
                minX = x;
            if (x > maxX)
                maxX = x;
            // sizes gets one entry for each kept point, zero for a null or negative magnitude, so
            // sizes[i] stays paired with xs[i] and ys[i].
            if (!ms0)
                continue;
            if (ms0->states[i] != PlotColumnCache::Number) {
                sizes.append(0);
                continue;
            }
            const double m = ms0->values[i];
            if (m >= 0) {
                sizes.append(m);
                minMagnitude = qMin(minMagnitude, m);
                maxMagnitude = qMax(maxMagnitude, m);
            } else {
                sizes.append(0);
            }
        }
    }

    // Bins need at least two distinct x values; with all x equal the histogram keeps its earlier
    // samples.
    if (haveData && minX < maxX) {
        double width = 0;
        int bins = 0;
        bool usable = false;
        // One box drives the other: from the count, the interval box is set to the width, with a
        // step of a tenth of it; from the interval, the count box follows the resulting bin total.
        if (fromDivisionCount) {
            usable = Plot2dMath::binsFromCount(minX, maxX, divisionCountSpinBox->value(), width, bins);
            if (usable) {
                histogramIntervalDoubleSpinBox->setValue(width);
                histogramIntervalDoubleSpinBox->setSingleStep(width / 10);
            }
        } else {
            usable = Plot2dMath::binsFromInterval(
                minX, maxX, histogramIntervalDoubleSpinBox->value(), width, bins);
            if (usable && bins != divisionCountSpinBox->value())
                divisionCountSpinBox->setValue(bins);
        }
        if (usable) {
            QVector<double> sums;
            Plot2dMath::sumIntoBins(xs, ys, minX, width, bins, sums);
            QVector<QwtIntervalSample> samples(bins);
            for (int j = 0; j < bins; ++j) {
                // Bars stand over the x values they sum, in line with the axis and other tabs.
                samples[j] = QwtIntervalSample(sums[j], minX + j * width, minX + (j + 1) * width);
            }
            m_histogram->setSamples(samples);
        }
    }

    // Unless Use Baseline is checked, the smallest magnitude is added: baseline 0 and magnitudes
    // 3, 5, 9 give base 3.
    double base = baselineSymbolDoubleSpinBox->value();
    if (!absoluteBaselineCheckbox->isChecked() && minMagnitude <= maxMagnitude)
        base += minMagnitude;
    m_curve->setSamples(xs, ys);
    // The filled chart sizes the symbols from base and the largest magnitude; the plain symbol
    // chart maps each magnitude minus base to pixels, so 3, 5, 9 with base 3 map 0, 2 and 6.
    if (symbolPage && filledSymbolChart()) {
        Plot2dMath::filledSymbolSizes(algorithm, base, maxMagnitude, sizes);
        m_curve->setSizes(sizes);
    } else if (symbolPage && !sizes.isEmpty() && maxMagnitude - base > 0) {
        for (double& s : sizes)
            s = Plot2dMath::symbolPixelSize(algorithm, s - base);
        m_curve->setSizes(sizes);
    } else {
        m_curve->setSizes(QVector<double>());
    }
    m_busy = false;
}

void QwtWindowTab::giveCurveSymbol(int style)
{
    // The spin box's fraction is dropped: 12.75 gives a 12 by 12 symbol.
    const QColor color = colorComboBox->selectedColor();
    const int size = int(symbolSizeDoubleSpinBox->value());
    const bool filled = filledSymbolChart() && tabWidget->currentIndex() == SymbolPage;
    // The curve owns its symbol: each change gives it a new one.
    m_curve->setSymbol(new QwtSymbol(QwtSymbol::Style(style), QBrush(filled ? color : QColor(Qt::gray)),
        QPen(filled ? QColor(Qt::black) : color, 0), QSize(size, size)));
    // The filled chart is drawn without a legend entry.
    m_curve->setItemAttribute(QwtPlotItem::Legend, !filled);
}

bool QwtWindowTab::filledSymbolChart() const
{
    // False without a window, so a tab with no window always gets the outlined symbol style.
    return m_window && m_window->options().filledSymbolChart;
}

void QwtWindowTab::applyStyle()
{
    // On the Histogram page the pen style and curve style stay as they were; only width, colour
    // and symbol are updated there.
    m_pen.setWidth(linePenWidthSpinBox->value());
    const int page = tabWidget->currentIndex();
    if (page == LinePage) {
        m_pen.setStyle(Qt::PenStyle(penStyleComboBox->currentIndex()));
        m_curve->setStyle(QwtPlotCurve::CurveStyle(
            Plot2dMath::curveStyleForIndex(curveStyleComboBox->currentIndex())));
    } else if (page == SymbolPage) {
        // The symbol chart draws points only: no pen and no curve between them.
        m_pen.setStyle(Qt::NoPen);
        m_curve->setStyle(QwtPlotCurve::NoCurve);
    }
    const QColor color = colorComboBox->selectedColor();
    m_pen.setColor(color);
    m_curve->setPen(m_pen);
    if (page == SymbolPage)
        giveCurveSymbol(symbolStyleComboBox_2->currentIndex());
    else
        giveCurveSymbol(Plot2dMath::lineSymbolStyleForIndex(symbolStyleComboBox->currentIndex()));
    // The enabled states follow the Line page's boxes whatever page is shown.
    penStyleComboBox->setEnabled(curveStyleComboBox->currentIndex() != 0);
    linePenWidthSpinBox->setEnabled(curveStyleComboBox->currentIndex() != 0);
    symbolSizeDoubleSpinBox->setEnabled(symbolStyleComboBox->currentIndex() != 0);
    m_curve->setOrientation(Plot2dMath::curveOrientationForAlignment(lineAlignmentComboBox->currentIndex()));
    // The alignment boxes are applied every time, so both items are ready when the page changes.
    m_histogram->setHistogramAttribute(HistogramItem::Xfy, histogramAlignmentComboBox->currentIndex() != 0);
    m_histogram->setColor(color);
}

void QwtWindowTab::updateTitle()
{
    QString title;
    // Without a custom name the title is built from the columns: X "time" and Y "speed" give
    // "speed=f(time)", or "time=f(speed)" when the histogram alignment box is on x=f(y).
    if (!m_window || m_window->hasDefaultTabName(this)) {
        if (histogramAlignmentComboBox->currentIndex() != 0)
            title = xColumnComboBox->currentText() + "=f(" + yColumnComboBox->currentText() + ")";
        else
            title = yColumnComboBox->currentText() + "=f(" + xColumnComboBox->currentText() + ")";
    } else {
        title = m_window->tabName(this);
    }
    m_curve->setTitle(title);
    m_histogram->setTitle(title);
}

void QwtWindowTab::attachItemsForPage()
{
    // A tab with no query, or no plot, has nothing to draw, so page changes leave its items as
    // they are.
    if (m_rows.queryText().isEmpty() || !m_plot)
        return;
    const int page = tabWidget->currentIndex();
    // Line and Symbol share the one curve; applyStyle makes the difference between them.
    if (page == LinePage || page == SymbolPage) {
        m_curve->detach();
        m_curve->attach(m_plot);
        m_curve->setVisible(true);
        applyStyle();
        // False here: the interval box drives the bins on a page change, and the division count
        // follows it.
        updateCurveData(false);
        m_histogram->detach();
        m_histogram->setVisible(false);
    } else if (page == HistogramPage) {
        m_curve->detach();
        m_curve->setVisible(false);
        applyStyle();
        updateCurveData(false);
        m_histogram->detach();
        m_histogram->attach(m_plot);
        m_histogram->setVisible(true);
    }
    replot();
}

bool QwtWindowTab::ownsPlotItem(const QwtPlotItem* item) const
{
    // A null item belongs to no tab.
    return item && (item == m_curve || item == m_histogram);
}

void QwtWindowTab::applyColor(const QColor& color)
{
    // The histogram only needs its colour; the curve needs the full style, because its symbol is
    // rebuilt in the new colour.
    if (tabWidget->currentIndex() == HistogramPage)
        m_histogram->setColor(color);
    else
        applyStyle();
}

// --- Slots ---

void QwtWindowTab::on_xColumnComboBox_activated(const QString&)
{
    // A new column changes the x range, so the width is derived again from the unchanged division
    // count.
    updateCurveData(true);
    replot();
}

void QwtWindowTab::on_yColumnComboBox_activated(const QString&)
{
    updateCurveData(true);
    replot();
}

void QwtWindowTab::on_colorComboBox_activated(const QColor& color)
{
    applyColor(color);
    replot();
}

void QwtWindowTab::on_tabWidget_currentChanged(int)
{
    attachItemsForPage();
}

void QwtWindowTab::on_curveStyleComboBox_activated(int index)
{
    // The curve style is applied on any page, including Symbol, whose own style applyStyle sets
    // only on the next page change or restore.
    m_curve->setStyle(QwtPlotCurve::CurveStyle(Plot2dMath::curveStyleForIndex(
        curveStyleComboBox->currentIndex())));
    m_curve->setPen(m_pen);
    replot();
    penStyleComboBox->setEnabled(index != 0);
    linePenWidthSpinBox->setEnabled(index != 0);
}

void QwtWindowTab::on_penStyleComboBox_activated(const QString&)
{
    // The index is taken as a Qt::PenStyle value; see the order of the items.
    m_pen.setStyle(Qt::PenStyle(penStyleComboBox->currentIndex()));
    m_curve->setPen(m_pen);
    replot();
}

void QwtWindowTab::on_linePenWidthSpinBox_valueChanged(int)
{
    m_pen.setWidth(linePenWidthSpinBox->value());
    m_curve->setPen(m_pen);
    replot();
}

void QwtWindowTab::on_baselineDoubleSpinBox_valueChanged(double value)
{
    // Only the histogram uses this baseline; the bins themselves need no recompute.
    m_histogram->setBaseline(value);
    replot();
}

void QwtWindowTab::on_symbolStyleComboBox_activated(int index)
{
    giveCurveSymbol(Plot2dMath::lineSymbolStyleForIndex(symbolStyleComboBox->currentIndex()));
    replot();
    // The size box is off while "No Symbol" is chosen.
    symbolSizeDoubleSpinBox->setEnabled(index != 0);
}

void QwtWindowTab::on_symbolStyleComboBox_2_activated(int)
{
    giveCurveSymbol(symbolStyleComboBox_2->currentIndex());
    replot();
}

void QwtWindowTab::on_symbolSizeDoubleSpinBox_valueChanged(double)
{
    const int page = tabWidget->currentIndex();
    // On the Histogram page the Line page's symbol is rebuilt at the new size.
    giveCurveSymbol(page == SymbolPage
            ? symbolStyleComboBox_2->currentIndex()
            : Plot2dMath::lineSymbolStyleForIndex(symbolStyleComboBox->currentIndex()));
    replot();
}

void QwtWindowTab::on_histogramIntervalDoubleSpinBox_valueChanged(double)
{
    // Returns while updateCurveData is setting this box, which keeps the interval and division
    // count from recomputing each other in turn.
    if (m_busy)
        return;
    updateCurveData(false);
    replot();
}

void QwtWindowTab::on_divisionCountSpinBox_valueChanged(int)
{
    if (m_busy)
        return;
    updateCurveData(true);
    replot();
}

void QwtWindowTab::on_histogramAlignmentComboBox_activated(int index)
{
    if (m_busy)
        return;
    // Only the histogram's orientation changes here; the title is next rebuilt when
    // updateCurveData or updateTitle runs.
    m_histogram->setHistogramAttribute(HistogramItem::Xfy, index != 0);
    replot();
}

void QwtWindowTab::on_lineAlignmentComboBox_activated(int)
{
    m_curve->setOrientation(Plot2dMath::curveOrientationForAlignment(lineAlignmentComboBox->currentIndex()));
    replot();
}

void QwtWindowTab::on_symbolMagnitudeComboBox_activated(int)
{
    // activated comes only from the user, so updateCurveData never triggers this slot and it needs
    // no m_busy check.
    updateCurveData(false);
    replot();
}

void QwtWindowTab::on_symbolSizeAlgorithmComboBox_activated(int)
{
    updateCurveData(false);
    replot();
}

void QwtWindowTab::on_baselineSymbolDoubleSpinBox_valueChanged(double)
{
    // Returns while a recompute is under way, like the other value slots.
    if (m_busy)
        return;
    updateCurveData(false);
    replot();
}

void QwtWindowTab::on_absoluteBaselineCheckbox_toggled(bool)
{
    if (m_busy)
        return;
    updateCurveData(false);
    replot();
}

void QwtWindowTab::on_windowTabLineEdit_editingFinished()
{
    // The window keeps the name; updateTitle then reads it back, or rebuilds the column-based
    // title when the window reports a default name.
    if (m_window)
        m_window->setTabName(windowTabLineEdit->text(), this);
    updateTitle();
    replot();
}

// --- State ---

QwtWindowTabState QwtWindowTab::captureState() const
{
    QwtWindowTabState state;
    state.tickDefinition = m_rows.tickDefinition();
    state.databaseName = m_rows.databaseName();
    state.query = m_rows.queryText();
    state.geometry = tabWidget->saveGeometry();
    // The kept value is written when one is held, so a column the file named but this result lacks
    // is saved as it was read until the user picks another.
    state.xColumn = m_keptXColumn.saved(xColumnComboBox->currentText());
    state.yColumn = m_keptYColumn.saved(yColumnComboBox->currentText());
    // Each colour item is saved with its text, so applyState can rebuild the box in the same
    // order.
    for (int i = 0; i < colorComboBox->colorItemCount(); ++i) {
        const QColor color = colorComboBox->colorAt(i);
        state.colors.append({ color, colorComboBox->itemText(i) });
    }
    state.colorIndex = colorComboBox->currentIndex();
    state.page = tabWidget->currentIndex();
    state.curveStyle = curveStyleComboBox->currentText();
    state.penStyle = penStyleComboBox->currentText();
    state.symbolStyle = symbolStyleComboBox->currentText();
    state.penWidth = linePenWidthSpinBox->value();
    state.symbolSize = symbolSizeDoubleSpinBox->value();
    state.baseline = baselineDoubleSpinBox->value();
    state.histogramAlignment = histogramAlignmentComboBox->currentText();
    state.interval = histogramIntervalDoubleSpinBox->value();
    state.divisionCount = divisionCountSpinBox->value();
    state.symbolStyle2 = symbolStyleComboBox_2->currentText();
    state.absoluteBaseline = absoluteBaselineCheckbox->isChecked();
    state.magnitudeColumn = m_keptMagnitudeColumn.saved(symbolMagnitudeComboBox->currentText());
    state.baselineSymbol = baselineSymbolDoubleSpinBox->value();
    state.sizeAlgorithm = symbolSizeAlgorithmComboBox->currentText();
    state.lineAlignment = lineAlignmentComboBox->currentText();
    // tabName takes a non-const pointer, hence the cast; without a window no name is saved.
    state.tabName = m_window ? m_window->tabName(const_cast<QwtWindowTab*>(this)) : QString();
    return state;
}

void QwtWindowTab::forgetKeptColumns()
{
    // All three kept columns go, so the next save writes the columns now selected.
    for (KeptValue* kept : { &m_keptXColumn, &m_keptYColumn, &m_keptMagnitudeColumn })
        kept->forget();
}

QList<QWidget*> QwtWindowTab::formWidgets() const
{
    // applyState blocks signals only on these widgets; a control missing here would run its slot
    // while the state is being restored.
    return { xColumnComboBox, yColumnComboBox, colorComboBox, windowTabLineEdit, tabWidget,
        curveStyleComboBox, lineAlignmentComboBox, penStyleComboBox, linePenWidthSpinBox,
        symbolStyleComboBox, symbolSizeDoubleSpinBox, baselineDoubleSpinBox,
        histogramAlignmentComboBox, histogramIntervalDoubleSpinBox, divisionCountSpinBox,
        symbolStyleComboBox_2, absoluteBaselineCheckbox, symbolMagnitudeComboBox,
        baselineSymbolDoubleSpinBox, symbolSizeAlgorithmComboBox };
}

void QwtWindowTab::applyState(const QwtWindowTabState& state)
{
    // The query runs first so the column boxes below are filled from the restored result before
    // their saved selections are looked up.
    if (m_window)
        m_window->runTabQuery(*this, state.query, state.databaseName);
    m_rows.setTickDefinition(state.tickDefinition);
    m_cache.clear();
    fillColumnComboBoxes();
    {
        // Each blocker restores its widget's earlier blocking when the vector goes out of scope at
        // the end of this block, so the saved values are set without running the slots.
        std::vector<QSignalBlocker> blockers;
        for (QWidget* widget : formWidgets())
            blockers.emplace_back(widget);
        tabWidget->restoreGeometry(state.geometry);
        selectKeptText(xColumnComboBox, state.xColumn, m_keptXColumn);
        selectKeptText(yColumnComboBox, state.yColumn, m_keptYColumn);
        // An empty list means the colours were not saved, and the box keeps its own.
        if (!state.colors.isEmpty()) {
            colorComboBox->clear();
            // The More entry is hidden while items are inserted at 0, 1, 2 and shown again
            // afterwards.
            colorComboBox->setMoreEntryShown(false);
            for (int i = 0; i < state.colors.size(); ++i) {
                const QwtWindowColorItem& item = state.colors.at(i);
                colorComboBox->insertColorItem(i, item.color, item.text);
            }
            colorComboBox->setMoreEntryShown(true);
            // The saved index is clamped into the items: with 8 colours a saved 12 becomes 7 and
            // -1 becomes 0.
            colorComboBox->setCurrentIndex(qBound(0, state.colorIndex, colorComboBox->colorItemCount() - 1));
        }
        // A page index the form does not have leaves the page as it is.
        if (state.page >= 0 && state.page < tabWidget->count())
            tabWidget->setCurrentIndex(state.page);
        selectText(curveStyleComboBox, state.curveStyle);
        selectText(penStyleComboBox, state.penStyle);
        selectText(symbolStyleComboBox, state.symbolStyle);
        linePenWidthSpinBox->setValue(state.penWidth);
        symbolSizeDoubleSpinBox->setValue(state.symbolSize);
        baselineDoubleSpinBox->setValue(state.baseline);
        selectText(histogramAlignmentComboBox, state.histogramAlignment);
        histogramIntervalDoubleSpinBox->setValue(state.interval);
        divisionCountSpinBox->setValue(state.divisionCount);
        selectText(symbolStyleComboBox_2, state.symbolStyle2);
        absoluteBaselineCheckbox->setChecked(state.absoluteBaseline);
        selectKeptText(symbolMagnitudeComboBox, state.magnitudeColumn, m_keptMagnitudeColumn);
        baselineSymbolDoubleSpinBox->setValue(state.baselineSymbol);
        selectText(symbolSizeAlgorithmComboBox, state.sizeAlgorithm);
        selectText(lineAlignmentComboBox, state.lineAlignment);
    }
    // An empty saved name leaves the window's name for this tab as it is.
    if (m_window && !state.tabName.isEmpty())
        m_window->setTabName(WindowSeed::shownNameOf(state.tabName), this);
    // The baseline slot was blocked while the value was set, so the histogram gets it here.
    m_histogram->setBaseline(baselineDoubleSpinBox->value());
    // The bins follow the saved division count; the picture is then built once.
    applyStyle();
    // Because the count drives the bins here, the saved interval is replaced by the one computed
    // from the saved division count.
    updateCurveData(true);
    if (m_plot && !m_rows.queryText().isEmpty()) {
        const bool histogramPage = tabWidget->currentIndex() == HistogramPage;
        // Both items are detached and only the one for the page goes back; unlike
        // attachItemsForPage this does not replot, so the window can draw once for all tabs.
        m_curve->detach();
        m_histogram->detach();
        m_curve->setVisible(!histogramPage);
        m_histogram->setVisible(histogramPage);
        if (histogramPage)
            m_histogram->attach(m_plot);
        else
            m_curve->attach(m_plot);
    }
    // The title comes last, after the window has the restored tab name and the columns are
    // selected.
    updateTitle();
}
