/*
 * Exercises the main window's Save Layout and Load Layout actions end to end under Qt Test. Each
 * test starts in a fresh working directory that has a Layouts folder and a running main window. A
 * ScriptedPrompts object takes queued answers for file dialogs and message boxes and records the
 * questions asked, so tests can check the order of titles and texts. Tests add fake saveable
 * windows or open real views, save through the action, and inspect the written XML with the QDom
 * helpers below. They then load a file back and check which windows return, their titles, and the
 * messages shown. Several tests save again after loading to prove that what was read is written
 * back unchanged.
 */
#include "support/FakeSaveableWindow.h"
#include "support/HandConditions.h"
#include "support/HandXmlLayout.h"
#include "support/MainWindowFixture.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/AnimatedModel.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "builds/newest/PieWindow.h"
#include "views/query/QueryInputTab.h"
#include "views/plot2d/QwtWindow.h"
#include "views/query/SQLQueryTool.h"
#include "builds/newest/TableWindow.h"
#include "views/scatter3d/ScatterPlotPointTab.h"
#include "views/scatter3d/ScatterPlotWindow.h"
#include "widgets/StartupTips.h"

#include <QDomDocument>
#include <QMdiSubWindow>


namespace {

// Returns true only when the file opens and every byte is written, so a short write counts as
// failure. The file is closed when the QFile goes out of scope.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives an empty byte array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a null element when the file is missing or does not parse. Calling tagName() on it then
// yields an empty string, so the callers' comparisons fail instead of crashing.
QDomElement rootOfFile(const QString& path)
{
    QDomDocument document;
    if (!document.setContent(readFile(path)))
        return QDomElement();
    return document.documentElement();
}

// Collects only direct children with that tag, in document order; nested elements of the same name
// are not included.
QList<QDomElement> childElements(const QDomElement& parent, const QString& name)
{
    QList<QDomElement> result;
    for (QDomElement e = parent.firstChildElement(name); !e.isNull();
         e = e.nextSiblingElement(name))
        result.append(e);
    return result;
}

// Same tag, attributes and child elements, ignoring the values of elements named `ignored`.
bool sameElement(const QDomElement& a, const QDomElement& b, const QString& ignored, QString* where)
{
    // A tag mismatch stops the walk at once, and the two tags are reported as "a / b".
    if (a.tagName() != b.tagName()) {
        *where = a.tagName() + " / " + b.tagName();
        return false;
    }
    // For the ignored tag, attributes are skipped but its children are still compared. With
    // "WindowTitle", for example, "Table:3 x" and "Table:7 x" count as equal.
    if (a.tagName() != ignored) {
        const QDomNamedNodeMap attributes = a.attributes();
        // Equal counts, plus every attribute of a found in b with the same value, make the two
        // attribute sets equal without a second pass over b.
        if (attributes.count() != b.attributes().count()) {
            *where = a.tagName();
            return false;
        }
        for (int i = 0; i < attributes.count(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            if (!b.hasAttribute(attribute.name())
                || b.attribute(attribute.name()) != attribute.value()) {
                *where = a.tagName() + "@" + attribute.name() + ": " + attribute.value() + " / "
                    + b.attribute(attribute.name());
                return false;
            }
        }
    }
    // Children are paired by position, so the same children in a different order count as a
    // difference.
    QDomElement x = a.firstChildElement();
    QDomElement y = b.firstChildElement();
    for (; !x.isNull() && !y.isNull(); x = x.nextSiblingElement(), y = y.nextSiblingElement())
        if (!sameElement(x, y, ignored, where))
            return false;
    // When one list of children runs out before the other, the element with fewer or more children
    // is reported.
    if (!x.isNull() || !y.isNull()) {
        *where = a.tagName() + ": children differ";
        return false;
    }
    return true;
}

QString baseAndSuffix(const QString& title)
{
    // The SQL query tool titles itself without the blank.
    static const QRegularExpression number(":\\d+ ?");
    // Replaces each ":digits" and one optional blank after it with ":". For example, "Table:7
    // /w/logger.db" becomes "Table:/w/logger.db", and "SQL Query Tool:4" becomes "SQL Query
    // Tool:". The title is copied first because replace() changes the string in place.
    return QString(title).replace(number, ":");
}

QString valueOf(const QDomElement& parent, const QString& key)
{
    // Gives an empty string when no child has that tag or the child has no value attribute.
    return parent.firstChildElement(key).attribute("value");
}

// A typeId of -1 leaves out WindowTypeId, and a null title leaves out WindowTitle; an empty but
// non-null title would still be written. VersionNumber is 0 in every element built here.
QByteArray fakeElement(int typeId, const QString& title, const QString& payload)
{
    QByteArray xml = " <SaveableWindow>\n";
    if (typeId != -1)
        xml += QString("  <WindowTypeId type=\"int\" value=\"%1\"/>\n").arg(typeId).toUtf8();
    if (!title.isNull())
        xml += QString("  <WindowTitle type=\"QString\" value=\"%1\"/>\n").arg(title).toUtf8();
    xml += "  <VersionNumber type=\"int\" value=\"0\"/>\n";
    xml += QString("  <payload type=\"QString\" value=\"%1\"/>\n").arg(payload).toUtf8();
    xml += " </SaveableWindow>\n";
    return xml;
}


}

// Qt Test runs each private slot as a test, with init before and cleanup after every one. A slot
// ending in _data fills the rows that the slot of the same name runs once per row.
class TestLayouts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void noWindowsNothingToSave();
    void saveWritesLiveWindowsInCreationOrder();
    void extensionAdded_data();
    void extensionAdded();
    void overwriteAskedForFinalName_data();
    void overwriteAskedForFinalName();
    void loadRecreatesAndRetitles();
    void loadKeepingExistingWindows();
    void newerVersionRefused();
    void missingVersionAndUnknownIds();
    void loadFaultsChangeNothing_data();
    void loadFaultsChangeNothing();
    void saveFaultsKeepOldFile_data();
    void saveFaultsKeepOldFile();
    void realWindowsRoundTrip();
    void commentsSurviveByteForByte();
    void projectFileLoadsAsLayout();
    void missingDatabasesGiveOneMessage();
    void sqlToolKeepsWhatItCannotShow_data();
    void sqlToolKeepsWhatItCannotShow();
    void creatorsOfAGoneMainWindowCreateNothing();
    void seededCreatorsRunTheSeedsQuery();
    void handWrittenLayoutSavedAsRead_data();
    void handWrittenLayoutSavedAsRead();
    void userChangesReplaceWhatWasRead();

private:
    // Writes the hand-written layout at `path` and its files as `condition` has them.
    HandXmlLayout::Files writeHandWrittenLayout(const QString& condition, const QString& path,
        const QString& database = "log.db");
    // Load Layout through the menu, answering its messages in turn.
    void loadThroughMenu(const QString& path, const QList<QMessageBox::StandardButton>& answers);
    // Adds a fake window to the main window under this title. The payload is what the fake writes
    // into and reads from a layout.
    FakeSaveableWindow* addFake(const QString& title, const QString& payload,
        const QString& databaseName = QString());
    // The fake windows currently in the main window, in the order the fixture lists them; tests
    // treat that order as creation order.
    QList<FakeSaveableWindow*> fakes() const;
    // Queues the typed text as the file dialog's answer and triggers Save Layout. It returns the
    // typed text unchanged, not the name with any extension the save adds.
    QString saveLayout(const QString& typed);
    void loadLayout(const QString& path);

    // Owns the temporary working directory, which cleanup deletes.
    QTemporaryDir* m_dir = nullptr;
    // Owned here; created in init and deleted in cleanup.
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
};

void TestLayouts::init()
{
    // The working directory must change before mkpath, because "Layouts" is relative and the save
    // and load dialogs are expected to open there.
    m_dir = TestSupport::enterFreshWorkingDirectory();
    QDir().mkpath("Layouts");
    m_prompts = new ScriptedPrompts;
    m_main = MainWindowFixture::start();
    // Tests that click or type into windows need the main window on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
}

void TestLayouts::cleanup()
{
    MainWindowFixture::stop(m_main);
    // Checked after the main window stops, so a test that queued answers the code never used fails
    // here.
    QCOMPARE(m_prompts->unanswered, 0);
    delete m_prompts;
    // Leaves the temporary directory before deleting it, since it is still the current directory.
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

FakeSaveableWindow* TestLayouts::addFake(const QString& title, const QString& payload,
    const QString& databaseName)
{
    return MainWindowFixture::addFake(m_main, title, payload, databaseName);
}

QList<FakeSaveableWindow*> TestLayouts::fakes() const { return MainWindowFixture::fakes(m_main); }

QString TestLayouts::saveLayout(const QString& typed)
{
    // The answer must be queued before the action runs, because the file dialog is asked for it
    // during the call.
    m_prompts->answerText(typed);
    m_main->on_actionSave_Layout_activated();
    return typed;
}

void TestLayouts::loadLayout(const QString& path)
{
    // Only the file name is queued, so a load that asks "Close existing windows?" needs its button
    // queued by the caller.
    m_prompts->answerText(path);
    m_main->on_actionLoad_Layout_activated();
}

void TestLayouts::noWindowsNothingToSave()
{
    // With no windows the action shows one information box and never asks for a file name.
    m_main->on_actionSave_Layout_activated();
    QCOMPARE(m_prompts->asked.size(), 1);
    QCOMPARE(m_prompts->asked[0].title, QString("No Windows"));
    QCOMPARE(m_prompts->asked[0].text, QString("Nothing to save"));
    QCOMPARE(m_prompts->asked[0].icon, QMessageBox::Information);
}

void TestLayouts::saveWritesLiveWindowsInCreationOrder()
{
    addFake("Alpha:1 one.db", "a", "one.db");
    FakeSaveableWindow* b = addFake("Beta:2 ", "b");
    addFake("Gamma", "c");
    QPointer<FakeSaveableWindow> closed(b);
    // Closing the frame leads to the window's deletion. QTRY_VERIFY polls the QPointer until that
    // happens, so the save sees only Alpha and Gamma.
    Workspace::frameOf(b)->close();
    QTRY_VERIFY(closed.isNull());

    const QString path = QDir::current().absoluteFilePath("Layouts/order.lvt");
    saveLayout(path);
    QCOMPARE(m_prompts->asked.size(), 1);
    const ScriptedPrompts::Asked& asked = m_prompts->asked[0];
    QCOMPARE(asked.kind, QString("save"));
    QCOMPARE(asked.title, QString("Save layout"));
    QCOMPARE(asked.initial, QString("Layouts"));
    QCOMPARE(asked.filter, QString("Layouts (*.lvt);;All Files (*.*)"));
    // The dialog's own overwrite question is off; the overwrite question is asked separately after
    // the extension is added, as overwriteAskedForFinalName checks.
    QVERIFY(!asked.confirmOverwrite);

    const QDomElement root = rootOfFile(path);
    QCOMPARE(root.tagName(), QString("Layout"));
    QCOMPARE(valueOf(root, "ProductVersionName"), QString("Lumivane Beta 1"));
    QCOMPARE(valueOf(root, "LayoutVersionNumber"), QString("0"));
    const QList<QDomElement> windows = childElements(root, "SaveableWindow");
    // Beta's element is absent, and the two left keep their creation order.
    QCOMPARE(windows.size(), 2);
    QCOMPARE(valueOf(windows[0], "WindowTitle"), QString("Alpha:1 one.db"));
    QCOMPARE(valueOf(windows[0], "payload"), QString("a"));
    QCOMPARE(valueOf(windows[1], "WindowTitle"), QString("Gamma"));
    // Gamma was added with no type id of its own, so it carries the fake's default.
    QCOMPARE(valueOf(windows[1], "WindowTypeId"), QString::number(FakeSaveableWindow::DefaultTypeId));
}

void TestLayouts::extensionAdded_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // The extension check is case-sensitive: "foo.LVT" does not count as having it and becomes
    // "foo.LVT.lvt". Any other extension, such as ".xml", is kept and ".lvt" is added after it.
    QTest::newRow("none") << "foo" << "foo.lvt";
    QTest::newRow("present") << "foo.lvt" << "foo.lvt";
    QTest::newRow("upper case") << "foo.LVT" << "foo.LVT.lvt";
    QTest::newRow("other") << "foo.xml" << "foo.xml.lvt";
}

void TestLayouts::extensionAdded()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    addFake("Alpha", "a");
    saveLayout(QDir::current().absoluteFilePath("Layouts/" + typed));
    QCOMPARE(rootOfFile("Layouts/" + written).tagName(), QString("Layout"));
    // Exactly one file is in the folder, so nothing was written under the typed name as well as
    // the final one.
    QCOMPARE(QDir("Layouts").entryList(QDir::Files), QStringList(written));
}

void TestLayouts::overwriteAskedForFinalName_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");
    // NoButton marks the row where no button answer is queued, because no overwrite question is
    // expected.
    QTest::newRow("new file: no question") << false << int(QMessageBox::NoButton);
    QTest::newRow("replace: yes") << true << int(QMessageBox::Yes);
    QTest::newRow("replace: no") << true << int(QMessageBox::No);
}

void TestLayouts::overwriteAskedForFinalName()
{
    QFETCH(bool, exists);
    QFETCH(int, answer);
    addFake("Alpha", "a");
    const QString finalPath = QDir::current().absoluteFilePath("Layouts/foo.lvt");
    if (exists)
        QVERIFY(writeFile(finalPath, "old"));
    // The typed name has no extension; the question must still be asked about foo.lvt, the name
    // that is actually written.
    m_prompts->answerText(QDir::current().absoluteFilePath("Layouts/foo"));
    if (answer != QMessageBox::NoButton)
        m_prompts->answerButton(QMessageBox::StandardButton(answer));
    m_main->on_actionSave_Layout_activated();

    if (!exists) {
        QCOMPARE(m_prompts->asked.size(), 1);
        QCOMPARE(rootOfFile(finalPath).tagName(), QString("Layout"));
        return;
    }
    // The file dialog comes first, then the overwrite question.
    QCOMPARE(m_prompts->asked.size(), 2);
    QCOMPARE(m_prompts->asked[1].title, QString("Save layout"));
    QCOMPARE(m_prompts->asked[1].text,
        finalPath + " already exists.\nDo you want to replace it?");
    if (answer == QMessageBox::Yes)
        QCOMPARE(rootOfFile(finalPath).tagName(), QString("Layout"));
    else
        QCOMPARE(readFile(finalPath), QByteArray("old"));
}

void TestLayouts::loadRecreatesAndRetitles()
{
    addFake("Table:3 one.db", "first", "one.db");
    addFake("Notes", "second");
    const QString path = QDir::current().absoluteFilePath("Layouts/round.lvt");
    saveLayout(path);

    // Cleared so that the indices below count from the load, not from the save.
    m_prompts->asked.clear();
    m_prompts->answerText(path);
    // Yes answers "Close existing windows?", so the two originals are closed before the layout's
    // windows are made.
    m_prompts->answerButton(QMessageBox::Yes);
    m_main->on_actionLoad_Layout_activated();

    QCOMPARE(m_prompts->titles(),
        (QStringList { "Load layout", "Close existing windows?", "Layout Loaded" }));
    QCOMPARE(m_prompts->asked[0].initial, QString("Layouts"));
    // The load dialog is opened with no filter, unlike the save dialog.
    QCOMPARE(m_prompts->asked[0].filter, QString());
    QCOMPARE(m_prompts->asked[1].text, QString("Close existing windows before loading new layout?"));
    QCOMPARE(m_prompts->asked[2].text, "Loaded layout " + path);
    // The most recent layout path is the folder of the loaded file, not the file itself.
    QCOMPARE(m_main->mostRecentLayoutPath(), QFileInfo(path).absolutePath());

    const QList<FakeSaveableWindow*> loaded = fakes();
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded[0]->payload, QString("first"));
    QCOMPARE(loaded[0]->loadedVersion, 0);
    QCOMPARE(loaded[1]->payload, QString("second"));
    // New numbers from the counter, the base of the saved title and the loaded database name.
    const QRegularExpression table("^Table:(\\d+) one\\.db$");
    const QRegularExpression notes("^Notes:(\\d+) $");
    const QRegularExpressionMatch t = table.match(loaded[0]->windowTitle());
    const QRegularExpressionMatch n = notes.match(loaded[1]->windowTitle());
    QVERIFY2(t.hasMatch(), qPrintable(loaded[0]->windowTitle()));
    QVERIFY2(n.hasMatch(), qPrintable(loaded[1]->windowTitle()));
    // The numbers follow file order and are consecutive. "Notes" had no database, so its title
    // ends in a blank: "Notes:N ".
    QCOMPARE(n.captured(1).toInt(), t.captured(1).toInt() + 1);

    // The next load starts in the folder of the last one.
    m_prompts->asked.clear();
    // An empty answer dismisses the dialog; only the folder it opened in is checked.
    m_prompts->answerText(QString());
    m_main->on_actionLoad_Layout_activated();
    QCOMPARE(m_prompts->asked[0].initial, QFileInfo(path).absolutePath());
}

void TestLayouts::loadKeepingExistingWindows()
{
    addFake("Alpha", "a");
    const QString path = QDir::current().absoluteFilePath("Layouts/keep.lvt");
    saveLayout(path);
    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::No);
    // No keeps the existing windows, and loaded ones are added after them. That gives two fakes,
    // with the original Alpha first and its title unchanged.
    m_main->on_actionLoad_Layout_activated();
    QCOMPARE(fakes().size(), 2);
    QCOMPARE(fakes()[0]->windowTitle(), QString("Alpha"));
}

void TestLayouts::newerVersionRefused()
{
    addFake("Alpha", "a");
    const QString path = QDir::current().absoluteFilePath("Layouts/newer.lvt");
    QVERIFY(writeFile(path,
        "<!DOCTYPE Lumivane1>\n<Layout>\n"
        " <ProductVersionName type=\"QString\" value=\"Lumivane Beta 2\"/>\n"
        " <LayoutVersionNumber type=\"int\" value=\"1\"/>\n"
            + fakeElement(FakeSaveableWindow::DefaultTypeId, "Beta", "b") + "</Layout>\n"));
    // Only the file name is queued, because the version check refuses the file before any close
    // question could be asked.
    loadLayout(path);
    QCOMPARE(m_prompts->titles(), (QStringList { "Load layout", "Cannot load layout" }));
    const ScriptedPrompts::Asked& refused = m_prompts->asked[1];
    QCOMPARE(refused.text,
        QString("Layout was saved with incompatible/newer version Lumivane Beta 2 our version is "
                "Lumivane Beta 1."));
    QCOMPARE(refused.icon, QMessageBox::Warning);
    QCOMPARE(refused.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The refusal leaves the existing window alone and creates nothing from the file.
    QCOMPARE(fakes().size(), 1);
}

void TestLayouts::missingVersionAndUnknownIds()
{
    const QString path = QDir::current().absoluteFilePath("Layouts/odd.lvt");
    // This file has no ProductVersionName or LayoutVersionNumber, and it mixes an element with
    // type id 9, one with no type id, and one with no title among the loadable ones.
    QVERIFY(writeFile(path,
        "<!DOCTYPE Lumivane1>\n<Layout>\n"
            + fakeElement(9, "Nine:1 ", "skipped")
            + fakeElement(FakeSaveableWindow::DefaultTypeId, "Kept:4 x", "one")
            + fakeElement(-1, "No id", "skipped too")
            + fakeElement(FakeSaveableWindow::DefaultTypeId, QString(), "untitled")
            + "</Layout>\n"));
    loadLayout(path);
    QCOMPARE(m_prompts->titles(), (QStringList { "Load layout", "Layout Loaded" }));
    const QList<FakeSaveableWindow*> loaded = fakes();
    // The elements with type id 9 and with no type id create nothing, so two windows come back
    // from four elements.
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded[0]->payload, QString("one"));
    QVERIFY(loaded[0]->windowTitle().startsWith("Kept:"));
    // A window saved without a title gets "Unknown window title" as the base of its new numbered
    // title.
    QVERIFY(loaded[1]->windowTitle().startsWith("Unknown window title:"));
}

void TestLayouts::loadFaultsChangeNothing_data()
{
    // A null array marks the row with no file, while QByteArray("") is empty but not null and
    // writes a zero-byte file. The test body relies on that difference.
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QStringList>("titles");
    const QStringList parseFailure { "Load layout", "XML Parse failure", "Error" };
    const QByteArray valid = "<!DOCTYPE Lumivane1>\n<Layout>\n"
        + fakeElement(FakeSaveableWindow::DefaultTypeId, "New", "n") + "</Layout>\n";
    QTest::newRow("not XML") << QByteArray("layout, but as plain text") << parseFailure;
    QTest::newRow("empty file") << QByteArray("") << parseFailure;
    // The first half of a valid document, so it breaks off inside an element.
    QTest::newRow("truncated") << valid.left(valid.size() / 2) << parseFailure;
    // With no file there is no parse step, so the "XML Parse failure" box is absent.
    QTest::newRow("missing file") << QByteArray() << QStringList { "Load layout", "Error" };
}

void TestLayouts::loadFaultsChangeNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, titles);
    addFake("Existing:1 ", "keep");
    const QString path = QDir::current().absoluteFilePath("Layouts/fault.lvt");
    if (!content.isNull())
        QVERIFY(writeFile(path, content));
    loadLayout(path);
    QCOMPARE(m_prompts->titles(), titles);
    // Each row's last message, the "Error" box, begins with "Failed to open" and the path.
    QVERIFY(m_prompts->asked.last().text.startsWith("Failed to open " + path));
    QCOMPARE(fakes().size(), 1);
    QCOMPARE(fakes()[0]->windowTitle(), QString("Existing:1 "));
    // A failed load does not record its folder for the next dialog.
    QVERIFY(m_main->mostRecentLayoutPath().isEmpty());
}

void TestLayouts::saveFaultsKeepOldFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("disk full") << "full";
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("folder is a file") << "file";
}

void TestLayouts::saveFaultsKeepOldFile()
{
    QFETCH(QString, fault);
    addFake("Alpha", "a");
    QDir().mkpath("target");
    QString path = QDir::current().absoluteFilePath("target/old.lvt");
    const QByteArray old = "old layout";
    QVERIFY(writeFile(path, old));
    QScopedPointer<FileSizeLimit> limit;

    if (fault == "full") {
        // The limit is 11, one more than the 10 bytes of the old content, so any layout written in
        // its place exceeds it.
        limit.reset(new FileSizeLimit(old.size() + 1));
    } else if (fault == "readonly") {
        // Owner read and execute only, so no file can be created or replaced in target.
        QFile::setPermissions("target", QFile::ReadOwner | QFile::ExeOwner);
        // A user whom permissions do not bind, such as root, can still write there. The test then
        // restores the folder's rights before skipping, so cleanup can delete it.
        if (QFileInfo("target").isWritable() || writeFile("target/probe", "x")) {
            QFile::setPermissions("target", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("Permissions do not bind this user (root)");
        }
    } else if (fault == "folder") {
        // The chosen save path already exists as a directory.
        path = QDir::current().absoluteFilePath("target/folder.lvt");
        QVERIFY(QDir().mkpath(path));
    } else {
        // The parent "old.lvt" is a regular file, so nothing can be created beneath it.
        path = QDir::current().absoluteFilePath("target/old.lvt/inner.lvt");
    }

    m_prompts->answerText(path);
    // Only the "full" and "readonly" rows save onto the existing old.lvt and get the overwrite
    // question; the directory path and the inner path are not files.
    if (QFileInfo(path).isFile())
        m_prompts->answerButton(QMessageBox::Yes);
    m_main->on_actionSave_Layout_activated();
    // The limit is lifted and write permission restored before the checks, so the reads below and
    // cleanup's deletion are unaffected.
    limit.reset();
    QFile::setPermissions("target", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(m_prompts->asked.last().title, QString("Error"));
    QVERIFY2(m_prompts->asked.last().text.startsWith("Failed to save " + path + "\n"),
        qPrintable(m_prompts->asked.last().text));
    // The old file must keep its exact content whatever the fault.
    QCOMPARE(readFile(QDir::current().absoluteFilePath("target/old.lvt")), old);
    // QDir::Files leaves out directories, so the "folder" row's directory does not count. Any
    // leftover partial or temporary file would.
    QCOMPARE(QDir("target").entryList(QDir::Files), QStringList("old.lvt"));
}

void TestLayouts::realWindowsRoundTrip()
{
    const QString db = QDir::current().absoluteFilePath("logger.db");
    QVERIFY(TestSupport::writeLoggerDatabase(db, 6));
    QVERIFY(m_main->loadDatabase(db));
    // The tool is opened on the loaded database with no initial queries; the text is appended to
    // it below.
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList(db));
    QVERIFY(tool);
    QPointer<SQLQueryTool> oldTool(tool);
    tool->appendQueryText("SELECT * FROM functionCalls");
    ImageViewer* viewer = m_main->createImageViewer();
    QVERIFY(viewer);
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save("picture.png"));
    QVERIFY(viewer->loadFile(QDir::current().absoluteFilePath("picture.png")));
    const QString query = "SELECT AutoTickCount, TimestampNumeric FROM functionCalls";
    QWidget* table = m_main->createTableWindow(QStringList(query), QStringList(db));
    // Gives the table a numbered title with the database as its suffix, matching the pattern
    // checked after the load.
    m_main->setNumberedWindowTitle(table, "Table", db);
    QWidget* pie = m_main->createPieWindow(QStringList(query), QStringList(db));
    m_main->setNumberedWindowTitle(pie, "Pie Chart", db);

    const QString first = QDir::current().absoluteFilePath("Layouts/first.lvt");
    saveLayout(first);
    const QList<QDomElement> saved = childElements(rootOfFile(first), "SaveableWindow");
    // Four windows: query tool, image viewer, table and pie, in that order.
    QCOMPARE(saved.size(), 4);

    m_prompts->answerText(first);
    // Yes closes the four originals, so the windows below are only the loaded ones.
    m_prompts->answerButton(QMessageBox::Yes);
    m_main->on_actionLoad_Layout_activated();
    QCOMPARE(m_prompts->asked.last().title, QString("Layout Loaded"));

    const QList<QWidget*> windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), 4);
    QVERIFY(oldTool.isNull()); // closed on "Close existing windows?"
    auto* loadedTool = qobject_cast<SQLQueryTool*>(windows[0]);
    auto* loadedViewer = qobject_cast<ImageViewer*>(windows[1]);
    QVERIFY(loadedTool);
    QVERIFY(loadedViewer);
    // The viewer's title has no database suffix, so it ends with the blank after its number.
    QVERIFY(loadedViewer->windowTitle().endsWith(' '));
    QueryInputTab* input = loadedTool->inputTabFor(db);
    QVERIFY(input);
    QVERIFY(input->editor.toPlainText().contains("SELECT * FROM functionCalls"));
    QCOMPARE(loadedViewer->fileName(), QDir::current().absoluteFilePath("picture.png"));
    // The numbers change on every load, so titles are compared with the numbers stripped.
    QCOMPARE(baseAndSuffix(windows[2]->windowTitle()), "Table:" + db);
    QCOMPARE(baseAndSuffix(windows[3]->windowTitle()), "Pie Chart:" + db);

    // From then on saving and loading is a fixed point: every window writes what it wrote
    // before, titles apart from their numbers. (The first round may normalise, for instance
    // the SQL query tool ends its statements with a semicolon.)
    const QString second = QDir::current().absoluteFilePath("Layouts/second.lvt");
    saveLayout(second);
    m_prompts->answerText(second);
    m_prompts->answerButton(QMessageBox::Yes);
    m_main->on_actionLoad_Layout_activated();
    const QString third = QDir::current().absoluteFilePath("Layouts/third.lvt");
    saveLayout(third);
    // The second and third saves are compared with each other, not with the first, which may
    // differ because of normalisation. Titles are still checked against the first save with their
    // numbers stripped.
    const QList<QDomElement> before = childElements(rootOfFile(second), "SaveableWindow");
    const QList<QDomElement> after = childElements(rootOfFile(third), "SaveableWindow");
    QCOMPARE(after.size(), saved.size());
    for (int i = 0; i < saved.size(); ++i) {
        QCOMPARE(baseAndSuffix(valueOf(after[i], "WindowTitle")),
            baseAndSuffix(valueOf(saved[i], "WindowTitle")));
        QString where;
        // WindowTitle's value is ignored here because its number comes from the counter.
        QVERIFY2(sameElement(before[i], after[i], "WindowTitle", &where),
            qPrintable(valueOf(saved[i], "WindowTitle") + ": " + where));
    }
}

// What the user wrote in the SQL query tool comes back exactly: comments included, and a tab
// that holds nothing but comments.
void TestLayouts::commentsSurviveByteForByte()
{
    const QString first = QDir::current().absoluteFilePath("first.db");
    const QString second = QDir::current().absoluteFilePath("second.db");
    QVERIFY(TestSupport::writeLoggerDatabase(first, 3));
    QVERIFY(TestSupport::writeLoggerDatabase(second, 3));
    QVERIFY(m_main->loadDatabase(first));
    QVERIFY(m_main->loadDatabase(second));
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList({ first, second }));
    QVERIFY(tool);
    tool->activateWindow();
    // Key events go to the focused widget of the active window, so the tool must be active before
    // typing.
    QVERIFY(QTest::qWaitForWindowActive(tool));

    // The first tab is typed and run with Ctrl+Return; the second only typed.
    QPlainTextEdit& statement = tool->inputTabFor(first)->editor;
    tool->sqlEntryTabWidget->setCurrentWidget(tool->inputTabFor(first));
    statement.setFocus();
    QTest::keyClicks(&statement, "SELECT count(*) FROM functionCalls; -- why");
    // A plain Return only starts a new line in the editor.
    QTest::keyClick(&statement, Qt::Key_Return);
    QTest::keyClicks(&statement, "/* note */");
    // Ctrl+Return runs the text. Only the statement up to its semicolon is recorded as run; the
    // trailing comments are not part of the query.
    QTest::keyClick(&statement, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(tool->lastRunQueries, QStringList("SELECT count(*) FROM functionCalls;"));
    const QString statementText = statement.toPlainText();
    QCOMPARE(statementText, QString("SELECT count(*) FROM functionCalls; -- why\n/* note */"));
    // The text starts with a newline and indentation, so leading whitespace must also survive.
    const QString commentText = "\n  -- only a note\n/* for\n   later */";
    // Set without typing or running, so this tab holds text that never ran.
    tool->inputTabFor(second)->replaceText(commentText);

    const QString path = QDir::current().absoluteFilePath("Layouts/comments.lvt");
    saveLayout(path);
    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Yes);
    m_main->on_actionLoad_Layout_activated();
    QCOMPARE(m_prompts->asked.last().title, QString("Layout Loaded"));

    const QList<QWidget*> windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), 1);
    auto* loaded = qobject_cast<SQLQueryTool*>(windows[0]);
    QVERIFY(loaded);
    // Compared as UTF-8 bytes, so any change to whitespace or line breaks fails.
    QCOMPARE(loaded->inputTabFor(first)->editor.toPlainText().toUtf8(), statementText.toUtf8());
    QCOMPARE(loaded->inputTabFor(second)->editor.toPlainText().toUtf8(), commentText.toUtf8());
    // Only the statement ran.
    QCOMPARE(loaded->lastRunQueries, QStringList("SELECT count(*) FROM functionCalls;"));
    // The list widget is empty after the load.
    QCOMPARE(loaded->listWidget->count(), 0);
}

// A project holds a whole layout part: Load Layout reads its windows.
void TestLayouts::projectFileLoadsAsLayout()
{
    addFake("Alpha:1 ", "a");
    addFake("Beta:2 ", "b");
    const QString project = QDir::current().absoluteFilePath("session.lvproj");
    m_prompts->answerText(project);
    // Saves a project, not a layout; its root element is LumivaneProject.
    m_main->on_actionSave_Project_As_activated();
    QCOMPARE(rootOfFile(project).tagName(), QString("LumivaneProject"));
    // The fakes are deleted directly so that the load finds no windows and asks no "Close existing
    // windows?" question.
    for (FakeSaveableWindow* fake : fakes())
        delete fake;
    m_prompts->asked.clear();

    loadLayout(project);
    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout", "Layout Loaded" }));
    const QList<FakeSaveableWindow*> loaded = fakes();
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded[0]->payload, QString("a"));
    QCOMPARE(loaded[1]->payload, QString("b"));
    // The project lies in the working directory, so that folder becomes the most recent layout
    // path.
    QCOMPARE(m_main->mostRecentLayoutPath(), QDir::current().absolutePath());
}

// Three windows whose databases are gone give one message naming the three; a window whose
// query runs on a loaded database instead, and a second window on a gone database, add nothing.
void TestLayouts::missingDatabasesGiveOneMessage()
{
    const QString present = QDir::current().absoluteFilePath("present.db");
    QVERIFY(TestSupport::writeLoggerDatabase(present, 3));
    QVERIFY(m_main->loadDatabase(present));
    // Four paths where no file exists. The last is used by a window whose query names a table of
    // the loaded database.
    const QString gone[] = { QDir::current().absoluteFilePath("gone1.db"),
        QDir::current().absoluteFilePath("gone2.db"), QDir::current().absoluteFilePath("gone3.db"),
        QDir::current().absoluteFilePath("moved.db") };
    // The first arg fills %1. Then arg(database, query) fills both %2 markers with the database
    // and %3 with the query, so the database name appears in the title and in databaseNames.
    auto tableElement = [](int typeId, const QString& database, const QString& query) {
        return QString(" <SaveableWindow>\n"
                       "  <WindowTypeId type=\"int\" value=\"%1\"/>\n"
                       "  <WindowTitle type=\"QString\" value=\"View:1 %2\"/>\n"
                       "  <VersionNumber type=\"int\" value=\"0\"/>\n"
                       "  <databaseNames type=\"QStringList\"><listItem value=\"%2\"/></databaseNames>\n"
                       "  <queries type=\"QStringList\"><listItem value=\"%3\"/></queries>\n"
                       " </SaveableWindow>\n")
            .arg(typeId)
            .arg(database, query)
            .toUtf8();
    };
    const QString nowhere = "SELECT * FROM nowhere";
    QByteArray xml = "<!DOCTYPE Lumivane1>\n<Layout>\n";
    xml += tableElement(TableWindowType, gone[0], nowhere);
    xml += tableElement(PieWindowType, gone[1], nowhere);
    xml += tableElement(TableWindowType, gone[2], nowhere);
    // gone[0] a second time; it must not be named twice in the message.
    xml += tableElement(TableWindowType, gone[0], nowhere);
    xml += tableElement(TableWindowType, gone[3], "SELECT * FROM functionCalls");
    xml += "</Layout>\n";
    const QString path = QDir::current().absoluteFilePath("Layouts/gone.lvt");
    QVERIFY(writeFile(path, xml));

    loadLayout(path);
    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout", "Can't open file", "Layout Loaded" }));
    const QString message = m_prompts->asked[1].text;
    // Three entries, one for each distinct missing database, though four windows name them.
    QCOMPARE(message.count("Failed to open"), 3);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(message.contains("\"" + gone[i] + "\""), qPrintable(message));
    // moved.db is not named, because its window's query runs on the loaded database.
    QVERIFY2(!message.contains(gone[3]), qPrintable(message));
    // Every element still produces a window, even those whose database is missing.
    QCOMPARE(m_main->workspace()->windowList().size(), 5);
    QCOMPARE(m_main->databases(), QStringList(present));
    // Loading must not create a database file at any missing path.
    for (const QString& file : gone)
        QVERIFY(!QFile::exists(file));
}

void TestLayouts::sqlToolKeepsWhatItCannotShow_data()
{
    QTest::addColumn<bool>("fileExists"); // the file is there, but not loaded
    QTest::newRow("file missing") << false;
    QTest::newRow("file there") << true;
}

// A tool saved while another database was loaded before this one: two of its selected items
// belong to a database that is not loaded now.
void TestLayouts::sqlToolKeepsWhatItCannotShow()
{
    QFETCH(bool, fileExists);
    const QString loaded = QDir::current().absoluteFilePath("loaded.db");
    const QString other = QDir::current().absoluteFilePath("other.db");
    QVERIFY(TestSupport::writeLoggerDatabase(loaded, 3));
    if (fileExists)
        QVERIFY(TestSupport::writeLoggerDatabase(other, 3));
    // When the file is missing, readFile gives an empty array, so both later comparisons check
    // that it is still absent.
    const QByteArray otherBytes = readFile(other);
    QVERIFY(m_main->loadDatabase(loaded));

    // Builds one SelectedTreeItems element. The item text is HTML-escaped, and the Indices type
    // attribute carries "QList<int>" escaped as &lt;int&gt;.
    auto selection = [](const QString& text, const QList<int>& indices) {
        QByteArray xml = "  <SelectedTreeItems>\n   <SelectedItem type=\"QString\" value=\""
            + text.toHtmlEscaped().toUtf8() + "\"/>\n   <Indices type=\"QList&lt;int&gt;\">";
        for (int index : indices)
            xml += "<listItem value=\"" + QByteArray::number(index) + "\"/>";
        return xml + "</Indices>\n  </SelectedTreeItems>\n";
    };
    // The window lists both databases and two queries. Query 2 is the one later reported as
    // running on the unloaded database.
    QByteArray xml = "<!DOCTYPE Lumivane1>\n<Layout>\n <SaveableWindow>\n"
                     "  <WindowTypeId type=\"int\" value=\"0\"/>\n"
                     "  <WindowTitle type=\"QString\" value=\"SQL Query Tool:4\"/>\n"
                     "  <VersionNumber type=\"int\" value=\"0\"/>\n"
                     "  <databases type=\"QStringList\"><listItem value=\"" + loaded.toUtf8()
        + "\"/><listItem value=\"" + other.toUtf8() + "\"/></databases>\n"
          "  <queries type=\"QStringList\"><listItem value=\"SELECT * FROM functionCalls;\"/>"
          "<listItem value=\"SELECT COUNT(*) FROM functionCalls;\"/></queries>\n"
          "  <limitRowsToSpinBox type=\"QSpinBox\" value=\"250\"/>\n";
    // Three selections: one naming the other database, and two naming tables of the logger schema.
    xml += selection(other, { 0 });
    xml += selection("functionCalls", { 1, 2 });
    xml += selection("defaultPacketLogTable", { 0, 1 });
    xml += " </SaveableWindow>\n</Layout>\n";
    const QString path = QDir::current().absoluteFilePath("Layouts/tool.lvt");
    QVERIFY(writeFile(path, xml));

    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Ok);
    // Triggers the menu action itself rather than calling the slot, so the path through the
    // action's connection is tested.
    m_main->actionLoad_Layout->trigger();
    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout", "Layout Loaded" }));
    auto* tool = qobject_cast<SQLQueryTool*>(m_main->workspace()->windowList().value(0));
    QVERIFY(tool);

    // The other database stays unloaded, and the tool says so by its name.
    QCOMPARE(m_main->databases(), QStringList(loaded));
    QCOMPARE(QFile::exists(other), fileExists);
    QCOMPARE(readFile(other), otherBytes);
    // Only the second query is listed, with a message naming the database that is not loaded.
    QCOMPARE(tool->listWidget->count(), 1);
    QCOMPARE(tool->listWidget->item(0)->text(),
        QString("Query 2: Database \"%1\" is not loaded.").arg(other));
    QCOMPARE(tool->tabWidget->count(), 1);
    // The tree shows one selected item, defaultPacketLogTable.
    QCOMPARE(tool->treeWidget->selectedItems().size(), 1);
    QCOMPARE(tool->treeWidget->selectedItems().first()->text(0), QString("defaultPacketLogTable"));
    // Screenshots are taken only when LV_SCREENSHOT_DIR is set, and only in the row where the
    // other file exists.
    const QString shots = qEnvironmentVariable("LV_SCREENSHOT_DIR");
    if (!shots.isEmpty() && fileExists)
        QVERIFY(m_main->grab().save(shots + "/sqltool-database-not-loaded.png"));

    // Saved back as read, apart from the window's number.
    const QString again = saveLayout(QDir::current().absoluteFilePath("Layouts/again.lvt"));
    const QDomElement written = rootOfFile(path).firstChildElement("SaveableWindow");
    const QDomElement saved = rootOfFile(again).firstChildElement("SaveableWindow");
    QString where;
    // Each key is compared with nothing ignored, so every attribute must match exactly.
    for (const QString key : { "databases", "queries", "limitRowsToSpinBox" })
        QVERIFY2(sameElement(written.firstChildElement(key), saved.firstChildElement(key), QString(), &where),
            qPrintable(key + ": " + where));
    const QList<QDomElement> writtenItems = childElements(written, "SelectedTreeItems");
    const QList<QDomElement> savedItems = childElements(saved, "SelectedTreeItems");
    QCOMPARE(savedItems.size(), writtenItems.size());
    // The SelectedTreeItems are compared pairwise in order, including the two the tree could not
    // show.
    for (int i = 0; i < writtenItems.size(); ++i)
        QVERIFY2(sameElement(writtenItems[i], savedItems[i], QString(), &where), qPrintable(where));

    // A click of the user's makes the tree's selection the one saved.
    QTreeWidgetItem* table = tool->treeWidget->topLevelItem(0)->child(2);
    QCOMPARE(table->text(0), QString("functionCalls"));
    TestSupport::verifyExposed(tool);
    tool->treeWidget->scrollToItem(table);
    // The tree animates what it expanded; a click before the end of it lands nowhere.
    QTest::qWait(400);
    QTest::mouseClick(tool->treeWidget->viewport(), Qt::LeftButton, Qt::NoModifier,
        tool->treeWidget->visualItemRect(table).center());
    // The click must have selected the item; otherwise the saved selection below would not change.
    QVERIFY(table->isSelected());
    const QString clicked = saveLayout(QDir::current().absoluteFilePath("Layouts/clicked.lvt"));
    QStringList texts;
    for (const QDomElement& item : childElements(
             rootOfFile(clicked).firstChildElement("SaveableWindow"), "SelectedTreeItems"))
        texts << valueOf(item, "SelectedItem");
    // Sorted so that the order the tool writes its selections in does not matter. After the click,
    // only the two items selected in the tree are written, and the other database's entry is gone.
    texts.sort();
    QCOMPARE(texts, QStringList({ "defaultPacketLogTable", "functionCalls" }));
    QCOMPARE(m_main->databases(), QStringList(loaded));
    QCOMPARE(readFile(other), otherBytes);
}

// The registry outlives a main window; its creators must not reach a deleted one.
void TestLayouts::creatorsOfAGoneMainWindowCreateNothing()
{
    // A second main window registers its creators and is deleted while they stay registered.
    auto* other = new Lumivane;
    other->registerWindowFactories();
    delete other;
    // Each of the four types must give null instead of a window belonging to the deleted main
    // window.
    for (int id : { SQLQueryToolType, PieWindowType, TableWindowType, ImageViewerType })
        QVERIFY2(!WindowFactories::create(id), qPrintable(QString::number(id)));
    // Registering again with the live window makes creation work again.
    m_main->registerWindowFactories();
    QVERIFY(WindowFactories::create(ImageViewerType));
}

// A seed with a query and a database makes the view run that query before any state is read;
// an empty seed (the XML loader's) makes an empty window.
void TestLayouts::seededCreatorsRunTheSeedsQuery()
{
    const QString db = QDir::current().absoluteFilePath("logger.db");
    QVERIFY(TestSupport::writeLoggerDatabase(db, 6));
    QVERIFY(m_main->loadDatabase(db));
    // The creators must be registered with this main window before create() can give it windows.
    m_main->registerWindowFactories();
    const QString query = "SELECT AutoTickCount FROM functionCalls";
    for (int typeId : { TableWindowType, PieWindowType }) {
        ISaveableWindow* seeded
            = WindowFactories::create(typeId, WindowSeed { "Table", query, db });
        // Both window types must be AnimatedModels for their query and database to be read back.
        auto* model = dynamic_cast<AnimatedModel*>(seeded);
        QVERIFY(model);
        QCOMPARE(model->queryText(), query);
        QCOMPARE(model->databaseName(), db);
        // The title suffix of a seeded window is its database name.
        QCOMPARE(WindowFactories::titleSuffix(typeId, seeded), db);
        auto* empty = dynamic_cast<AnimatedModel*>(WindowFactories::create(typeId));
        QVERIFY(empty);
        QVERIFY(empty->queryText().isEmpty());
    }
    // Each create() adds a window: one seeded and one empty for each of the two types makes four.
    QCOMPARE(m_main->workspace()->windowList().size(), 4);
}


HandXmlLayout::Files TestLayouts::writeHandWrittenLayout(const QString& condition,
    const QString& path, const QString& database)
{
    const HandXmlLayout::Files files = HandXmlLayout::writeFiles(condition, database);
    // Callers detect failure by an empty database name, since an empty Files is returned both when
    // writeFiles gives no database and when the layout cannot be written.
    if (files.database.isEmpty() || !writeFile(path, HandXmlLayout::sixWindows(files)))
        return {};
    return files;
}

void TestLayouts::loadThroughMenu(const QString& path, const QList<QMessageBox::StandardButton>& answers)
{
    m_prompts->answerText(path);
    // The buttons are queued in order after the file name and are used by the questions in the
    // order they are asked.
    for (QMessageBox::StandardButton answer : answers)
        m_prompts->answerButton(answer);
    m_main->actionLoad_Layout->trigger();
}

// A layout of every window kind, written by hand and loaded through the menu, is saved again
// with every key it held, whatever of it the windows could not use.
void TestLayouts::handWrittenLayoutSavedAsRead_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("messages");
    const QString texture = "Texture load failed";
    QTest::newRow("present") << "present" << QStringList();
    QTest::newRow("database gone") << "missing" << QStringList("Can't open file");
    QTest::newRow("not a database") << "not a database" << QStringList("Can't query database tables");
    QTest::newRow("query fails") << "column renamed" << QStringList();
    QTest::newRow("empty table") << "empty table" << QStringList();
    // Six texture-load messages followed by one from the image viewer.
    QTest::newRow("images gone") << "images gone"
                                 << QStringList({ texture, texture, texture, texture, texture,
                                        texture, "Image Viewer" });
}

void TestLayouts::handWrittenLayoutSavedAsRead()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, messages);
    const QString hand = QDir::current().absoluteFilePath("Layouts/hand.lvt");
    const HandXmlLayout::Files files = writeHandWrittenLayout(condition, hand);
    QVERIFY(!files.database.isEmpty());
    loadThroughMenu(hand, {});
    // No windows exist before the load, so no close question sits between the file dialog and the
    // condition's messages.
    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout" }) + messages + QStringList("Layout Loaded"));
    QCOMPARE(m_main->workspace()->windowList().size(), 6);

    const QString again = saveLayout(QDir::current().absoluteFilePath("Layouts/again.lvt"));
    const QStringList differences = HandXmlLayout::windowDifferences(hand, again);
    // The difference lines are joined into the failure message, so every key that changed is
    // shown.
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join('\n')));
    // A database that has gone is never made again.
    if (condition == "missing")
        QVERIFY(!QFile::exists(files.database));
}

// What the user sets himself is saved instead of what the file held: a query typed into the
// table window that runs, a column chosen with the keyboard, a texture set and a background
// cleared with their buttons.
void TestLayouts::userChangesReplaceWhatWasRead()
{
    const QString hand = QDir::current().absoluteFilePath("Layouts/hand.lvt");
    // "column renamed" is the condition whose stored query fails, so the typed query is the first
    // one that runs.
    const HandXmlLayout::Files files = writeHandWrittenLayout("column renamed", hand);
    QVERIFY(!files.database.isEmpty());
    loadThroughMenu(hand, {});
    QList<QWidget*> windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), 6);
    auto* table = qobject_cast<TableWindow*>(windows[4]);
    QVERIFY(table);
    QCOMPARE(table->sqlQueryLineEdit->text(), QString("SELECT id, name FROM t"));
    table->activateWindow();
    table->sqlQueryLineEdit->setFocus();
    table->sqlQueryLineEdit->selectAll();
    // Select-all before typing means the typed text replaces the old query instead of extending
    // it.
    QTest::keyClicks(table->sqlQueryLineEdit, "SELECT ident, name FROM t");
    QTest::keyClick(table->sqlQueryLineEdit, Qt::Key_Return);
    // The new query ran, and its result has twenty rows.
    QCOMPARE(rowCountFetchAll(table->model()), 20);

    const QString typed = saveLayout(QDir::current().absoluteFilePath("Layouts/typed.lvt"));
    QStringList differences = HandXmlLayout::windowDifferences(hand, typed);
    // Only the query changed; every other key is saved as it was read.
    QCOMPARE(differences.size(), 1);
    QVERIFY2(differences[0].contains("\"SELECT id, name FROM t\" became \"SELECT ident, name FROM t\""),
        qPrintable(differences[0]));

    // A pie whose label column the result lacks: the file's name is kept until the user picks
    // one with the keyboard.
    const HandXmlLayout::Files other = writeHandWrittenLayout("present", hand, "other.db");
    QVERIFY(!other.database.isEmpty());
    QByteArray xml = HandXmlLayout::sixWindows(other);
    // A label column that the query result does not have.
    xml.replace("<labelColumnCombobox type=\"QComboBox\" value=\"name\"",
        "<labelColumnCombobox type=\"QComboBox\" value=\"gone\"");
    QVERIFY(writeFile(hand, xml));
    loadThroughMenu(hand, { QMessageBox::Yes });
    windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), 6);
    auto* pie = qobject_cast<PieWindow*>(windows[1]);
    QVERIFY(pie);
    const QString kept = saveLayout(QDir::current().absoluteFilePath("Layouts/kept.lvt"));
    // Saving without a user change keeps "gone", although the combo box cannot show it.
    QVERIFY2(HandXmlLayout::windowDifferences(hand, kept).isEmpty(), qPrintable(HandXmlLayout::windowDifferences(hand, kept).join('\n')));

    pie->activateWindow();
    pie->labelColumnCombobox->setFocus();
    const QString shown = pie->labelColumnCombobox->currentText();
    // The Down key moves the combo box to another column, which now replaces the file's value.
    QTest::keyClick(pie->labelColumnCombobox, Qt::Key_Down);
    const QString chosen = pie->labelColumnCombobox->currentText();
    QVERIFY(chosen != shown);
    const QString picked = saveLayout(QDir::current().absoluteFilePath("Layouts/picked.lvt"));
    differences = HandXmlLayout::windowDifferences(hand, picked);
    // The one difference is the pie's label column, with the chosen column in place of "gone".
    QCOMPARE(differences, QStringList(QString("Pie Chart:5 %1/SaveableWindow/labelColumnCombobox@value: \"gone\" became \"%2\"")
                                          .arg(other.database, chosen)));

    // A point texture that did not load is kept until the user sets another one. (On one
    // database again, so that no query asks on which to run.)
    m_main->workspace()->closeAllWindows();
    QTRY_VERIFY(m_main->workspace()->windowList().isEmpty());
    // Windows closed by closeAllWindows are deleted later, so pending deletions are run before the
    // databases they use are unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Iterates over a copy, since unloading changes the list that databases() reports.
    for (const QString& loaded : QStringList(m_main->databases()))
        m_main->unloadDatabase(loaded);
    const HandXmlLayout::Files noImages = writeHandWrittenLayout("images gone", hand, "third.db");
    QVERIFY(!noImages.database.isEmpty());
    // No windows are open, so no button needs to be queued.
    loadThroughMenu(hand, {});
    windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), 6);
    auto* scatter = qobject_cast<ScatterPlotWindow*>(windows[3]);
    QVERIFY(scatter);
    QCOMPARE(scatter->tabs().size(), 2);
    ScatterPlotPointTab* tab = scatter->tabs().first();
    const QString picture = QDir::current().absoluteFilePath("picture.png");
    // Writes the image that the texture dialog's answer names, so setting the texture can succeed.
    QVERIFY(HandConditions::writeImages({ picture }, "present"));
    // This answers the texture button's file dialog, not a layout dialog.
    m_prompts->answerText(picture);
    QTest::mouseClick(tab->setTextureButton, Qt::LeftButton);
    QCOMPARE(tab->currentPointTextureFilename(), picture);
    // The line graph's background that did not load can be cleared.
    auto* graph = qobject_cast<QwtWindow*>(windows[2]);
    QVERIFY(graph);
    QVERIFY(graph->clearBackgroundButton->isEnabled());
    QTest::mouseClick(graph->clearBackgroundButton, Qt::LeftButton);
    // After clearing, the button is disabled, so it was clearable only while a background was set.
    QVERIFY(!graph->clearBackgroundButton->isEnabled());
    const QString set = saveLayout(QDir::current().absoluteFilePath("Layouts/set.lvt"));
    differences = HandXmlLayout::windowDifferences(hand, set);
    // Two differences: the graph comes before the scatter plot in window order, so the background
    // entry is first.
    QCOMPARE(differences.size(), 2);
    QVERIFY2(differences[0].endsWith("/BackgroundFilename@value: \"" + noImages.image + "\" became \"\""),
        qPrintable(differences[0]));
    QVERIFY2(differences[1].contains("/WindowTabs[0]/currentPointTextureFilename@value: \"" + noImages.texture
                 + "\" became \"" + picture + "\""),
        qPrintable(differences[1]));
}

LV_TEST_MAIN(TestLayouts)
#include "test_layouts.moc"
