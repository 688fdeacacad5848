#pragma once
// The files the plot windows and heat maps read by name (from a layout, a file dialog or the run
// folder), made hostile in the test's folder: a FIFO, a folder, a sparse 1 GiB file, image
// headers beyond the cell limits, a shader source above its limit; and the valid file that must
// still load. Each check drives the window as a user does, within a bounded address space (a
// reader that allocates what a file claims fails there); a reader that blocks is ended by the
// calling test's watchdog. Shared by the tests of the newest program and of build 1018: only
// how their windows are made differs. Header only: it needs the window bodies.
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <qwt_plot.h>
#include <sys/stat.h>

#include "support/HandBytes.h"
#include "support/TestSupport.h"
#include "core/Workspace.h"
#include "views/plot2d/QwtWindow.h"
#include "views/scatter3d/HeatMapRenderer.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWidget.h"
#include "views/scatter3d/ScatterPlotWindow.h"

namespace GuardedReadCases {

// What a case may add to the address space: far below what any hostile file here would cost
// when read or decoded as it claims, far above what a valid one costs.
constexpr rlim_t Headroom = rlim_t(512) * 1024 * 1024;

// Seconds a case may take before the watchdog ends the test.
#if defined(__SANITIZE_ADDRESS__)
constexpr int CaseSeconds = 240;
#else
constexpr int CaseSeconds = 60;
#endif

// Points for a 3D window (and its heat map) and a 2D plot.
inline QStringList pointTable()
{
    return { "CREATE TABLE pts (PositionX REAL, PositionY REAL, PositionZ REAL, Intensity REAL, "
             "TimestampNumeric REAL)",
        "INSERT INTO pts VALUES (0, 0, 0, 0.5, 0)", "INSERT INTO pts VALUES (10, 0, 10, 0.5, 1)",
        "INSERT INTO pts VALUES (10, 0, 0, 0.5, 2)" };
}
constexpr const char* PointQuery = "SELECT * FROM pts";

inline void addCaseColumns()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QString>("cause"); // part of the refusal's cause, where one is told
}

inline void imageCases()
{
    addCaseColumns();
    QTest::newRow("fifo") << "fifo" << false << "not a regular file";
    QTest::newRow("folder") << "folder" << false << "is a folder";
    QTest::newRow("sparse 1 GiB") << "sparse" << false << "larger than 512 MiB";
    QTest::newRow("png header of 100000 x 100000") << "huge png" << false << "too large to decode";
    QTest::newRow("png header of 16385 x 1") << "wide png" << false << "too large to decode";
    QTest::newRow("valid png") << "valid png" << true << "";
}

inline void shaderCases()
{
    addCaseColumns();
    QTest::newRow("fifo") << "fifo" << false << "not a regular file";
    QTest::newRow("folder") << "folder" << false << "is a folder";
    QTest::newRow("sparse 1 GiB") << "sparse" << false << "larger than 1 MiB";
    QTest::newRow("valid source padded past 1 MiB") << "padded" << false << "larger than 1 MiB";
    QTest::newRow("valid source") << "valid" << true << "";
}

inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    HandBytes chunk;
    chunk.u32(quint32(data.size()));
    QByteArray body = type + data;
    QByteArray bytes = chunk.data() + body;
    HandBytes crc;
    crc.u32(crc32(body));
    return bytes + crc.data();
}

// A PNG whose header claims `width` x `height` RGBA pixels, followed by its first row (so that
// one row high it decodes whole).
inline QByteArray pngClaiming(quint32 width, quint32 height)
{
    HandBytes header;
    header.u32(width).u32(height);
    const QByteArray ihdr = header.data() + QByteArray::fromHex("0806000000");
    // A filter byte and four bytes a pixel; qCompress puts the length before the zlib stream.
    const QByteArray rows = qCompress(QByteArray(1 + int(width) * 4, '\0')).mid(4);
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", ihdr)
        + pngChunk("IDAT", rows) + pngChunk("IEND", QByteArray());
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The kinds every reader meets; false for a kind that is not one of them.
inline bool makeCommon(const QString& kind, const QString& path)
{
    if (kind == "fifo")
        return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == "folder")
        return QDir().mkpath(path);
    if (kind == "sparse") {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30);
    }
    return false;
}

// Makes the image file of `kind` in the working folder; its path, or empty on failure.
inline QString makeImage(const QString& kind)
{
    const QString path = QDir::current().absoluteFilePath(
        QString(kind).replace(' ', '-') + (kind == "folder" || kind == "fifo" ? "" : ".png"));
    bool made = false;
    if (kind == "huge png")
        made = writeBytes(path, pngClaiming(100000, 100000));
    else if (kind == "wide png")
        made = writeBytes(path, pngClaiming(16385, 1));
    else if (kind == "valid png") {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(0, 200, 0));
        made = image.save(path);
    } else {
        made = makeCommon(kind, path);
    }
    return made ? path : QString();
}

// Puts the shader source of `kind` in place of the run folder's file at `path`.
inline bool makeShader(const QString& kind, const QString& path)
{
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    const QByteArray valid = original.readAll();
    original.close();
    if (valid.isEmpty() || !QFile::remove(path))
        return false;
    if (kind == "valid")
        return writeBytes(path, valid);
    if (kind == "padded") {
        QByteArray padded = valid + "\n//";
        padded.append(QByteArray(int(MaxShaderFileBytes) - padded.size() + 1, ' '));
        return writeBytes(path, padded);
    }
    return makeCommon(kind, path);
}

// How a program makes the windows of the cases, in its main window's workspace, over
// pointTable(); and the title under which its heat map tells a shader problem.
struct Windows
{
    std::function<QwtWindow*()> plot2d;
    std::function<ScatterPlotWindow*(bool heatMap)> plot3d;
    QString shaderProblemTitle;
};

// The program's 3D window, sized so that its points show, once it is exposed; null when it is not.
inline ScatterPlotWindow* shown3d(const Windows& windows, bool heatMap)
{
    ScatterPlotWindow* window = windows.plot3d(heatMap);
    if (QWidget* frame = window ? Workspace::frameOf(window) : nullptr)
        frame->resize(800, 600);
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// The prompts that a refused image may have shown, beyond the file dialog: the one title
// `warning` (empty when the window tells nothing), naming the file.
inline void verifyPrompts(const ScriptedPrompts& prompts, int before, const QString& dialogTitle,
    const QString& warning, const QString& path)
{
    QVERIFY(prompts.asked.size() > before);
    QCOMPARE(prompts.asked.at(before).title, dialogTitle);
    for (int i = before + 1; i < prompts.asked.size(); ++i) {
        QVERIFY2(!warning.isEmpty() && prompts.asked.at(i).title == warning,
            qPrintable(prompts.asked.at(i).title));
        QVERIFY2(prompts.asked.at(i).text.contains(path), qPrintable(prompts.asked.at(i).text));
    }
}

// The 2D window's "Set Background": a valid image becomes the background; a refused one changes
// nothing (a box that says so, where the window shows one, names the file).
inline void background2d(const Windows& windows, ScriptedPrompts& prompts)
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    QwtWindow* window = windows.plot2d();
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    const QString path = makeImage(kind);
    QVERIFY(!path.isEmpty());
    window->dockWidget_2->show();
    const int before = prompts.asked.size();
    prompts.answerText(path);
    {
        AddressSpaceLimit limit(Headroom);
        QTest::mouseClick(window->backgroundButton, Qt::LeftButton);
    }
    verifyPrompts(prompts, before, "Open Image", loads ? QString() : "Cannot load background", path);
    if (loads) {
        QCOMPARE(window->backgroundFilename(), path);
        QVERIFY(window->clearBackgroundButton->isEnabled());
        const QImage canvas = window->plot()->canvas()->grab().toImage();
        QCOMPARE(QColor(canvas.pixel(5, canvas.height() / 3)), QColor(0, 200, 0));
    } else {
        QVERIFY(window->backgroundFilename().isEmpty());
        QVERIFY(!window->clearBackgroundButton->isEnabled());
    }
}

// The 3D window's "Set Background Image": silent either way.
inline void background3d(const Windows& windows, ScriptedPrompts& prompts)
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    ScatterPlotWindow* window = shown3d(windows, false);
    QVERIFY(window);
    const QString path = makeImage(kind);
    QVERIFY(!path.isEmpty());
    const int before = prompts.asked.size();
    prompts.answerText(path);
    {
        AddressSpaceLimit limit(Headroom);
        QTest::mouseClick(window->backgroundButton, Qt::LeftButton);
    }
    verifyPrompts(prompts, before, "Open Image", QString(), path);
    ScatterPlotWidget* view = window->widget();
    QCOMPARE(view->backgroundTextureFilename(), loads ? path : QString());
    QCOMPARE(view->backgroundTexture() != 0, loads);
}

// A point tab's point texture or its colour image of the intensity page: a refused
// image is told as one that failed to load, and the tab keeps what it had.
inline void tabImage(const Windows& windows, ScriptedPrompts& prompts, bool colorImage)
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    ScatterPlotWindow* window = shown3d(windows, colorImage);
    QVERIFY(window);
    ScatterPlotPointTab* tab = window->tabs().first();
    const QString path = makeImage(kind);
    QVERIFY(!path.isEmpty());
    QPushButton* button = colorImage ? tab->changeTexture1PushButton : tab->setTextureButton;
    const auto file = [&]() {
        return colorImage ? tab->heatMapColorTexture1Filename() : tab->currentPointTextureFilename();
    };
    const QString previous = file();
    if (colorImage)
        tab->tabWidget->setCurrentIndex(ScatterPlotPointTab::IntensityPage);
    const int before = prompts.asked.size();
    prompts.answerText(path);
    {
        AddressSpaceLimit limit(Headroom);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    verifyPrompts(prompts, before, "Open Image", loads ? QString() : "Texture load failed", path);
    if (loads) {
        QCOMPARE(file(), path);
        QCOMPARE(prompts.asked.size(), before + 1);
    } else {
        QCOMPARE(file(), previous);
        QCOMPARE(prompts.asked.size(), before + 2);
        QCOMPARE(prompts.asked.last().text, "Failed to load " + path + ".");
    }
}

// The heat map's fragment shader (in the run folder, the working folder here) replaced by the
// case's file. A refused file is told once, under the program's title, with its name and
// cause; a valid one draws.
inline void heatMapShader(const Windows& windows, ScriptedPrompts& prompts)
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    QFETCH(QString, cause);
    const QString path = "Shaders/HeatMap.fsh";
    const QString title = windows.shaderProblemTitle;
    QVERIFY(makeShader(kind, path));
    ScatterPlotWindow* window = shown3d(windows, true);
    QVERIFY(window);
    ScatterPlotWidget* view = window->widget();
    for (int i = 0; i < 100 && !view->testAttribute(Qt::WA_Mapped); ++i)
        QTest::qWait(20);
    {
        AddressSpaceLimit limit(Headroom);
        for (int i = 0; i < 3; ++i)
            view->updateGL();
    }
    // A problem is told after the paint returns.
    QTest::qWait(200);
    HeatMapRenderer* renderer = view->heatMapRenderer();
    QVERIFY(renderer);
    if (loads) {
        QCOMPARE(prompts.titles(), QStringList());
        QVERIFY(view->lastFrame().heatMapSets > 0);
        QVERIFY(!renderer->isDisabled());
        QVERIFY(renderer->resolveCount() > 0);
    } else {
        QCOMPARE(prompts.titles(), QStringList(title));
        const QString text = prompts.asked.first().text;
        QVERIFY2(text.contains("Cannot read the shader file \"" + path + "\": "), qPrintable(text));
        QVERIFY2(text.contains(cause), qPrintable(text));
        // Told once: later repaints neither read the file again nor tell it again.
        for (int i = 0; i < 3; ++i)
            view->updateGL();
        QTest::qWait(100);
        QCOMPARE(prompts.asked.size(), 1);
    }
}
}
