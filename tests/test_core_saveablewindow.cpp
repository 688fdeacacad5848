#include <QDomDocument>
#include <QWidget>

#include "core/ISaveableWindow.h"
#include "core/XmlStateDocument.h"
#include "support/TestSupport.h"

namespace {

// The smallest saveable window: the header, then one key of its own.
class FakeWindow : public QWidget, public ISaveableWindow
{
public:
    explicit FakeWindow(const QString& title, int typeId = TableWindowType)
        : m_typeId(typeId)
    {
        setWindowTitle(title);
    }

    void save(XmlStateDocument& document) override
    {
        writeWindowTypeId(document);
        writeWindowTitle(document, this);
        writeVersionNumber(document);
        document.writeString("note", note);
    }
    void load(XmlStateDocument& document) override
    {
        readVersionNumber(document, loadedVersion);
        document.readString("note", note, "");
    }
    int windowTypeId() override { return m_typeId; }
    int versionNumber() override { return 0; }

    QString note;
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
    auto* a = new FakeWindow("A");
    auto* b = new FakeWindow("B");
    auto* c = new FakeWindow("C");
    QCOMPARE(titles(), QStringList({ "A", "B", "C" }));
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
        document.setCurrent(document.createChild("SaveableWindow"));
        window.save(document);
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
    QCOMPARE(keys, QStringList({ "WindowTypeId=int:4", "WindowTitle=QString:Table 3: select * from t",
                       "VersionNumber=int:0", "note=QString:own state" }));

    XmlStateDocument document("Layout");
    QVERIFY(document.loadFile(file));
    QVERIFY(document.firstChild("SaveableWindow"));
    int id = -2;
    ISaveableWindow::readWindowTypeId(document, id);
    QCOMPARE(id, int(TableWindowType));
    QCOMPARE(ISaveableWindow::readWindowTitle(document), QString("Table 3: select * from t"));
    FakeWindow loaded("fresh");
    loaded.load(document);
    QCOMPARE(loaded.loadedVersion, 0);
    QCOMPARE(loaded.note, QString("own state"));
}

void TestCoreSaveableWindow::missingHeaderKeys()
{
    XmlStateDocument document("Layout");
    document.setCurrent(document.createChild("SaveableWindow"));
    int id = 7;
    int version = 7;
    ISaveableWindow::readWindowTypeId(document, id);
    ISaveableWindow::readVersionNumber(document, version);
    QCOMPARE(id, -1);
    QCOMPARE(version, -1);
    QCOMPARE(ISaveableWindow::readWindowTitle(document), QString("Unknown window title"));
}

LV_TEST_MAIN(TestCoreSaveableWindow)
#include "test_core_saveablewindow.moc"
