#pragma once
#include <QPen>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/AnimatedModel.h"
#include "core/KeptValue.h"
#include "views/plot2d/PlotColumnCache.h"
#include "views/plot2d/QwtWindowState.h"

class HistogramItem;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QtColorComboBox;
class QwtPlot;
class QwtPlotItem;
class QwtSymbolCurve;
class QwtWindow;

// The model of one plot tab in a build where each tab owns its result: it joins the timeline
// and hands each step to a hook (the window's time markers).
class QwtTabModel : public AnimatedModel
{
public:
    using RangeHook = std::function<void(int, int, double, double)>;
    void setAnimationRange(int firstRow, int lastRow, double firstTimestamp,
        double lastTimestamp) override;
    RangeHook onRange;
};

// One input source of a 2D plot window: the rows of a query result, the controls that say how
// they become a line graph, a histogram or a symbol chart, and the two plot items that draw
// them. It reads rows through an AnimatedRowSet, whoever owns it, and keeps each numeric
// column as doubles, read once per result.
class QwtWindowTab : public QWidget
{
    Q_OBJECT
public:
    enum Page { LinePage = 0, HistogramPage = 1, SymbolPage = 2 };

    // `ownedRows`, when given, is the row set itself, kept alive by the tab.
    QwtWindowTab(QWidget* page, QwtWindow* window, AnimatedRowSet& rows,
        std::unique_ptr<AnimatedRowSet> ownedRows = nullptr);
    ~QwtWindowTab() override;

    AnimatedRowSet& rows() const { return m_rows; }
    // The row set when it is a model of its own (null when the rows are shared).
    AnimatedModel* ownModel() const;

    // Runs the query (through the window), fills the column combos and builds the data.
    void setQuery(const QString& query, const QString& databaseName);
    void updateCurveData(bool fromDivisionCount);
    void refreshCurveData() { updateCurveData(false); }
    void applyStyle();
    void updateTitle();
    void attachItemsForPage();
    bool ownsPlotItem(const QwtPlotItem* item) const;
    // The selected colour given to the styles (as the colour box's activation does).
    void applyColor(const QColor& color);

    QwtWindowTabState captureState() const;
    // Runs the saved query, then restores every control with its signals blocked and builds the
    // picture once.
    void applyState(const QwtWindowTabState& state);
    // The user ran a query of his own: the columns read with the file's query go.
    void forgetKeptColumns();

    QwtSymbolCurve* curve() const { return m_curve; }
    HistogramItem* histogram() const { return m_histogram; }
    const PlotColumnCache& columnCache() const { return m_cache; }
    // Forgets the columns read, as a new result would (benchmarks measure the reading).
    void forgetColumns() { m_cache.clear(); }
    // The bins last built: their lower edges, width and sums (tests and the window read them).
    int binCount() const;

    // --- The form ---
    QComboBox* xColumnComboBox = nullptr;
    QComboBox* yColumnComboBox = nullptr;
    QtColorComboBox* colorComboBox = nullptr;
    QLineEdit* windowTabLineEdit = nullptr;
    // The caption of windowTabLineEdit.
    QLabel* windowTabLabel = nullptr;
    QTabWidget* tabWidget = nullptr;
    QComboBox* curveStyleComboBox = nullptr;
    QComboBox* lineAlignmentComboBox = nullptr;
    QComboBox* penStyleComboBox = nullptr;
    QSpinBox* linePenWidthSpinBox = nullptr;
    QComboBox* symbolStyleComboBox = nullptr;
    QDoubleSpinBox* symbolSizeDoubleSpinBox = nullptr;
    QDoubleSpinBox* baselineDoubleSpinBox = nullptr;
    QComboBox* histogramAlignmentComboBox = nullptr;
    QDoubleSpinBox* histogramIntervalDoubleSpinBox = nullptr;
    QSpinBox* divisionCountSpinBox = nullptr;
    QComboBox* symbolStyleComboBox_2 = nullptr;
    QCheckBox* absoluteBaselineCheckbox = nullptr;
    QComboBox* symbolMagnitudeComboBox = nullptr;
    QDoubleSpinBox* baselineSymbolDoubleSpinBox = nullptr;
    QComboBox* symbolSizeAlgorithmComboBox = nullptr;

public slots:
    void on_xColumnComboBox_activated(const QString&);
    void on_yColumnComboBox_activated(const QString&);
    void on_colorComboBox_activated(const QColor& color);
    void on_tabWidget_currentChanged(int);
    void on_curveStyleComboBox_activated(int index);
    void on_penStyleComboBox_activated(const QString&);
    void on_linePenWidthSpinBox_valueChanged(int);
    void on_baselineDoubleSpinBox_valueChanged(double value);
    void on_symbolStyleComboBox_activated(int index);
    void on_symbolStyleComboBox_2_activated(int);
    void on_symbolSizeDoubleSpinBox_valueChanged(double value);
    void on_histogramIntervalDoubleSpinBox_valueChanged(double);
    void on_divisionCountSpinBox_valueChanged(int);
    void on_histogramAlignmentComboBox_activated(int index);
    void on_lineAlignmentComboBox_activated(int);
    void on_symbolMagnitudeComboBox_activated(int);
    void on_symbolSizeAlgorithmComboBox_activated(int);
    void on_baselineSymbolDoubleSpinBox_valueChanged(double);
    void on_absoluteBaselineCheckbox_toggled(bool);
    void on_windowTabLineEdit_editingFinished();

private:
    void setupForm();
    void fillColumnComboBoxes();
    void giveCurveSymbol(int style);
    // The window draws the symbol chart filled with the tab's colour (see QwtWindowOptions).
    bool filledSymbolChart() const;
    void replot();
    QList<QWidget*> formWidgets() const;

    std::unique_ptr<AnimatedRowSet> m_ownedRows;
    AnimatedRowSet& m_rows;
    QwtWindow* m_window = nullptr;
    QwtPlot* m_plot = nullptr;
    QwtSymbolCurve* m_curve = nullptr;
    HistogramItem* m_histogram = nullptr;
    QPen m_pen;
    PlotColumnCache m_cache;
    bool m_busy = false;
    // Column names read from a file that the result does not offer, saved again as read.
    KeptValue m_keptXColumn;
    KeptValue m_keptYColumn;
    KeptValue m_keptMagnitudeColumn;
};
