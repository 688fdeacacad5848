// lumivane-build-1018's 2D plot and 3D windows over their own query containers, driven through
// its main window: results opened as plots, a layout of every window kind saved and loaded,
// Edit SQL through the Edit Query dialog, long timeline steps, and hostile layout and project
// files refused under a memory limit with nothing changed.
#include "support/TabNameCases.h"
#include "support/EarlierMainWindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QBuffer>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QDockWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QLineEdit>
#include <QMdiSubWindow>
#include "views/plot2d/QwtSymbolCurve.h"
#include "widgets/QtColorComboBox.h"
#include <QPushButton>

#include "app/Lumivane.h"
#include "builds/1018/Build1018.h"
#include "builds/earlier/EarlierSQLQueryTool.h"
#include "builds/earlier/ContainerPieWindow.h"
#include "builds/earlier/ContainerQwtWindow.h"
#include "builds/earlier/ContainerScatterPlotWindow.h"
#include "builds/earlier/ContainerTableWindow.h"
#include "builds/stream/StreamConventions.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamPlotRecords.h"
#include "builds/stream/StreamProfile.h"
#include "builds/stream/StreamWindowRecords.h"
#include "core/Workspace.h"
#include "support/HandBytes.h"
#include "views/image/ImageViewer.h"
#include "views/plot2d/QwtWindowTab.h"
#include "views/query/SQLQueryTool.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "widgets/StartupTips.h"

using namespace EarlierMainWindow;

namespace {

// Creates table t and fills it with a recursive CTE counting x from 1 to rows. For x = 40 the row
// is id 40, timestamp 400, X 6, Y 17, Z 11, name "n0". With oneTimestamp every row has timestamp
// 100, so all rows fall in one time step.
bool writePoints(const QString& path, int rows, bool oneTimestamp = false)
{
    return TestSupport::execOnDatabase(path,
        { "CREATE TABLE t (id INTEGER, TimestampNumeric REAL, X REAL, Y REAL, Z REAL, name TEXT)",
            QString("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                    "INSERT INTO t SELECT x, %2, x % 17, x % 23, x % 29, 'n' || (x % 5) FROM c")
                .arg(rows)
                .arg(oneTimestamp ? QString("100") : QString("x * 10")) });
}

// Every file under the folder with a hash of its bytes.
QStringList folderSnapshot(const QString& folder)
{
    // Lists every file under the folder, hidden and system files included, each with the SHA-1 of
    // its contents. Adding, removing or changing any file changes the list.
    QStringList result;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        result << path + " "
                + QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex();
    }
    // Sorted, so two snapshots compare equal whatever order the iterator visits files in.
    result.sort();
    return result;
}

// Every item text of a combo box, in order.
QStringList comboItems(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// What each window shows, for comparing a workspace before and after a round trip.
QStringList describePlotWindows(Lumivane* main)
{
    // Gives one line per window, in workspace order, starting with its title. It also records the
    // database, query, row count and the controls a layout round trip must restore, so two
    // workspaces can be compared line by line.
    QStringList result;
    for (QWidget* window : main->workspace()->windowList()) {
        QString line = window->windowTitle() + " | ";
        if (auto* plot = dynamic_cast<ContainerQwtWindow*>(window)) {
            // For a 2D window: database, query, fetched row count, tick definition, graph title
            // and two tick spin boxes, then one bracketed part per tab.
            line += QString("2D %1 | %2 | %3 rows | tick %4 | title %5 | ticks %6 %7 | ")
                        .arg(plot->databaseName(), plot->queryText())
                        .arg(rowCountFetchAll(plot->model()))
                        .arg(plot->tickDefinition(), plot->graphTitleLineEdit->text())
                        .arg(plot->xAxisMajorTicksSpinbox->value())
                        .arg(plot->yAxisMinorTicksSpinbox->value());
            // For each tab: its name, X and Y columns, visible page, colour index and the number
            // of points in its curve.
            for (QwtWindowTab* tab : plot->tabs())
                line += QString("[%1 %2 %3 page %4 colour %5 %6 points] ")
                            .arg(plot->tabName(tab), tab->xColumnComboBox->currentText(),
                                tab->yColumnComboBox->currentText())
                            .arg(tab->tabWidget->currentIndex())
                            .arg(tab->colorComboBox->currentIndex())
                            .arg(tab->curve()->dataSize());
        } else if (auto* scatter = dynamic_cast<ContainerScatterPlotWindow*>(window)) {
            // For a 3D window: database, query, rows, tick definition, ticks per plane, the X-axis
            // view button, background colour, then each point tab's columns, page and point
            // radius.
            line += QString("3D %1 | %2 | %3 rows | tick %4 | planes %5 | x view %6 | background %7 | ")
                        .arg(scatter->databaseName(), scatter->queryText())
                        .arg(rowCountFetchAll(scatter->model()))
                        .arg(scatter->tickDefinition())
                        .arg(scatter->ticksPerPlaneSpinbox->value())
                        .arg(scatter->xAxisRadioButton->isChecked())
                        .arg(scatter->backgroundColorCombobox->currentIndex());
            for (ScatterPlotPointTab* tab : scatter->tabs())
                line += QString("[%1 %2 %3 page %4 radius %5] ")
                            .arg(tab->xColumnComboBox->currentText(),
                                tab->yColumnComboBox->currentText(),
                                tab->zColumnComboBox->currentText())
                            .arg(tab->tabWidget->currentIndex())
                            .arg(tab->pointRadiusSpinBox->value());
        } else if (auto* table = dynamic_cast<ContainerTableWindow*>(window)) {
            line += QString("table %1 | %2 | %3 rows | %4")
                        .arg(table->databaseName(), table->queryText())
                        .arg(rowCountFetchAll(table->model()))
                        .arg(table->postfixTickDefinitionLineEdit->text());
        } else if (auto* pie = dynamic_cast<ContainerPieWindow*>(window)) {
            line += QString("pie %1 | %2 | %3 | %4")
                        .arg(pie->databaseName(), pie->queryText(),
                            pie->labelColumnCombobox->currentText(),
                            pie->valueColumnCombobox->currentText());
        } else if (auto* tool = qobject_cast<earlier::SQLQueryTool*>(window)) {
            // For a query tool: its editor text, current database file and row limit.
            line += QString("tool %1 | %2 | limit %3")
                        .arg(tool->plainTextEdit->toPlainText(), tool->currentDatabaseFile())
                        .arg(tool->limitRowsToSpinBox->value());
        } else if (auto* viewer = qobject_cast<ImageViewer*>(window)) {
            line += "viewer " + viewer->fileName();
        } else {
            // Any window of another kind is still listed, so a window that appears or disappears
            // changes the result.
            line += "other";
        }
        result << line;
    }
    return result;
}

// Exposed, with its GL view mapped, so that a repaint draws.
bool shown(ScatterPlotWindow* window)
{
    // Waits up to 100 × 20 ms, about two seconds, for the GL widget to be mapped. An exposed frame
    // alone does not mean the view will draw.
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    for (int i = 0; i < 100 && !window->widget()->testAttribute(Qt::WA_Mapped); ++i)
        QTest::qWait(20);
    return window->widget()->testAttribute(Qt::WA_Mapped);
}

// Every window shown and its layouts run, as they are by the time a user saves.
bool settled(Lumivane* main)
{
    // Fails if any window is never exposed. After that it waits 300 ms and sends posted events, so
    // pending layouts have run before a save or a description.
    for (QWidget* window : main->workspace()->windowList())
        if (!QTest::qWaitForWindowExposed(window))
            return false;
    QTest::qWait(300);
    QCoreApplication::sendPostedEvents();
    return true;
}

// Returns null if the action's toolbar widget is missing or is not a tool button.
QToolButton* toolButtonFor(QToolBar* bar, QAction* action)
{
    return qobject_cast<QToolButton*>(bar->widgetForAction(action));
}

const StreamProfile& profile()
{
    // Built once on first use and shared by every test in this file.
    static const StreamProfile p = StreamProfile::build1018();
    return p;
}

const WindowRecordCodecs& codecs()
{
    // The window record codecs built from the same profile, so parsing and writing agree with the
    // program's files.
    static const WindowRecordCodecs c = standardWindowRecordCodecs(profile());
    return c;
}

// Writes a layout with the same stream conventions, profile and codecs the program uses. The size
// of the bytes gives offsets of fields, and single-window layouts can be compared record by
// record.
QByteArray layoutBytes(const LayoutFile& layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    StreamConventions::apply(stream);
    StreamLayout::writeLayout(stream, layout, profile(), codecs());
    return bytes;
}

// A stored string takes a 4-byte length and 2 bytes per UTF-16 unit; "NAME" takes 4 + 8 = 12
// bytes.
int stringBytes(const QString& text) { return 4 + 2 * text.size(); }

// Appends a 32-bit value big-endian, most significant byte first: 8 becomes 00 00 00 08.
void patchIntAppend(QByteArray& bytes, qint32 value)
{
    bytes.append(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = char((quint32(value) >> (24 - 8 * i)) & 0xFF);
}

// Overwrites four bytes at offset, big-endian. The offset must leave four bytes inside the array.
void patchInt(QByteArray& bytes, int offset, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char((quint32(value) >> (24 - 8 * i)) & 0xFF);
}

// Reads a big-endian 32-bit value: 00 00 00 03 gives 3. The final cast makes FF FF FF FF read as
// -1.
qint32 intAt(const QByteArray& bytes, int offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return qint32(value);
}

}

// Each test starts with a fresh folder and a.db and b.db written by writePoints with 1000 rows
// each.
class TestB1018Plots : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void resultsOpenAsPlotWindows_data();
    void resultsOpenAsPlotWindows();
    void tabsReadTheWindowsOneResult();
    void plotWindowsKeepTheirRowsWhenAnotherOpens();
    void everyWindowKindComesBackByteForByte();
    void editSqlRunsOnTheWindowsOwnDatabase();
    void editSqlOnA3DWindowRefillsItsTabs();
    void longTimelineStepOnA3DWindow();
    void narrowDocksScrollToTheirControls();
    void everyTickLabelIsDrawn();
    void hostileFilesChangeNothing_data();
    void hostileFilesChangeNothing();
    void everyTruncatedLayoutChangesNothing();
    void tabNamesFromALayoutAreCut_data();
    void tabNamesFromALayoutAreCut();

private:
    QString dbPath(const QString& name) const { return QDir::current().absoluteFilePath(name); }
    void makeThreeWindows();
    // Everything a refused file must leave as it was: the window descriptions, main title, project
    // path, recent projects, loaded databases and the hashes of every file in the folder.
    struct Snapshot
    {
        QStringList windows;
        QString title;
        QString projectPath;
        QStringList recent;
        QStringList databases;
        QStringList files;
        bool operator==(const Snapshot& o) const
        {
            return windows == o.windows && title == o.title && projectPath == o.projectPath
                && recent == o.recent && databases == o.databases && files == o.files;
        }
    };
    // Captures the current state into a Snapshot; the refusal checks compare one taken before with
    // one taken after.
    Snapshot snapshot() const;
    // Refused with one message naming the file, and nothing changed.
    void verifyRefused(const QString& path, bool project, const QString& cause);

    // Filled in init by startInFreshFolder. The layout round trip replaces m_main and m_files
    // after restarting the main window.
    QTemporaryDir* m_dir = nullptr;
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    MainWindowFiles1018* m_files = nullptr;
};

void TestB1018Plots::init()
{
    QVERIFY(startInFreshFolder(m_dir, m_prompts, m_main, m_files));
    QVERIFY(writePoints(dbPath("a.db"), 1000));
    QVERIFY(writePoints(dbPath("b.db"), 1000));
}

void TestB1018Plots::cleanup()
{
    QCOMPARE(stopAndLeaveFolder(m_dir, m_prompts, m_main), 0);
}

void TestB1018Plots::tabNamesFromALayoutAreCut_data()
{
    // The saved and shown columns come from the shared tab-name cases.
    TabNameCases::rows();
}

// Each tab name is measured on every layout of the tab bar and the legend: a layout's names are
// cut at 200 characters, as its window titles are, so that many tabs of 100,000 characters
// each load at once. Loaded with Load Layout, as a user does.
void TestB1018Plots::tabNamesFromALayoutAreCut()
{
    QFETCH(QString, saved);
    QFETCH(QString, shown);
    const int tabs = TabNameCases::ManyTabs;
    // One line graph over 19 rows, cloned below up to the case's tab count.
    ContainerQwtWindow* window = m_files->createQwtWindow("Line Graph",
        "SELECT TimestampNumeric, X FROM t WHERE id < 20", 0, dbPath("a.db"));
    QVERIFY(window);
    for (int i = 1; i < tabs; ++i)
        window->cloneCurrentTab();
    QCOMPARE(window->tabs().size(), tabs);
    // Every tab gets the same short name, so the saved file holds one known byte pattern per tab
    // that can be found and replaced.
    for (QwtWindowTab* tab : window->tabs())
        window->setTabName("NAME", tab);
    const QString path = dbPath("tabs.lvt");
    QVERIFY(m_files->saveLayout(path));
    QByteArray bytes = fileBytes(path);
    // A stream string: its length in bytes, then UTF-16 big-endian.
    const auto streamString = [](const QString& text) {
        QByteArray b;
        patchIntAppend(b, 2 * text.size());
        for (const QChar c : text)
            b.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return b;
    };
    // The pattern occurs exactly once per tab, so the replacement below touches only tab names.
    QCOMPARE(bytes.count(streamString("NAME")), tabs);
    // Strings are length-prefixed, so a replacement of a different length shifts the later fields
    // with it and the file stays well-formed.
    bytes.replace(streamString("NAME"), streamString(saved));
    QVERIFY(writeBytes(path, bytes));
    // Processing events lets the closed windows be deleted before the load, so the first window
    // listed is the loaded one.
    m_files->closeAllWorkspaceWindows();
    QCoreApplication::processEvents();

    // One answer for the file chooser, and one OK for the "Layout Loaded" box.
    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Ok);
    QElapsedTimer timer;
    timer.start();
    m_main->actionLoad_Layout->trigger();
    // value(0) is null when no window came back, and the check below fails on that.
    auto* loaded = dynamic_cast<ContainerQwtWindow*>(m_main->workspace()->windowList().value(0));
    QVERIFY(loaded);
    QCoreApplication::processEvents();
    // Two minutes with the whole names.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
    // Exactly these two prompts: the file choice and the loaded box.
    QCOMPARE(m_prompts->titles(), (QStringList { "Load layout", "Layout Loaded" }));
    QCOMPARE(loaded->tabs().size(), tabs);
    // Every tab shows the case's cut name.
    for (QwtWindowTab* tab : loaded->tabs())
        QCOMPARE(loaded->tabName(tab), shown);
}

// Each result view kind, with the plot type and tab page its window must open on; -1 marks a 3D
// window.
void TestB1018Plots::resultsOpenAsPlotWindows_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<int>("plotType"); // -1: a 3D window
    QTest::addColumn<bool>("heatMap");
    QTest::newRow("line graph") << int(WindowHost::LineGraphResult) << 0 << false;
    QTest::newRow("histogram") << int(WindowHost::HistogramResult) << 1 << false;
    QTest::newRow("symbol chart") << int(WindowHost::SymbolChartResult) << 2 << false;
    QTest::newRow("scatter plot") << int(WindowHost::ScatterPlotResult) << -1 << false;
    QTest::newRow("heat map") << int(WindowHost::HeatMapResult) << -1 << true;
}

void TestB1018Plots::resultsOpenAsPlotWindows()
{
    QFETCH(int, view);
    QFETCH(int, plotType);
    QFETCH(bool, heatMap);
    const auto kind = WindowHost::ResultView(view);
    QVERIFY(m_main->hasResultView(kind));
    // Preset to a non-empty value, so the check that it ends up empty shows that the call wrote
    // it.
    QString databaseName = "unchanged";
    // Two query and database pairs are passed; the window is built from the last pair only.
    QWidget* window = m_main->openResultView(kind,
        { "SELECT id FROM t WHERE id < 5", "SELECT id, TimestampNumeric, X, Y, Z FROM t" },
        { dbPath("b.db"), dbPath("a.db") }, databaseName);
    QVERIFY(window);
    QVERIFY(databaseName.isEmpty());
    QMdiSubWindow* frame = Workspace::frameOf(window);
    QVERIFY(frame);
    // Inside the workspace, at a usable size.
    const QRect area = m_main->workspace()->viewport()->rect();
    QVERIFY2(area.contains(frame->geometry()),
        qPrintable(QString("%1,%2 %3x%4").arg(frame->x()).arg(frame->y()).arg(frame->width()).arg(frame->height())));
    QVERIFY(frame->width() >= 400 && frame->height() >= 300);
    AnimatedModelContainer* container = nullptr;
    // A 2D window's plot type and first tab page equal the row's plotType. A 3D window opens on
    // the intensity page for a heat map and on the position page otherwise.
    if (plotType >= 0) {
        auto* plot = dynamic_cast<ContainerQwtWindow*>(window);
        QVERIFY(plot);
        QCOMPARE(plot->plotType(), plotType);
        QCOMPARE(plot->tabs().size(), 1);
        QCOMPARE(plot->tabs().first()->tabWidget->currentIndex(), plotType);
        container = plot;
    } else {
        auto* scatter = dynamic_cast<ContainerScatterPlotWindow*>(window);
        QVERIFY(scatter);
        QCOMPARE(scatter->tabs().size(), 1);
        QCOMPARE(scatter->tabs().first()->tabWidget->currentIndex(),
            heatMap ? int(ScatterPlotPointTab::IntensityPage) : int(ScatterPlotPointTab::PositionPage));
        container = scatter;
    }
    // One result: the last pair's, on its own connection.
    QCOMPARE(container->databaseName(), dbPath("a.db"));
    // The last pair's unfiltered query on a.db gives all 1000 rows.
    QCOMPARE(rowCountFetchAll(container->model()), 1000);
    // The tick definition comes from the main window's postfix setting.
    QCOMPARE(container->tickDefinition(), m_main->settings().postfixTickDefinition);
    // The new window's container is the only row set the main window knows.
    QVector<AnimatedRowSet*> rowSets;
    m_main->allRowSets(rowSets);
    QCOMPARE(rowSets, QVector<AnimatedRowSet*>({ container }));
}

void TestB1018Plots::tabsReadTheWindowsOneResult()
{
    ContainerQwtWindow* plot = m_files->createQwtWindow("Line Graph",
        "SELECT id, TimestampNumeric, X, Y FROM t", 0, dbPath("a.db"));
    QVERIFY(QTest::qWaitForWindowExposed(plot));
    // Two more tabs through the clone button: all three show columns of the one result.
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(plot->addPlotPushButton, Qt::LeftButton);
    QCOMPARE(plot->tabs().size(), 3);
    for (QwtWindowTab* tab : plot->tabs()) {
        // Each tab reads its rows from the window itself rather than from a result of its own.
        QCOMPARE(&tab->rows(), static_cast<AnimatedRowSet*>(plot));
        // Four columns, matching the four selected by the query.
        QCOMPARE(comboItems(tab->xColumnComboBox).size(), 4);
        // Each curve holds all 1000 rows.
        QCOMPARE(int(tab->curve()->dataSize()), 1000);
    }
    QVector<AnimatedRowSet*> rowSets;
    m_main->allRowSets(rowSets);
    // Three tabs still register only one row set.
    QCOMPARE(rowSets.size(), 1);

    // A timeline step moves the window's two markers.
    QVERIFY(!plot->firstTimeMarker().isVisible());
    // After this call both markers become visible; the last one sits at 9.0, the fourth argument.
    plot->setAnimationRange(2, 8, 3, 9);
    QTRY_VERIFY(plot->firstTimeMarker().isVisible() && plot->lastTimeMarker().isVisible());
    QCOMPARE(plot->lastTimeMarker().xValue(), 9.0);
    QVERIFY(plot->hasAnimationRow());
    // Stopping the animation clears the animation row.
    plot->stopAnimation();
    QVERIFY(!plot->hasAnimationRow());

    // Closing the window takes its connection with it.
    const QString connection = plot->connectionName();
    QVERIFY(QSqlDatabase::contains(connection));
    // Deleting the window's subwindow frame deletes the window and removes its connection.
    delete Workspace::frameOf(plot);
    QVERIFY(!QSqlDatabase::contains(connection));
}

void TestB1018Plots::plotWindowsKeepTheirRowsWhenAnotherOpens()
{
    // The plot on a.db and the scatter plot on b.db must each still fetch all 1000 rows after the
    // table opens another connection to a.db.
    ContainerQwtWindow* plot = m_files->createQwtWindow("Line Graph", "SELECT * FROM t", 0, dbPath("a.db"));
    ContainerScatterPlotWindow* scatter = m_files->createScatterPlotWindow("Scatter Plot",
        "SELECT * FROM t WHERE id > 0", false, dbPath("b.db"));
    // A third window's connection must not cut the first two results short.
    m_files->createTableWindow("Table", "SELECT * FROM t", dbPath("a.db"));
    QCOMPARE(rowCountFetchAll(plot->model()), 1000);
    QCOMPARE(rowCountFetchAll(scatter->model()), 1000);
    QCOMPARE(int(plot->tabs().first()->curve()->dataSize()), 1000);
    // The two windows use connections with different names.
    QVERIFY(plot->connectionName() != scatter->connectionName());
}

void TestB1018Plots::everyWindowKindComesBackByteForByte()
{
    // Sets up one window of each of the six kinds, each with settings changed from their defaults,
    // so that the layout must carry every setting.
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    auto* tool = qobject_cast<earlier::SQLQueryTool*>(
        m_main->openSQLQueryTool(QString("SELECT id FROM t"), dbPath("a.db")));
    QVERIFY(tool);
    // A row limit of 77, a setting the saved layout must carry.
    tool->limitRowsToSpinBox->setValue(77);
    ContainerPieWindow* pie = m_files->createPieWindow("Pie Chart",
        "SELECT name, id FROM t WHERE id <= 20", dbPath("a.db"));
    pie->labelColumnCombobox->setCurrentText("name");
    ContainerQwtWindow* plot = m_files->createQwtWindow("Line Graph",
        "SELECT id, TimestampNumeric, X, Y FROM t", 0, dbPath("a.db"));
    QVERIFY(QTest::qWaitForWindowExposed(plot));
    QTest::mouseClick(plot->addPlotPushButton, Qt::LeftButton);
    // The second plot tab shows the histogram page, and the window gets its own title and tick
    // counts.
    plot->tabs().at(1)->tabWidget->setCurrentIndex(QwtWindowTab::HistogramPage);
    plot->graphTitleLineEdit->setText("Positions");
    plot->xAxisMajorTicksSpinbox->setValue(7);
    plot->yAxisMinorTicksSpinbox->setValue(3);
    ContainerScatterPlotWindow* scatter = m_files->createScatterPlotWindow("Scatter Plot",
        "SELECT X, Y, Z, TimestampNumeric FROM t", false, dbPath("b.db"));
    QVERIFY(QTest::qWaitForWindowExposed(scatter));
    QTest::mouseClick(scatter->addPlotPushButton, Qt::LeftButton);
    // The second point tab gets a radius of 9, the window 4 ticks per plane and the X-axis view.
    scatter->tabs().at(1)->pointRadiusSpinBox->setValue(9);
    scatter->ticksPerPlaneSpinbox->setValue(4);
    scatter->xAxisRadioButton->click();
    ContainerTableWindow* table = m_files->createTableWindow("Table", "SELECT * FROM t", dbPath("b.db"));
    // updateTickDefinition applies the edited text to the table window.
    table->postfixTickDefinitionLineEdit->setText("id,CHANGED");
    table->updateTickDefinition();
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(dbPath("red.png")));
    ImageViewer* viewer = m_main->createImageViewer();
    QVERIFY(viewer->loadFile(dbPath("red.png")));
    // Query tool, pie, plot, scatter, table and image viewer, in this order, which is also the
    // order of the records in the saved layout.
    QCOMPARE(m_main->workspace()->windowList().size(), 6);
    // Windows are shown and laid out before saving, as they would be for a user.
    QVERIFY(settled(m_main));
    const QStringList before = describePlotWindows(m_main);

    // The answer has no extension, and the file is read back below as six.lvt.
    m_prompts->answerText(dbPath("six"));
    m_main->actionSave_Layout->trigger();
    const QByteArray saved = fileBytes(dbPath("six.lvt"));
    LayoutFile layout;
    QVERIFY(StreamLayout::loadLayoutFile(dbPath("six.lvt"), profile(), codecs(), layout).ok());
    QCOMPARE(layout.windows.size(), 6);
    // Record 2 is the line graph: two tabs, the main window's tick definition and the plot's
    // query.
    const auto& plotRecord = std::any_cast<const QwtWindowRecord&>(layout.windows[2].body);
    QCOMPARE(plotRecord.tabs.size(), 2);
    QCOMPARE(plotRecord.tickDefinition, m_main->settings().postfixTickDefinition);
    QCOMPARE(layout.windows[2].head.query, QString("SELECT id, TimestampNumeric, X, Y FROM t"));
    // Record 3 is the scatter plot on b.db, with X-axis view on and perspective off after the
    // radio click.
    const auto& scatterRecord = std::any_cast<const ScatterPlotWindowRecord&>(layout.windows[3].body);
    QCOMPARE(scatterRecord.pointTabs.size(), 2);
    QVERIFY(scatterRecord.view.xAxisView && !scatterRecord.view.perspectiveView);
    QCOMPARE(layout.windows[3].head.databaseFile, dbPath("b.db"));

    // A second main window (its window counter starts again) loads the layout and saves it
    // again: the same windows, the same bytes.
    stop(m_main);
    m_main = start();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_files = MainWindowFiles1018::of(*m_main);
    // The layout file, then OK for the "Layout Loaded" box.
    m_prompts->answerText(dbPath("six.lvt"));
    m_prompts->answerButton(QMessageBox::Ok); // layout loaded
    m_main->actionLoad_Layout->trigger();
    // The prompt record still holds the save prompt from before the restart.
    QCOMPARE(m_prompts->titles(), QStringList({ "Save layout", "Load layout", "Layout Loaded" }));
    // The reloaded windows must describe exactly as the originals did.
    QCOMPARE(describePlotWindows(m_main), before);
    QVERIFY(settled(m_main));
    m_prompts->answerText(dbPath("again.lvt"));
    m_main->actionSave_Layout->trigger();
    const QByteArray again = fileBytes(dbPath("again.lvt"));
    // When the files differ, each window is re-encoded alone, and the first record that differs is
    // named in the failure; the comparison below still fails either way.
    if (again != saved) {
        LayoutFile second;
        QVERIFY(StreamLayout::loadLayoutFile(dbPath("again.lvt"), profile(), codecs(), second).ok());
        for (int i = 0; i < 6; ++i) {
            QByteArray a = layoutBytes(LayoutFile { layout.versionName, 0, { layout.windows[i] } });
            QByteArray b = layoutBytes(LayoutFile { second.versionName, 0, { second.windows[i] } });
            QVERIFY2(a == b, qPrintable(QString("window %1 (%2) differs").arg(i).arg(layout.windows[i].head.title)));
        }
    }
    // Saving the loaded layout again gives the same bytes as the first save.
    QCOMPARE(again, saved);
}

void TestB1018Plots::editSqlRunsOnTheWindowsOwnDatabase()
{
    ContainerQwtWindow* first = m_files->createQwtWindow("Line Graph",
        "SELECT id, TimestampNumeric FROM t", 0, dbPath("a.db"));
    // Made last: a query run on the last opened default connection would reach this database.
    ContainerQwtWindow* second = m_files->createQwtWindow("Line Graph",
        "SELECT id, TimestampNumeric FROM t", 0, dbPath("b.db"));
    QVERIFY(QTest::qWaitForWindowExposed(first));
    // The Edit SQL button on the first window's own toolbar.
    QToolButton* editSql = toolButtonFor(first->mainToolBar, first->actionEditSQL);
    QVERIFY(editSql);

    const QString insert = "INSERT INTO t (id, TimestampNumeric) VALUES (5000, 1)";
    m_prompts->answerText(insert);
    QTest::mouseClick(editSql, Qt::LeftButton);
    // Only the edit dialog appeared, and it was preset with the window's current query.
    QCOMPARE(m_prompts->titles(), QStringList({ "Edit Query" }));
    QCOMPARE(m_prompts->asked.first().initial, QString("SELECT id, TimestampNumeric FROM t"));
    // The INSERT ran once on a.db; b.db, opened last, is untouched.
    QCOMPARE(countRows(dbPath("a.db")), 1001);
    QCOMPARE(countRows(dbPath("b.db")), 1000);
    QCOMPARE(first->queryText(), insert);
    // The statement goes to the top of the clipboard.
    QCOMPARE(m_main->queryClipboard->item(0)->text(), insert);

    // A new result: every tab takes its columns and data from it.
    QTest::mouseClick(first->addPlotPushButton, Qt::LeftButton);
    const QString select = "SELECT id, X FROM t WHERE id > 990";
    m_prompts->answerText(select);
    QTest::mouseClick(editSql, Qt::LeftButton);
    // 11 rows, with the row inserted above among them.
    QCOMPARE(rowCountFetchAll(first->model()), 11);
    for (QwtWindowTab* tab : first->tabs()) {
        QCOMPARE(comboItems(tab->xColumnComboBox), QStringList({ "id", "X" }));
        QCOMPARE(int(tab->curve()->dataSize()), 10); // the inserted row has no X
    }
    // The other window's result is untouched.
    QCOMPARE(rowCountFetchAll(second->model()), 1000);

    // A query that fails is told and offered again; cancelling then keeps the window as it was.
    m_prompts->asked.clear();
    m_prompts->answerText("SELECT nope FROM t");
    m_prompts->answerButton(QMessageBox::Ok);
    m_prompts->answerText(QString(), false);
    QTest::mouseClick(editSql, Qt::LeftButton);
    // The middle prompt is the error box, titled with the failing statement.
    QCOMPARE(m_prompts->titles(), QStringList({ "Edit Query", "SELECT nope FROM t", "Edit Query" }));
    QVERIFY(m_prompts->asked.at(1).text.contains("nope"));
    // After the cancel, the query, the rows, a.db and the clipboard stay as the earlier SELECT
    // left them.
    QCOMPARE(first->queryText(), select);
    QCOMPARE(rowCountFetchAll(first->model()), 11);
    QCOMPARE(countRows(dbPath("a.db")), 1001);
    QCOMPARE(m_main->queryClipboard->item(0)->text(), select);
}

void TestB1018Plots::editSqlOnA3DWindowRefillsItsTabs()
{
    ContainerScatterPlotWindow* scatter = m_files->createScatterPlotWindow("Scatter Plot",
        "SELECT X, Y, Z FROM t", false, dbPath("a.db"));
    // The GL view must be mapped, or the redraw below draws nothing.
    QVERIFY(shown(scatter));
    QTest::mouseClick(scatter->addPlotPushButton, Qt::LeftButton);
    m_prompts->answerText("SELECT id, X FROM t WHERE id <= 5");
    QToolButton* editSql = toolButtonFor(scatter->mainToolBar, scatter->actionEdit_SQL);
    QVERIFY(editSql);
    QTest::mouseClick(editSql, Qt::LeftButton);
    // The new query gives 5 rows, and every point tab, including the clone, offers the new id
    // column.
    QCOMPARE(rowCountFetchAll(scatter->model()), 5);
    for (ScatterPlotPointTab* tab : scatter->tabs())
        QVERIFY2(comboItems(tab->xColumnComboBox).contains("id"),
            qPrintable(comboItems(tab->xColumnComboBox).join(',')));
    // Points are gathered when the view draws, so a redraw comes before counting.
    scatter->widget()->updateGL();
    QCOMPARE(int(scatter->tabs().first()->points().count), 5);
}

void TestB1018Plots::longTimelineStepOnA3DWindow()
{
    // 5000 rows sharing timestamp 100.
    QVERIFY(writePoints(dbPath("burst.db"), 5000, true));
    ContainerScatterPlotWindow* scatter = m_files->createScatterPlotWindow("Scatter Plot",
        "SELECT X, Y, Z, TimestampNumeric FROM t", false, dbPath("burst.db"));
    QVERIFY(shown(scatter));
    QTest::mouseClick(scatter->addPlotPushButton, Qt::LeftButton);
    scatter->tabs().at(1)->tabWidget->setCurrentIndex(ScatterPlotPointTab::PositionPage);
    scatter->widget()->updateGL();
    // Outside the timeline, each tab is capped at RowLimit points.
    for (ScatterPlotPointTab* tab : scatter->tabs())
        QCOMPARE(int(tab->points().count), ScatterPlotPointTab::RowLimit); // outside the timeline
    // One time step of 5,000 rows, as the timeline hands it to the window's container.
    scatter->setAnimationRange(0, 4999, 100, 100);
    scatter->widget()->updateGL();
    // Inside the step, each tab takes all 5000 rows instead of RowLimit.
    for (ScatterPlotPointTab* tab : scatter->tabs())
        QCOMPARE(int(tab->points().count), 5000);
    // Two tabs of 5000 points each: 10,000 points drawn in the frame.
    QCOMPARE(scatter->widget()->lastFrame().pointsDrawn, 10000);
    // The same through a heat-map page.
    scatter->tabs().first()->tabWidget->setCurrentIndex(ScatterPlotPointTab::IntensityPage);
    scatter->widget()->updateGL();
    // The heat-map page also takes all 5000 rows.
    QCOMPARE(int(scatter->tabs().first()->points().count), 5000);
}

void TestB1018Plots::narrowDocksScrollToTheirControls()
{
    // A fixed main window size, so the frame fits the workspace before it is made narrow.
    m_main->resize(1200, 900);
    for (bool heatMap : { false, true }) {
        ContainerScatterPlotWindow* scatter = m_files->createScatterPlotWindow("Scatter Plot",
            "SELECT X, Y, Z FROM t", heatMap, dbPath("a.db"));
        QVERIFY(shown(scatter));
        QVERIFY(settled(m_main));
        QMdiSubWindow* frame = Workspace::frameOf(scatter);
        QVERIFY(m_main->workspace()->viewport()->rect().contains(frame->geometry()));
        // The dock's contents sit in a scroll area.
        auto* scroll = qobject_cast<QScrollArea*>(scatter->dockWidget->widget());
        QVERIFY(scroll && scroll->widget());
        // A dock narrower than its controls scrolls rather than cutting them off.
        frame->resize(520, 400);
        // The check passes if the viewport is as wide as the controls' minimum hint or a
        // horizontal scroll bar is shown, so no control is cut off.
        QTRY_VERIFY(scroll->viewport()->width() >= scroll->widget()->minimumSizeHint().width()
            || scroll->horizontalScrollBar()->isVisible());
    }
}

void TestB1018Plots::everyTickLabelIsDrawn()
{
    for (bool heatMap : { false, true }) {
        // The heat map looks down its Y axis, whose labels all project onto one spot: they
        // are all drawn still, in this build's three decimals.
        ContainerScatterPlotWindow* scatter = m_files->createScatterPlotWindow("Scatter Plot",
            "SELECT X, Y, Z FROM t", heatMap, dbPath("a.db"));
        QVERIFY(shown(scatter));
        scatter->widget()->updateGL();
        // The label count follows the spin box: with 4 ticks per plane, 3 + 12 = 15 labels.
        const int ticks = scatter->ticksPerPlaneSpinbox->value();
        const std::vector<ScatterPlotWidget::DrawnLabel>& drawn = scatter->widget()->drawnLabels();
        QCOMPARE(int(drawn.size()), 3 + 3 * ticks);
        // Numbers with an optional minus and exactly three decimals, such as "-12.500". The first
        // three labels are not checked against this pattern.
        const QRegularExpression value("^-?\\d+\\.\\d{3}$");
        for (std::size_t i = 3; i < drawn.size(); ++i)
            QVERIFY2(value.match(drawn[i].text).hasMatch(), qPrintable(drawn[i].text));
    }
}

// --- Hostile files ---

void TestB1018Plots::makeThreeWindows()
{
    // A line graph on a.db and a scatter plot on b.db, with two tabs each, plus a table on b.db.
    // The hostile-file test reads its expected counts of 3 windows and 2 tabs from this setup.
    ContainerQwtWindow* plot = m_files->createQwtWindow("Line Graph",
        "SELECT id, TimestampNumeric, X, Y FROM t", 0, dbPath("a.db"));
    QTest::mouseClick(plot->addPlotPushButton, Qt::LeftButton);
    ContainerScatterPlotWindow* scatter = m_files->createScatterPlotWindow("Scatter Plot",
        "SELECT X, Y, Z FROM t", false, dbPath("b.db"));
    QTest::mouseClick(scatter->addPlotPushButton, Qt::LeftButton);
    m_files->createTableWindow("Table", "SELECT * FROM t", dbPath("b.db"));
}

TestB1018Plots::Snapshot TestB1018Plots::snapshot() const
{
    Snapshot s;
    s.windows = describePlotWindows(m_main);
    s.title = m_main->windowTitle();
    s.projectPath = m_files->projectPath();
    s.recent = m_files->recentProjects();
    s.databases = m_main->databases();
    s.files = folderSnapshot(QDir::currentPath());
    return s;
}

void TestB1018Plots::verifyRefused(const QString& path, bool project, const QString& cause)
{
    // Taken before the load, so that any change the load makes shows up.
    const Snapshot before = snapshot();
    m_prompts->asked.clear();
    // One OK for the single error message expected.
    m_prompts->answerButton(QMessageBox::Ok);
    {
        // Caps address space at 256 << 20 bytes, 256 MiB, for this block only, so a count such as
        // 0x7FFFFFFF cannot be met by allocating. The cap is lifted before the after-snapshot is
        // taken.
        AddressSpaceLimit limit(256 << 20);
#if !defined(__SANITIZE_ADDRESS__)
        // Under AddressSanitizer the limit's activity isn't checked.
        QVERIFY(limit.active());
#endif
        QVERIFY(project ? !m_files->openProject(path) : !m_files->loadLayout(path));
    }
    // Exactly one message, naming the file, and containing the cause when one is given.
    QCOMPARE(m_prompts->asked.size(), 1);
    const QString text = m_prompts->asked.first().text;
    QVERIFY2(text.contains(QFileInfo(path).fileName()), qPrintable(text));
    if (!cause.isEmpty())
        QVERIFY2(text.contains(cause), qPrintable(text));
    const Snapshot after = snapshot();
    // Each field is compared on its own, so a failure says which part changed.
    QCOMPARE(after.windows, before.windows);
    QCOMPARE(after.title, before.title);
    QCOMPARE(after.projectPath, before.projectPath);
    QCOMPARE(after.recent, before.recent);
    QCOMPARE(after.databases, before.databases);
    QCOMPARE(after.files, before.files);
}

// Each of the two huge values is applied to nine count fields. Five more rows cover an odd title
// length, an unknown type id in a layout and in a project, and files from the test data.
void TestB1018Plots::hostileFilesChangeNothing_data()
{
    // Kinds of damage, applied to files the program wrote (offsets found from the fields'
    // stored order) or replaced by other programs' files.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("project");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("cause");
    for (qint32 huge : { qint32(0x7FFFFFFF), qint32(0x10000000) }) {
        const QString hex = QString::number(huge, 16);
        QTest::addRow("window count %s", qPrintable(hex)) << "window count" << false << huge << "window count";
        QTest::addRow("2D tab count %s", qPrintable(hex)) << "2D tab count" << false << huge << "";
        QTest::addRow("2D colour count %s", qPrintable(hex)) << "2D colour count" << false << huge << "";
        QTest::addRow("3D point tab count %s", qPrintable(hex)) << "3D point tab count" << false << huge << "";
        QTest::addRow("3D background colour count %s", qPrintable(hex)) << "3D colour count" << false << huge << "";
        QTest::addRow("project list count %s", qPrintable(hex)) << "list count" << true << huge << "";
        QTest::addRow("project database count %s", qPrintable(hex)) << "database count" << true << huge << "database count";
        QTest::addRow("project clipboard count %s", qPrintable(hex)) << "clipboard count" << true << huge << "clipboard count";
        QTest::addRow("project window count %s", qPrintable(hex)) << "project window count" << true << huge << "window count";
    }
    // Adding 1 to the first title's byte length makes it odd, which no UTF-16 string can have.
    QTest::newRow("odd title length") << "odd title" << false << 0 << "odd byte length";
    QTest::newRow("type id 9") << "type id" << false << 9 << "window type id 9 is unknown";
    QTest::newRow("type id 9 in a project") << "project type id" << true << 9 << "window type id 9 is unknown";
    // Layout and project files from the test data folder; the checks below expect their first byte
    // to be "<".
    QTest::newRow("newest build's layout") << "newest layout" << false << 0 << "";
    QTest::newRow("newest build's project") << "newest project" << true << 0 << "";
}

void TestB1018Plots::hostileFilesChangeNothing()
{
    QFETCH(QString, damage);
    QFETCH(bool, project);
    QFETCH(qint32, value);
    QFETCH(QString, cause);

    // A loaded database, three windows and two clipboard entries, so each count field in the files
    // is known and non-zero.
    QVERIFY(m_main->loadDatabase(dbPath("a.db")));
    makeThreeWindows();
    m_main->queryClipboard->addItem("SELECT 1");
    m_main->queryClipboard->addItem("SELECT 2");
    // A current project, which a refused file must leave current.
    QVERIFY(m_files->saveProjectTo(dbPath("current.lvproj")));
    QVERIFY(m_files->openProject(dbPath("current.lvproj")));
    QVERIFY(m_files->saveLayout(dbPath("good.lvt")));
    const QByteArray layout = fileBytes(dbPath("good.lvt"));
    const QByteArray projectFile = fileBytes(dbPath("current.lvproj"));
    LayoutFile parsed;
    QVERIFY(StreamLayout::loadLayoutFile(dbPath("good.lvt"), profile(), codecs(), parsed).ok());
    ProjectFile parsedProject;
    QVERIFY(StreamLayout::loadProjectFile(dbPath("current.lvproj"), profile(), codecs(), parsedProject).ok());

    // Offsets of the layout's fields, from the stored order of its fields.
    const int windowCount = stringBytes(profile().versionName) + 4;
    // The first window record follows the 4-byte window count.
    const int firstRecord = windowCount + 4;
    const WindowRecord& plotRecord = parsed.windows[0];
    const auto& plotBody = std::any_cast<const QwtWindowRecord&>(plotRecord.body);
    // The plot's record is encoded alone with its tabs emptied. The tab count is the last field
    // written, so it sits 4 bytes before the end. The window count there is 1 instead of 3, but it
    // has a fixed width, so the offset is the same.
    LayoutFile upToTabs { parsed.versionName, 0, { plotRecord } };
    std::any_cast<QwtWindowRecord&>(upToTabs.windows[0].body).tabs.clear();
    const int tabCount = layoutBytes(upToTabs).size() - 4;
    const QwtWindowTabRecord& firstTab = plotBody.tabs.first();
    // The colour count comes after the tab count, the first tab's geometry bytes, one 4-byte
    // field, both column names and another 4-byte field.
    const int colourCount = tabCount + 4 + (4 + firstTab.geometry.size()) + 4
        + stringBytes(firstTab.xColumn) + stringBytes(firstTab.yColumn) + 4;
    // The length of a layout holding only the plot record is where the second record starts.
    const int scatterRecord = layoutBytes(LayoutFile { parsed.versionName, 0, { plotRecord } }).size();
    const WindowRecord& scatter = parsed.windows[1];
    const auto& scatterBody = std::any_cast<const ScatterPlotWindowRecord&>(scatter.body);
    LayoutFile upToPointTabs { parsed.versionName, 0, { plotRecord, scatter } };
    std::any_cast<ScatterPlotWindowRecord&>(upToPointTabs.windows[1].body).pointTabs.clear();
    // Same method as for the 2D tab count, with the scatter record's point tabs emptied.
    const int pointTabCount = layoutBytes(upToPointTabs).size() - 4;
    // Adds up the scatter record's fields up to its background colour count: head strings,
    // geometry, state and tick definition, plus the 4-byte fields between them.
    const int backgroundColourCount = scatterRecord + 4 + stringBytes(scatter.head.title)
        + stringBytes(scatter.head.databaseFile) + stringBytes(scatter.head.query) + 4
        + (4 + scatterBody.geometry.size()) + (4 + scatterBody.state.size())
        + stringBytes(scatterBody.tickDefinition) + 4;

    // And of the project's.
    const int settings = stringBytes(profile().versionName) + 4 + (4 + parsedProject.geometry.size())
        + (4 + parsedProject.state.size());
    QByteArray settingsBytes;
    {
        QBuffer buffer(&settingsBytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        StreamConventions::apply(stream);
        parsedProject.settings.write(stream);
    }
    const int databaseCount = settings + settingsBytes.size();
    // The clipboard entries come last, so their count is found by subtracting each stored string
    // and 4 bytes from the file's end.
    int clipboardCount = projectFile.size() - 4;
    for (const QString& text : parsedProject.clipboard)
        clipboardCount -= stringBytes(text);
    // After the database count come the paths, then the three recent folders, then the embedded
    // layout, in which the window count sits at the same relative offset as in a layout file.
    int projectLayout = databaseCount + 4;
    for (const QString& path : parsedProject.databases)
        projectLayout += stringBytes(path);
    for (const QString& folder : { parsedProject.mostRecentProjectPath,
             parsedProject.mostRecentDatabasePath, parsedProject.mostRecentLayoutPath })
        projectLayout += stringBytes(folder);
    const int projectWindowCount = projectLayout + windowCount;

    // The offsets are where the program's writer put what they name.
    QCOMPARE(intAt(layout, windowCount), 3);
    QCOMPARE(intAt(layout, tabCount), 2);
    QCOMPARE(intAt(layout, colourCount), firstTab.curveColor.entries.size());
    QCOMPARE(intAt(layout, pointTabCount), 2);
    QCOMPARE(intAt(layout, backgroundColourCount), scatterBody.backgroundColor.entries.size());
    QCOMPARE(intAt(projectFile, settings + 4), 5);
    QCOMPARE(intAt(projectFile, databaseCount), 1);
    QCOMPARE(intAt(projectFile, clipboardCount), 2);
    QCOMPARE(intAt(projectFile, projectWindowCount), 3);

    QByteArray bytes = project ? projectFile : layout;
    const QHash<QString, int> offsets {
        { "window count", windowCount },
        { "2D tab count", tabCount },
        { "2D colour count", colourCount },
        { "3D point tab count", pointTabCount },
        { "3D colour count", backgroundColourCount },
        { "list count", settings + 4 },
        { "database count", databaseCount },
        { "clipboard count", clipboardCount },
        { "project window count", projectWindowCount },
        { "type id", firstRecord },
        { "project type id", projectWindowCount + 4 },
    };
    // A count or type id is overwritten with the row's value.
    if (offsets.contains(damage)) {
        patchInt(bytes, offsets.value(damage), value);
    } else if (damage == "odd title") {
        // firstRecord + 4 skips the first record's 4-byte type id and lands on its title length.
        patchInt(bytes, firstRecord + 4, intAt(bytes, firstRecord + 4) + 1);
    } else if (damage.startsWith("newest")) {
        bytes = fileBytes(QString(LV_SOURCE_DIR) + (project ? "/tests/data/windows.lvproj"
                                                           : "/tests/data/windows.lvt"));
        QVERIFY(bytes.startsWith("<"));
    }
    const QString path = dbPath(project ? "hostile.lvproj" : "hostile.lvt");
    QVERIFY(writeBytes(path, bytes));
    // The load must be refused under the memory cap, with nothing changed.
    verifyRefused(path, project, cause);
}

// Every proper prefix of a good layout, from 0 bytes up to one byte short, must be refused.
void TestB1018Plots::everyTruncatedLayoutChangesNothing()
{
    makeThreeWindows();
    QVERIFY(m_files->saveLayout(dbPath("good.lvt")));
    const QByteArray bytes = fileBytes(dbPath("good.lvt"));
    const QString path = dbPath("cut.lvt");
    const Snapshot before = snapshot();
    // Held for the whole loop and for the final full load.
    AddressSpaceLimit limit(256 << 20);
#if !defined(__SANITIZE_ADDRESS__)
    QVERIFY(limit.active());
#endif
    for (int size = 0; size < bytes.size(); ++size) {
        QVERIFY(writeBytes(path, bytes.left(size)));
        m_prompts->asked.clear();
        m_prompts->answerButton(QMessageBox::Ok);
        // The failure message gives the prefix length that was accepted.
        QVERIFY2(!m_files->loadLayout(path), qPrintable(QString("prefix of %1 bytes").arg(size)));
        QCOMPARE(m_prompts->asked.size(), 1);
        QVERIFY2(m_prompts->asked.first().text.contains("cut.lvt"), qPrintable(m_prompts->asked.first().text));
        // The windows, the title and the other files stay as they were.
        QCOMPARE(describePlotWindows(m_main), before.windows);
    }
    // Removes the test file, so the folder must hash as it did before.
    QFile::remove(path);
    QCOMPARE(snapshot().files, before.files);
    QCOMPARE(m_main->windowTitle(), before.title);
    // The whole file loads.
    QVERIFY(writeBytes(path, bytes));
    // The full file loads once two prompts are answered, Yes and then OK.
    m_prompts->answerButton(QMessageBox::Yes);
    m_prompts->answerButton(QMessageBox::Ok);
    QVERIFY(m_files->loadLayout(path));
}

// Builds main() for this test class.
LV_TEST_MAIN(TestB1018Plots)
#include "test_b1018_plots.moc"
