// Random mutations of saved projects, layouts and the small settings files, fed to their
// loaders: nothing may crash, and a refused project must leave the current one in place.
// The budget is LV_FUZZ_ITERATIONS per seed file (a small default keeps the suite quick; run
// with a larger value for a longer search) and the seed LV_FUZZ_SEED.
#include "support/FakeSaveableWindow.h"
#include "support/MainWindowFixture.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "views/plot2d/QwtWindow.h"
#include "core/Workspace.h"
#include "views/image/ImageViewer.h"
#include "views/query/SQLQueryTool.h"
#include "widgets/StartupTips.h"

#include <QDomDocument>
#include <random>

namespace {

// Answers every question at random among its buttons; file dialogs are cancelled.
class RandomPrompts : public Prompts
{
public:
    // Registers this object through Prompts::setInstance for as long as it lives and clears the
    // registration in the destructor, so an instance on a test's stack answers only that test's
    // prompts. The generator is held by reference, so the answers come from the same seeded
    // sequence as the mutations.
    explicit RandomPrompts(std::mt19937& rng)
        : m_rng(rng)
    {
        Prompts::setInstance(this);
    }
    ~RandomPrompts() override { Prompts::setInstance(nullptr); }

    // Treats every single-bit flag set in buttons as one offered button and returns one of them at
    // random. For Yes|No the list has two entries and m_rng() % 2 picks between them. The default
    // button is ignored, and with no buttons at all NoButton comes back.
    QMessageBox::StandardButton message(QMessageBox::Icon, QWidget*, const QString&,
        const QString&, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton) override
    {
        QList<QMessageBox::StandardButton> offered;
        // StandardButtons is a flag word, so testing each of the 32 bits in turn finds every
        // button, however many are combined.
        for (int bit = 0; bit < 32; ++bit)
            if (buttons.testFlag(QMessageBox::StandardButton(1u << bit)))
                offered << QMessageBox::StandardButton(1u << bit);
        return offered.isEmpty() ? QMessageBox::NoButton : offered.at(m_rng() % offered.size());
    }
    // Returns a random index into buttons, or -1 when the list is empty, so the index is never
    // past the end.
    int choice(QMessageBox::Icon, QWidget*, const QString&, const QString&,
        const QStringList& buttons) override
    {
        return buttons.isEmpty() ? -1 : int(m_rng() % buttons.size());
    }
    // Every file, text, item and colour request answers as cancelled: an empty name, ok set to
    // false when a pointer is given, or an invalid colour.
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QString();
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
        OverwriteCheck) override
    {
        return QString();
    }
    QString text(QWidget*, const QString&, const QString&, QLineEdit::EchoMode, const QString&,
        bool* ok) override
    {
        if (ok)
            *ok = false;
        return QString();
    }
    QString item(QWidget*, const QString&, const QString&, const QStringList&, int, bool,
        bool* ok) override
    {
        if (ok)
            *ok = false;
        return QString();
    }
    QColor color(const QColor&, QWidget*) override { return QColor(); }

private:
    std::mt19937& m_rng;
};

// Gives an empty array both when the file cannot be opened and when it is empty; callers cannot
// tell the two apart.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; a short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Lists the root and all its descendant elements breadth-first without recursion. The list grows
// while it is walked, so the children appended for one element are visited later by the same index
// loop. For a root with children a and b, where a holds c, the result is root, a, b, c. A document
// nested 20000 deep costs no stack depth here.
QList<QDomElement> allElements(const QDomElement& root)
{
    QList<QDomElement> elements { root };
    for (int i = 0; i < elements.size(); ++i)
        for (QDomElement e = elements[i].firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            elements << e;
    return elements;
}

// Turns a seed file into a damaged variant. Each call stacks one to four rounds: a quarter of them
// are byte edits and the rest are XML edits through QDomDocument. After that, one call in eight
// deepens the nesting and one in eight adds a chain of entity declarations.
class Mutator
{
public:
    explicit Mutator(std::mt19937& rng)
        : m_rng(rng)
    {
    }

    // Works on a copy, so the seed passed in stays intact and every call in a loop starts from the
    // same bytes. The rounds compound: once a byte edit breaks the XML, later structure rounds
    // fall back to byte edits as well.
    QByteArray mutate(const QByteArray& seed)
    {
        QByteArray data = seed;
        const int rounds = 1 + int(m_rng() % 4);
        for (int i = 0; i < rounds; ++i)
            data = (m_rng() % 4 == 0) ? mutateBytes(data) : mutateStructure(data);
        // Values 0 and 1 add an extra change; 2 to 7, six chances in eight, return the rounds'
        // result as it is.
        switch (pick(8)) {
        case 0:
            return nest(data);
        case 1:
            return addEntities(data);
        default:
            return data;
        }
    }

private:
    // Gives a value in [0, n) from the shared generator; an n of zero or less gives 0 instead of
    // dividing by zero.
    int pick(int n) { return n <= 0 ? 0 : int(m_rng() % unsigned(n)); }

    // Applies one of four byte edits: overwrite one byte with any value, remove up to 40 bytes,
    // copy a slice of up to 200 bytes to another spot, or cut the tail. An empty input is returned
    // unchanged, because pick(0) would give index 0 into an empty array.
    QByteArray mutateBytes(QByteArray data)
    {
        if (data.isEmpty())
            return data;
        switch (pick(4)) {
        case 0:
            data[pick(data.size())] = char(pick(256));
            break;
        case 1:
            data.remove(pick(data.size()), 1 + pick(40));
            break;
        case 2: {
            const int at = pick(data.size());
            // The copied slice and the insertion point are drawn separately; mid returns fewer
            // bytes when the slice would run past the end.
            data.insert(pick(data.size()), data.mid(at, 1 + pick(200)));
            break;
        }
        default:
            // pick(size) is below the size, so at least one byte goes, and the result may be
            // empty.
            data.truncate(pick(data.size()));
        }
        return data;
    }

    // Wraps the root's content in elements nested a few, a few hundred or tens of thousands
    // deep (text edits: the DOM itself would recurse that deep when writing).
    QByteArray nest(QByteArray data)
    {
        // The root's start tag is taken to begin at the first '<' not followed by '!' or '?',
        // which skips the XML declaration, the DOCTYPE and comments. It ends at the next '>', and
        // the last "</" is taken as the root's end tag. For <a x='1'><b/></a>, open is 8 and close
        // is 13, which gives <a x='1'><n><b/></n></a> at depth one.
        int root = -1;
        for (int at = data.indexOf('<'); at >= 0 && at + 1 < data.size(); at = data.indexOf('<', at + 1)) {
            if (data.at(at + 1) != '!' && data.at(at + 1) != '?') {
                root = at;
                break;
            }
        }
        const int open = root < 0 ? -1 : data.indexOf('>', root);
        const int close = data.lastIndexOf("</");
        // The text is left alone when there is no root, no closing tag after the start tag, or a
        // root that closes itself with "/>", where wrapped content would have nowhere to go.
        if (open < 0 || close <= open || data.at(open - 1) == '/')
            return data;
        static const int depths[] = { 40, 257, 20000 };
        const int depth = depths[pick(3)];
        QByteArray opening;
        QByteArray closing;
        for (int i = 0; i < depth; ++i) {
            opening += "<n>";
            closing += "</n>";
        }
        // The closing run is inserted first because close lies after open; inserting the opening
        // run first would shift close by three bytes per level.
        data.insert(close, closing);
        data.insert(open + 1, opening);
        return data;
    }

    // Declares entities, each referring to the one before several times, and refers to the
    // last one in a value.
    QByteArray addEntities(QByteArray data)
    {
        // e0 holds 1 to 64 x characters, and each later entity holds ten references to the one
        // below it. Fully expanded, the last one is len(e0) × 10^levels characters: 5 x's over 3
        // levels give 5000, and 64 over 8 levels give 6.4 billion.
        QByteArray subset = "<!ENTITY e0 \"" + QByteArray(1 + pick(64), 'x') + "\">";
        const int levels = 1 + pick(8);
        for (int level = 1; level <= levels; ++level) {
            subset += "<!ENTITY e" + QByteArray::number(level) + " \"";
            for (int i = 0; i < 10; ++i)
                subset += "&e" + QByteArray::number(level - 1) + ";";
            subset += "\">";
        }
        const QByteArray doctype = "<!DOCTYPE Lumivane1 [" + subset + "]>";
        // An existing DOCTYPE is replaced up to its first '>'; otherwise the new one goes before
        // everything, including a leading XML declaration.
        const int existing = data.indexOf("<!DOCTYPE");
        const int end = existing < 0 ? -1 : data.indexOf('>', existing);
        if (end >= 0)
            data.replace(existing, end - existing + 1, doctype);
        else
            data.prepend(doctype + "\n");
        // The reference goes at the start of the first value attribute (7 is the length of
        // value="), so expanding that attribute needs the whole chain.
        const int value = data.indexOf("value=\"");
        if (value >= 0)
            data.insert(value + 7, "&e" + QByteArray::number(levels) + ";");
        return data;
    }

    // Edge values for attributes: empty text, the signed 32-bit bounds and a number beyond them,
    // non-numbers, a path to a missing file, SQL text and a control character.
    QString randomValue()
    {
        static const QStringList values { "", "-1", "0", "1", "2", "5", "9", "-2147483648",
            "2147483647", "99999999999999", "abc", "1e9", "nan", "#zzzzzz", "AAAA", "====",
            "/nonexistent/file.db", "SELECT * FROM nowhere", "SQL Query Tool:3", ":::", "\x01" };
        return values.at(pick(values.size()));
    }

    // Parses the data as XML and edits one random element, the root included; data that does not
    // parse gets a byte edit instead. The result is serialized anew with an indent of one, so even
    // an edit that changes nothing reformats the file.
    QByteArray mutateStructure(const QByteArray& data)
    {
        QDomDocument document;
        if (!document.setContent(data))
            return mutateBytes(data);
        QList<QDomElement> elements = allElements(document.documentElement());
        QDomElement target = elements.at(pick(elements.size()));
        switch (pick(7)) {
        case 0:
        case 1:
            // Two of the seven cases set an attribute to an edge value: "value" two times in
            // three, "currentIndex" otherwise.
            target.setAttribute(pick(3) ? "value" : "currentIndex", randomValue());
            break;
        case 2:
            // The root is never removed or duplicated, since a document holds one root element.
            if (target != document.documentElement())
                target.parentNode().removeChild(target);
            break;
        case 3:
            if (target != document.documentElement())
                target.parentNode().insertAfter(target.cloneNode(true), target);
            break;
        case 4: {
            QDomElement other = elements.at(pick(elements.size()));
            // The tag name drawn may be the element's own, which leaves it unchanged.
            target.setTagName(other.tagName());
            break;
        }
        case 5: {
            // Moves an element under another one that is not inside it.
            QDomElement parent = elements.at(pick(elements.size()));
            bool inside = false;
            // Walks up from the new parent to the root. Finding the target on that walk means the
            // parent is the target itself or lies inside it, so appending would put an element
            // under its own descendant. appendChild moves a node that is already in the tree, so
            // the target leaves its old place.
            for (QDomNode n = parent; !n.isNull(); n = n.parentNode())
                inside = inside || n == target;
            if (!inside && target != document.documentElement())
                parent.appendChild(target);
            break;
        }
        default:
            // Adds listItem children with edge values. The loop bound is drawn again on each pass,
            // so between one and five children are added.
            for (int i = 0; i < 1 + pick(5); ++i)
                target.appendChild(document.createElement("listItem"))
                    .toElement()
                    .setAttribute("value", randomValue());
        }
        return document.toByteArray(1);
    }

    std::mt19937& m_rng;
};

// A missing, non-numeric, zero or negative value gives 150.
int budget()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("LV_FUZZ_ITERATIONS", &ok);
    return ok && n > 0 ? n : 150;
}

// Any integer is accepted, and a negative one wraps to a large unsigned value. init reseeds before
// every test function, so each function's sequence can be replayed on its own.
unsigned seed()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("LV_FUZZ_SEED", &ok);
    return ok ? unsigned(n) : 20261214u;
}

}

class TestStateFuzz : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void projects();
    void layouts();
    void smallFiles();

private:
    void buildSeedWindows();

    // Created in init and deleted in cleanup.
    QTemporaryDir* m_dir = nullptr;
    Lumivane* m_main = nullptr;
    std::mt19937 m_rng;
};

// Runs before each test function. The fresh working directory receives the relative files the
// tests write, such as mutant.lvt and RecentProjects.xml. The window factories are registered
// here, before buildSeedWindows calls WindowFactories::create.
void TestStateFuzz::init()
{
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_rng.seed(seed());
    m_main = MainWindowFixture::start();
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->registerWindowFactories();
}

// The main window is stopped first. The working directory then moves to the system temp path, so
// the directory being deleted is not the current one.
void TestStateFuzz::cleanup()
{
    MainWindowFixture::stop(m_main);
    QDir::setCurrent(QDir::tempPath());
    delete m_dir;
}

// Fills the workspace with one window of each kind, plus a database, an image, query clipboard
// entries and a last query. A saved project or layout then carries each kind's fields for the
// Mutator to damage.
void TestStateFuzz::buildSeedWindows()
{
    const QString db = QDir::current().absoluteFilePath("seed.db");
    QVERIFY(TestSupport::writeLoggerDatabase(db, 6));
    QVERIFY(m_main->loadDatabase(db));
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList(), QStringList(db));
    tool->appendQueryText("SELECT * FROM functionCalls");
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save("seed.png"));
    m_main->createImageViewer()->loadFile(QDir::current().absoluteFilePath("seed.png"));
    // Whatever other window kinds are registered join the seed with their default state.
    for (int id : { PieWindowType, QwtWindowType, ScatterPlotWindowType, TableWindowType })
        WindowFactories::create(id);
    m_main->createQwtWindow({ "SELECT * FROM functionCalls", "SELECT * FROM functionCalls" },
        { db, db }, 1);
    auto* fake = new FakeSaveableWindow;
    fake->payload = "p";
    fake->databaseName = db;
    m_main->addWorkspaceWindow(fake);
    fake->setWindowTitle("Fake:1 " + db);
    // These become part of the saved project, so the mutator also gets clipboard and line-edit
    // fields to change.
    m_main->queryClipboard->addItems({ "SELECT 1", "SELECT 2" });
    m_main->lastQueryLineEdit->setText("SELECT 3");
}

// Saves the seed windows as a project, opens it, then opens budget() mutants written to one path.
// A successful open makes the mutant the current project, so a later refusal must keep that
// mutant's path rather than the seed's.
void TestStateFuzz::projects()
{
    buildSeedWindows();
    RandomPrompts prompts(m_rng);
    QDir().mkpath("Projects");
    const QString seedPath = QDir::current().absoluteFilePath("Projects/seed.lvproj");
    {
        XmlStateDocument document("LumivaneProject");
        document.writeBool("showTipsOnStartup", true);
        m_main->writeProject(document);
        QVERIFY(document.saveFile(seedPath));
    }
    const QByteArray seedBytes = readFile(seedPath);
    // Opening the seed first gives projectPath a real value, so a refused first mutant is compared
    // against an open project rather than none.
    QVERIFY(m_main->openProject(seedPath));

    Mutator mutator(m_rng);
    const QString path = QDir::current().absoluteFilePath("Projects/mutant.lvproj");
    int opened = 0;
    for (int i = 0; i < budget(); ++i) {
        QVERIFY(writeFile(path, mutator.mutate(seedBytes)));
        const QString before = m_main->projectPath();
        if (m_main->openProject(path))
            ++opened;
        else
            QCOMPARE(m_main->projectPath(), before);
        // However many mutants open, the recent projects list stays at five entries or fewer.
        QVERIFY(m_main->recentProjects().size() <= 5);
        // Delivers the events queued during the load within the same iteration, so they run before
        // the next mutant is opened.
        QCoreApplication::processEvents();
    }
    // The count is only reported; the test passes whether none or all of the mutants open.
    qInfo("projects: %d of %d mutants opened", opened, budget());
}

// Loads mutated layouts into the current workspace without opening any project. Each accepted
// layout can add windows to those already there, and the outcome of loadLayout is not checked.
void TestStateFuzz::layouts()
{
    buildSeedWindows();
    RandomPrompts prompts(m_rng);
    const QString seedPath = QDir::current().absoluteFilePath("seed.lvt");
    {
        XmlStateDocument document("Layout");
        m_main->writeLayout(document);
        QVERIFY(document.saveFile(seedPath));
    }
    const QByteArray seedBytes = readFile(seedPath);
    Mutator mutator(m_rng);
    for (int i = 0; i < budget(); ++i) {
        XmlStateDocument document("Layout");
        QVERIFY(writeFile("mutant.lvt", mutator.mutate(seedBytes)));
        // A mutant that does not load as a Layout document is skipped and never reaches
        // loadLayout.
        if (document.loadFile("mutant.lvt"))
            m_main->loadLayout(document);
        // Keeps the number of windows bounded.
        if (m_main->workspace()->windowList().size() > 10)
            m_main->closeAllWorkspaceWindows();
        QCoreApplication::processEvents();
    }
}

// Each iteration gives one mutant of each of three small files to its reader, each mutated from
// its own seed. Only the recent projects results are checked; the other two files only have to
// load or be refused without crashing.
void TestStateFuzz::smallFiles()
{
    RandomPrompts prompts(m_rng);
    // The seeds are whatever these calls leave in RecentProjects.xml and AppSettings.xml. A
    // missing file gives an empty seed, which mutates only to an empty file or to a bare DOCTYPE.
    m_main->addRecentProject("/a/one.lvproj");
    m_main->addRecentProject("/a/two.lvproj");
    m_main->saveAppSettings();
    const QByteArray recent = readFile("RecentProjects.xml");
    const QByteArray app = readFile("AppSettings.xml");
    // The settings seed is the default settings written into a LumivaneProject document, saved,
    // and read back as bytes.
    XmlStateDocument settingsDocument("LumivaneProject");
    ProjectSettings defaults;
    defaults.setDefaults();
    defaults.write(settingsDocument);
    QVERIFY(settingsDocument.saveFile("settings.xml"));
    const QByteArray settings = readFile("settings.xml");

    Mutator mutator(m_rng);
    for (int i = 0; i < budget(); ++i) {
        QVERIFY(writeFile("RecentProjects.xml", mutator.mutate(recent)));
        m_main->loadRecentProjects();
        QVERIFY(m_main->recentProjects().size() <= 5);
        // After every load, damaged files included, the Recent Projects menu holds exactly one
        // action per list entry.
        QCOMPARE(m_main->menu_Recent_Projects->actions().size(), m_main->recentProjects().size());

        QVERIFY(writeFile("AppSettings.xml", mutator.mutate(app)));
        m_main->loadAppSettings();

        QVERIFY(writeFile("settings.xml", mutator.mutate(settings)));
        XmlStateDocument document("LumivaneProject");
        if (document.loadFile("settings.xml")) {
            // Reading starts from a copy of the defaults, so fields a mutant lacks keep their
            // default values; the result is then discarded.
            ProjectSettings read = defaults;
            read.read(document);
        }
    }
}

LV_TEST_MAIN(TestStateFuzz)
#include "test_state_fuzz.moc"
