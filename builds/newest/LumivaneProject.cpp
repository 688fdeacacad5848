/*
 * Saves and opens project files. A project is an XML document holding the main window's geometry
 * and dock state, the settings, the database list, the recent folders, the workspace layout, the
 * query clipboard and the last query. It also keeps up to five recent projects, stored in their
 * own file and mirrored in a menu. Opening goes through readProject, which settles every refusal
 * before resetProject discards anything, then loads databases and windows. Only then are the path,
 * title and recent list updated. writeProject clears m_modified, so each save restores the old
 * flag when the write fails.
 */
#include "app/Lumivane.h"

#include <QFileInfo>

#include "core/MainWindowState.h"
#include "core/Prompts.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"

namespace {
const char* const projectRoot = "LumivaneProject";
const char* const projectExtension = ".lvproj";
const char* const projectFilter = "Project Files (*.lvproj);;All Files (*.*)";
const char* const recentProjectsFile = "RecentProjects.xml";
// Cap applied both when the list is loaded and when a path is added.
const int maxRecentProjects = 5;
}

// --- Recent projects ---

void Lumivane::loadRecentProjects()
{
    XmlStateDocument document("RecentProjects");
    if (!document.loadFile(recentProjectsFile))
        return;
    document.readStringList("recentProjects", m_recentProjects, false);
    while (m_recentProjects.size() > maxRecentProjects)
        m_recentProjects.removeLast();
    rebuildRecentProjectsMenu();
}

// Not reported when it fails: the list is a convenience, and the save is atomic, so the
// previous list stays readable.
void Lumivane::saveRecentProjects()
{
    XmlStateDocument document("RecentProjects");
    document.writeStringList("recentProjects", m_recentProjects);
    if (!isRegularFileOrNothing(recentProjectsFile))
        reportSaveFailure(recentProjectsFile, "The path is not a regular file.");
    else
        document.saveFile(recentProjectsFile);
}

void Lumivane::rebuildRecentProjectsMenu()
{
    // The menu is rebuilt from within one of its own actions' triggered() signal (opening a
    // recent project), so the old actions are deleted later rather than at once.
    for (QAction* action : menu_Recent_Projects->actions()) {
        menu_Recent_Projects->removeAction(action);
        action->deleteLater();
    }
    for (const QString& path : m_recentProjects) {
        // "&" would mark a shortcut key; the path itself travels as the action's data.
        QAction* action = menu_Recent_Projects->addAction(QString(path).replace('&', "&&"));
        action->setData(path);
    }
}

// Moves or inserts the path at the front and trims the tail. From [a,b,c,d,e], adding c gives
// [c,a,b,d,e], while adding f gives [f,a,b,c,d]. The file is saved before the menu is rebuilt.
void Lumivane::addRecentProject(const QString& path)
{
    m_recentProjects.removeOne(path);
    m_mostRecentProjectPath = QFileInfo(path).absolutePath();
    m_recentProjects.prepend(path);
    while (m_recentProjects.size() > maxRecentProjects)
        m_recentProjects.removeLast();
    saveRecentProjects();
    rebuildRecentProjectsMenu();
}

void Lumivane::on_menu_Recent_Projects_triggered(QAction* action)
{
    // The data holds the path without the "&&" escaping of the menu text.
    const QString path = action->data().toString();
    if (!path.isEmpty())
        openProject(path);
}

// --- Project files ---

void Lumivane::writeProject(XmlStateDocument& document)
{
    document.writeString("ProductVersionName", productVersionName);
    document.writeInt("LayoutVersionNumber", 0);
    // Qt's opaque geometry and dock-state bytes. The state version 0 matches the one passed to
    // restore when reading.
    document.writeByteArray("geo_data", saveGeometry());
    document.writeByteArray("layout_data", saveState(0));
    m_settings.write(document);
    document.writeStringList("Databases", projectDatabases());
    document.writeString("mostRecentProjectPath", m_mostRecentProjectPath);
    document.writeString("mostRecentDatabasePath", m_mostRecentDatabasePath);
    document.writeString("mostRecentLayoutPath", m_mostRecentLayoutPath);
    writeLayout(document);
    document.writeListWidget("queryClipboard", queryClipboard);
    document.writeLineEdit("lastQueryLineEdit", lastQueryLineEdit);
    // Cleared before the file is written; callers put the old value back if saveFile fails.
    m_modified = false;
}

// Everything that can refuse the project (its version, Cancel at "Unload databases?") is
// settled before anything of the current project is discarded.
bool Lumivane::readProject(XmlStateDocument& document)
{
    // The settings reader and loadLayout can move the cursor, so each section is read from this
    // root again.
    const QDomElement root = document.current();
    QString savedName;
    int version = 0;
    document.readString("ProductVersionName", savedName, "Unknown");
    document.readInt("LayoutVersionNumber", version, "Unknown");
    if (version > 0) {
        Prompts::instance().message(QMessageBox::Warning, this, "Cannot load project",
            QString("Project was saved with incompatible/newer version ") + savedName
                + " our version is " + productVersionName + ".",
            QMessageBox::Ok);
        return false;
    }

    QStringList savedDatabases;
    document.readStringList("Databases", savedDatabases, false);
    bool unloadCurrent = false;
    // Same set means the same count and every saved path already loaded. Saved [a,b] against
    // current [b,a] asks nothing; saved [a] against current [a,b] asks.
    bool sameSet = savedDatabases.size() == m_databases.size();
    for (const QString& path : savedDatabases)
        sameSet = sameSet && m_databases.contains(path);
    // With no database loaded there is nothing to ask. Cancel, or closing the box, refuses the
    // project while it is still untouched.
    if (!m_databases.isEmpty() && !sameSet) {
        const QMessageBox::StandardButton answer = Prompts::instance().message(
            QMessageBox::Question, this, "Unload databases?",
            "Unload currently loaded databases?",
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return false;
        unloadCurrent = answer == QMessageBox::Yes;
    }

    // From here the current project is discarded.
    resetProject();

    QByteArray geometry;
    QByteArray state;
    document.readByteArray("geo_data", geometry, false);
    document.readByteArray("layout_data", state, false);
    // Damaged geometry or dock state is skipped: Qt would crash or spin on it.
    MainWindowState::restoreGeometry(this, geometry);
    MainWindowState::restore(this, state, 0);

    m_settings.read(document);
    document.setCurrent(root);

    // The databases the project names and those its windows name are missing together.
    const LoadFailureGathering oneMessage(*this);
    if (unloadCurrent) {
        // Iterates over a copy, so unloading can change m_databases without disturbing the loop.
        // After No, the current databases stay loaded alongside the saved ones.
        for (const QString& path : QStringList(m_databases))
            unloadDatabase(path);
    }
    for (const QString& path : savedDatabases)
        loadDatabase(path);
    keepProjectDatabases(savedDatabases);

    document.readString("mostRecentProjectPath", m_mostRecentProjectPath, QString());
    document.readString("mostRecentDatabasePath", m_mostRecentDatabasePath, QString());
    document.readString("mostRecentLayoutPath", m_mostRecentLayoutPath, QString());

    // loadLayout checks the same LayoutVersionNumber that was already accepted above, so it does
    // not refuse here. Its result is not needed.
    loadLayout(document);
    document.setCurrent(root);

    document.readListWidget("queryClipboard", queryClipboard, true);
    document.readLineEdit("lastQueryLineEdit", lastQueryLineEdit, QString());

    syncDockActions();

    m_modified = true;
    return true;
}

// Shared by New Project and readProject. It leaves databases loaded apart from those
// forgetUnopenedDatabases drops.
void Lumivane::resetProject()
{
    m_settings.setDefaults();
    dockWidget->hide();
    dockWidget_2->hide();
    syncDockActions();
    queryClipboard->clear();
    closeAllWorkspaceWindows();
    forgetUnopenedDatabases();
    m_modified = false;
}

// The current project is left alone until the file has been read and accepted, so a file that
// cannot be opened or is refused changes nothing, and the project path never names a file that
// was not loaded.
bool Lumivane::openProject(const QString& path)
{
    // Any root is read ("LumivaneProject" is written); what a document lacks reads as defaults.
    XmlStateDocument document("Project");
    // A file that cannot be read is removed from the recent list. The menu and file are rewritten
    // only when the path was actually listed.
    if (!document.loadFile(path)) {
        Prompts::instance().message(QMessageBox::Warning, this, "Error",
            QString("Failed to open %1\n%2").arg(path, document.loadError()), QMessageBox::Ok);
        if (m_recentProjects.removeAll(path) > 0) {
            rebuildRecentProjectsMenu();
            saveRecentProjects();
        }
        return false;
    }

    // A refused project keeps the previous path and title.
    if (!readProject(document))
        return false;
    m_projectPath = path;
    setWindowTitle(path + " - Lumivane");
    addRecentProject(path);
    return true;
}

// --- Actions ---

bool Lumivane::saveProject()
{
    // With no path yet, saving goes through Save As.
    if (m_projectPath.isEmpty())
        return saveProjectAs();
    XmlStateDocument document(projectRoot);
    document.writeBool("showTipsOnStartup", m_showTipsOnStartup);
    const bool wasModified = m_modified;
    writeProject(document);
    QString cause;
    if (!document.saveFile(m_projectPath, &cause)) {
        m_modified = wasModified;
        reportSaveFailure(m_projectPath, cause);
        return false;
    }
    return true;
}

bool Lumivane::saveProjectAs()
{
    const QString path
        = askSaveFileName(this, "Save project", "Projects", projectFilter, projectExtension);
    if (path.isEmpty())
        return false;
    // Probes the folder and name before anything is written, so a bad target is reported as not
    // openable.
    const QString error = fileWriteError(path);
    if (!error.isEmpty()) {
        Prompts::instance().message(QMessageBox::Warning, this, "Error",
            QString("Failed to open %1\n%2").arg(path, error), QMessageBox::Ok);
        return false;
    }

    XmlStateDocument document(projectRoot);
    const bool wasModified = m_modified;
    writeProject(document);
    QString cause;
    if (!document.saveFile(path, &cause)) {
        m_modified = wasModified;
        reportSaveFailure(path, cause);
        return false;
    }
    m_projectPath = path;
    setWindowTitle(path + " - Lumivane");
    addRecentProject(path);
    return true;
}

void Lumivane::on_actionSave_Project_activated() { saveProject(); }

void Lumivane::on_actionSave_Project_As_activated() { saveProjectAs(); }

void Lumivane::on_actionNew_Project_activated()
{
    // The prompt appears only when modified. Yes followed by a failed save aborts, while No resets
    // without saving.
    if (m_modified
        && Prompts::instance().message(QMessageBox::Question, this, "Save?",
               "Save existing project?", QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes
        && !saveProject())
        return;
    resetProject();
    m_projectPath.clear();
    setWindowTitle("Lumivane");
}

void Lumivane::on_actionOpen_Project_activated()
{
    if (m_modified
        && Prompts::instance().message(QMessageBox::Question, this, "Save?",
               "Save existing project?", QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes
        && !saveProject())
        return;
    const QString path = Prompts::instance().openFileName(this, "Open project",
        m_mostRecentProjectPath.isEmpty() ? QString("Projects") : m_mostRecentProjectPath,
        projectFilter);
    if (!path.isEmpty())
        openProject(path);
}

void Lumivane::on_actionQuit_activated()
{
    if (m_modified) {
        const QMessageBox::StandardButton answer = Prompts::instance().message(
            QMessageBox::Question, this, "Save?", "Save before quitting?",
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel or dismissing the box keeps the application open.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return;
        // Quitting after a save that did not happen would lose the changes.
        if (answer == QMessageBox::Yes && !saveProject())
            return;
    }
    close();
}
