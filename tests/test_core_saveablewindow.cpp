/*
 * Checks the list of live ISaveableWindow objects and the XmlWindowStates header format.
 * FakeWindow is both a QWidget and an ISaveableWindow, and creating or deleting instances must add
 * them to, or remove them from, what allSaveableWindows returns, in creation order. writeFake and
 * readFake are registered for a window type. save must then write the common header of type id,
 * title and version ahead of the kind's own key, and load must restore that key and the version on
 * another window. The last test checks the fallbacks for absent header keys, and that a type with
 * no serialiser saves nothing.
 */
#include <QDomDocument>
#include <QWidget>

#include "core/ISaveableWindow.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "support/TestSupport.h"

namespace {

struct FakeState
{
    SavedWindowHeader header;
    QString note;
};

void writeFake(XmlStateDocument& document, const FakeState& state)
{
    // The header goes first, so the window's own key follows it.
    XmlWindowStates::writeHeader(document, state.header);
    document.writeString("note", state.note);
}

void readFake(XmlStateDocument& document, FakeState& state)
{
    // Only the version is taken from the header here; the caller reads the type id and title
    // separately.
    XmlWindowStates::readVersionNumber(document, state.header.version);
    document.readString("note", state.note, "");
}

// The smallest saveable window: the header, then one key of its own.
class FakeWindow : public QWidget, public ISaveableWindow
{
public:
    explicit FakeWindow(const QString& title, int typeId = TableWindowType)
        : m_typeId(typeId)
    {
        setWindowTitle(title);
    }

    void captureState(FakeState& state)
    {
        // The header is built from the window's own type id, title and version.
        state.header = SavedWindowHeader { windowTypeId(), windowTitle(), versionNumber() };
        state.note = note;
    }
    void applyState(const FakeState& state)
    {
        loadedVersion = state.header.version;
        note = state.note;
    }
    int windowTypeId() override { return m_typeId; }
    int versionNumber() override { return 0; }

    QString note;
    // -2 shows whether applyState ever ran.
    int loadedVersion = -2;

private:
    int m_typeId;
};

QStringList titles()
{
    QVector<ISaveableWindow*> windows;
    allSaveableWindows(windows);
    QStringList result;
    for (ISaveableWindow* window : windows)
        result.append(static_cast<FakeWindow*>(window)->windowTitle());
    return result;
}

} // namespace

class TestCoreSaveableWindow : public QObject
{
    Q_OBJECT

private slots:
    void liveListInCreationOrder();
    void emptyList();
    void headerRoundTrip();
    void missingHeaderKeys();
};

void TestCoreSaveableWindow::liveListInCreationOrder()
{
    // Construction alone puts each window on the list.
    auto* a = new FakeWindow("A");
    auto* b = new FakeWindow("B");
    auto* c = new FakeWindow("C");
    QCOMPARE(titles(), QStringList({ "A", "B", "C" }));
    // firstWindow is the oldest live window.
    QCOMPARE(ISaveableWindow::firstWindow(), static_cast<ISaveableWindow*>(a));

    delete b; // from the middle
    QCOMPARE(titles(), QStringList({ "A", "C" }));
    auto* d = new FakeWindow("D");
    QCOMPARE(titles(), QStringList({ "A", "C", "D" }));

    delete a; // the head
    QCOMPARE(titles(), QStringList({ "C", "D" }));
    delete d; // the tail
    QCOMPARE(titles(), QStringList({ "C" }));
    delete c;
    QVERIFY(titles().isEmpty());
}

void TestCoreSaveableWindow::emptyList()
{
    QVector<ISaveableWindow*> windows { nullptr, nullptr };
    // The vector's contents are replaced, not appended to, so the two nulls are gone.
    allSaveableWindows(windows);
    QVERIFY(windows.isEmpty());
    QVERIFY(!ISaveableWindow::firstWindow());
}

void TestCoreSaveableWindow::headerRoundTrip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("layout.lvt");
    {
        FakeWindow window("Table 3: select * from t", TableWindowType);
        window.note = "own state";
        XmlStateDocument document("Layout");
        // save writes into the current element, so a SaveableWindow child is made current first.
        document.setCurrent(document.createChild("SaveableWindow"));
        // Ties TableWindowType to the two functions; without a registration save fails, as
        // missingHeaderKeys shows.
        XmlWindowStates::registerKind<FakeWindow, FakeState>(TableWindowType, &writeFake, &readFake);
        QVERIFY(XmlWindowStates::save(window, document));
        QVERIFY(document.saveFile(file));
    }

    // The header comes first, in this order.
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QDomDocument dom;
    QVERIFY(dom.setContent(&raw));
    QStringList keys;
    for (QDomElement e = dom.documentElement().firstChildElement("SaveableWindow").firstChildElement();
         !e.isNull(); e = e.nextSiblingElement())
        keys.append(e.tagName() + "=" + e.attribute("type") + ":" + e.attribute("value"));
    // The title's colon and asterisk are kept verbatim, and 4 is the value written for
    // TableWindowType.
    QCOMPARE(keys, QStringList({ "WindowTypeId=int:4", "WindowTitle=QString:Table 3: select * from t",
                       "VersionNumber=int:0", "note=QString:own state" }));

    XmlStateDocument document("Layout");
    QVERIFY(document.loadFile(file));
    // The reads below take their keys from the SaveableWindow element.
    QVERIFY(document.firstChild("SaveableWindow"));
    int id = -2;
    XmlWindowStates::readWindowTypeId(document, id);
    QCOMPARE(id, int(TableWindowType));
    QCOMPARE(XmlWindowStates::readWindowTitle(document), QString("Table 3: select * from t"));
    FakeWindow loaded("fresh");
    QVERIFY(XmlWindowStates::load(loaded, document));
    // The version comes from the header, where versionNumber wrote 0.
    QCOMPARE(loaded.loadedVersion, 0);
    QCOMPARE(loaded.note, QString("own state"));
}

void TestCoreSaveableWindow::missingHeaderKeys()
{
    // A kind without a serialiser writes nothing.
    FakeWindow unknown("unknown", 77);
    XmlStateDocument empty("Layout");
    // Type 77 has no registered kind, so save returns false and adds no child.
    QVERIFY(!XmlWindowStates::save(unknown, empty));
    QVERIFY(empty.current().firstChildElement().isNull());

    XmlStateDocument document("Layout");
    document.setCurrent(document.createChild("SaveableWindow"));
    int id = 7;
    int version = 7;
    XmlWindowStates::readWindowTypeId(document, id);
    XmlWindowStates::readVersionNumber(document, version);
    // Absent keys overwrite the preset 7s with -1, and the title falls back to a fixed text.
    QCOMPARE(id, -1);
    QCOMPARE(version, -1);
    QCOMPARE(XmlWindowStates::readWindowTitle(document), QString("Unknown window title"));
}

LV_TEST_MAIN(TestCoreSaveableWindow)
#include "test_core_saveablewindow.moc"
