// Files a user opens may come from anyone: none of them may crash or hang the program, change a
// database, or replace anything but a regular file. Each case builds its hostile file in the
// test's temporary folder, opens it the way a user does, and checks the message, the databases'
// bytes and what exists afterwards. A watchdog ends the program when a case hangs.
#include "support/HandBytes.h"
#include "support/MainWindowFixture.h"
#include "support/Watchdog.h"
#include "support/TestSupport.h"

#include "app/Lumivane.h"
#include "core/StatementCheck.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"
#include "views/image/ImageViewer.h"
#include "builds/newest/PieWindow.h"
#include "views/query/SQLQueryTool.h"
#include "builds/newest/TableWindow.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The address-space cap in initTestCase is skipped under AddressSanitizer, which reserves far more
// virtual memory than the cap allows, and the watchdog timeouts are longer there.
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
// Address space for the whole program: a file that made it allocate gigabytes fails here.
constexpr rlim_t addressSpaceLimit = rlim_t(4) * 1024 * 1024 * 1024;

// True only if the file opened and every byte was written; WriteOnly truncates an existing file
// first.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// An unreadable file reads as empty, so it hashes the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// SHA-256 of the bytes, compared before and after a load to prove that no database byte changed.
QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256);
}

// Returns false when `from` is absent, so a case whose saved file lacks the expected text fails
// instead of quietly loading an unchanged file; every occurrence is replaced.
bool replaceInFile(const QString& path, const QByteArray& from, const QByteArray& to)
{
    QByteArray content = readFile(path);
    if (!content.contains(from))
        return false;
    content.replace(from, to);
    return writeFile(path, content);
}

// Returns -1 if the file cannot be opened or counted; the read-only connection keeps counting from
// writing the file.
int rowsOf(const QString& path, const QString& table)
{
    int rows = -1;
    {
        // Inside its own scope so that db and query are destroyed before removeDatabase drops the
        // "count" connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec("SELECT count(*) FROM " + table) && query.next())
                rows = query.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase("count");
    return rows;
}

// stat follows symbolic links, so this checks what a link points at; the device case uses it on
// the node itself.
bool isCharDevice(const QString& path)
{
    struct stat info;
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool isFifo(const QString& path)
{
    struct stat info;
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// Bitwise CRC-32 with the reflected polynomial 0xEDB88320, as PNG chunk checksums use; 0u - (crc &
// 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is applied without
// a branch. An empty input returns ~0xFFFFFFFF, which is 0.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims width x height; only the header is there.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    // Big-endian bytes: for example 13 becomes 00 00 00 0D.
    auto be32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (24 - 8 * i)) & 0xFF);
        return b;
    };
    // 4 bytes of width, 4 of height and 5 single-byte fields make the 13 data bytes announced by
    // be32(13); the CRC covers the chunk type and data but not the length.
    QByteArray ihdr = "IHDR" + be32(width) + be32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += be32(13) + ihdr + be32(crc32(ihdr));
    // The IDAT is only 8 bytes, far less than 30000 × 30000 = 900 million pixels need, so the file
    // is small and only the header's claim is large.
    QByteArray idat = "IDAT" + QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    png += be32(8) + idat + be32(crc32(idat));
    QByteArray iend = "IEND";
    // A zero-length IEND closes the stream, so the file is structurally complete apart from its
    // pixel data.
    png += be32(0) + iend + be32(crc32(iend));
    return png;
}

QByteArray nestedLayout(int depth)
{
    QByteArray xml = "<!DOCTYPE Lumivane1>\n<Layout>";
    // Each level adds "<a>" and "</a>", 7 bytes; depth 50000 gives 350000 bytes plus the prolog,
    // which the 64 spare bytes cover.
    xml.reserve(depth * 7 + 64);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml + "</Layout>\n";
}

QByteArray entityLayout(int references)
{
    // One 100-character entity; each loop pass references it twice, so 10000 references mean 20000
    // expansions, or 2,000,000 characters, from a file of about 60 KB.
    QByteArray xml = "<!DOCTYPE Lumivane1 [<!ENTITY e \"" + QByteArray(100, 'x') + "\">]>\n"
        "<Layout><WindowTitle type=\"QString\" value=\"";
    for (int i = 0; i < references; ++i)
        xml += "&e;&e;";
    return xml + "\"/></Layout>\n";
}

// Markup that some XML reader stops at, followed by what the depth and entity check exists to
// catch: a check that stopped there would hand the rest to the DOM parser.
QByteArray deepAfter(const QByteArray& head, int depth)
{
    QByteArray xml = head;
    // Same 7 bytes per level as nestedLayout, on top of the head.
    xml.reserve(head.size() + depth * 7 + 64);
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml + "</Layout>\n";
}

// Entities that grow tenfold per level, referenced `references` times.
QByteArray growingEntities(const QByteArray& head, int references)
{
    // head goes before the DOCTYPE, so it can be an XML declaration or empty. Levels 1 to 4 each
    // hold ten references to the level below, so e4 expands to 100 × 10^4 = 1,000,000 characters;
    // 3000 references mean 3 × 10^9 characters if expanded.
    QByteArray xml = head + "<!DOCTYPE Lumivane1 [<!ENTITY e0 \"" + QByteArray(100, 'x') + "\">";
    for (int level = 1; level <= 4; ++level) {
        xml += "<!ENTITY e" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            xml += "&e" + QByteArray::number(level - 1) + ";";
        xml += "\">";
    }
    xml += "]>\n<Layout><WindowTitle type=\"QString\" value=\"";
    for (int i = 0; i < references; ++i)
        xml += "&e4;";
    return xml + "\"/></Layout>\n";
}

QByteArray oversizedLayout()
{
    // The comment makes the file MaxFileBytes + 1024 bytes of otherwise well-formed XML, so only
    // its size can be the reason for refusing it.
    return "<!DOCTYPE Lumivane1>\n<Layout><!-- "
        + QByteArray(int(XmlStateDocument::MaxFileBytes) + 1024, 'x') + " --></Layout>\n";
}

}

// Each case runs in its own temporary working folder with a logger database loaded; the members
// are raw pointers created in init and deleted in cleanup.
class TestHostile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hostileLayout_data();
    void hostileLayout();
    void hostileProject_data();
    void hostileProject();
    void hostileSettings_data();
    void hostileSettings();
    void manyTablesDatabase();
    void xmlTheCheckCannotFinish_data();
    void xmlTheCheckCannotFinish();

    void statementChecks_data();
    void statementChecks();
    void savedStatementRunsOnceOnChosenDatabase();
    void deletedDatabaseIsNotRecreated();
    void saveReportsItsCause();

    void windowMenuFollowsTitles_data();
    void windowMenuFollowsTitles();

private:
    // A table window on `query`, saved as a layout; the windows are closed again.
    QString layoutOfTable(const QString& query, bool pie = false);
    // Like layoutOfTable but for the SQL query tool, saved as tool.lvt; an empty string means the
    // save failed.
    QString layoutOfTool(const QString& query);
    QString layoutOfViewer(const QString& imagePath);
    // Queues the path for the open dialog and okAnswers presses of Ok, then fires Load Layout; the
    // answers must be queued first because the prompts come while trigger() runs.
    void loadLayoutAnswering(const QString& path, int okAnswers);

    Watchdog* m_watchdog = nullptr;
    QTemporaryDir* m_dir = nullptr;
    QTemporaryDir* m_outside = nullptr; // stands for everything outside the working folder
    ScriptedPrompts* m_prompts = nullptr;
    Lumivane* m_main = nullptr;
    QString m_db;
};

void TestHostile::initTestCase()
{
    // The limit is process-wide, so setting it once covers every case; only the soft limit
    // changes, and a lower existing soft limit is kept.
    if (!underAddressSanitizer) {
        rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > addressSpaceLimit) {
            limit.rlim_cur = addressSpaceLimit;
            QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
        }
    }
    // Created once for the whole run and armed anew for each case in init.
    m_watchdog = new Watchdog;
}

void TestHostile::init()
{
    m_dir = TestSupport::enterFreshWorkingDirectory();
    m_outside = new QTemporaryDir;
    m_prompts = new ScriptedPrompts;
    // m_outside is a second temporary folder outside the working one, so a case can check that
    // nothing was created there.
    m_db = QDir::current().absoluteFilePath("log.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(m_db));
    // Hostile settings are written by the cases that need them before the window starts.
    if (!QByteArray(QTest::currentTestFunction()).startsWith("hostileSettings")) {
        m_main = MainWindowFixture::start();
        QVERIFY(m_main->loadDatabase(m_db));
    }
    // Armed after the window has started; currentDataTag is null for cases without data, hence the
    // fallback to "". The limit is 90 s, or 240 s under AddressSanitizer.
    m_watchdog->arm(QTest::currentTestFunction() + QByteArray(" ")
            + (QTest::currentDataTag() ? QTest::currentDataTag() : ""),
        underAddressSanitizer ? 240 : 90);
}

void TestHostile::cleanup()
{
    // Disarmed first so a slow teardown does not count against the case.
    m_watchdog->disarm();
    MainWindowFixture::stop(m_main);
    delete m_prompts;
    m_prompts = nullptr;
    // The working folder is m_dir's folder, so the process moves out of it before the folder is
    // deleted.
    QDir::setCurrent(QDir::tempPath());
    delete m_outside;
    m_outside = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

QString TestHostile::layoutOfTable(const QString& query, bool pie)
{
    // Both kinds are saved to table.lvt; the numbered title carries the database path, which the
    // database fifo case later rewrites.
    if (pie)
        m_main->setNumberedWindowTitle(
            m_main->createPieWindow(QStringList(query), QStringList(m_db)), "Pie Chart", m_db);
    else
        m_main->setNumberedWindowTitle(
            m_main->createTableWindow(QStringList(query), QStringList(m_db)), "Table", m_db);
    XmlStateDocument document("Layout");
    m_main->writeLayout(document);
    // Closing the windows after writing means the later load starts from an empty workspace, so
    // the loaded layout's windows are the only ones there.
    m_main->closeAllWorkspaceWindows();
    const QString path = QDir::current().absoluteFilePath("table.lvt");
    return document.saveFile(path) ? path : QString();
}

QString TestHostile::layoutOfTool(const QString& query)
{
    m_main->openSQLQueryTool(QStringList(query), QStringList(m_db));
    XmlStateDocument document("Layout");
    m_main->writeLayout(document);
    m_main->closeAllWorkspaceWindows();
    const QString path = QDir::current().absoluteFilePath("tool.lvt");
    return document.saveFile(path) ? path : QString();
}

QString TestHostile::layoutOfViewer(const QString& imagePath)
{
    // The viewer shows a 4x4 red image in memory but is told imagePath as its source, so the
    // layout points at the file that the image cases make hostile.
    ImageViewer* viewer = m_main->createImageViewer();
    m_main->setNumberedWindowTitle(viewer, "Image Viewer", QString());
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    viewer->setImage(small, imagePath);
    XmlStateDocument document("Layout");
    m_main->writeLayout(document);
    m_main->closeAllWorkspaceWindows();
    const QString path = QDir::current().absoluteFilePath("viewer.lvt");
    return document.saveFile(path) ? path : QString();
}

void TestHostile::loadLayoutAnswering(const QString& path, int okAnswers)
{
    m_prompts->answerText(path);
    for (int i = 0; i < okAnswers; ++i)
        m_prompts->answerButton(QMessageBox::Ok);
    m_main->actionLoad_Layout->trigger();
}

// ---------------------------------------------------------------------------------------------

void TestHostile::hostileLayout_data()
{
    QTest::addColumn<QString>("kind");
    // The prompts in order, the open dialog included, and a text the message that matters
    // contains (in the prompt at messageIndex).
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("messageIndex");
    QTest::addColumn<QString>("message");

    // Parse failures show the open dialog, the parse failure and then an error, with the cause in
    // the second prompt.
    const QStringList parseFailure { "Load layout", "XML Parse failure", "Error" };
    QTest::newRow("nested") << "nested" << parseFailure << 1 << "nested deeper than 256";
    QTest::newRow("entity") << "entity" << parseFailure << 1 << "Entity declarations";
    QTest::newRow("oversized") << "oversized" << parseFailure << 1 << "larger than 16 MiB";
    // A FIFO is refused before parsing, so there is no parse failure prompt.
    QTest::newRow("fifo") << "fifo" << QStringList { "Load layout", "Error" } << 1
                          << "not a regular file";
    // Statements in a window do not stop the layout from loading; the window reports instead.
    const QStringList loaded { "Load layout", "Layout Loaded" };
    QTest::newRow("table DELETE") << "table DELETE" << loaded << 1 << "Loaded layout";
    QTest::newRow("table INSERT") << "table INSERT" << loaded << 1 << "Loaded layout";
    QTest::newRow("table ATTACH") << "table ATTACH" << loaded << 1 << "Loaded layout";
    QTest::newRow("pie DELETE") << "pie DELETE" << loaded << 1 << "Loaded layout";
    QTest::newRow("tool DELETE") << "tool DELETE" << loaded << 1 << "Loaded layout";
    QTest::newRow("tool ATTACH") << "tool ATTACH" << loaded << 1 << "Loaded layout";
    QTest::newRow("tool pragma") << "tool pragma" << loaded << 1 << "Loaded layout";
    // The query finds the loaded database instead, so the FIFO costs no message.
    QTest::newRow("database fifo") << "database fifo" << loaded << 1 << "Loaded layout";
    // The viewer's refusal comes between the open dialog and the loaded message, and the load
    // still finishes.
    const QStringList imageRefused { "Load layout", "Image Viewer", "Layout Loaded" };
    QTest::newRow("huge svg") << "huge svg" << imageRefused << 1 << "too large to decode";
    QTest::newRow("huge png") << "huge png" << imageRefused << 1 << "too large to decode";
    QTest::newRow("image fifo") << "image fifo" << imageRefused << 1 << "not a regular file";
    QTest::newRow("long title") << "long title" << loaded << 1 << "Loaded layout";
}

void TestHostile::hostileLayout()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, titles);
    QFETCH(int, messageIndex);
    QFETCH(QString, message);

    // ATTACH on a missing file would create it, so this file existing afterwards would show that
    // the statement ran.
    const QString attached = m_outside->filePath("attached.sqlite");
    const QString select = "SELECT * FROM functionCalls";
    QString statement;
    QString path = QDir::current().absoluteFilePath("hostile.lvt");
    if (kind == "nested") {
        QVERIFY(writeFile(path, nestedLayout(50000)));
    } else if (kind == "entity") {
        QVERIFY(writeFile(path, entityLayout(10000)));
    } else if (kind == "oversized") {
        QVERIFY(writeFile(path, oversizedLayout()));
    } else if (kind == "fifo") {
        // Opening a FIFO for reading blocks until a writer appears, so the load must refuse it by
        // its type; if it does not, the watchdog ends the hang.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind.startsWith("table") || kind.startsWith("tool") || kind.startsWith("pie")) {
        // The statement is chosen by the row's suffix: "ATTACH" falls through to the last branch.
        if (kind.endsWith("DELETE"))
            statement = "DELETE FROM functionCalls";
        else if (kind.endsWith("INSERT"))
            statement = "INSERT INTO functionCalls (TimestampNumeric) VALUES (999)";
        else if (kind.endsWith("pragma"))
            statement = "PRAGMA user_version = 7";
        else
            statement = "ATTACH '" + attached + "' AS other";
        // A real layout is saved with a harmless SELECT, which is then swapped for the statement,
        // escaped so XML special characters cannot break the file.
        path = kind.startsWith("tool") ? layoutOfTool(select) : layoutOfTable(select, kind.startsWith("pie"));
        QVERIFY(!path.isEmpty());
        QVERIFY(replaceInFile(path, select.toUtf8(), statement.toHtmlEscaped().toUtf8()));
    } else if (kind == "database fifo") {
        // The window's database is a FIFO; the query runs on the loaded database instead.
        const QString fifo = QDir::current().absoluteFilePath("fifo.sqlite");
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        path = layoutOfTable(select);
        // The quotes make only the attribute value equal to m_db match, not text that merely
        // contains the path.
        QVERIFY(replaceInFile(path, ("\"" + m_db + "\"").toUtf8(), ("\"" + fifo + "\"").toUtf8()));
    } else if (kind.startsWith("huge") || kind == "image fifo") {
        const QString image = QDir::current().absoluteFilePath(
            kind == "huge svg" ? "huge.svg" : kind == "huge png" ? "huge.png" : "fifo.png");
        if (kind == "huge svg") {
            // The SVG claims 90000 × 90000, 8.1 billion pixels, while drawing only a 9 × 9
            // rectangle.
            QVERIFY(writeFile(image,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90000\" height=\"90000\">"
                "<rect width=\"9\" height=\"9\"/></svg>"));
        } else if (kind == "huge png") {
            QVERIFY(writeFile(image, pngHeaderClaiming(30000, 30000)));
        } else {
            QCOMPARE(mkfifo(QFile::encodeName(image).constData(), 0600), 0);
        }
        path = layoutOfViewer(image);
        QVERIFY(!path.isEmpty());
    } else if (kind == "long title") {
        // The fake window's title is then swapped for 100000 'T's, to test how long a Window menu
        // entry may become.
        FakeSaveableWindow* fake = MainWindowFixture::addFake(m_main, "Fake:1 x", "p", m_db);
        Q_UNUSED(fake);
        XmlStateDocument document("Layout");
        m_main->writeLayout(document);
        m_main->closeAllWorkspaceWindows();
        QVERIFY(document.saveFile(path));
        QVERIFY(replaceInFile(path, "Fake:1 x", QByteArray(100000, 'T') + ":1 x"));
    }
    // Hashed after setup, so only what the load itself does can change the hash.
    const QByteArray before = hashOf(m_db);
    // Cleared so that titles() holds only the prompts of this load.
    m_prompts->asked.clear();

    // Every prompt after the open dialog takes one Ok: parseFailure has 3 titles, so the path and
    // 2 Oks are queued.
    loadLayoutAnswering(path, titles.size() - 1);

    QCOMPARE(m_prompts->titles(), titles);
    QVERIFY2(m_prompts->asked.at(messageIndex).text.contains(message),
        qPrintable(m_prompts->asked.at(messageIndex).text));
    QCOMPARE(hashOf(m_db), before);
    QVERIFY(!QFileInfo::exists(attached));
    // The FIFO must still be a FIFO, so the load did not replace it with a regular file.
    if (kind == "fifo")
        QVERIFY(isFifo(path));
    else if (kind.contains("fifo"))
        QVERIFY(isFifo(QDir::current().absoluteFilePath(kind == "image fifo" ? "fifo.png" : "fifo.sqlite")));

    const QList<QWidget*> windows = m_main->workspace()->windowList();
    // Any outcome that does not end in "Layout Loaded" must leave the workspace empty.
    if (titles.last() != "Layout Loaded") {
        QVERIFY(windows.isEmpty());
        return;
    }
    QCOMPARE(windows.size(), 1);
    // Every Window menu entry is short, whatever the file said.
    for (QAction* action : m_main->menuWindows->actions())
        QVERIFY2(action->text().size() <= 200 + m_db.size() + 8, qPrintable(action->text().left(80)));

    if (kind == "database fifo") {
        auto* table = qobject_cast<TableWindow*>(windows.first());
        QVERIFY(table);
        QCOMPARE(table->databaseName(), m_db);
        // The FIFO path is not used: the window was bound to m_db and shows its 20 rows.
        QCOMPARE(table->model()->rowCount(), 20);
    } else if (auto* table = qobject_cast<TableWindow*>(windows.first())) {
        // The window keeps the statement, says why it did not run, and saves it again.
        QVERIFY(static_cast<QMainWindow*>(table)->statusBar()->currentMessage().contains(notRunOnLoadText(statement)));
        QCOMPARE(table->sqlQueryLineEdit->text(), statement);
        // No rows means the statement was held back rather than run.
        QCOMPARE(table->model()->rowCount(), 0);
        XmlStateDocument saved("Layout");
        m_main->writeLayout(saved);
        QVERIFY(saved.current().ownerDocument().toString().contains(statement.toHtmlEscaped()));
        // The database hash was already compared above, so running the statement here cannot hide
        // a write made by the load.
        if (kind == "table DELETE") {
            // Typed by the user, it runs.
            table->sqlQueryLineEdit->setFocus();
            QTest::keyClick(table->sqlQueryLineEdit, Qt::Key_Return);
            QCOMPARE(rowsOf(m_db, "functionCalls"), 0);
        }
    } else if (auto* pie = qobject_cast<PieWindow*>(windows.first())) {
        QVERIFY(static_cast<QMainWindow*>(pie)->statusBar()->currentMessage().contains(
            notRunOnLoadText(statement)));
        QCOMPARE(pie->queryText(), statement);
    } else if (auto* tool = qobject_cast<SQLQueryTool*>(windows.first())) {
        // The last message-list item gives the reason, and a single tab means no result tab was
        // opened.
        QVERIFY(tool->listWidget->count() > 0);
        QVERIFY2(tool->listWidget->item(tool->listWidget->count() - 1)->text().contains(
                     notRunOnLoadText(statement)),
            qPrintable(tool->listWidget->item(tool->listWidget->count() - 1)->text()));
        QCOMPARE(tool->tabWidget->count(), 1); // only "Messages"
        if (kind == "tool DELETE") {
            // Execute, pressed by the user, runs it.
            QTest::mouseClick(tool->mainToolBar->widgetForAction(tool->actionQuery), Qt::LeftButton);
            QCOMPARE(rowsOf(m_db, "functionCalls"), 0);
        }
    }
}

// Projects are read through openProject directly, without the open dialog.
void TestHostile::hostileProject_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("tool ATTACH") << "tool ATTACH";
    QTest::newRow("table DELETE") << "table DELETE";
    QTest::newRow("fifo recent project") << "fifo";
}

void TestHostile::hostileProject()
{
    QFETCH(QString, kind);
    const QString attached = m_outside->filePath("attached.sqlite");
    const QString path = QDir::current().absoluteFilePath("hostile.lvproj");
    const QString select = "SELECT * FROM functionCalls";
    QString statement;
    if (kind == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // Built the same way as in hostileLayout: a saved project whose SELECT is swapped for the
        // statement.
        statement = kind == "tool ATTACH" ? "ATTACH '" + attached + "' AS other"
                                          : "DELETE FROM functionCalls";
        if (kind == "tool ATTACH")
            m_main->openSQLQueryTool(QStringList(select), QStringList(m_db));
        else
            m_main->setNumberedWindowTitle(
                m_main->createTableWindow(QStringList(select), QStringList(m_db)), "Table", m_db);
        XmlStateDocument document("LumivaneProject");
        m_main->writeProject(document);
        QVERIFY(document.saveFile(path));
        m_main->closeAllWorkspaceWindows();
        QVERIFY(replaceInFile(path, select.toUtf8(), statement.toHtmlEscaped().toUtf8()));
    }
    const QByteArray before = hashOf(m_db);
    m_prompts->asked.clear();
    // The FIFO case raises one Error prompt, which needs one Ok.
    if (kind == "fifo")
        m_prompts->answerButton(QMessageBox::Ok);

    const bool opened = m_main->openProject(path);

    QCOMPARE(hashOf(m_db), before);
    QVERIFY(!QFileInfo::exists(attached));
    if (kind == "fifo") {
        QVERIFY(!opened);
        QCOMPARE(m_prompts->titles(), QStringList("Error"));
        QVERIFY(m_prompts->asked.first().text.contains("not a regular file"));
        QVERIFY(isFifo(path));
        return;
    }
    QVERIFY(opened);
    // A statement held back raises no prompt at all; the reason appears only in the window.
    QCOMPARE(m_prompts->titles(), QStringList());
    const QList<QWidget*> windows = m_main->workspace()->windowList();
    QCOMPARE(windows.size(), 1);
    if (auto* tool = qobject_cast<SQLQueryTool*>(windows.first())) {
        QVERIFY(tool->listWidget->item(tool->listWidget->count() - 1)->text().contains(
            notRunOnLoadText(statement)));
    } else {
        auto* table = qobject_cast<TableWindow*>(windows.first());
        QVERIFY(table);
        QVERIFY(static_cast<QMainWindow*>(table)->statusBar()->currentMessage().contains(notRunOnLoadText(statement)));
    }
}

void TestHostile::hostileSettings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("titles"); // at start, then at exit
    // Each settings file gets four rows; a hostile AppSettings.xml gives an error only at exit,
    // when it is written.
    for (const char* file : { "AppSettings.xml", "RecentProjects.xml" }) {
        const QString name(file);
        const QStringList atExit = name == "AppSettings.xml" ? QStringList("Error") : QStringList();
        QTest::newRow(qPrintable(name + " nested"))
            << name << "nested" << QStringList("XML Parse failure");
        QTest::newRow(qPrintable(name + " entity"))
            << name << "entity" << QStringList("XML Parse failure");
        QTest::newRow(qPrintable(name + " fifo")) << name << "fifo" << atExit;
        QTest::newRow(qPrintable(name + " device link")) << name << "device" << atExit;
    }
}

// The files are prepared before the window starts, because init skips starting it for these cases.
void TestHostile::hostileSettings()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QStringList, titles);
    const QString path = QDir::current().absoluteFilePath(file);
    const QString node = QDir::current().absoluteFilePath("node");
    if (kind == "nested") {
        QVERIFY(writeFile(path, nestedLayout(50000)));
    } else if (kind == "entity") {
        QVERIFY(writeFile(path, entityLayout(10000)));
    } else if (kind == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        // A node of our own with the numbers of the null device: whatever a regression did to
        // it stays in this folder.
        if (geteuid() != 0
            || mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("Making a device node needs root");
        // The settings path becomes a symbolic link to the node, so a save that followed the link
        // would write into the device.
        QVERIFY(QFile::link(node, path));
    }
    for (int i = 0; i < titles.size(); ++i)
        m_prompts->answerButton(QMessageBox::Ok);

    m_main = MainWindowFixture::start();
    QVERIFY(m_main->isVisible());
    // The refused file leaves the defaults in place: tips on startup and no recent projects.
    QVERIFY(m_main->showTipsOnStartup()); // the default
    QVERIFY(m_main->recentProjects().isEmpty());
    // The order matters: the first call writes RecentProjects.xml during the run and stop then
    // writes AppSettings.xml, so each file is written once.
    m_main->addRecentProject(m_db); // saves RecentProjects.xml
    MainWindowFixture::stop(m_main); // saves AppSettings.xml

    QStringList expected = titles;
    // RecentProjects.xml is written by addRecentProject during the run, so its FIFO and device
    // rows expect the Error prompt as well.
    if (file == "RecentProjects.xml" && (kind == "fifo" || kind == "device"))
        expected = QStringList("Error");
    QCOMPARE(m_prompts->titles(), expected);
    if (expected.last() == "Error")
        QVERIFY(m_prompts->asked.last().text.contains("The path is not a regular file."));
    if (kind == "fifo")
        QVERIFY(isFifo(path));
    if (kind == "device") {
        QVERIFY(isCharDevice(node));
        QVERIFY(QFileInfo(path).isSymLink());
    }
}

void TestHostile::xmlTheCheckCannotFinish_data()
{
    QTest::addColumn<QString>("place"); // "layout", "project", or a settings file read at start
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause"); // in the "XML Parse failure" text

    // Seven contents are tried in four places, giving 28 rows named "place: content".
    const QByteArray doctype = "<!DOCTYPE Lumivane1>\n<Layout>";
    const QByteArray bogus = "<?xml version=\"1.0\" encoding=\"x-bogus\"?>\n";
    const struct
    {
        const char* name;
        QByteArray content;
        const char* cause;
    } contents[] = {
        // A prefix is not resolved, so the check reads on and meets the depth.
        { "prefix then depth", deepAfter(doctype + "<x:y/>", 100000), "nested deeper than 256" },
        { "prefixed attribute then depth",
            deepAfter("<!DOCTYPE Lumivane1>\n<Layout x:a=\"1\">", 100000),
            "nested deeper than 256" },
        { "bogus encoding, entities", bogus + entityLayout(50000), "x-bogus is unsupported" },
        { "bogus encoding, growing entities", growingEntities(bogus, 3000),
            "x-bogus is unsupported" },
        { "parameter entity in the internal subset, entities",
            growingEntities("", 3000).replace("[<!ENTITY e0", "[ %p; <!ENTITY e0"),
            "'p' not declared" },
        { "undeclared entity then depth", deepAfter(doctype + "&u;", 100000), "'u' not declared" },
        { "attribute twice then depth",
            deepAfter("<!DOCTYPE Lumivane1>\n<Layout a=\"1\" a=\"2\">", 100000), "redefined" },
    };
    for (const char* place : { "layout", "project", "AppSettings.xml", "RecentProjects.xml" }) {
        for (const auto& c : contents)
            QTest::addRow("%s: %s", place, c.name) << place << c.content << c.cause;
    }
}

// A file that no reader can take to its end is refused before the DOM parser sees any of it:
// the program lives, says "XML Parse failure" with the cause, keeps its defaults and leaves the
// file as it was. The address space is held to what the program has plus 512 MiB.
void TestHostile::xmlTheCheckCannotFinish()
{
    QFETCH(QString, place);
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    // Names ending in .xml are settings files, read when the main window starts.
    const bool atStart = place.endsWith(".xml");
    const QString path = QDir::current().absoluteFilePath(
        atStart ? place : place == "layout" ? "hostile.lvt" : "hostile.lvproj");
    if (atStart)
        MainWindowFixture::stop(m_main); // saves AppSettings.xml, which the case then replaces
    else
        m_main->setModified(false); // the loaded database asks for no save first
    QVERIFY(writeFile(path, content));
    m_prompts->asked.clear();

    QStringList expected;
    {
        // Scoped: the limit covers only the start or the load and is lifted at the end of the
        // block, before the checks.
        const AddressSpaceLimit limit(rlim_t(512) << 20);
        // Under AddressSanitizer the limit may not be active.
        QVERIFY(limit.active() || underAddressSanitizer);
        if (atStart) {
            // The single prompt at start is the parse failure, answered with Ok.
            m_prompts->answerButton(QMessageBox::Ok);
            m_main = MainWindowFixture::start();
            expected << "XML Parse failure";
        } else {
            const bool layout = place == "layout";
            // The path for the open dialog, then one Ok for the parse failure and one for the
            // error.
            m_prompts->answerText(path);
            m_prompts->answerButton(QMessageBox::Ok);
            m_prompts->answerButton(QMessageBox::Ok);
            // Goes through the menus as a user would: Load layout is in the Window menu and Open
            // project in the File menu.
            QVERIFY(TestSupport::clickMenuItem(layout ? m_main->menuWindows : m_main->menuFile,
                layout ? m_main->actionLoad_Layout : m_main->actionOpen_Project));
            expected << (layout ? "Load layout" : "Open project") << "XML Parse failure" << "Error";
        }
    }

    QCOMPARE(m_prompts->titles(), expected);
    // The parse failure is the first prompt at start and the second after an open dialog.
    const QString text = m_prompts->asked.at(atStart ? 0 : 1).text;
    QVERIFY2(text.startsWith("XML Parse error on file ") && text.contains(cause), qPrintable(text));
    QVERIFY(m_main->isVisible());
    QVERIFY(m_main->workspace()->windowList().isEmpty());
    QVERIFY(m_main->showTipsOnStartup());
    QVERIFY(m_main->recentProjects().isEmpty());
    QVERIFY(m_main->menu_Recent_Projects->actions().isEmpty());
    QCOMPARE(m_main->windowTitle(), QString("Lumivane Beta 1"));
    // Refusing the file must not write to it.
    QCOMPARE(readFile(path), content);
    if (place == "AppSettings.xml")
        return; // written at exit, as always
    // Stopping runs the exit saves, which must also leave a layout, project or RecentProjects.xml
    // file untouched.
    MainWindowFixture::stop(m_main);
    QCOMPARE(readFile(path), content);
}

void TestHostile::manyTablesDatabase()
{
    const QString path = QDir::current().absoluteFilePath("tables.sqlite");
    // 100000 tables: the load must finish within the watchdog's time and keep each table.
    const int tables = 100000;
    {
        // Creating them one by one costs the square of their number in SQLite itself; the
        // schema rows are written directly instead, all tables sharing the first one's pages.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec("CREATE TABLE t0 (c0 INTEGER, name TEXT)"));
        QVERIFY(query.exec("SELECT rootpage FROM sqlite_master WHERE name = 't0'") && query.next());
        const int root = query.value(0).toInt();
        // Releases the SELECT before writable_schema changes the schema.
        query.finish();
        QVERIFY(query.exec("PRAGMA writable_schema = ON"));
        // One transaction for all 99999 inserts, so they are committed together instead of one by
        // one.
        QVERIFY(db.transaction());
        QVERIFY(query.prepare("INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                              "VALUES ('table', ?, ?, ?, ?)"));
        // Starts at 1 because t0 already exists.
        for (int i = 1; i < tables; ++i) {
            const QString name = QString("t%1").arg(i);
            query.addBindValue(name);
            query.addBindValue(name);
            query.addBindValue(root);
            query.addBindValue(QString("CREATE TABLE %1 (c%2 INTEGER, name TEXT)").arg(name).arg(i));
            QVERIFY(query.exec());
        }
        QVERIFY(db.commit());
    }
    QSqlDatabase::removeDatabase("make");
    // Hashed after the connection is removed, so loadDatabase alone must leave the bytes as they
    // are.
    const QByteArray before = hashOf(path);
    const int columnsBefore = m_main->timestampColumnComboBox->count();
    // Re-armed with 200 s, or 400 s under AddressSanitizer, in place of the 90 s set in init.
    m_watchdog->arm("manyTablesDatabase", underAddressSanitizer ? 400 : 200);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(m_main->loadDatabase(path));
    qInfo("loaded %d tables in %lld ms", tables, timer.elapsed());
    // One new entry per table, 100000 in all, while the logger database's column stays selected.
    QCOMPARE(m_main->timestampColumnComboBox->count(), columnsBefore + tables);
    QCOMPARE(m_main->timestampColumnComboBox->currentText(), QString("TimestampNumeric"));
    QCOMPARE(hashOf(path), before);
}

// ---------------------------------------------------------------------------------------------

void TestHostile::statementChecks_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("compiled");
    QTest::addColumn<bool>("readOnly");
    // compiled says whether SQLite accepts the text; readOnly holds only when every statement in
    // it only reads.
    QTest::newRow("select") << "SELECT * FROM functionCalls" << true << true;
    QTest::newRow("pragma read") << "PRAGMA table_info(functionCalls)" << true << true;
    QTest::newRow("pragma query") << "PRAGMA user_version" << true << true;
    QTest::newRow("delete") << "DELETE FROM functionCalls" << true << false;
    QTest::newRow("insert") << "INSERT INTO functionCalls (TimestampNumeric) VALUES (1)" << true
                            << false;
    QTest::newRow("create") << "CREATE TABLE x (a)" << true << false;
    QTest::newRow("temp table") << "CREATE TEMP TABLE x (a)" << true << false;
    QTest::newRow("attach") << "ATTACH 'other.sqlite' AS other" << true << false;
    QTest::newRow("pragma set") << "PRAGMA user_version = 3" << true << false;
    QTest::newRow("pragma query_only off") << "PRAGMA query_only = 0" << true << false;
    // The first statement only reads but the second writes, so the whole text counts as writing.
    QTest::newRow("second statement writes")
        << "SELECT 1; DELETE FROM functionCalls" << true << false;
    QTest::newRow("missing table") << "SELECT * FROM nothing" << false << false;
    QTest::newRow("syntax") << "SELEC 1" << false << false;
}

void TestHostile::statementChecks()
{
    QFETCH(QString, sql);
    QFETCH(bool, compiled);
    QFETCH(bool, readOnly);
    const QByteArray before = hashOf(m_db);
    // The second argument opens the connection named after m_db if it is closed.
    const StatementCheck check = checkStatement(QSqlDatabase::database(m_db, true), sql);
    QCOMPARE(check.compiled, compiled);
    QCOMPARE(check.readOnly, readOnly);
    // An error text exists exactly when the statement did not compile.
    QCOMPARE(check.error.isEmpty(), compiled);
    QCOMPARE(hashOf(m_db), before);
    // An ATTACH that ran would have created other.sqlite.
    QVERIFY(!QFileInfo::exists("other.sqlite"));
}

void TestHostile::savedStatementRunsOnceOnChosenDatabase()
{
    // A second logger database with the same 20 rows, loaded alongside m_db.
    const QString other = QDir::current().absoluteFilePath("other.sqlite");
    QVERIFY(TestSupport::writeLoggerDatabase(other));
    QVERIFY(m_main->loadDatabase(other));
    const QString insert = "INSERT INTO functionCalls (TimestampNumeric) VALUES (999)";
    // Saved for a database that is not here: it compiles on both loaded ones, the user picks
    // the second, and it runs there once.
    m_prompts->answerText(other);
    // The query's source gone.sqlite is in m_outside and was never created, so the user is asked
    // for a database and the answer picks other.
    AnimatedModel model;
    m_main->useDatabaseForQuery(&model, insert, m_outside->filePath("gone.sqlite"));
    // 20 and 21 rows mean the insert ran exactly once, and only on other.
    QCOMPARE(rowsOf(m_db, "functionCalls"), 20);
    QCOMPARE(rowsOf(other, "functionCalls"), 21);
    QVERIFY(m_prompts->titles().contains("Select database"));
}

void TestHostile::deletedDatabaseIsNotRecreated()
{
    TableWindow* window = m_main->createTableWindow(
        QStringList("SELECT * FROM functionCalls"), QStringList(m_db));
    QCOMPARE(window->model()->rowCount(), 20);
    // The connection is closed so the file can be removed and the next query must open it again.
    QSqlDatabase::database(m_db, false).close();
    QVERIFY(QFile::remove(m_db));

    // SQLite creates a missing file on open by default, so the expected "unable to open" error
    // shows that the file was not created again.
    const QString error = window->setQuery("SELECT * FROM functionCalls", "", m_db);
    QVERIFY2(error.contains("unable to open", Qt::CaseInsensitive), qPrintable(error));
    QVERIFY(!QFileInfo::exists(m_db));

    // So does a query the SQL tool runs on it.
    SQLQueryTool* tool = m_main->openSQLQueryTool(QStringList("SELECT 1"), QStringList(m_db));
    QVERIFY(tool->listWidget->item(tool->listWidget->count() - 1)->text().contains("unable to open"));
    QVERIFY(!QFileInfo::exists(m_db));
}

void TestHostile::saveReportsItsCause()
{
    // A FIFO in place of the layout: refused with its cause, and still a FIFO.
    const QString path = QDir::current().absoluteFilePath("fifo.lvt");
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    XmlStateDocument document("Layout");
    QString cause;
    QVERIFY(!document.saveFile(path, &cause));
    QCOMPARE(cause, QString("The path is not a regular file."));
    QVERIFY(isFifo(path));

    // A write that fails (a file size limit, as a full disk) names the system's cause.
    MainWindowFixture::addFake(m_main, "Fake:1 x", QString(4096, 'p'), m_db);
    const QString target = QDir::current().absoluteFilePath("full.lvt");
    m_prompts->answerText(target);
    m_prompts->answerButton(QMessageBox::Ok);
    {
        rlimit previous;
        getrlimit(RLIMIT_FSIZE, &previous);
        // SIGXFSZ is ignored so that a write past the limit fails with an error instead of ending
        // the process.
        auto* handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        m_main->actionSave_Layout->trigger();
        // The old limit and handler are restored right after the save, before any check can fail.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, handler);
    }
    QCOMPARE(m_prompts->titles().last(), QString("Error"));
    const QString text = m_prompts->asked.last().text;
    // The message must carry the system's cause, not the generic text.
    QVERIFY2(!text.contains("The file could not be written.") && text.contains("Failed to save"),
        qPrintable(text));
    // A save that failed leaves no partial target file behind.
    QVERIFY(!QFileInfo::exists(target));
}

// ---------------------------------------------------------------------------------------------

void TestHostile::windowMenuFollowsTitles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("titlePattern");
    // A table or pie title is the name, a number and the database path.
    QTest::newRow("table") << "table" << "^Table:\\d+ .*log\\.sqlite$";
    QTest::newRow("pie") << "pie" << "^Pie Chart:\\d+ .*log\\.sqlite$";
    QTest::newRow("image viewer") << "image viewer" << "^Image Viewer:\\d+ $";
    QTest::newRow("image viewer from a cell") << "cell viewer" << "^Image Viewer:\\d+ $";
    QTest::newRow("query tool") << "tool" << "^SQL Query Tool:\\d+$";
    // A layout numbers the tool like any window, with the blank before its empty suffix.
    QTest::newRow("query tool from a layout") << "tool layout" << "^SQL Query Tool:\\d+ $";
    QTest::newRow("table from a layout") << "table layout" << "^Table:\\d+ .*log\\.sqlite$";
}

// Each kind makes exactly one window, whose title and Window menu entry are then compared.
void TestHostile::windowMenuFollowsTitles()
{
    QFETCH(QString, kind);
    QFETCH(QString, titlePattern);
    const QString select = "SELECT * FROM functionCalls";
    QWidget* window = nullptr;
    if (kind == "table") {
        window = m_main->createTableWindow(QStringList(select), QStringList(m_db));
        m_main->setNumberedWindowTitle(window, "Table", m_db);
    } else if (kind == "pie") {
        window = m_main->createPieWindow(QStringList(select), QStringList(m_db));
        m_main->setNumberedWindowTitle(window, "Pie Chart", m_db);
    } else if (kind == "image viewer") {
        window = m_main->createImageViewer();
        m_main->setNumberedWindowTitle(window, "Image Viewer", QString());
    } else if (kind == "cell viewer") {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        window = m_main->openImageViewer(image);
    } else if (kind == "tool") {
        window = m_main->openSQLQueryTool(QStringList(), QStringList(m_db));
    } else {
        const QString path = kind == "tool layout" ? layoutOfTool(select) : layoutOfTable(select);
        loadLayoutAnswering(path, 1);
        QCOMPARE(m_main->workspace()->windowList().size(), 1);
        window = m_main->workspace()->windowList().first();
    }
    QVERIFY(window);
    QVERIFY2(QRegularExpression(titlePattern).match(window->windowTitle()).hasMatch(),
        qPrintable(window->windowTitle()));

    // The window entries follow the menu's last separator.
    QStringList entries;
    // The list is cleared at each separator, so only the actions after the last one remain.
    for (QAction* action : m_main->menuWindows->actions()) {
        if (action->isSeparator())
            entries.clear();
        else
            entries << action->text();
    }
    // Exactly one entry, equal to the window's title.
    QCOMPARE(entries, QStringList(window->windowTitle()));

    // A later title reaches the entry at once; closing removes it.
    window->setWindowTitle("Renamed:99 x");
    QCOMPARE(m_main->menuWindows->actions().last()->text(), QString("Renamed:99 x"));
    // The QPointer confirms that delete really destroyed the window before the menu is checked.
    QPointer<QWidget> guard(window);
    delete window;
    QVERIFY(guard.isNull());
    for (QAction* action : m_main->menuWindows->actions())
        QVERIFY(action->text() != "Renamed:99 x");
}

LV_TEST_MAIN(TestHostile)
#include "test_hostile.moc"
