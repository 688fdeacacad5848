// The earlier programs' main window and files, as a user meets them: the folder of the last
// loaded database kept by projects and used by Load Database, the texts of failed saves and
// opens, the settings files, the layout version of build 1012, the New Project title, the SQL
// query tool's Table action and the settings dialog's single colour column.
#include "support/DockButtons.h"
#include "support/EarlierMainWindow.h"
#include "support/BoundedChild.h"
#include "support/HandBytes.h"
#include "support/Watchdog.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QToolBar>

#include "builds/1012/Build1012.h"
#include "builds/stream/StreamLayoutFile.h"
#include "builds/stream/StreamReader.h"
#include "builds/stream/StreamSettingsFiles.h"
#include "builds/stream/StreamWindowRecords.h"
#include "core/BuildProfile.h"
#include "widgets/SettingsScreen.h"

using namespace EarlierMainWindow;

namespace {

// Any program other than B1018 is read and written with the build 1012 profile, so a new Program
// value would fall to that branch.
StreamProfile streamProfileOf(Program program)
{
    return program == B1018 ? StreamProfile::build1018() : StreamProfile::build1012();
}

// Resolved against the process's current directory at the time of the call, so the tests' paths
// lie in whatever folder enterFolder made current.
QString absolute(const QString& name) { return QDir::current().absoluteFilePath(name); }

// What a plain QFile says when `path` is opened in `mode`: the file's own error text.
QString fileError(const QString& path, QIODevice::OpenMode mode)
{
    // The QFile closes when it goes out of scope. In WriteOnly mode a successful open would create
    // or truncate the file, so the cases pass paths inside a folder that does not exist.
    QFile file(path);
    // "<opened>" can never match a real error text, so an open that unexpectedly succeeds shows up
    // as a mismatch in the expected message.
    return file.open(mode) ? QString("<opened>") : file.errorString();
}

// The project settings record of the earlier programs, by hand, with `color` as its colour
// column.
QByteArray handSettings(const QString& color)
{
    // Fields are written in the order the programs read them: two integers, five two-name column
    // lists, the colour column, three queries and a final string. The record's size grows with
    // `color`, so settingsBytesOf's length is taken from a record built with the same colour.
    return HandBytes()
        .i32(0)
        .i32(5)
        .list({ "Magnitude", "Intensity" })
        .list({ "PositionX", "X" })
        .list({ "PositionY", "Y" })
        .list({ "PositionZ", "Z" })
        .list({ "TimestampNumeric", "Timestamp" })
        .str(color)
        .str("SELECT 1")
        .str("SELECT 2")
        .str("SELECT 3")
        .str("AutoTickCount,CHANGED")
        .data();
}

// Only build 1018 projects start with the version string and an integer; a build 1012 project
// starts at the next field, so its head is empty.
QByteArray handProjectHead(Program program)
{
    HandBytes head;
    if (program == B1018)
        head.str("Lumivane Beta 1").i32(0);
    return head.data();
}

// A project without geometry, windows or clipboard, naming `databases`.
QByteArray handProject(Program program, const QString& color, const QStringList& databases = {})
{
    // The layout record has the same optional 1018 string, then a version and a window count, both
    // 0 here, which keeps the project free of windows.
    HandBytes layout;
    if (program == B1018)
        layout.str("Lumivane Beta 1");
    layout.i32(0).i32(0);
    // The head, two length-prefixed byte fields, the settings record, the database list, three
    // strings, the layout record and a trailing integer; settingsBytesOf depends on the two byte
    // fields coming right after the head.
    return HandBytes()
        .raw(handProjectHead(program))
        .bytes(QByteArray(""))
        .bytes(QByteArray(""))
        .raw(handSettings(color))
        .list(databases)
        .str("")
        .str("")
        .str("")
        .raw(layout.data())
        .i32(0)
        .data();
}

// The settings record's bytes in a project file of `program`, `length` bytes long.
QByteArray settingsBytesOf(const QByteArray& project, Program program, int length)
{
    // The walk starts after the program's head: 4 + 0 bytes for build 1018's empty-suffixed string
    // and integer, nothing for build 1012.
    int offset = handProjectHead(program).size();
    for (int field = 0; field < 2; ++field) {
        // Each skipped field is a 4-byte big-endian size followed by that many bytes; a size of
        // 0xFFFFFFFF has no bytes after it. With two empty fields under build 1012 the settings
        // start at offset 8.
        const quint32 size = qFromBigEndian<quint32>(project.constData() + offset);
        offset += 4 + (size == 0xFFFFFFFFu ? 0 : int(size));
    }
    // `project` must reach at least the head and both size words; mid() then returns fewer than
    // `length` bytes if the file ends early, which still compares unequal to a whole record.
    return project.mid(offset, length);
}

// The action texts in menu order, used to compare the Recent Projects menu with the list the files
// object holds.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

}

// Each test function starts one earlier program through startProgram and drives it through its
// actions, with ScriptedPrompts answering file dialogs and message boxes in the order they appear.
// cleanup stops whatever was started and leaves the temporary folder.
class TestAppEarlierFiles : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every data row, so each row gets a fresh program and folder.
    void cleanup();

    // Each test has a _data slot that QtTest runs first to build its rows; several reuse
    // projectKeepsTheDatabaseFolder_data's one-row-per-program table.
    void projectKeepsTheDatabaseFolder_data();
    void projectKeepsTheDatabaseFolder();
    void textsAndDefaults_data();
    void textsAndDefaults();
    void settingsDialogShowsItsEditsWhole_data();
    void settingsDialogShowsItsEditsWhole();
    void projectKeepsDatabasesItCannotOpen_data();
    void projectKeepsDatabasesItCannotOpen();
    void layoutToolOnAMissingDatabase_data();
    void layoutToolOnAMissingDatabase();
    void dockButtonsFollowTheirDocks_data();
    void dockButtonsFollowTheirDocks();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void longRecentListStartsQuickly_data();
    void longRecentListStartsQuickly();

private:
    // Installs the build before starting it, and enters a folder only when none was entered yet.
    bool startProgram(Program program);
    // The last prompt as "title | text", the form the expected strings in textsAndDefaults use.
    QString lastAsked() const;
    // Opens the SQL query tool on a.db in the current folder; null if the window made is not an
    // SQLQueryTool.
    earlier::SQLQueryTool* openTool(const QString& query);
    // Clicks the toolbar button of the Table action rather than triggering the action, so the
    // button must exist and be shown.
    void clickTable(earlier::SQLQueryTool* tool);
    // The query clipboard as "clipboard [first / second ...]", or "clipboard []" when it is empty.
    QString clipboardText() const;
    // Null when the dialog is not found as a child of the main window or never gets exposed.
    SettingsScreen* openSettings();
    // Save Project As to `name` (".lvproj" appended), then the file as read back.
    bool saveProjectAs(Program program, const QString& name, ProjectFile& saved);

    // Created by enterFolder and reused by startProgram, so a test may enter the folder early to
    // write files read at start.
    QTemporaryDir* m_dir = nullptr;
    // Answers queued with answerText and answerButton are used by the next prompts in order;
    // `asked` records every prompt with its kind, title, text, icon and starting folder.
    ScriptedPrompts* m_prompts = nullptr;
    // Set by startProgram and stopped again in cleanup.
    Lumivane* m_main = nullptr;
    // Taken from the main window for both programs; startProgram fails when it cannot be had.
    MainWindowFiles1018* m_files = nullptr;
};

// The test fails unless leaveFolder returns 0 after the program is stopped.
void TestAppEarlierFiles::cleanup()
{
    if (m_main)
        stop(m_main);
    if (m_dir)
        QCOMPARE(leaveFolder(m_dir, m_prompts), 0);
}

// startProgram returns false if the window never shows or the files object is missing, and each
// caller wraps it in QVERIFY.
bool TestAppEarlierFiles::startProgram(Program program)
{
    install(program);
    if (!m_dir)
        enterFolder(m_dir, m_prompts);
    m_main = start();
    if (!QTest::qWaitForWindowExposed(m_main))
        return false;
    m_files = MainWindowFiles1018::of(*m_main);
    return m_files != nullptr;
}

// A placeholder instead of an empty string lets a failed comparison show that no prompt came at
// all.
QString TestAppEarlierFiles::lastAsked() const
{
    if (m_prompts->asked.isEmpty())
        return QString("<nothing asked>");
    const ScriptedPrompts::Asked& asked = m_prompts->asked.last();
    return asked.title + " | " + asked.text;
}

// The tool's database is absolute("a.db"), so that file has to be written before the tool opens
// for its queries to run.
earlier::SQLQueryTool* TestAppEarlierFiles::openTool(const QString& query)
{
    return qobject_cast<earlier::SQLQueryTool*>(m_main->openSQLQueryTool(query, absolute("a.db")));
}

// A QVERIFY failure here returns from this helper only; QtTest still marks the test failed.
void TestAppEarlierFiles::clickTable(earlier::SQLQueryTool* tool)
{
    QWidget* button = tool->mainToolBar->widgetForAction(tool->actionTable);
    QVERIFY(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Rows are read in list order, which is the order shown in the clipboard dock.
QString TestAppEarlierFiles::clipboardText() const
{
    QStringList rows;
    for (int row = 0; row < m_main->queryClipboard->count(); ++row)
        rows << m_main->queryClipboard->item(row)->text();
    return "clipboard [" + rows.join(" / ") + "]";
}

// Triggering the action is what a user's menu click would do; the dialog is then looked up among
// the window's children.
SettingsScreen* TestAppEarlierFiles::openSettings()
{
    m_main->actionEditSettings->trigger();
    auto* dialog = m_main->findChild<SettingsScreen*>();
    if (dialog && QTest::qWaitForWindowExposed(dialog))
        return dialog;
    return nullptr;
}

// The name is typed without its extension, as a user would type it, and the program adds
// ".lvproj".
bool TestAppEarlierFiles::saveProjectAs(Program program, const QString& name, ProjectFile& saved)
{
    m_prompts->answerText(absolute(name));
    m_main->actionSave_Project_As->trigger();
    // The file is read back with the same program's profile and standard window codecs. ok() is
    // false if the file is missing or fails to read, so a save that wrote nothing fails here.
    const StreamProfile streamProfile = streamProfileOf(Program(program));
    return StreamLayout::loadProjectFile(absolute(name + ".lvproj"), streamProfile,
        standardWindowRecordCodecs(streamProfile), saved).ok();
}

// One row per earlier program.
void TestAppEarlierFiles::projectKeepsTheDatabaseFolder_data()
{
    QTest::addColumn<int>("program");
    QTest::newRow("1018") << int(B1018);
    QTest::newRow("1012") << int(B1012);
}

void TestAppEarlierFiles::projectKeepsTheDatabaseFolder()
{
    QFETCH(int, program);
    QVERIFY(startProgram(Program(program)));
    // Two folders, so the folder that is kept can be told apart from the folder of the database
    // that is still named.
    QVERIFY(QDir().mkpath("first") && QDir().mkpath("second"));
    QVERIFY(writeNumbers(absolute("first/a.db"), 5));
    QVERIFY(writeNumbers(absolute("second/b.db"), 5));

    // Two databases loaded through the action, the second unloaded again: the folder of the last
    // one loaded stays, though the project no longer names that database.
    for (const QString& name : { QString("first/a.db"), QString("second/b.db") }) {
        // Each load takes two prompts, the file dialog and the "Loaded database" box, so the
        // second file dialog is asked[2].
        m_prompts->answerText(absolute(name));
        m_prompts->answerButton(QMessageBox::Ok); // "Loaded database"
        m_main->actionLoad_Database->trigger();
    }
    // The second file dialog starts in the folder of the first database loaded.
    QCOMPARE(m_prompts->asked.at(2).initial, absolute("first"));
    // Unloading b.db leaves "second" as the folder last loaded from, which the saved project has
    // to keep.
    m_main->unloadDatabase(absolute("second/b.db"));
    ProjectFile saved;
    QVERIFY(saveProjectAs(Program(program), "p", saved));
    QCOMPARE(saved.databases, QStringList(absolute("first/a.db")));
    QCOMPARE(saved.mostRecentDatabasePath, absolute("second"));

    // Opened again, the project's folder is where Load Database starts, not that of the
    // database the project loaded.
    m_main->actionNew_Project->trigger();
    m_prompts->answerText(absolute("p.lvproj"));
    m_main->actionOpen_Project->trigger();
    QCOMPARE(m_main->databases(), QStringList(absolute("first/a.db")));
    // This answer only serves to record the dialog; its kind and starting folder are what is
    // checked.
    m_prompts->answerText(QString(), false);
    m_main->actionLoad_Database->trigger();
    QCOMPARE(m_prompts->asked.last().kind, QString("open"));
    QCOMPARE(m_prompts->asked.last().initial, absolute("second"));
}

// Each row one case: the program, what the user does and what is then seen.
enum Case {
    SaveLayoutFails,
    SaveProjectFails,
    OpenMissingProject,
    LoadMissingLayout,
    EmptyAppSettings,
    AppSettingsWithBytesAfterTheFlag,
    SixRecentProjects,
    NegativeLayoutVersion,
    NewProjectTitle,
    TableWithoutResults,
    TableWithMessagesTabCurrent,
    RefusedLayoutRecordsItsFolder,
    EmptyColorColumnRoundTrips,
    TypedColorColumnSaved,
    EmptiedColorColumnSaved,
};

// Rows for both programs come first; the cases after the loop exist for one program only, since
// each depends on that build's behaviour.
void TestAppEarlierFiles::textsAndDefaults_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("scenario");
    // "%path" and "%cause" stand for the case's file and the file's own error text.
    QTest::addColumn<QString>("expected");

    // The cause is QFile's own error text for the path, so the message must carry the system's
    // text unchanged after a newline.
    const QString failedToOpen = "Error | Failed to open %path\n%cause";
    for (Program program : { B1018, B1012 }) {
        const char* name = program == B1018 ? "1018" : "1012";
        QTest::addRow("%s save layout fails", name) << int(program) << int(SaveLayoutFails)
                                                    << failedToOpen;
        QTest::addRow("%s save project fails", name) << int(program) << int(SaveProjectFails)
                                                     << failedToOpen;
        QTest::addRow("%s open missing project", name) << int(program) << int(OpenMissingProject)
                                                       << failedToOpen;
        QTest::addRow("%s load missing layout", name) << int(program) << int(LoadMissingLayout)
                                                      << failedToOpen;
        QTest::addRow("%s empty AppSettings.dat", name) << int(program) << int(EmptyAppSettings)
                                                        << "tips 0";
        QTest::addRow("%s New Project title", name) << int(program) << int(NewProjectTitle)
                                                    << "Lumivane";
        QTest::addRow("%s refused layout records its folder", name)
            << int(program) << int(RefusedLayoutRecordsItsFolder) << "%path";
        QTest::addRow("%s empty colour column round-trips", name)
            << int(program) << int(EmptyColorColumnRoundTrips) << "same bytes";
        QTest::addRow("%s emptied colour column saved", name)
            << int(program) << int(EmptiedColorColumnSaved) << "''";
    }
    // Only build 1018 has this row; its two bytes are written as they are and start must still
    // leave the tips flag at 0.
    QTest::newRow("1018 AppSettings.dat with bytes after the flag")
        << int(B1018) << int(AppSettingsWithBytesAfterTheFlag) << "tips 0";
    QTest::newRow("1018 six recent projects")
        << int(B1018) << int(SixRecentProjects) << "/p/1,/p/2,/p/3,/p/4,/p/5,/p/6";
    // Build 1012 accepts a negative version without comparing it and reports a normal load.
    QTest::newRow("1012 negative layout version")
        << int(B1012) << int(NegativeLayoutVersion) << "Layout Loaded | Loaded layout %path";
    QTest::newRow("1018 Table without results")
        << int(B1018) << int(TableWithoutResults)
        << "No query to display | Type an SQL Query, or click the tree to the left | clipboard []";
    // Both statements from the tool's opening query are in the clipboard and the typed " SELECT
    // 5;" is not, since Table never ran.
    QTest::newRow("1012 Table with Messages current")
        << int(B1012) << int(TableWithMessagesTabCurrent)
        << "Select a result tab | Multiple SQL query result tabs are active, but the messages tab "
           "is selected. Choose the result tab you want to use. | clipboard [SELECT 2; / SELECT 1;]";
    QTest::newRow("1012 typed colour column saved")
        << int(B1012) << int(TypedColorColumnSaved) << "'Tint'";
}

// Each row starts one program, performs one case, fills `seen`, and compares it with `expected`
// after the placeholders are replaced.
void TestAppEarlierFiles::textsAndDefaults()
{
    QFETCH(int, program);
    QFETCH(int, scenario);
    QFETCH(QString, expected);
    const Program build = Program(program);
    // The folder is entered before the program starts so AppSettings.dat and RecentProjects.dat
    // can be in place first; startProgram then keeps this folder.
    enterFolder(m_dir, m_prompts);

    // Files read at start are written before the main window exists.
    if (scenario == EmptyAppSettings)
        QVERIFY(writeBytes("AppSettings.dat", QByteArray("")));
    if (scenario == AppSettingsWithBytesAfterTheFlag)
        QVERIFY(writeBytes("AppSettings.dat", QByteArray("\x00\x07", 2)));
    // Six entries, each shown in the menu and kept in the same order.
    if (scenario == SixRecentProjects)
        QVERIFY(writeBytes("RecentProjects.dat",
            HandBytes().list({ "/p/1", "/p/2", "/p/3", "/p/4", "/p/5", "/p/6" }).data()));
    QVERIFY(startProgram(build));
    // Written after the start, as none of the start-time files refer to it.
    QVERIFY(writeNumbers(absolute("a.db"), 5));

    // Cases that involve a file fill path and cause; the other cases leave them empty, and their
    // expectations contain no placeholder.
    QString path;
    QString cause;
    QString seen;
    switch (Case(scenario)) {
    case SaveLayoutFails:
    case SaveProjectFails: {
        // Into a folder that does not exist.
        const bool layout = scenario == SaveLayoutFails;
        if (layout)
            m_main->createImageViewer();
        path = absolute(layout ? "gone/l.lvt" : "gone/p.lvproj");
        // The cause comes from opening the completed path, extension included, because that is the
        // path the program itself fails to open.
        cause = fileError(path, QIODevice::WriteOnly);
        // The name is typed without an extension, so the message has to name the path with the
        // extension the program adds.
        m_prompts->answerText(absolute(layout ? "gone/l" : "gone/p"));
        // Ok dismisses the error box, which lastAsked then reports.
        m_prompts->answerButton(QMessageBox::Ok);
        (layout ? m_main->actionSave_Layout : m_main->actionSave_Project_As)->trigger();
        seen = lastAsked();
        break;
    }
    case OpenMissingProject:
    case LoadMissingLayout:
        // Read-only open of a file that does not exist gives the same "no such file" cause the
        // program reports.
        path = absolute(scenario == OpenMissingProject ? "gone.lvproj" : "gone.lvt");
        cause = fileError(path, QIODevice::ReadOnly);
        m_prompts->answerText(path);
        m_prompts->answerButton(QMessageBox::Ok);
        (scenario == OpenMissingProject ? m_main->actionOpen_Project : m_main->actionLoad_Layout)
            ->trigger();
        seen = lastAsked();
        break;
    case EmptyAppSettings:
    case AppSettingsWithBytesAfterTheFlag:
        // The empty file and the two-byte file both have to leave the flag at 0.
        seen = "tips " + QString::number(m_main->showTipsOnStartup());
        break;
    case SixRecentProjects:
        seen = menuTexts(m_main->menu_Recent_Projects).join(',');
        // The menu and the list read at start must match, so all six entries are shown.
        QCOMPARE(m_files->recentProjects().join(','), seen);
        break;
    case NegativeLayoutVersion:
        path = absolute("negative.lvt");
        // A version of -7 followed by a window count of 0.
        QVERIFY(writeBytes(path, HandBytes().i32(-7).i32(0).data()));
        m_prompts->answerText(path);
        m_prompts->answerButton(QMessageBox::Ok);
        m_main->actionLoad_Layout->trigger();
        seen = lastAsked();
        break;
    case NewProjectTitle:
        // With the project unmodified, New Project asks nothing, so the title is read straight
        // after.
        m_main->setModified(false);
        m_main->actionNew_Project->trigger();
        seen = m_main->windowTitle();
        break;
    case TableWithoutResults: {
        earlier::SQLQueryTool* tool = openTool(QString());
        QVERIFY(tool);
        // Typing "SELECT 5;" without running it leaves the tool with no results to show.
        QTest::keyClicks(tool->plainTextEdit, "SELECT 5;");
        // Ok answers the "No query to display" box that Table raises.
        m_prompts->answerButton(QMessageBox::Ok);
        clickTable(tool);
        seen = lastAsked() + " | " + clipboardText();
        break;
    }
    case TableWithMessagesTabCurrent: {
        earlier::SQLQueryTool* tool = openTool("SELECT 1; SELECT 2;");
        QVERIFY(tool);
        QCOMPARE(tool->resultCount(), 2);
        // With two results at tabs 0 and 1, index resultCount() (here 2) is the Messages tab that
        // follows them.
        tool->tabWidget->setCurrentIndex(tool->resultCount());
        QTest::keyClicks(tool->plainTextEdit, " SELECT 5;");
        m_prompts->answerButton(QMessageBox::Ok);
        // The window count is kept so the check below proves Table opened no table window while
        // the Messages tab was current.
        const int windows = m_main->workspace()->windowList().size();
        clickTable(tool);
        QCOMPARE(m_main->workspace()->windowList().size(), windows);
        seen = lastAsked() + " | " + clipboardText();
        break;
    }
    case RefusedLayoutRecordsItsFolder: {
        // Build 1018 refuses a newer version; build 1012, which compares none, a damaged file.
        QVERIFY(QDir().mkpath("refused"));
        // For 1018 the integer after the string, 1, is a version newer than its own. For 1012 a
        // version of 0 promises one window and no bytes follow.
        const QByteArray bytes = build == B1018
            ? HandBytes().str("Lumivane Beta 1").i32(1).i32(0).data()
            : HandBytes().i32(0).i32(1).data();
        QVERIFY(writeBytes(absolute("refused/r.lvt"), bytes));
        m_prompts->answerText(absolute("refused/r.lvt"));
        m_prompts->answerButton(QMessageBox::Ok);
        m_main->actionLoad_Layout->trigger();
        // The titles differ because only build 1018 has its own refusal box.
        QCOMPARE(m_prompts->asked.last().title,
            QString(build == B1018 ? "Cannot load layout" : "Error"));
        path = absolute("refused");
        // A refused layout still records its folder as the most recent layout path.
        seen = m_files->mostRecentLayoutPath();
        // The next Load Layout starts there.
        m_prompts->answerText(QString(), false);
        m_main->actionLoad_Layout->trigger();
        QCOMPARE(m_prompts->asked.last().initial, path);
        break;
    }
    case EmptyColorColumnRoundTrips: {
        // The project is opened and saved back through Save Project; since it has a path, no file
        // dialog is asked for the save.
        const QByteArray original = handProject(build, QString(""));
        QVERIFY(writeBytes(absolute("empty.lvproj"), original));
        m_prompts->answerText(absolute("empty.lvproj"));
        m_main->actionOpen_Project->trigger();
        m_main->actionSave_Project->trigger();
        // The length is the same for both files because both have the empty colour column.
        const int length = handSettings(QString("")).size();
        seen = settingsBytesOf(fileBytes(absolute("empty.lvproj")), build, length)
                == settingsBytesOf(original, build, length)
            ? "same bytes"
            : "changed";
        break;
    }
    case TypedColorColumnSaved:
    case EmptiedColorColumnSaved: {
        // The dialog starts with "Color"; Ctrl+A then Delete empty the edit before anything is
        // typed.
        SettingsScreen* dialog = openSettings();
        QVERIFY(dialog);
        // The guard turns null when the dialog is deleted, which QTRY_VERIFY waits for after Ok.
        QPointer<SettingsScreen> guard(dialog);
        QVERIFY(dialog->defaultColorLineEdit);
        QCOMPARE(dialog->defaultColorLineEdit->text(), QString("Color"));
        dialog->defaultColorLineEdit->setFocus();
        QTest::keyClick(dialog->defaultColorLineEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(dialog->defaultColorLineEdit, Qt::Key_Delete);
        if (scenario == TypedColorColumnSaved)
            QTest::keyClicks(dialog->defaultColorLineEdit, "Tint");
        QTest::mouseClick(dialog->buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QTRY_VERIFY(guard.isNull());
        ProjectFile saved;
        QVERIFY(saveProjectAs(build, "typed", saved));
        // A null column reads as "null" and any other value in quotes, so an emptied column has to
        // be saved as an empty string, shown as '', not as null.
        seen = saved.settings.defaultColorColumn.isNull()
            ? QString("null")
            : "'" + saved.settings.defaultColorColumn + "'";
        break;
    }
    }
    // Placeholders are replaced only after the case has run, since path and cause are known only
    // then.
    expected.replace("%path", path).replace("%cause", cause);
    QCOMPARE(seen, expected);
}

void TestAppEarlierFiles::settingsDialogShowsItsEditsWhole_data()
{
    // The same one-row-per-program table.
    projectKeepsTheDatabaseFolder_data();
}

void TestAppEarlierFiles::settingsDialogShowsItsEditsWhole()
{
    QFETCH(int, program);
    QVERIFY(startProgram(Program(program)));
    // Lists longer than their edits are tall.
    ProjectSettings settings = m_main->settings();
    for (int i = 0; i < 12; ++i)
        settings.columnLists[ProjectSettings::X] << QString("X%1").arg(i);
    settings.columnLists[ProjectSettings::Time] << settings.columnLists[ProjectSettings::X];
    m_main->setSettings(settings);

    SettingsScreen* dialog = openSettings();
    QVERIFY(dialog);
    // The dialog has a fixed size that every control must fit inside.
    QCOMPARE(dialog->size(), QSize(684, 510));
    // The colour column is a single-line edit, with no plain-text edit under that name.
    QVERIFY(!dialog->defaultColorColumnPlainTextEdit);
    QVERIFY(!dialog->findChild<QPlainTextEdit*>("defaultColorColumnPlainTextEdit"));
    QVERIFY(dialog->defaultColorLineEdit->isVisible());
    QCOMPARE(dialog->defaultColorLineEdit->text(), QString("Color"));

    // Exactly five plain-text edits remain, the column lists, and each must start scrolled to its
    // top line.
    const QList<QPlainTextEdit*> lists = dialog->findChildren<QPlainTextEdit*>();
    QCOMPARE(lists.size(), 5);
    for (QPlainTextEdit* edit : lists) {
        QVERIFY2(edit->isVisible(), qPrintable(edit->objectName()));
        QVERIFY2(TestSupport::topShownLine(edit).startsWith("0: "), qPrintable(edit->objectName()));
        QCOMPARE(edit->verticalScrollBar()->value(), 0);
    }
    // A scroll bar maximum above 0 proves the list really overflows, so the top-line check means
    // something.
    QVERIFY(dialog->defaultXColumnsTextEdit->verticalScrollBar()->maximum() > 0);
    QCOMPARE(TestSupport::topShownLine(dialog->defaultXColumnsTextEdit), QString("0: PositionX"));
    QCOMPARE(TestSupport::topShownLine(dialog->defaultYColumnsTextEdit), QString("0: PositionY"));

    // Every control lies inside the dialog and is shown.
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (child->parentWidget() != dialog)
            continue;
        QVERIFY2(child->isVisible(), qPrintable(child->objectName()));
        QVERIFY2(dialog->rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
    // When LV_SCREENSHOT_DIR is set, the dialog and the whole screen are saved there; the external
    // `import` command's result is not checked.
    const QString shots = qEnvironmentVariable("LV_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        const QString name = QString("settings-%1").arg(program == B1018 ? "1018" : "1012");
        dialog->grab().save(QDir(shots).filePath(name + ".png"));
        QProcess::execute("import",
            { "-window", "root", QDir(shots).filePath(name + "-screen.png") });
    }
    dialog->close();
}

// Save Layout, Save Project As, and Save Project without a project yet: the name typed gets its
// extension, and only then is it known whether a file would be replaced.
void TestAppEarlierFiles::saveAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("action");   // "layout", "project as" or "project"
    QTest::addColumn<QString>("typed");    // the name given in the save dialog
    QTest::addColumn<QString>("existing"); // a file there before the save ("" for none)
    QTest::addColumn<int>("answer");       // to the question, when it is asked
    QTest::addColumn<bool>("asked");

    // Buttons are kept as ints because the answer column holds ints.
    const int no = QMessageBox::No;
    const int yes = QMessageBox::Yes;
    for (Program program : { B1018, B1012 }) {
        const char* name = program == B1018 ? "1018" : "1012";
        // Captures program and name from the loop so each row carries its program.
        const auto row = [&](const char* what, const char* action, const char* typed,
                             const char* existing, int answer, bool asked) {
            QTest::addRow("%s %s", name, what)
                << int(program) << action << typed << existing << answer << asked;
        };
        row("layout, extension added, no", "layout", "victim", "victim.lvt", no, true);
        row("layout, extension added, yes", "layout", "victim", "victim.lvt", yes, true);
        row("layout, extension typed, no", "layout", "victim.lvt", "victim.lvt", no, true);
        // The name typed, without extension, exists; the save goes to "victim.lvt", so nothing is
        // asked and the plain "victim" stays untouched.
        row("layout, the typed name exists", "layout", "victim", "victim", no, false);
        // endsWith is case-sensitive, so "victim.LVT" becomes "victim.LVT.lvt", a new file;
        // nothing is asked and "victim.LVT" keeps its bytes.
        row("layout, upper-case extension", "layout", "victim.LVT", "victim.LVT", no, false);
        row("project as, extension added, no", "project as", "victim", "victim.lvproj", no, true);
        row("project as, extension added, yes", "project as", "victim", "victim.lvproj", yes,
            true);
        row("project as, nothing there", "project as", "fresh", "", no, false);
        // Save Project on a project without a path behaves as Save As and asks the same question.
        row("project without a path, no", "project", "victim", "victim.lvproj", no, true);
    }
}

void TestAppEarlierFiles::saveAsksBeforeReplacing()
{
    QFETCH(int, program);
    QFETCH(QString, action);
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QVERIFY(startProgram(Program(program)));
    // The bytes the user keeps; they must still be there after a No, and in any file other than
    // the one saved.
    const QByteArray old = "bytes the user keeps";
    if (!existing.isEmpty())
        QVERIFY(writeBytes(absolute(existing), old));
    const bool layout = action == "layout";
    if (layout)
        m_main->createImageViewer();
    const QString caption = layout ? "Save layout" : "Save project";
    const QString extension = layout ? ".lvt" : ".lvproj";
    // Built with the same case-sensitive test, so "victim.LVT" completes to "victim.LVT.lvt".
    const QString completed = absolute(typed.endsWith(extension) ? typed : typed + extension);
    // The title before the save, which a refused save must leave unchanged.
    const QString title = m_main->windowTitle();

    m_prompts->answerText(absolute(typed));
    // A button is queued only when the question is expected, so an unexpected question has no
    // answer waiting.
    if (asked)
        m_prompts->answerButton(QMessageBox::StandardButton(answer));
    // Clicking through the menu exercises the same path a user takes.
    QVERIFY(TestSupport::clickMenuItem(layout ? m_main->menuWindows : m_main->menuFile,
        layout ? m_main->actionSave_Layout
               : action == "project" ? m_main->actionSave_Project : m_main->actionSave_Project_As));

    // The dialog itself does not ask: it sees the name before its extension.
    QCOMPARE(m_prompts->asked.first().kind, QString("save"));
    QVERIFY(!m_prompts->asked.first().confirmOverwrite);
    // One prompt with the caption when nothing exists, two when the replace question follows.
    QCOMPARE(m_prompts->titles(), asked ? QStringList({ caption, caption }) : QStringList(caption));
    if (asked) {
        QCOMPARE(m_prompts->asked.at(1).icon, QMessageBox::Warning);
        QCOMPARE(m_prompts->asked.at(1).text,
            completed + " already exists.\nDo you want to replace it?");
    }
    // After No, the old file keeps its bytes, the title is unchanged, and no project enters the
    // recent list.
    if (asked && answer == QMessageBox::No) {
        QCOMPARE(fileBytes(completed), old);
        QCOMPARE(m_main->windowTitle(), title);
        QVERIFY(m_files->recentProjects().isEmpty());
        return;
    }
    // Written: a file of the program's own, whatever was there.
    QVERIFY(QFileInfo(completed).isFile());
    QVERIFY(fileBytes(completed) != old);
    // When the file typed and the file saved differ, as in the two rows that ask nothing, the
    // existing file is left alone.
    if (!existing.isEmpty() && absolute(existing) != completed)
        QCOMPARE(fileBytes(absolute(existing)), old);
    // A saved project becomes the only recent project, as the list starts empty here.
    if (!layout)
        QCOMPARE(m_files->recentProjects(), QStringList(completed));
}

// A "RecentProjects.dat" of millions of entries, up to the size limit, costs a start no more
// than a moment: the window shows at once, the menu holds its first entries only, and the list
// read is kept whole (and the file left as it is).
void TestAppEarlierFiles::longRecentListStartsQuickly_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("entries");
    // Empty strings take 4 bytes each after the 4-byte count, named ones "/p/<number>.lvproj".
    QTest::addColumn<bool>("named");
    // The largest count of empty entries that fits: 4 bytes of count plus 4 per entry. For a limit
    // of 16,777,216 bytes that is 4,194,303 entries, exactly 16,777,216 bytes in all.
    const int largest = int((StreamReader::maxFileBytes - 4) / 4);
    for (Program program : { B1018, B1012 }) {
        const char* name = program == B1018 ? "1018" : "1012";
        QTest::addRow("%s 1,000,000 entries", name) << int(program) << 1000000 << false;
        QTest::addRow("%s 16 MiB", name) << int(program) << largest << false;
        QTest::addRow("%s 200,000 named entries", name) << int(program) << 200000 << true;
    }
}

void TestAppEarlierFiles::longRecentListStartsQuickly()
{
    QFETCH(int, program);
    QFETCH(int, entries);
    QFETCH(bool, named);
    // The folder is entered first so RecentProjects.dat is in place before the program reads it at
    // start.
    enterFolder(m_dir, m_prompts);
    QByteArray bytes;
    if (named) {
        QStringList paths;
        for (int i = 0; i < entries; ++i)
            paths << QString("/p/%1.lvproj").arg(i);
        bytes = HandBytes().list(paths).data();
    } else {
        // Zeroed bytes after the count make every entry the 4-byte zero length of an empty string.
        bytes = QByteArray(4 + 4 * entries, '\0');
        // The count is stored big-endian in the first 4 bytes.
        qToBigEndian<qint32>(entries, bytes.data());
    }
    QVERIFY(bytes.size() <= StreamReader::maxFileBytes);
    QVERIFY(writeBytes("RecentProjects.dat", bytes));

    Watchdog watchdog;
    // The watchdog is named after the row and armed with 120, so a start that hangs stops the run
    // instead of blocking it.
    watchdog.arm(QTest::currentDataTag(), 120);
    QElapsedTimer timer;
    {
        // The address space limit of 512 MiB (536,870,912 bytes) holds only inside this block, so
        // only the start runs under it.
        const AddressSpaceLimit limit(rlim_t(512) << 20);
        // Passes on systems where the limit cannot be set, when addressSpaceLimitWorks says so.
        QVERIFY(limit.active() || !addressSpaceLimitWorks());
        timer.start();
        QVERIFY(startProgram(Program(program)));
    }
    // Measured from just before the start until the window was exposed and the files object found.
    const qint64 elapsed = timer.elapsed();
    watchdog.disarm();
    // An ordinary start takes a fraction of a second; the bound leaves room for a loaded machine
    // and the sanitizers.
    QVERIFY2(elapsed < 15000, qPrintable(QString("%1 ms").arg(elapsed)));

    // The whole list is kept in memory even though the menu shows only its head.
    QCOMPARE(m_files->recentProjects().size(), entries);
    const QStringList shown = menuTexts(m_main->menu_Recent_Projects);
    // The menu holds exactly maxRecentProjectsInMenu entries, which must be the list's first ones.
    QCOMPARE(shown.size(), StreamSettingsFiles::maxRecentProjectsInMenu);
    QCOMPARE(shown, m_files->recentProjects().mid(0, shown.size()));
    // Named entries are numbered from 0, so the last one shown is /p/<shown count minus 1>.lvproj.
    if (named)
        QCOMPARE(shown.last(), QString("/p/%1.lvproj").arg(shown.size() - 1));
    const QString shots = qEnvironmentVariable("LV_SCREENSHOT_DIR");
    // Screenshots are taken only of the named list, with the File menu open and Recent Projects
    // popped up.
    if (named && !shots.isEmpty()) {
        m_main->menuFile->popup(m_main->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(m_main->menuFile));
        m_main->menuFile->setActiveAction(m_main->menu_Recent_Projects->menuAction());
        m_main->menu_Recent_Projects->popup(m_main->mapToGlobal(QPoint(200, 200)));
        QVERIFY(QTest::qWaitForWindowExposed(m_main->menu_Recent_Projects));
        QProcess::execute("import", { "-window", "root",
            QDir(shots).filePath(QString("recent-menu-%1.png").arg(program == B1018 ? "1018" : "1012")) });
        m_main->menu_Recent_Projects->hide();
        m_main->menuFile->hide();
    }
    // Reading the list at start must leave the file's bytes unchanged.
    QVERIFY(fileBytes("RecentProjects.dat") == bytes);
    if (named) {
        // A project added takes the first place and pushes the last entry out.
        m_prompts->answerText(absolute("added"));
        QVERIFY(TestSupport::clickMenuItem(m_main->menuFile, m_main->actionSave_Project_As));
        QStringList written;
        QCOMPARE(StreamSettingsFiles::readRecentProjects("RecentProjects.dat", written), QString());
        // The list keeps its length, so one entry is pushed out. With 200,000 entries the last one
        // written is /p/199998.lvproj.
        QCOMPARE(written.size(), entries);
        QCOMPARE(written.first(), absolute("added.lvproj"));
        QCOMPARE(written.at(1), QString("/p/0.lvproj"));
        QCOMPARE(written.last(), QString("/p/%1.lvproj").arg(entries - 2));
        QCOMPARE(menuTexts(m_main->menu_Recent_Projects).first(), absolute("added.lvproj"));
        // The program is left running here; cleanup stops it.
        return;
    }
    // Stopping must not write the unchanged list back differently.
    stop(m_main);
    QVERIFY(fileBytes("RecentProjects.dat") == bytes);
}

void TestAppEarlierFiles::dockButtonsFollowTheirDocks_data()
{
    // One row per program.
    QTest::addColumn<int>("program");
    QTest::newRow("1018") << int(B1018);
    QTest::newRow("1012") << int(B1012);
}

void TestAppEarlierFiles::dockButtonsFollowTheirDocks()
{
    QFETCH(int, program);
    QVERIFY(startProgram(Program(program)));
    // At start the timeline shows and the clipboard does not; the first click on either button
    // switches its dock.
    QCOMPARE(DockButtons::state(m_main, false, true), QString());
    DockButtons::click(m_main, m_main->actionQuery_Clipboard);
    DockButtons::click(m_main, m_main->actionTimeline);
    QCOMPARE(DockButtons::state(m_main, true, false), QString());
    // Saved with the clipboard shown and the timeline hidden, which opening the project must
    // restore.
    ProjectFile saved;
    QVERIFY(saveProjectAs(Program(program), "docks", saved));

    // New Project hides both.
    m_main->setModified(false);
    m_main->actionNew_Project->trigger();
    QCOMPARE(DockButtons::state(m_main, false, false), QString());

    // The project brings its docks back and the buttons with them.
    m_prompts->answerText(absolute("docks.lvproj"));
    m_main->actionOpen_Project->trigger();
    QCOMPARE(DockButtons::state(m_main, true, false), QString());
    DockButtons::click(m_main, m_main->actionTimeline);
    QCOMPARE(DockButtons::state(m_main, true, true), QString());

    // A dock closed by its own title button unchecks its button.
    DockButtons::closeByTitleButton(m_main->dockWidget);
    QCOMPARE(DockButtons::state(m_main, false, true), QString());
    DockButtons::click(m_main, m_main->actionQuery_Clipboard);
    QCOMPARE(DockButtons::state(m_main, true, true), QString());
}


void TestAppEarlierFiles::projectKeepsDatabasesItCannotOpen_data()
{
    // The same one-row-per-program table.
    projectKeepsTheDatabaseFolder_data();
}

void TestAppEarlierFiles::projectKeepsDatabasesItCannotOpen()
{
    QFETCH(int, program);
    QVERIFY(startProgram(Program(program)));
    const StreamProfile streamProfile = streamProfileOf(Program(program));
    // The middle database is never written, so it cannot open.
    const QStringList named { absolute("a.db"), absolute("gone.db"), absolute("b.db") };
    QVERIFY(writeNumbers(named[0], 5));
    QVERIFY(writeNumbers(named[2], 5));
    const QString path = absolute("named.lvproj");
    // A project naming all three, in this order.
    QVERIFY(writeBytes(path, handProject(Program(program), "Color", named)));

    m_prompts->answerText(path);
    // Ok dismisses the single failure box for the missing database.
    m_prompts->answerButton(QMessageBox::Ok); // the database that did not open
    m_main->actionOpen_Project->trigger();
    QCOMPARE(m_prompts->titles(), QStringList({ "Open project", "Can't open file" }));
    QVERIFY2(m_prompts->asked[1].text.contains(named[1]), qPrintable(lastAsked()));
    // The project is still taken as opened, and its path is the file's.
    QCOMPARE(m_files->projectPath(), path);
    QCOMPARE(m_main->databases(), QStringList({ named[0], named[2] }));
    // No connection exists under the missing database's path, and the file was not created by
    // trying to open it.
    QVERIFY(!QSqlDatabase::contains(named[1]));
    QVERIFY(!QFile::exists(named[1]));

    // The SQL query tool's tree shows the loaded ones only.
    m_main->actionSQL_Query->trigger();
    // The tool just opened is the active window of the workspace.
    auto* tool = qobject_cast<earlier::SQLQueryTool*>(m_main->workspace()->activeWindow());
    QVERIFY(tool);
    QStringList tree;
    for (int i = 0; i < tool->treeWidget->topLevelItemCount(); ++i)
        tree << tool->treeWidget->topLevelItem(i)->text(0);
    QCOMPARE(tree, QStringList({ named[0], named[2] }));

    // Saved back in its place.
    m_prompts->asked.clear();
    m_main->actionSave_Project->trigger();
    QVERIFY2(m_prompts->asked.isEmpty(), qPrintable(lastAsked()));
    ProjectFile saved;
    QVERIFY(StreamLayout::loadProjectFile(path, streamProfile,
        standardWindowRecordCodecs(streamProfile), saved).ok());
    // The database that did not open is still saved, in its original middle place.
    QCOMPARE(saved.databases, named);

    // New Project forgets it with the rest.
    if (m_main->isModified())
        m_prompts->answerButton(QMessageBox::No); // "Save?"
    m_main->actionNew_Project->trigger();
    ProjectFile fresh;
    QVERIFY(saveProjectAs(Program(program), "fresh", fresh));
    // A fresh project names no databases, not even the one that could not open.
    QCOMPARE(fresh.databases, QStringList());
}

void TestAppEarlierFiles::layoutToolOnAMissingDatabase_data()
{
    // The same one-row-per-program table.
    projectKeepsTheDatabaseFolder_data();
}

// A tool on a database that has gone, with (in build 1018) a selection saved while another
// database was loaded before the one loaded now.
void TestAppEarlierFiles::layoutToolOnAMissingDatabase()
{
    QFETCH(int, program);
    QVERIFY(startProgram(Program(program)));
    const StreamProfile streamProfile = streamProfileOf(Program(program));
    const QString loaded = absolute("a.db");
    const QString gone = absolute("gone.db");
    QVERIFY(writeNumbers(loaded, 5));
    // a.db is loaded before the layout, so the tool's missing database is not the one loaded.
    QVERIFY(m_main->loadDatabase(loaded));

    HandBytes layout;
    if (program == B1018)
        layout.str("Lumivane Beta 1");
    // Layout version 0 and one window.
    layout.i32(0).i32(1);
    HandLayout::head(layout, 0, "SQL Query Tool:4", gone, "SELECT id FROM t;");
    // The row limit, read back as 55 below.
    layout.i32(55);
    if (program == B1018) {
        // Only build 1018 records carry this selection after the row limit; it names the missing
        // database, not the one loaded.
        layout.i32(3);
        layout.str(gone).i32(1).i32(0);
        layout.str("t").i32(2).i32(1).i32(0);
        layout.str("name").i32(3).i32(0).i32(0).i32(2);
    }
    const QString path = absolute("tool.lvt");
    QVERIFY(writeBytes(path, layout.data()));

    m_prompts->answerText(path);
    m_prompts->answerButton(QMessageBox::Ok); // "Layout Loaded"
    // "Layout Loaded" is still shown, since a tool whose database is missing does not make the
    // load fail.
    m_main->actionLoad_Layout->trigger();
    QCOMPARE(m_prompts->titles(), QStringList({ "Load layout", "Layout Loaded" }));
    auto* tool = qobject_cast<earlier::SQLQueryTool*>(m_main->workspace()->windowList().value(0));
    QVERIFY(tool);
    QVERIFY(tool->listWidget->count() >= 1);
    // The tool's first message names the missing database and the system's error text.
    QCOMPARE(tool->listWidget->item(0)->text(),
        "Cannot open database " + gone + ": No such file or directory");
    // The tool does not add its database to the program's list or create the file.
    QCOMPARE(m_main->databases(), QStringList(loaded));
    QVERIFY(!QFile::exists(gone));
    // With no database open the tool has built no tree yet, so nothing of the selection shows.
    QCOMPARE(tool->treeWidget->topLevelItemCount(), 0);

    // Saved back as read.
    const WindowRecordCodecs codecs = standardWindowRecordCodecs(streamProfile);
    const QString again = absolute("again.lvt");
    m_prompts->answerText(again);
    m_main->actionSave_Layout->trigger();
    LayoutFile written;
    LayoutFile saved;
    QVERIFY(StreamLayout::loadLayoutFile(path, streamProfile, codecs, written).ok());
    QVERIFY(StreamLayout::loadLayoutFile(again, streamProfile, codecs, saved).ok());
    // Saving unchanged writes the tool back as it was read, selection included.
    QCOMPARE(HandLayout::describe(saved), HandLayout::describe(written));
    // Build 1012 records hold no selection, so the rest applies to build 1018 only.
    if (program != B1018)
        return;

    // The user's Update shows the loaded database, with nothing selected: that is saved now.
    TestSupport::verifyExposed(tool);
    QTest::mouseClick(tool->updateTreeView, Qt::LeftButton);
    // Update builds the tree from the loaded database, which is the only item shown.
    QCOMPARE(tool->treeWidget->topLevelItemCount(), 1);
    QVERIFY(tool->treeWidget->selectedItems().isEmpty());
    const QString updated = absolute("updated.lvt");
    m_prompts->answerText(updated);
    m_main->actionSave_Layout->trigger();
    QVERIFY(StreamLayout::loadLayoutFile(updated, streamProfile, codecs, saved).ok());
    QCOMPARE(saved.windows.size(), 1);
    // The pointer form of any_cast gives null when the body holds another record type.
    const auto* record = std::any_cast<SqlQueryToolRecord>(&saved.windows.first().body);
    QVERIFY(record);
    // The Update replaced the old selection, so the empty selection is what is saved now.
    QVERIFY(record->selections.isEmpty());
    QCOMPARE(record->rowLimit, 55);
}

LV_TEST_MAIN(TestAppEarlierFiles)
#include "test_app_earlierfiles.moc"
