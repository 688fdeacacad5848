/*
 * Tests XmlStateDocument, which stores settings as child elements that carry a type attribute plus
 * a value attribute or entry children, with a current element that writes go under and reads
 * search. Value kinds are described as rows of write and read lambdas (RoundTripCase,
 * MissingCase), so one test slot runs each kind through saving, parsing and loading. Other tests
 * pin the file layout, the fallbacks for absent or unreadable values, how the current element
 * moves, colour-box state via ColorItemsState, and that a failed load or save leaves the document
 * and the files on disk as they were.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <functional>

#include <signal.h>
#include <sys/resource.h>

#include "core/xml/XmlStateDocument.h"
#include "support/TestSupport.h"
#include "core/ColorItemsState.h"
#include "widgets/QtColorComboBox.h"

namespace {

// The colour box saves through its state record.
void writeColorBox(XmlStateDocument& document, const QString& key, const QtColorComboBox* box)
{
    // The box's items and selection go through a ColorItemsState, which the document then stores
    // under key.
    ColorItemsState state;
    box->captureState(state);
    document.writeColorItems(key, state);
}

void readColorBox(XmlStateDocument& document, const QString& key, QtColorComboBox* box,
    bool keepIfMissing)
{
    ColorItemsState state;
    // A state that failed to read is still applied unless keepIfMissing is set; the "colour box
    // refilled" case expects that to give the 17 standard colours plus the More... entry.
    if (document.readColorItems(key, state) || !keepIfMissing)
        box->applyState(state);
}

using Step = std::function<void(XmlStateDocument&)>;

// One value kind: how to write a sample under "k", its "type" attribute, and how to read it
// back into a fresh target and check it.
struct RoundTripCase
{
    // Used as the QTest row name.
    const char* name;
    // Expected value of the saved element's type attribute.
    const char* type;
    // write runs on a fresh document; readAndCheck runs on a second document loaded from the saved
    // file.
    Step write;
    Step readAndCheck;
};

QStringList listTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts.append(list.item(row)->text());
    return texts;
}

// All 256 byte values, including NUL and control bytes, which cannot appear raw in XML text.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

void fillCombo(QComboBox& box)
{
    // "Beta" is capitalised on purpose, and the savedText rows rely on text matching being
    // case-sensitive.
    box.addItems({ "alpha", "Beta", "gamma" });
}

void addTabs(QTabWidget& tabs)
{
    // The tab widget takes ownership of each page.
    for (int i = 0; i < 3; ++i)
        tabs.addTab(new QWidget, QString::number(i));
}

const QVector<RoundTripCase>& roundTripCases()
{
    // Quotes, markup characters, a newline, a tab and non-ASCII characters, all of which have to
    // survive escaping inside an attribute.
    static const QString text = QStringLiteral("a \"quoted\" <b> & 'c'\nline 2\t\u00fc\u20ac");
    // Static so the indices handed out by roundTrip_data stay valid in roundTrip, and so the
    // lambdas can use text without capturing it.
    static const QVector<RoundTripCase> cases = {
        { "bool true", "bool", [](XmlStateDocument& d) { d.writeBool("k", true); },
            [](XmlStateDocument& d) {
                // Each reader starts from, and is given as default, something other than the
                // written value, so a pass shows the saved value was read.
                bool v = false;
                d.readBool("k", v, false);
                QCOMPARE(v, true);
            } },
        { "bool false", "bool", [](XmlStateDocument& d) { d.writeBool("k", false); },
            [](XmlStateDocument& d) {
                bool v = true;
                d.readBool("k", v, true);
                QCOMPARE(v, false);
            } },
        { "check box", "QCheckBox",
            [](XmlStateDocument& d) {
                QCheckBox box;
                box.setChecked(true);
                d.writeCheckBox("k", &box);
            },
            [](XmlStateDocument& d) {
                QCheckBox box;
                d.readCheckBox("k", &box, false);
                QVERIFY(box.isChecked());
            } },
        { "radio button", "QRadioButton",
            [](XmlStateDocument& d) {
                QRadioButton button;
                button.setChecked(true);
                d.writeRadioButton("k", &button);
            },
            [](XmlStateDocument& d) {
                QRadioButton button;
                d.readRadioButton("k", &button, false);
                QVERIFY(button.isChecked());
            } },
        { "int", "int", [](XmlStateDocument& d) { d.writeInt("k", -2147483647); },
            [](XmlStateDocument& d) {
                int v = 0;
                // Defaults are passed as text and parsed like saved values.
                d.readInt("k", v, "7");
                QCOMPARE(v, -2147483647);
            } },
        { "float", "float", [](XmlStateDocument& d) { d.writeFloat("k", 3.1415927f); },
            [](XmlStateDocument& d) {
                float v = 0;
                d.readFloat("k", v, "1");
                // Compared exactly: a float must come back bit-for-bit through its text form.
                QCOMPARE(v, 3.1415927f);
            } },
        { "string", "QString", [](XmlStateDocument& d) { d.writeString("k", text); },
            [](XmlStateDocument& d) {
                QString v;
                d.readString("k", v, "default");
                QCOMPARE(v, text);
            } },
        { "empty string", "QString", [](XmlStateDocument& d) { d.writeString("k", QString()); },
            [](XmlStateDocument& d) {
                QString v;
                d.readString("k", v, "default");
                // A saved empty string reads back as empty rather than falling back to "default".
                QCOMPARE(v, QString(""));
            } },
        { "line edit", "QLineEdit",
            [](XmlStateDocument& d) {
                QLineEdit edit(text);
                d.writeLineEdit("k", &edit);
            },
            [](XmlStateDocument& d) {
                QLineEdit edit("old");
                d.readLineEdit("k", &edit, "default");
                QCOMPARE(edit.text(), text);
            } },
        { "combo box", "QComboBox",
            [](XmlStateDocument& d) {
                QComboBox box;
                fillCombo(box);
                box.setCurrentIndex(2);
                d.writeComboBox("k", &box);
            },
            [](XmlStateDocument& d) {
                QComboBox box;
                fillCombo(box);
                // Takes no default; the saved item text picks the index, so both boxes need the
                // same items.
                d.readComboBox("k", &box);
                QCOMPARE(box.currentIndex(), 2);
            } },
        { "spin box", "QSpinBox",
            [](XmlStateDocument& d) {
                QSpinBox box;
                // The range is set on both sides so -4321 is not clamped by the default spin box
                // range.
                box.setRange(-100000, 100000);
                box.setValue(-4321);
                d.writeSpinBox("k", &box);
            },
            [](XmlStateDocument& d) {
                QSpinBox box;
                box.setRange(-100000, 100000);
                d.readSpinBox("k", &box, "5");
                QCOMPARE(box.value(), -4321);
            } },
        { "double spin box", "QDoubleSpinBox",
            [](XmlStateDocument& d) {
                QDoubleSpinBox box;
                box.setDecimals(4);
                box.setRange(-1000, 1000);
                box.setValue(12.3456);
                d.writeDoubleSpinBox("k", &box);
            },
            [](XmlStateDocument& d) {
                QDoubleSpinBox box;
                box.setDecimals(4);
                box.setRange(-1000, 1000);
                d.readDoubleSpinBox("k", &box, "1");
                QCOMPARE(box.value(), 12.3456);
            } },
        { "tab widget", "QTabWidget",
            [](XmlStateDocument& d) {
                QTabWidget tabs;
                addTabs(tabs);
                tabs.setCurrentIndex(2);
                d.writeTabWidget("k", &tabs);
            },
            [](XmlStateDocument& d) {
                QTabWidget tabs;
                addTabs(tabs);
                d.readTabWidget("k", &tabs, "1");
                QCOMPARE(tabs.currentIndex(), 2);
            } },
        { "byte array", "QByteArray", [](XmlStateDocument& d) { d.writeByteArray("k", allBytes()); },
            [](XmlStateDocument& d) {
                QByteArray v("old");
                d.readByteArray("k", v, true);
                QCOMPARE(v, allBytes());
            } },
        { "empty byte array", "QByteArray",
            [](XmlStateDocument& d) { d.writeByteArray("k", QByteArray()); },
            [](XmlStateDocument& d) {
                QByteArray v("old");
                d.readByteArray("k", v, true);
                QCOMPARE(v, QByteArray());
            } },
        { "string list", "QStringList",
            [](XmlStateDocument& d) { d.writeStringList("k", { "a", "b", "", text }); },
            [](XmlStateDocument& d) {
                QStringList v { "old" };
                d.readStringList("k", v, true);
                QCOMPARE(v, QStringList({ "a", "b", "", text }));
            } },
        { "list widget", "QStringList",
            [](XmlStateDocument& d) {
                QListWidget list;
                list.addItems({ "a", "b", "c" });
                d.writeListWidget("k", &list);
            },
            [](XmlStateDocument& d) {
                QListWidget list;
                list.addItem("old");
                d.readListWidget("k", &list, true);
                QCOMPARE(listTexts(list), QStringList({ "a", "b", "c" }));
            } },
        { "int list", "QList<int>",
            [](XmlStateDocument& d) { d.writeIntList("k", { 3, -1, 0, 2147483647 }); },
            [](XmlStateDocument& d) {
                QList<int> v { 9 };
                d.readIntList("k", v, true);
                QCOMPARE(v, QList<int>({ 3, -1, 0, 2147483647 }));
            } },
    };
    return cases;
}

// Readers applied to a key that is absent (or present without a value / entries), with the
// outcome each one must give.
struct MissingCase
{
    const char* name;
    Step readAndCheck;
};

const QVector<MissingCase>& missingCases()
{
    static const QVector<MissingCase> cases = {
        { "bool", [](XmlStateDocument& d) {
             bool v = false;
             d.readBool("k", v, true);
             QCOMPARE(v, true);
         } },
        { "check box", [](XmlStateDocument& d) {
             QCheckBox box;
             d.readCheckBox("k", &box, true);
             QVERIFY(box.isChecked());
         } },
        { "radio button", [](XmlStateDocument& d) {
             QRadioButton button;
             d.readRadioButton("k", &button, true);
             QVERIFY(button.isChecked());
         } },
        { "int", [](XmlStateDocument& d) {
             // For scalar readers the default text is parsed and used when nothing was saved.
             int v = 5;
             d.readInt("k", v, "-1");
             QCOMPARE(v, -1);
         } },
        { "int, unreadable default", [](XmlStateDocument& d) {
             int v = 5;
             d.readInt("k", v, "abc");
             // An unparsable default yields 0, not the previous value 5.
             QCOMPARE(v, 0);
         } },
        { "float", [](XmlStateDocument& d) {
             float v = 0;
             d.readFloat("k", v, "1.5");
             QCOMPARE(v, 1.5f);
         } },
        { "string", [](XmlStateDocument& d) {
             QString v = "old";
             d.readString("k", v, "Unknown window title");
             QCOMPARE(v, QString("Unknown window title"));
         } },
        { "line edit", [](XmlStateDocument& d) {
             QLineEdit edit("old");
             d.readLineEdit("k", &edit, "fallback");
             QCOMPARE(edit.text(), QString("fallback"));
         } },
        { "combo box unchanged", [](XmlStateDocument& d) {
             QComboBox box;
             fillCombo(box);
             box.setCurrentIndex(1);
             d.readComboBox("k", &box);
             // With no default to fall back to, an absent key leaves the selection alone.
             QCOMPARE(box.currentIndex(), 1);
         } },
        { "spin box", [](XmlStateDocument& d) {
             QSpinBox box;
             box.setRange(0, 5000);
             d.readSpinBox("k", &box, "1000");
             QCOMPARE(box.value(), 1000);
         } },
        { "double spin box", [](XmlStateDocument& d) {
             QDoubleSpinBox box;
             d.readDoubleSpinBox("k", &box, "2.5");
             QCOMPARE(box.value(), 2.5);
         } },
        { "tab widget", [](XmlStateDocument& d) {
             QTabWidget tabs;
             addTabs(tabs);
             d.readTabWidget("k", &tabs, "1");
             QCOMPARE(tabs.currentIndex(), 1);
         } },
        { "byte array cleared", [](XmlStateDocument& d) {
             QByteArray v("old");
             // The last argument selects between clearing the target (false) and keeping it (true)
             // when no entries are found.
             d.readByteArray("k", v, false);
             QVERIFY(v.isEmpty());
         } },
        { "byte array kept", [](XmlStateDocument& d) {
             QByteArray v("old");
             d.readByteArray("k", v, true);
             QCOMPARE(v, QByteArray("old"));
         } },
        { "string list cleared", [](XmlStateDocument& d) {
             QStringList v { "old" };
             d.readStringList("k", v, false);
             QVERIFY(v.isEmpty());
         } },
        { "string list kept", [](XmlStateDocument& d) {
             QStringList v { "old" };
             d.readStringList("k", v, true);
             QCOMPARE(v, QStringList { "old" });
         } },
        { "list widget cleared", [](XmlStateDocument& d) {
             QListWidget list;
             list.addItem("old");
             d.readListWidget("k", &list, false);
             QCOMPARE(list.count(), 0);
         } },
        { "list widget kept", [](XmlStateDocument& d) {
             QListWidget list;
             list.addItem("old");
             d.readListWidget("k", &list, true);
             QCOMPARE(listTexts(list), QStringList { "old" });
         } },
        { "int list cleared", [](XmlStateDocument& d) {
             QList<int> v { 1 };
             d.readIntList("k", v, false);
             QVERIFY(v.isEmpty());
         } },
        { "int list kept", [](XmlStateDocument& d) {
             QList<int> v { 1 };
             d.readIntList("k", v, true);
             QCOMPARE(v, QList<int> { 1 });
         } },
        { "colour box refilled", [](XmlStateDocument& d) {
             QtColorComboBox box;
             box.insertColorItem(0, QColor(1, 2, 3), "Mine");
             readColorBox(d, "k", &box, false);
             // 17 standard colour items plus the trailing More... entry, which is not a colour
             // item.
             QCOMPARE(box.count(), 18);
             QCOMPARE(box.colorItemCount(), 17);
             QCOMPARE(box.itemText(0), QString("Black"));
             QCOMPARE(box.itemText(16), QString("White"));
             QCOMPARE(box.itemText(17), QString("More..."));
         } },
        { "colour box kept", [](XmlStateDocument& d) {
             QtColorComboBox box;
             box.insertColorItem(0, QColor(1, 2, 3), "Mine");
             readColorBox(d, "k", &box, true);
             // Kept as it was: no standard colours and no More... entry were added.
             QCOMPARE(box.count(), 1);
             QCOMPARE(box.itemText(0), QString("Mine"));
         } },
    };
    return cases;
}

QDomDocument parseFile(const QString& path)
{
    QFile file(path);
    QDomDocument dom;
    // An unopenable or unparsable file gives an empty document, so callers then see null elements.
    if (file.open(QIODevice::ReadOnly))
        dom.setContent(&file);
    return dom;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestCoreXmlState : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // All files of one run share this directory; reused names are overwritten.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void fileForm();
    void roundTrip_data();
    void roundTrip();
    void missingKeys_data();
    void missingKeys();
    void savedText_data();
    void savedText();
    void lookupRules();
    void colorComboRoundTrip();
    void cursor();
    void loadAcceptsAnyRoot();
    void loadFailure_data();
    void loadFailure();
    void saveFailure_data();
    void saveFailure();
    void failedWriteKeepsPreviousFile();
};

void TestCoreXmlState::fileForm()
{
    XmlStateDocument document("AppSettings");
    document.writeBool("showTipsOnStartup", true);
    const QString file = path("AppSettings.xml");
    QVERIFY(document.saveFile(file));

    const QByteArray raw = readBytes(file);
    // The file opens with the doctype and has no XML declaration.
    QVERIFY2(raw.startsWith("<!DOCTYPE Lumivane1>"), raw.constData());
    QVERIFY(!raw.contains("<?xml"));
    QVERIFY(raw.contains("\n <showTipsOnStartup ")); // one blank per level

    const QDomDocument dom = parseFile(file);
    QCOMPARE(dom.doctype().name(), QString("Lumivane1"));
    const QDomElement root = dom.documentElement();
    QCOMPARE(root.tagName(), QString("AppSettings"));
    // The root holds only the one value element written above.
    QCOMPARE(root.childNodes().count(), 1);
    const QDomElement value = root.firstChildElement();
    QCOMPARE(value.tagName(), QString("showTipsOnStartup"));
    // Exactly the type and value attributes, with true stored as "1".
    QCOMPARE(value.attributes().count(), 2);
    QCOMPARE(value.attribute("type"), QString("bool"));
    QCOMPARE(value.attribute("value"), QString("1"));
}

void TestCoreXmlState::roundTrip_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < roundTripCases().size(); ++i)
        QTest::newRow(roundTripCases()[i].name) << i;
}

void TestCoreXmlState::roundTrip()
{
    QFETCH(int, index);
    const RoundTripCase& c = roundTripCases()[index];

    XmlStateDocument written("State");
    c.write(written);
    const QString file = path("roundtrip.xml");
    QVERIFY(written.saveFile(file));

    const QDomElement element = parseFile(file).documentElement().firstChildElement("k");
    QVERIFY(!element.isNull());
    QCOMPARE(element.attribute("type"), QString(c.type));

    // Created with another root name on purpose; loading takes the root from the file.
    XmlStateDocument read("Other");
    QVERIFY(read.loadFile(file));
    c.readAndCheck(read);
}

void TestCoreXmlState::missingKeys_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("emptyElement");
    for (int i = 0; i < missingCases().size(); ++i) {
        // Every case runs twice: once with the key absent, once with an element that has a type
        // but no value or entries.
        QTest::addRow("%s, absent", missingCases()[i].name) << i << false;
        QTest::addRow("%s, no value", missingCases()[i].name) << i << true;
    }
}

void TestCoreXmlState::missingKeys()
{
    QFETCH(int, index);
    QFETCH(bool, emptyElement);
    XmlStateDocument document("State");
    // An unrelated key, so the document is not empty.
    document.writeInt("other", 3);
    if (emptyElement)
        document.createChild("k").setAttribute("type", "whatever");
    missingCases()[index].readAndCheck(document);
}

void TestCoreXmlState::savedText_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Saved text is parsed as a number: any nonzero number reads as true for bool and radio
    // button, but a check box is checked only by "1". Non-numeric text reads as 0 for every kind,
    // and a combo box changes only on an exact, case-sensitive item match.
    QTest::newRow("bool 2") << "bool" << "2" << "1";
    QTest::newRow("bool 0") << "bool" << "0" << "0";
    QTest::newRow("bool text") << "bool" << "yes" << "0";
    QTest::newRow("check box 2") << "checkBox" << "2" << "0";
    QTest::newRow("check box 1") << "checkBox" << "1" << "1";
    QTest::newRow("radio button 2") << "radioButton" << "2" << "1";
    QTest::newRow("int not a number") << "int" << "12abc" << "0";
    QTest::newRow("float not a number") << "float" << "x1.5" << "0";
    QTest::newRow("combo other case") << "comboBox" << "GAMMA" << "1";
    QTest::newRow("combo empty") << "comboBox" << "" << "1";
    QTest::newRow("combo unknown") << "comboBox" << "delta" << "1";
    QTest::newRow("combo exact") << "comboBox" << "gamma" << "2";
}

void TestCoreXmlState::savedText()
{
    QFETCH(QString, reader);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    XmlStateDocument document("State");
    QDomElement element = document.createChild("k");
    // The type attribute is not consulted when reading: "anything" is read by every kind below.
    element.setAttribute("type", "anything");
    element.setAttribute("value", value);

    QString got;
    if (reader == "bool") {
        bool v = false;
        document.readBool("k", v, true);
        got = QString::number(v);
    } else if (reader == "checkBox") {
        QCheckBox box;
        // Pre-checked with a true default, so a "0" result can only come from the saved text.
        box.setChecked(true);
        document.readCheckBox("k", &box, true);
        got = QString::number(box.isChecked());
    } else if (reader == "radioButton") {
        QRadioButton button;
        document.readRadioButton("k", &button, false);
        got = QString::number(button.isChecked());
    } else if (reader == "int") {
        int v = 5;
        document.readInt("k", v, "7");
        got = QString::number(v);
    } else if (reader == "float") {
        float v = 5;
        document.readFloat("k", v, "7");
        got = QString::number(v);
    } else if (reader == "comboBox") {
        QComboBox box;
        fillCombo(box);
        box.setCurrentIndex(1);
        document.readComboBox("k", &box);
        got = QString::number(box.currentIndex());
    }
    QCOMPARE(got, expected);
}

void TestCoreXmlState::lookupRules()
{
    XmlStateDocument document("State");
    document.writeInt("k", 1);
    document.writeString("between", "x");
    document.writeInt("k", 2);

    // The first occurrence wins; other elements in between are ignored.
    int v = 0;
    document.readInt("k", v, "-1");
    QCOMPARE(v, 1);

    // Every child element of a list is an entry, whatever its tag; a missing value reads as 0.
    QDomElement list = document.createChild("list");
    for (const char* tag : { "listItem", "other", "listItem" }) {
        QDomElement item = list.ownerDocument().createElement(tag);
        list.appendChild(item);
    }
    // The first entry gets 4, the entry tagged "other" gets -5, and the last one has no value.
    list.firstChildElement().setAttribute("value", "4");
    list.firstChildElement("other").setAttribute("value", "-5");
    QList<int> ints;
    document.readIntList("list", ints, false);
    QCOMPARE(ints, QList<int>({ 4, -5, 0 }));
    QStringList strings;
    document.readStringList("list", strings, false);
    QCOMPARE(strings, QStringList({ "4", "-5", "" }));
}

void TestCoreXmlState::colorComboRoundTrip()
{
    QtColorComboBox box;
    populateStandardColors(&box);
    const QColor user(0xab, 0xcd, 0xef);
    // Appended after the standard colours, so it becomes colour item 17.
    box.insertColorItem(box.colorItemCount(), user, "User color 1");
    box.setCurrentIndex(3);

    XmlStateDocument written("State");
    writeColorBox(written, "colors", &box);
    const QString file = path("colors.xml");
    QVERIFY(written.saveFile(file));

    const QDomElement element = parseFile(file).documentElement().firstChildElement("colors");
    QCOMPARE(element.attribute("type"), QString("QtColorComboBox"));
    QCOMPARE(element.attribute("currentIndex"), QString("3"));
    QCOMPARE(element.childNodes().count(), 18); // "More..." is not saved
    QCOMPARE(element.firstChildElement().attribute("color"), QString("#000000"));
    QCOMPARE(element.firstChildElement().attribute("itemText"), QString("Black"));
    // Entries are saved under the tag listItem.
    QCOMPARE(element.lastChildElement().tagName(), QString("listItem"));
    QCOMPARE(element.lastChildElement().attribute("color"), QString("#abcdef"));
    QCOMPARE(element.lastChildElement().attribute("itemText"), QString("User color 1"));

    XmlStateDocument read("State");
    QVERIFY(read.loadFile(file));
    QtColorComboBox fresh;
    // A stale item that the read must replace rather than keep.
    fresh.insertColorItem(0, Qt::red, "Stale");
    fresh.setMoreEntryShown(true);
    readColorBox(read, "colors", &fresh, false);

    // 18 colour items (17 standard plus the user colour) and the More... entry at the end.
    QCOMPARE(fresh.count(), 19);
    QCOMPARE(fresh.colorItemCount(), 18);
    QCOMPARE(fresh.currentIndex(), 3);
    QCOMPARE(fresh.itemText(18), QString("More..."));
    for (int i = 0; i < 18; ++i) {
        QCOMPARE(fresh.colorAt(i), box.colorAt(i));
        QCOMPARE(fresh.itemText(i), box.itemText(i));
    }
    QCOMPARE(fresh.colorAt(17), user);

    // An unreadable colour name gives an item without a colour.
    XmlStateDocument odd("State");
    // A hand-built element without type or currentIndex, holding one entry with an unparsable
    // colour.
    QDomElement colors = odd.createChild("colors");
    QDomElement item = colors.ownerDocument().createElement("listItem");
    item.setAttribute("color", "not a colour");
    item.setAttribute("itemText", "Odd");
    colors.appendChild(item);
    readColorBox(odd, "colors", &fresh, false);
    // The one odd item plus the More... entry.
    QCOMPARE(fresh.count(), 2);
    QCOMPARE(fresh.itemText(0), QString("Odd"));
    QVERIFY(!fresh.colorAt(0).isValid());
}

void TestCoreXmlState::cursor()
{
    XmlStateDocument written("Layout");
    // setCurrent moves into the new element, so the following writes land inside it until
    // toParent.
    written.setCurrent(written.createChild("Window"));
    written.writeInt("id", 1);
    written.toParent();
    written.setCurrent(written.createChild("Window"));
    written.writeInt("id", 2);
    written.setCurrent(written.createChild("Tab"));
    written.writeString("name", "inner");
    written.toParent();
    written.toParent();
    QCOMPARE(written.current().tagName(), QString("Layout"));
    written.toParent(); // at the root: stays
    QCOMPARE(written.current().tagName(), QString("Layout"));
    const QString file = path("cursor.xml");
    QVERIFY(written.saveFile(file));

    XmlStateDocument read("Layout");
    QVERIFY(read.loadFile(file));
    // child() only looks the element up; it does not move the current element.
    QVERIFY(!read.child("Window").isNull());
    QCOMPARE(read.current().tagName(), QString("Layout")); // child() does not move
    // A failed firstChild leaves the current element where it was.
    QVERIFY(!read.firstChild("Missing"));
    QCOMPARE(read.current().tagName(), QString("Layout"));

    QVERIFY(read.firstChild("Window"));
    int id = 0;
    read.readInt("id", id, "-1");
    QCOMPARE(id, 1);
    // Moves to the next element with the same tag after the current one.
    QVERIFY(read.nextSibling("Window"));
    read.readInt("id", id, "-1");
    QCOMPARE(id, 2);
    QVERIFY(!read.nextSibling("Window"));
    read.readInt("id", id, "-1");
    QCOMPARE(id, 2); // did not move

    // Moves from the second Window down into its Tab.
    QVERIFY(read.firstChild("Tab"));
    QString name;
    read.readString("name", name, "");
    QCOMPARE(name, QString("inner"));
    read.readInt("id", id, "-1");
    QCOMPARE(id, -1); // readers only look at children of the current element
    read.toParent();
    read.toParent();
    QCOMPARE(read.current().tagName(), QString("Layout"));
}

void TestCoreXmlState::loadAcceptsAnyRoot()
{
    XmlStateDocument written("Project");
    written.writeString("name", "p");
    const QString file = path("project.xml");
    QVERIFY(written.saveFile(file));

    // The root name passed here is replaced by the file's own root.
    XmlStateDocument read("LumivaneProject");
    QVERIFY(read.loadFile(file));
    QCOMPARE(read.current().tagName(), QString("Project"));
    QString name;
    read.readString("name", name, "");
    QCOMPARE(name, QString("p"));
}

void TestCoreXmlState::loadFailure_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("box");
    QTest::newRow("missing file") << false << QByteArray() << false;
    QTest::newRow("not XML") << true << QByteArray("Just some text, not XML.\n") << true;
    QTest::newRow("empty file") << true << QByteArray() << true;
    // Truncated in the middle of a tag, after a valid doctype.
    QTest::newRow("truncated") << true << QByteArray("<!DOCTYPE Lumivane1>\n<Layout>\n <a ") << true;
    QTest::newRow("unclosed root") << true << QByteArray("<Layout>\n <a value=\"1\"/>\n") << true;
}

void TestCoreXmlState::loadFailure()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(bool, box);
    const QString file = path("broken.xml");
    // Every row uses the same file name, so a file left by an earlier row is removed first.
    QFile::remove(file);
    if (exists)
        QVERIFY(writeBytes(file, content));

    // Collects the message box loadFile raises on a parse error; a missing file raises none.
    ScriptedPrompts prompts;
    XmlStateDocument document("Layout");
    document.writeInt("kept", 5);
    QVERIFY(!document.loadFile(file));

    if (box) {
        QCOMPARE(prompts.asked.size(), 1);
        const ScriptedPrompts::Asked& asked = prompts.asked.first();
        QCOMPARE(asked.title, QString("XML Parse failure"));
        QCOMPARE(asked.icon, QMessageBox::Warning);
        QCOMPARE(asked.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY2(asked.text.startsWith("XML Parse error on file " + file + ". "),
            qPrintable(asked.text));
        // The text ends with the parser's line and column numbers.
        QVERIFY2(asked.text.contains(QRegularExpression(". errorLine=\\d+ errorColumn=\\d+\\.$")),
            qPrintable(asked.text));
    } else {
        QVERIFY(prompts.asked.isEmpty());
    }

    // Nothing was loaded: the document is as it was.
    QCOMPARE(document.current().tagName(), QString("Layout"));
    int kept = 0;
    document.readInt("kept", kept, "-1");
    QCOMPARE(kept, 5);
}

void TestCoreXmlState::saveFailure_data()
{
    QTest::addColumn<QString>("target");
    // Three targets that cannot be opened as a file: an existing folder, a missing folder and an
    // ordinary file used as a folder.
    QTest::newRow("path is a folder") << "folder";
    QTest::newRow("folder missing") << "nowhere/state.xml";
    QTest::newRow("file used as folder") << "plain.txt/state.xml";
}

void TestCoreXmlState::saveFailure()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QVERIFY(writeBytes(dir.filePath("folder/inside.txt"), "inside"));
    QVERIFY(writeBytes(dir.filePath("plain.txt"), "plain"));

    XmlStateDocument document("Layout");
    document.writeInt("a", 1);
    QVERIFY(!document.saveFile(dir.filePath(target)));

    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    QCOMPARE(readBytes(dir.filePath("folder/inside.txt")), QByteArray("inside"));
    QCOMPARE(readBytes(dir.filePath("plain.txt")), QByteArray("plain"));
    // No partial or temporary file is left anywhere in the directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList({ "folder", "plain.txt" }));
    QCOMPARE(QDir(dir.filePath("folder")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList({ "inside.txt" }));
}

void TestCoreXmlState::failedWriteKeepsPreviousFile()
{
    // A write that runs out of room half-way (here: a file size limit, which binds root too)
    // must leave the previous file whole.
    QTemporaryDir dir;
    const QString file = dir.filePath("Layout.lvt");
    XmlStateDocument previous("Layout");
    previous.writeString("name", "previous");
    QVERIFY(previous.saveFile(file));
    const QByteArray before = readBytes(file);

    XmlStateDocument large("Layout");
    large.writeString("name", QString(100000, QChar('x')));

    struct rlimit saved;
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // 4096 bytes, far below the roughly 100000-character document.
    limited.rlim_cur = 4096;
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process; the previous handler is restored afterwards.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool ok = large.saveFile(file);
    // Restored straight after the save so later file writes in the test are not limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    QVERIFY(!ok);
    QCOMPARE(readBytes(file), before);
    // Hidden is included so that a left-over dot-file would show up too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "Layout.lvt" });

    XmlStateDocument reread("Layout");
    // The previous file still loads and still holds the old value.
    QVERIFY(reread.loadFile(file));
    QString name;
    reread.readString("name", name, "");
    QCOMPARE(name, QString("previous"));
}

LV_TEST_MAIN(TestCoreXmlState)
#include "test_core_xmlstate.moc"
