/*
 * Checks ProjectSettings defaults, its XML write and read through XmlStateDocument, and the
 * WindowFactories registry. Settings go into one child element under the document's current
 * element, with a fixed child order, and the cursor is back on the parent afterwards. Reading
 * restores only the keys that are present. customSettings gives a non-default baseline, so a read
 * that leaves values alone can be told apart from one that resets them, and compareSettings checks
 * every column list and string. The factory test works under id -7, counts creator calls, clears
 * the entry with an empty Creator and unregisters it at the end.
 */
#include "support/TestSupport.h"

#include "core/ProjectSettings.h"
#include "core/WindowFactories.h"
#include "core/xml/XmlStateDocument.h"

namespace {
// Starts from the defaults and overrides every compared field. The leading space in " Height" and
// the quote, angle and ampersand characters in networkStatisticsQuery must survive XML escaping
// and must not be trimmed.
ProjectSettings customSettings()
{
    ProjectSettings s;
    s.setDefaults();
    s.columnLists[ProjectSettings::Magnitude] = QStringList { "Size" };
    s.columnLists[ProjectSettings::Z] = QStringList { "Depth", " Height" };
    s.columnLists[ProjectSettings::Color] = QStringList { "Shade", "Tint" };
    s.functionCallQuery = "SELECT 1";
    s.packetLogQuery = "SELECT 2";
    s.networkStatisticsQuery = "SELECT \"3\" <&>";
    s.postfixTickDefinition = "AutoTickCount,CHANGED";
    return s;
}

// Walks every column list by index up to ColumnListCount, then the four strings; versionNumber is
// not compared.
void compareSettings(const ProjectSettings& actual, const ProjectSettings& expected)
{
    for (int i = 0; i < ProjectSettings::ColumnListCount; ++i)
        QCOMPARE(actual.columnLists[i], expected.columnLists[i]);
    QCOMPARE(actual.functionCallQuery, expected.functionCallQuery);
    QCOMPARE(actual.packetLogQuery, expected.packetLogQuery);
    QCOMPARE(actual.networkStatisticsQuery, expected.networkStatisticsQuery);
    QCOMPARE(actual.postfixTickDefinition, expected.postfixTickDefinition);
}
}

class TestProjectSettings : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void writeLayoutOfElement();
    void roundTripThroughFile();
    void readKeepsWhatIsMissing_data();
    void readKeepsWhatIsMissing();
    void windowFactories();
};

void TestProjectSettings::defaults()
{
    ProjectSettings s;
    // A freshly constructed object has every list empty until setDefaults runs.
    for (const QStringList& list : s.columnLists)
        QVERIFY(list.isEmpty());
    s.setDefaults();
    // A second setDefaults must replace the lists, not append to them: Color stays the single item
    // "Color".
    s.setDefaults();
    QCOMPARE(s.columnLists[ProjectSettings::Color], QStringList("Color"));
    QCOMPARE(s.columnLists[ProjectSettings::Time], (QStringList { "TimestampNumeric", "Timestamp" }));
    QCOMPARE(s.postfixTickDefinition, QString("AutoIPAddress,SAME,AutoTickCount,CHANGED,AND"));
}

void TestProjectSettings::writeLayoutOfElement()
{
    // The sibling keys "before" and "after" show that write adds exactly one element between them.
    XmlStateDocument document("LumivaneProject");
    document.writeString("before", "x");
    customSettings().write(document);
    document.writeString("after", "y");
    // The cursor is back on the parent.
    QCOMPARE(document.current().tagName(), QString("LumivaneProject"));
    const QDomElement element = document.child("LumivaneSettings");
    QStringList keys;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        keys << e.tagName();
    QCOMPARE(keys,
        (QStringList { "versionNumber", "functionCallQuery", "packetLogQuery",
            "networkStatisticsQuery", "postfixTickDefinition", "Magnitude", "X", "Y", "Z",
            "Time", "Color" }));
    // versionNumber comes first and is written as the value "0", ahead of the strings and then the
    // column lists in enum order.
    QCOMPARE(element.firstChildElement("versionNumber").attribute("value"), QString("0"));
    QCOMPARE(element.nextSiblingElement().tagName(), QString("after"));
}

void TestProjectSettings::roundTripThroughFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.xml");
    XmlStateDocument out("LumivaneProject");
    customSettings().write(out);
    QVERIFY(out.saveFile(path));

    // The root name given here is replaced by the loaded file's root, as the last comparison
    // shows.
    XmlStateDocument in("Project");
    QVERIFY(in.loadFile(path));
    ProjectSettings read;
    // Defaults first, so any key the file lost would show up as a default that differs from
    // customSettings.
    read.setDefaults();
    read.read(in);
    compareSettings(read, customSettings());
    QCOMPARE(in.current().tagName(), QString("LumivaneProject"));
}

// Three cases: with no settings element, an X at the root is ignored; with only X, X is replaced
// and all else kept; an X with no list items leaves the existing X as it was.
void TestProjectSettings::readKeepsWhatIsMissing_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("changesX");
    QTest::newRow("no element") << "<P><X type=\"QStringList\"><listItem value=\"a\"/></X></P>"
                                << false;
    QTest::newRow("only X") << "<P><LumivaneSettings><X type=\"QStringList\"><listItem value=\"a\"/>"
                               "</X></LumivaneSettings></P>"
                            << true;
    QTest::newRow("empty list kept") << "<P><LumivaneSettings><X type=\"QStringList\"/>"
                                        "</LumivaneSettings></P>"
                                     << false;
}

void TestProjectSettings::readKeepsWhatIsMissing()
{
    QFETCH(QString, xml);
    QFETCH(bool, changesX);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    file.close();

    XmlStateDocument document("P");
    QVERIFY(document.loadFile(path));
    // Starting from customSettings rather than defaults makes kept values distinguishable from
    // reset ones.
    ProjectSettings s = customSettings();
    s.read(document);
    ProjectSettings expected = customSettings();
    if (changesX)
        expected.columnLists[ProjectSettings::X] = QStringList("a");
    compareSettings(s, expected);
    // The cursor returns to the root even when the settings element is missing.
    QCOMPARE(document.current().tagName(), QString("P"));
}

void TestProjectSettings::windowFactories()
{
    // With nothing registered, create returns null and titleSuffix is empty.
    QVERIFY(!WindowFactories::create(-7));
    QVERIFY(WindowFactories::titleSuffix(-7, nullptr).isEmpty());
    int made = 0;
    WindowFactories::registerCreator(-7, [&made]() -> ISaveableWindow* {
        ++made;
        return nullptr;
    });
    QVERIFY(WindowFactories::hasCreator(-7));
    WindowFactories::create(-7);
    QCOMPARE(made, 1);
    // Registering an empty Creator removes the entry, so create returns null without calling the
    // old lambda and made stays 1.
    WindowFactories::registerCreator(-7, WindowFactories::Creator());
    QVERIFY(!WindowFactories::hasCreator(-7));
    QVERIFY(!WindowFactories::create(-7));
    QCOMPARE(made, 1);

    // A seeded creator gets the seed it is called with; the plain creator form ignores it.
    WindowSeed received;
    WindowFactories::registerCreator(-7, [&received](const WindowSeed& seed) -> ISaveableWindow* {
        received = seed;
        return nullptr;
    });
    // WindowSeed is built from a title base, one query and one database path, and each accessor
    // returns a one-item list.
    WindowFactories::create(-7, WindowSeed { "Table", "SELECT 1", "/logs/a.sqlite" });
    QCOMPARE(received.titleBase, QString("Table"));
    QCOMPARE(received.queries(), QStringList("SELECT 1"));
    QCOMPARE(received.databases(), QStringList("/logs/a.sqlite"));
    // Without a seed, the creator still runs and receives a seed with no queries or databases,
    // overwriting the earlier one.
    WindowFactories::create(-7);
    QVERIFY(received.queries().isEmpty());
    QVERIFY(received.databases().isEmpty());
    // Removes -7 so the registry shared by later tests holds nothing under it.
    WindowFactories::unregisterCreator(-7);
}

LV_TEST_MAIN(TestProjectSettings)
#include "test_core_projectsettings.moc"
