/*
 * Checks the image viewer window end to end: opening each picture format, zoom limits,
 * fit-to-window mode, saving by suffix, printing layout, saving and restoring its XML state, and
 * creating it from the main window. initTestCase writes one test picture in several formats into a
 * pictures folder beneath a fresh working directory, and the tests read from there. Because that
 * folder differs from the current directory, the tests can tell which start folder a dialog was
 * given. Dialog answers are queued in a ScriptedPrompts before the action runs, and its asked list
 * records each dialog's kind, title, filter, start folder, icon and text for comparison.
 */
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/image/ImageViewer.h"

#include <QAction>
#include <QImageReader>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStatusBar>
#include <QtEndian>

namespace {
// The viewer must pass these strings word for word. The open filter lists dds and the save filter
// does not, which matches the refused read-only dds row in the save test.
const QString openFilter = "Image Files (*.png *.jpg *.bmp *.dds);;All Files (*.*)";
const QString saveFilter = "Image Files (*.png *.jpg *.bmp);;All Files (*.*)";
const QString unknownExtension = "Unknown image format extension. Use .png, .jpg, or .bmp";

// Looks up an action by object name among the viewer's children. qFatal stops the whole run, so a
// renamed action cannot lead a test to dereference null.
QAction* action(ImageViewer& viewer, const char* name)
{
    auto* a = viewer.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// A small picture whose halves differ, so that a mirrored or shifted copy is noticed.
QImage testImage(const QSize& size = QSize(40, 30))
{
    // RGB32 has no alpha channel, so comparisons cover colour only. The left half, width / 2
    // columns, is blue and the rest is red. At 40 wide that is 20 and 20 columns; at 41 wide it is
    // 20 blue and 21 red.
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(200, 30, 30));
    QPainter painter(&image);
    painter.fillRect(0, 0, size.width() / 2, size.height(), qRgb(20, 40, 220));
    return image;
}

// An uncompressed 32-bit DDS file of the image.
QByteArray ddsOf(const QImage& source)
{
    // Converting to ARGB32 means every pixel yields an alpha byte for the fourth byte written
    // below.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // The header is 128 bytes and starts zeroed, so any field not written below stays zero.
    QByteArray file(128, '\0');
    // Writes a 32-bit value in little-endian order at the given byte offset into the header.
    auto put = [&file](int offset, quint32 value) {
        qToLittleEndian<quint32>(value, file.data() + offset);
    };
    file.replace(0, 4, "DDS ");
    put(4, 124);
    put(8, 0x100F);
    // The header stores height before width.
    put(12, quint32(image.height()));
    put(16, quint32(image.width()));
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0xFF0000);
    put(96, 0xFF00);
    put(100, 0xFF);
    put(104, 0xFF000000);
    // Pixels follow the header row by row from the top, four bytes each in blue, green, red, alpha
    // order. A 40x30 image gives 128 + 40 * 30 * 4 = 4928 bytes.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            file += char(qBlue(p));
            file += char(qGreen(p));
            file += char(qRed(p));
            file += char(qAlpha(p));
        }
    return file;
}

// Succeeds only when the file opens and every byte is written. Opening write-only replaces any
// earlier contents.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// the same here.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names of the keys a window wrote, in order.
QStringList keysOf(const QDomElement& element)
{
    // Walks only direct child elements, so nested values inside a key are not listed.
    QStringList keys;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        keys.append(e.tagName());
    return keys;
}

// Reads the number after the first colon, so "Image Viewer:7 " gives "7 ", which trims to 7. A
// title with no colon is parsed whole and gives 0.
int titleNumber(const QWidget* window)
{
    const QString title = window->windowTitle();
    return title.mid(title.indexOf(':') + 1).trimmed().toInt();
}
} // namespace

// Each private slot is one Qt Test case. The _data slots feed rows to the case of the same name
// without the suffix.
class TestImageViewer : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    QString m_pictures; // a folder other than the working directory

    // Builds a path inside the pictures folder by joining the folder and the name with a slash.
    QString picture(const QString& name) const { return m_pictures + "/" + name; }

private slots:
    void initTestCase()
    {
        // The returned directory is owned here and deleted in cleanupTestCase.
        m_dir = TestSupport::enterFreshWorkingDirectory();
        m_pictures = QDir::current().absoluteFilePath("pictures");
        QVERIFY(QDir().mkpath(m_pictures));
        const QImage image = testImage();
        QVERIFY(image.save(picture("a.png")));
        QVERIFY(image.save(picture("a.jpg")));
        QVERIFY(image.save(picture("a.bmp")));
        QVERIFY(writeFile(picture("a.dds"), ddsOf(image)));
        // The file has a png suffix but text content, so every attempt to load it fails.
        QVERIFY(writeFile(picture("broken.png"), "not an image"));
    }

    void cleanupTestCase() { delete m_dir; }

    // A viewer with no image has a null pixmap, and only Open and Exit are usable until an image
    // arrives.
    void newViewerOffersOnlyOpenAndExit()
    {
        ImageViewer viewer;
        QCOMPARE(viewer.windowTitle(), QString("Image Viewer"));
        QCOMPARE(viewer.size(), QSize(500, 400));
        QCOMPARE(viewer.windowTypeId(), 5);
        QVERIFY(viewer.imageLabel()->pixmap(Qt::ReturnByValue).isNull());
        for (const char* name : { "actionOpen", "actionExit" })
            QVERIFY2(action(viewer, name)->isEnabled(), name);
        for (const char* name : { "actionSave", "actionPrint", "actionZoomIn", "actionZoomOut",
                 "actionNormalSize", "actionFitToWindow" })
            QVERIFY2(!action(viewer, name)->isEnabled(), name);
        QVERIFY(action(viewer, "actionFitToWindow")->isCheckable());
        QVERIFY(!action(viewer, "actionFitToWindow")->isChecked());

        // Save keeps Ctrl+S; no other action shares a key with another.
        QCOMPARE(action(viewer, "actionSave")->shortcut(), QKeySequence("Ctrl+S"));
        // Gathers every non-empty shortcut. A repeated key fails and names that key in the
        // message.
        QList<QKeySequence> keys;
        for (QAction* a : viewer.findChildren<QAction*>()) {
            if (a->shortcut().isEmpty())
                continue;
            QVERIFY2(!keys.contains(a->shortcut()), qPrintable(a->shortcut().toString()));
            keys.append(a->shortcut());
        }
    }

    void opensEveryImageKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exact");
        QTest::newRow("png") << "a.png" << true;
        // JPEG compression changes pixel values, so for jpg only the size is checked.
        QTest::newRow("jpg") << "a.jpg" << false;
        QTest::newRow("bmp") << "a.bmp" << true;
        QTest::newRow("dds") << "a.dds" << true;
    }

    void opensEveryImageKind()
    {
        QFETCH(QString, name);
        QFETCH(bool, exact);
        ScriptedPrompts prompts;
        ImageViewer viewer;
        // The answer is queued before triggering because the open dialog is asked during trigger
        // itself.
        prompts.answerText(picture(name));
        action(viewer, "actionOpen")->trigger();

        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked[0].kind, QString("open"));
        QCOMPARE(prompts.asked[0].title, QString("Open File"));
        QCOMPARE(prompts.asked[0].filter, openFilter);
        // With no file open yet, the dialog starts in the current working directory.
        QCOMPARE(prompts.asked[0].initial, QDir::currentPath());

        QCOMPARE(viewer.fileName(), picture(name));
        QCOMPARE(viewer.statusBar()->currentMessage(), picture(name));
        const QImage shown = viewer.imageLabel()->pixmap(Qt::ReturnByValue).toImage();
        QCOMPARE(shown.size(), testImage().size());
        // At the starting scale the label takes the image's own size.
        QCOMPARE(viewer.imageLabel()->size(), testImage().size());
        if (exact)
            QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), testImage());
        for (const char* enabled : { "actionSave", "actionPrint", "actionZoomIn", "actionZoomOut",
                 "actionNormalSize", "actionFitToWindow" })
            QVERIFY2(action(viewer, enabled)->isEnabled(), enabled);
    }

    void openStartsAtTheCurrentFileAndKeepsImageOnFailure()
    {
        ScriptedPrompts prompts;
        ImageViewer viewer;
        viewer.setImage(testImage(), picture("a.png"));

        // An empty answer acts as a cancelled dialog. The dialog now starts in m_pictures, the
        // folder of the current file, not the working directory.
        prompts.answerText(QString()); // cancelled
        viewer.open();
        QCOMPARE(prompts.asked.last().initial, m_pictures);
        QCOMPARE(viewer.fileName(), picture("a.png"));

        prompts.answerText(picture("broken.png"));
        viewer.open();
        // Two open dialogs so far plus the error box. The failed load leaves the earlier image,
        // name and status message in place.
        QCOMPARE(prompts.asked.size(), 3);
        QCOMPARE(prompts.asked[2].kind, QString("message"));
        QCOMPARE(prompts.asked[2].icon, QMessageBox::Information);
        QCOMPARE(prompts.asked[2].title, QString("Image Viewer"));
        QCOMPARE(prompts.asked[2].text, QString("Cannot load %1.").arg(picture("broken.png")));
        QCOMPARE(viewer.fileName(), picture("a.png"));
        QCOMPARE(viewer.statusBar()->currentMessage(), picture("a.png"));
        QVERIFY(!viewer.imageLabel()->pixmap(Qt::ReturnByValue).isNull());

        prompts.answerText(picture("a.bmp"));
        viewer.open();
        QCOMPARE(viewer.fileName(), picture("a.bmp"));
        QCOMPARE(viewer.statusBar()->currentMessage(), picture("a.bmp"));
        QCOMPARE(prompts.unanswered, 0);
    }

    // promptOpenImage returns false when cancelled or when loading fails. On cancel it clears
    // fileName, which turns "stale" into an empty string, and on failure the image stays null.
    void promptOpenImageReportsTheOutcome()
    {
        ScriptedPrompts prompts;
        QImage image;
        QString fileName = "stale";

        prompts.answerText(QString());
        QVERIFY(!promptOpenImage(image, fileName));
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked[0].title, QString("Open File"));
        QCOMPARE(prompts.asked[0].filter, openFilter);
        QCOMPARE(prompts.asked[0].initial, QDir::currentPath());
        QVERIFY(fileName.isEmpty());

        prompts.answerText(picture("broken.png"));
        QVERIFY(!promptOpenImage(image, fileName));
        QCOMPARE(prompts.asked.last().text, QString("Cannot load %1.").arg(picture("broken.png")));
        QVERIFY(image.isNull());

        prompts.answerText(picture("a.dds"));
        QVERIFY(promptOpenImage(image, fileName));
        QCOMPARE(fileName, picture("a.dds"));
        // The DDS written by ddsOf decodes back to the exact source pixels.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32), testImage());
        QCOMPARE(prompts.asked.size(), 4); // three dialogs, one box
    }

    // Steps: i = Zoom In, o = Zoom Out, n = Normal Size.
    void zoomStaysWithinItsLimits_data()
    {
        // Each zoom step doubles or halves the factor. Reaching 4.0 disables Zoom In and reaching
        // 0.25 disables Zoom Out, and Normal Size returns to 1.0 with both enabled again.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("zoomInEnabled");
        QTest::addColumn<bool>("zoomOutEnabled");
        QTest::newRow("in once") << "i" << 2.0 << true << true;
        QTest::newRow("in twice reaches the top") << "ii" << 4.0 << false << true;
        QTest::newRow("back from the top") << "iio" << 2.0 << true << true;
        QTest::newRow("out twice reaches the bottom") << "oo" << 0.25 << true << false;
        QTest::newRow("back from the bottom") << "ooi" << 0.5 << true << true;
        QTest::newRow("normal size after the top") << "iin" << 1.0 << true << true;
        QTest::newRow("normal size after the bottom") << "oon" << 1.0 << true << true;
    }

    void zoomStaysWithinItsLimits()
    {
        QFETCH(QString, steps);
        QFETCH(double, factor);
        QFETCH(bool, zoomInEnabled);
        QFETCH(bool, zoomOutEnabled);
        ImageViewer viewer;
        // The odd width of 41 makes the rounding check below meaningful, because quarter scale
        // gives 10.25.
        viewer.setImage(testImage(QSize(41, 30)), picture("a.png"));
        for (QChar step : steps) {
            const char* name = step == 'i' ? "actionZoomIn" : step == 'o' ? "actionZoomOut"
                                                                          : "actionNormalSize";
            // Each step must be enabled before it is triggered, so a row cannot push past a limit
            // unnoticed.
            QVERIFY2(action(viewer, name)->isEnabled(), name);
            action(viewer, name)->trigger();
        }
        QCOMPARE(viewer.scaleFactor(), factor);
        QCOMPARE(action(viewer, "actionZoomIn")->isEnabled(), zoomInEnabled);
        QCOMPARE(action(viewer, "actionZoomOut")->isEnabled(), zoomOutEnabled);
        // Each side rounded to the nearest pixel (41 * 0.25 = 10.25).
        QCOMPARE(viewer.imageLabel()->size(), QSize(qRound(41 * factor), qRound(30 * factor)));
    }

    void fitToWindowIsAMode()
    {
        ImageViewer viewer;
        // The viewer is shown and exposed so that the scroll area viewport has a real size to
        // fill.
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        viewer.setImage(testImage(), picture("a.png"));
        // Zooming in first shows that fit mode ignores the current factor.
        viewer.zoomIn();
        QAction* fit = action(viewer, "actionFitToWindow");

        fit->trigger();
        QVERIFY(fit->isChecked());
        QVERIFY(viewer.scrollArea()->widgetResizable());
        QCOMPARE(viewer.imageLabel()->size(), viewer.scrollArea()->viewport()->size());
        for (const char* name : { "actionZoomIn", "actionZoomOut", "actionNormalSize" })
            QVERIFY2(!action(viewer, name)->isEnabled(), name);

        // A new image keeps the mode.
        viewer.setImage(testImage(QSize(10, 90)), picture("a.bmp"));
        QVERIFY(!action(viewer, "actionZoomIn")->isEnabled());
        QCOMPARE(viewer.imageLabel()->size(), viewer.scrollArea()->viewport()->size());

        // Leaving the mode resets the factor to 1.0. The label then takes the natural 10x90 size
        // of the image set while fitted, and the zoom actions come back.
        fit->trigger();
        QVERIFY(!fit->isChecked());
        QVERIFY(!viewer.scrollArea()->widgetResizable());
        QCOMPARE(viewer.scaleFactor(), 1.0);
        QCOMPARE(viewer.imageLabel()->size(), QSize(10, 90));
        for (const char* name : { "actionZoomIn", "actionZoomOut", "actionNormalSize" })
            QVERIFY2(action(viewer, name)->isEnabled(), name);
    }

    void saveAsFollowsTheSuffix_data()
    {
        QTest::addColumn<QString>("name");
        // The format column holds the name QImageReader reports for the written file, and "jpeg"
        // is the name for a .jpg suffix.
        QTest::addColumn<QByteArray>("format"); // empty: refused
        QTest::newRow("png") << "out.png" << QByteArray("png");
        QTest::newRow("jpg") << "out.jpg" << QByteArray("jpeg");
        QTest::newRow("bmp") << "out.bmp" << QByteArray("bmp");
        // The suffix is matched without regard to case.
        QTest::newRow("upper-case suffix") << "OUT.PNG" << QByteArray("png");
        QTest::newRow("no suffix") << "out" << QByteArray();
        QTest::newRow("suffix without writer") << "out.xyz" << QByteArray();
        QTest::newRow("read-only format") << "out.dds" << QByteArray();
    }

    void saveAsFollowsTheSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, format);
        // Each row gets its own directory, so the file listings below see only that row's output.
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        ScriptedPrompts prompts;
        ImageViewer viewer;
        viewer.setImage(testImage(), picture("a.png"));
        prompts.answerText(path);
        action(viewer, "actionSave")->trigger();

        QCOMPARE(prompts.asked[0].kind, QString("save"));
        QCOMPARE(prompts.asked[0].title, QString("Save Image"));
        QCOMPARE(prompts.asked[0].filter, saveFilter);
        // The save dialog starts in the folder of the current image.
        QCOMPARE(prompts.asked[0].initial, m_pictures);

        if (format.isEmpty()) {
            QCOMPARE(prompts.asked.size(), 2);
            QCOMPARE(prompts.asked[1].icon, QMessageBox::Warning);
            QCOMPARE(prompts.asked[1].title, QString("Error"));
            QCOMPARE(prompts.asked[1].text, unknownExtension);
            // A refused name writes nothing, not even a hidden file, and the viewer keeps its old
            // name.
            QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            QCOMPARE(viewer.fileName(), picture("a.png"));
            return;
        }
        QCOMPARE(prompts.asked.size(), 1);
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        const QImage written = reader.read();
        QCOMPARE(written.size(), testImage().size());
        // JPEG is lossy, so its pixels are not compared.
        if (format != "jpeg")
            QCOMPARE(written.convertToFormat(QImage::Format_RGB32), testImage());
        QCOMPARE(viewer.fileName(), path);
        QCOMPARE(viewer.statusBar()->currentMessage(), path);
        // Exactly one file exists under the chosen name, so no other file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name });
    }

    // A failed save leaves whatever was at the chosen name as it was.
    void failedSaveKeepsExistingFiles()
    {
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        ImageViewer viewer;
        viewer.setImage(testImage(), picture("a.png"));

        // notes.txt has no image suffix, so the save is refused and the existing text file is
        // untouched.
        const QString existing = dir.filePath("notes.txt");
        QVERIFY(writeFile(existing, "keep me"));
        prompts.answerText(existing);
        viewer.saveAs();
        QCOMPARE(prompts.asked.last().text, unknownExtension);
        QCOMPARE(readFile(existing), QByteArray("keep me"));

        // The parent folder does not exist, so opening fails. The error text starts with "Failed
        // to open" and the path on its own line, followed by more text.
        const QString unreachable = dir.filePath("missing/out.png");
        prompts.answerText(unreachable);
        viewer.saveAs();
        QCOMPARE(prompts.asked.last().title, QString("Error"));
        QVERIFY2(prompts.asked.last().text.startsWith(QString("Failed to open %1\n").arg(unreachable)),
            qPrintable(prompts.asked.last().text));
        QVERIFY(!QFileInfo::exists(unreachable));
        QCOMPARE(viewer.fileName(), picture("a.png"));

        // Replacing an existing image works.
        const QString image = dir.filePath("old.png");
        // A 3x3 picture at the chosen name is overwritten by the 40x30 image.
        QVERIFY(testImage(QSize(3, 3)).save(image));
        prompts.answerText(image);
        viewer.saveAs();
        QCOMPARE(QImage(image).size(), testImage().size());
    }

    void savedStateRoundTrips_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("fit");
        QTest::newRow("file, fitted") << "a.dds" << true;
        QTest::newRow("file, natural size") << "a.png" << false;
        // An empty file name means the image was set without a file.
        QTest::newRow("database cell") << QString() << true;
    }

    void savedStateRoundTrips()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, fit);
        const QString path = fileName.isEmpty() ? QString() : picture(fileName);
        ScriptedPrompts prompts;
        XmlStateDocument document("Layout");
        // save writes its keys under the current element, which here is the SaveableWindow child.
        document.setCurrent(document.createChild("SaveableWindow"));
        {
            ImageViewer viewer;
            // The trailing space in the title must survive the round trip.
            viewer.setWindowTitle("Image Viewer:7 ");
            viewer.setImage(testImage(), path);
            if (fit)
                action(viewer, "actionFitToWindow")->trigger();
            XmlWindowStates::save(viewer, document);
        }
        // The keys are written in this fixed order, with the viewer's own two keys last.
        QCOMPARE(keysOf(document.current()),
            (QStringList { "WindowTypeId", "WindowTitle", "VersionNumber", "geo_data",
                "layout_data", "fitToWindowBool", "fileName" }));
        int typeId = -1;
        XmlWindowStates::readWindowTypeId(document, typeId);
        QCOMPARE(typeId, 5);
        QCOMPARE(XmlWindowStates::readWindowTitle(document), QString("Image Viewer:7 "));
        // Defaults are set opposite to the expected values, so a missing key fails the comparison.
        bool savedFit = !fit;
        document.readBool("fitToWindowBool", savedFit, !fit);
        QCOMPARE(savedFit, fit);
        QString savedName = "x";
        document.readString("fileName", savedName, "x");
        QCOMPARE(savedName, path);

        ImageViewer restored;
        restored.show();
        QVERIFY(QTest::qWaitForWindowExposed(&restored));
        // Loading reads the named file directly, so no dialog is asked.
        XmlWindowStates::load(restored, document);
        QVERIFY(prompts.asked.isEmpty());
        QCOMPARE(restored.fileName(), path);
        QCOMPARE(action(restored, "actionFitToWindow")->isChecked(), fit);
        // With no file name the restored viewer stays empty. Setting an image later applies the
        // saved fit mode.
        if (path.isEmpty()) {
            // Cell images are not saved: an empty viewer that turns to the mode when an image
            // arrives.
            QVERIFY(restored.imageLabel()->pixmap(Qt::ReturnByValue).isNull());
            QVERIFY(!action(restored, "actionSave")->isEnabled());
            restored.setImage(testImage(), QString());
        }
        QCOMPARE(restored.imageLabel()->pixmap(Qt::ReturnByValue).size(), testImage().size());
        QCOMPARE(restored.scrollArea()->widgetResizable(), fit);
        QCOMPARE(action(restored, "actionZoomIn")->isEnabled(), !fit);
        if (fit)
            QCOMPARE(restored.imageLabel()->size(), restored.scrollArea()->viewport()->size());
        else
            QCOMPARE(restored.imageLabel()->size(), testImage().size());
    }

    void loadingAGoneFileLeavesAnEmptyViewer()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("gone.png");
        QVERIFY(testImage().save(path));
        ScriptedPrompts prompts;
        XmlStateDocument document("Layout");
        {
            ImageViewer viewer;
            QVERIFY(viewer.loadFile(path));
            XmlWindowStates::save(viewer, document);
        }
        // The file is removed after its state is saved, so loading must fail.
        QVERIFY(QFile::remove(path));
        ImageViewer restored;
        XmlWindowStates::load(restored, document);
        // A missing file produces a single "Cannot load" box and leaves the viewer empty with no
        // name.
        QCOMPARE(prompts.asked.size(), 1);
        QCOMPARE(prompts.asked[0].title, QString("Image Viewer"));
        QCOMPARE(prompts.asked[0].text, QString("Cannot load %1.").arg(path));
        QVERIFY(restored.imageLabel()->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(restored.fileName().isEmpty());
    }

    void printingKeepsProportions_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QRect>("covered");
        // paintFitted scales the pixmap by the smaller of the page-to-image ratios and draws from
        // the top-left corner. For 50x100 on 400x200 that is min(8, 2) = 2, covering 100x200. For
        // 90x30 on 150x300 it is min(1.67, 10), covering 150x50. For 2x2 on 60x80 it is min(30,
        // 40) = 30, covering 60x60.
        QTest::newRow("tall image, wide page") << QSize(50, 100) << QSize(400, 200)
                                               << QRect(0, 0, 100, 200);
        QTest::newRow("wide image, tall page") << QSize(90, 30) << QSize(150, 300)
                                               << QRect(0, 0, 150, 50);
        QTest::newRow("small image grows") << QSize(2, 2) << QSize(60, 80) << QRect(0, 0, 60, 60);
    }

    void printingKeepsProportions()
    {
        QFETCH(QSize, image);
        QFETCH(QSize, page);
        QFETCH(QRect, covered);
        QImage pixmapSource(image, QImage::Format_RGB32);
        pixmapSource.fill(Qt::black);
        QImage target(page, QImage::Format_RGB32);
        target.fill(Qt::white);
        {
            QPainter painter(&target);
            ImageViewer::paintFitted(painter, QPixmap::fromImage(pixmapSource));
        }
        // This is the bounding rectangle of every black pixel, so a gap or a shift changes it.
        QRect drawn;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                if (target.pixel(x, y) == qRgb(0, 0, 0))
                    drawn |= QRect(x, y, 1, 1);
        QCOMPARE(drawn, covered);
    }

    void mainWindowActionNumbersTheViewerTwice()
    {
        ScriptedPrompts prompts;
        Lumivane main;
        // The main window is registered globally for the duration of the test and unregistered at
        // its end.
        g_mainWindow = &main;
        WindowHost::setInstance(&main);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // The QPointer becomes null once the viewer is deleted, which the Exit check relies on.
        QPointer<ImageViewer> first = main.createImageViewer();
        QVERIFY(first);
        QCOMPARE(main.workspace()->windowList(), QList<QWidget*> { first });
        QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(first->isVisible());
        QVERIFY(first->fileName().isEmpty());
        QVERIFY(first->windowTitle().startsWith("Image Viewer:"));
        QVERIFY(first->windowTitle().endsWith(' '));
        // Later titles are checked relative to this first number, whatever the counter held
        // before.
        const int n = titleNumber(first);

        // Cancelled: no window and no number used.
        prompts.answerText(QString());
        // The menu action asks for a file first, so a cancel creates no window.
        main.on_actionImage_Viewer_activated();
        QCOMPARE(main.workspace()->windowList().size(), 1);

        prompts.answerText(picture("a.dds"));
        main.on_actionImage_Viewer_activated();
        QCOMPARE(main.workspace()->windowList().size(), 2);
        auto* second = qobject_cast<ImageViewer*>(main.workspace()->windowList().last());
        QVERIFY(second);
        // The menu action's viewer gets n + 2 rather than n + 1, and the next direct creation gets
        // n + 3, so that path advances the number by two.
        QCOMPARE(second->windowTitle(), QString("Image Viewer:%1 ").arg(n + 2));
        QCOMPARE(second->fileName(), picture("a.dds"));
        QCOMPARE(second->imageLabel()->pixmap(Qt::ReturnByValue).size(), testImage().size());
        QCOMPARE(titleNumber(main.createImageViewer()), n + 3);

        // Exit closes the viewer's window.
        action(*first, "actionExit")->trigger();
        QTRY_VERIFY(!first);
        QCOMPARE(main.workspace()->windowList().size(), 2);
        QCOMPARE(prompts.unanswered, 0);
        g_mainWindow = nullptr;
        WindowHost::setInstance(nullptr);
    }

    // Inside the workspace the frame is what has a position and size.
    void geometryOfTheFrameIsRestored()
    {
        Lumivane main;
        g_mainWindow = &main;
        WindowHost::setInstance(&main);
        // The main window is made large enough to hold a 333x222 frame at 37,41 without clipping.
        main.resize(1000, 800);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        XmlStateDocument document("Layout");
        QRect saved;
        {
            ImageViewer* viewer = main.createImageViewer();
            // Inside the workspace the viewer sits in a QMdiSubWindow frame, and that frame's
            // geometry is what gets saved.
            QMdiSubWindow* frame = Workspace::frameOf(viewer);
            QVERIFY(frame);
            frame->setGeometry(37, 41, 333, 222);
            saved = frame->geometry();
            XmlWindowStates::save(*viewer, document);
            // The first viewer is deleted before the second is created, so only the saved document
            // can carry the geometry.
            delete viewer;
        }
        ImageViewer* restored = main.createImageViewer();
        // The new frame starts elsewhere, so the comparison after load shows that load moved it.
        QVERIFY(Workspace::frameOf(restored)->geometry() != saved);
        XmlWindowStates::load(*restored, document);
        QCOMPARE(Workspace::frameOf(restored)->geometry(), saved);
        g_mainWindow = nullptr;
        WindowHost::setInstance(nullptr);
    }
};

LV_TEST_MAIN(TestImageViewer)
#include "test_imageviewer.moc"
