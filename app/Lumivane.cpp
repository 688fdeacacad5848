// The main window's construction and destruction, the Window menu, Cascade and Tile, and the
// Help menu.
#include "app/Lumivane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <QWhatsThis>

#include "app/MainWindowBuild.h"
#include "core/BuildProfile.h"
#include "core/Prompts.h"
#include "core/ScaleDrawNoScientific.h"
#include "core/Workspace.h"
#include "views/query/SQLQueryTool.h"
#include "widgets/StartupTips.h"

Lumivane* g_mainWindow = nullptr;

int runMainWindow()
{
    int result = 0;
    {
        Lumivane window;
        g_mainWindow = &window;
        WindowHost::setInstance(&window);
        window.show();
        result = QApplication::exec();
    }
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    return result;
}

Lumivane::Lumivane(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);
    connectActionSlots();

    m_workspace = new Workspace(this);
    setCentralWidget(m_workspace);
    connect(m_workspace, &Workspace::windowActivated, this, &Lumivane::onWorkspaceWindowGotFocus,
        Qt::UniqueConnection);
    // The windows of a layout get their entries at once, after the last one is in.
    connect(m_workspace, &Workspace::batchAdded, this, &Lumivane::rebuildWindowMenu);
    Prompts::setDefaultParent(this);

    m_windowCounter = 1;
    m_closing = false;
    m_settings.setDefaults();

    // The clipboard starts hidden and the timeline shown; each button shows its dock's state,
    // so that the first press on it does what it says. A dock closed by its own title button
    // unchecks its button.
    dockWidget->hide();
    syncDockActions();
    connect(dockWidget->toggleViewAction(), &QAction::toggled, actionQuery_Clipboard,
        &QAction::setChecked);
    connect(dockWidget_2->toggleViewAction(), &QAction::toggled, actionTimeline,
        &QAction::setChecked);

    m_showTipsOnStartup = true;
    QMainWindow::statusBar()->hide();
    const BuildProfile& profile = BuildProfile::current();
    setWindowTitle(profile.title);
    applyProfileIcons(profile);
    if (!profile.lastQueryField) {
        lastQueryLabel->hide();
        lastQueryLineEdit->hide();
        addLastQueryPushButton->hide();
        removeSelectedQueryPushButton->hide();
    }
    if (!profile.queryClipboardToolTip.isEmpty())
        queryClipboard->setToolTip(profile.queryClipboardToolTip);
    if (!profile.queryClipboardWhatsThis.isEmpty())
        queryClipboard->setWhatsThis(profile.queryClipboardWhatsThis);

    updateSliderTextLabel();
    timelineSlider->setScaleDraw(new ScaleDrawNoScientific);
    connect(&m_animationTimer, &QTimer::timeout, this, &Lumivane::animationTimerUpdate);
    // 0 to 10000 in steps of 1000; a page is one step.
    timelineSlider->setScale(0.0, 10000.0);
    timelineSlider->setTotalSteps(10);
    timelineSlider->setSingleSteps(1);
    timelineSlider->setPageSteps(1);

    m_modified = false;

    if (MainWindowBuild* build = MainWindowBuild::current())
        build->start(*this);
    else
        connect(actionQuit, &QAction::triggered, this, &QWidget::close);

    if (m_showTipsOnStartup) {
        auto* tips = new StartupTips(this);
        // Take the size the dialog's layout will give it when shown, so that it ends up centred.
        tips->resize(tips->size().expandedTo(tips->minimumSizeHint()));
        const QRect mine = geometry();
        const QRect theirs = tips->geometry();
        tips->move(x() + (mine.width() - theirs.width()) / 2,
            y() + (mine.height() - theirs.height()) / 2);
        tips->setAttribute(Qt::WA_DeleteOnClose);
        tips->show();
    }
}

Lumivane::~Lumivane()
{
    if (MainWindowBuild* build = MainWindowBuild::current())
        build->finish(*this);
    m_closing = true;
    // Deletes the child windows directly: no close events, only their destroyed() signals.
    delete m_workspace;
    m_workspace = nullptr;
    if (WindowHost::instance() == this)
        WindowHost::setInstance(nullptr);
}

void Lumivane::syncDockActions()
{
    // The main window may not be shown yet, so visibility is asked relative to it.
    actionQuery_Clipboard->setChecked(dockWidget->isVisibleTo(this));
    actionTimeline->setChecked(dockWidget_2->isVisibleTo(this));
}

// The form names the newest program's icon files; a profile may name others.
void Lumivane::applyProfileIcons(const BuildProfile& profile)
{
    const struct
    {
        QObject* target;
        const char* icon;
    } icons[] = {
        { stopAnimationToolButton, "Resources/stop.png" },
        { stepBackwardsToolButton, "Resources/step_backwards.png" },
        { stepForwardsToolButton, "Resources/step_forward.png" },
        { playAnimationToolButton, "Resources/play.png" },
        { loopAnimationToolButton, "Resources/loop_animations.png" },
        { actionLoad_Database, "Resources/load_database.png" },
        { actionUnload_Database, "Resources/unload_database.png" },
        { actionSQL_Query, "Resources/sql_query.png" },
        { actionImage_Viewer, "Resources/image_viewer.png" },
        { actionQuery_Clipboard, "Resources/query_clipboard.png" },
        { actionTimeline, "Resources/time_line.png" },
        { actionManual, "Resources/manual.png" },
        { actionWhat_s_This, "Resources/help.png" },
    };
    for (const auto& entry : icons) {
        const QString file = profile.icon(entry.icon);
        if (file == entry.icon)
            continue;
        if (auto* action = qobject_cast<QAction*>(entry.target))
            action->setIcon(QIcon(file));
        else if (auto* button = qobject_cast<QAbstractButton*>(entry.target))
            button->setIcon(QIcon(file));
    }
}

void Lumivane::connectActionSlots()
{
    const struct
    {
        QAction* action;
        void (Lumivane::*slot)();
    } handlers[] = {
        { actionSQL_Query, &Lumivane::on_actionSQL_Query_activated },
        { actionImage_Viewer, &Lumivane::on_actionImage_Viewer_activated },
        { actionCascade, &Lumivane::on_actionCascade_activated },
        { actionTile, &Lumivane::on_actionTile_activated },
        { actionQuery_Clipboard, &Lumivane::on_actionQuery_Clipboard_activated },
        { actionTimeline, &Lumivane::on_actionTimeline_activated },
        { actionFunction_Calls, &Lumivane::on_actionFunction_Calls_activated },
        { actionPacket_Logs, &Lumivane::on_actionPacket_Logs_activated },
        { actionNetwork_Statistics, &Lumivane::on_actionNetwork_Statistics_activated },
        { actionEditSettings, &Lumivane::on_actionEditSettings_activated },
        { actionWhat_s_This, &Lumivane::on_actionWhat_s_This_activated },
        { actionManual, &Lumivane::on_actionManual_activated },
        { actionWebsite, &Lumivane::on_actionWebsite_activated },
        { actionAbout, &Lumivane::on_actionAbout_activated },
    };
    for (const auto& handler : handlers)
        connect(handler.action, &QAction::triggered, this, handler.slot);
}

// --- Window menu ---

// Entries are kept per window rather than found by their text, so a retitled window leaves
// no stale entry behind and the fixed entries (separators included) are never touched. The
// menu is maintained one entry at a time (added, retitled, checked, removed), and rebuilt once
// after a layout's windows are in: rebuilding it on every add and activation would cost the
// square of the window count when a layout loads.
void Lumivane::rebuildWindowMenu()
{
    if (m_closing || !m_workspace)
        return;
    for (QAction* entry : qAsConst(m_windowMenuEntries)) {
        menuWindows->removeAction(entry);
        // Later: the entry may be the action whose trigger brought us here.
        entry->deleteLater();
    }
    m_windowMenuEntries.clear();
    m_activeWindowEntry = nullptr;
    if (m_windowMenuSeparator) {
        delete m_windowMenuSeparator;
        m_windowMenuSeparator = nullptr;
    }

    for (QWidget* window : m_workspace->windowList())
        addWindowMenuEntry(window);
    markActiveWindowEntry(m_workspace->activeWindow());
    m_modified = true;
}

void Lumivane::addWindowMenuEntry(QWidget* window)
{
    if (m_closing || !window || m_windowMenuEntries.contains(window))
        return;
    // Whoever added the window may have connected this already.
    connect(window, &QObject::destroyed, this, &Lumivane::onWindowClosed, Qt::UniqueConnection);
    // A batch of windows (a layout loading) gets its entries when the batch ends.
    if (m_workspace->addingBatch())
        return;
    if (!m_windowMenuSeparator)
        m_windowMenuSeparator = menuWindows->addSeparator();

    auto* entry = new QAction(window->windowTitle(), menuWindows);
    const QPointer<QWidget> target(window);
    connect(entry, &QAction::triggered, this, [this, target]() {
        if (!target || !m_workspace)
            return;
        m_workspace->setActiveWindow(target);
        target->setFocus();
    });
    // The entry follows every later title, whoever sets it.
    connect(window, &QWidget::windowTitleChanged, entry, &QAction::setText);
    menuWindows->addAction(entry);
    m_windowMenuEntries.insert(window, entry);
}

void Lumivane::markActiveWindowEntry(QWidget* active)
{
    QAction* entry = m_windowMenuEntries.value(active);
    if (entry == m_activeWindowEntry)
        return;
    if (m_activeWindowEntry)
        m_activeWindowEntry->setIcon(QIcon());
    if (entry) {
        if (m_activeWindowIcon.isNull())
            m_activeWindowIcon = QIcon(BuildProfile::current().icon("Resources/checkbox.png"));
        entry->setIcon(m_activeWindowIcon);
    }
    m_activeWindowEntry = entry;
}

void Lumivane::removeWindowMenuEntry(QWidget* window)
{
    removeWindowMenuEntryOf(window);
}

void Lumivane::removeWindowMenuEntryOf(QObject* window)
{
    m_modified = true;
    if (m_closing)
        return;
    if (QAction* entry = m_windowMenuEntries.take(window)) {
        if (entry == m_activeWindowEntry)
            m_activeWindowEntry = nullptr;
        menuWindows->removeAction(entry);
        entry->deleteLater();
    }
    if (m_windowMenuEntries.isEmpty() && m_windowMenuSeparator) {
        delete m_windowMenuSeparator;
        m_windowMenuSeparator = nullptr;
    }
}

void Lumivane::onWindowClosed(QObject* window)
{
    removeWindowMenuEntryOf(window);
}

void Lumivane::onWorkspaceWindowGotFocus(QWidget* window)
{
    if (m_closing || !m_workspace)
        return;
    // A window put into the workspace by other means gets its entry now.
    addWindowMenuEntry(window);
    markActiveWindowEntry(window);
    m_modified = true;
}

void Lumivane::on_actionCascade_activated()
{
    m_workspace->cascade();
}

void Lumivane::on_actionTile_activated()
{
    m_workspace->tile();
}

// The form's toggled() connections show and hide the docks; the layout of the project changed.
void Lumivane::on_actionQuery_Clipboard_activated()
{
    m_modified = true;
}

void Lumivane::on_actionTimeline_activated()
{
    m_modified = true;
}

void Lumivane::on_sqlQueryTool_destroyed(QObject* tool)
{
    // Compared as objects only: the tool is half destroyed by now.
    for (int i = 0; i < m_sqlQueryTools.size(); ++i) {
        if (static_cast<QObject*>(m_sqlQueryTools.at(i)) == tool) {
            m_sqlQueryTools.remove(i);
            return;
        }
    }
}

// --- Help menu ---

void Lumivane::on_actionWhat_s_This_activated()
{
    if (QWhatsThis::inWhatsThisMode())
        QWhatsThis::leaveWhatsThisMode();
    else
        QWhatsThis::enterWhatsThisMode();
}

void Lumivane::on_actionManual_activated()
{
    QDesktopServices::openUrl(QUrl(manualAddress()));
}

void Lumivane::on_actionWebsite_activated()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(LUMIVANE_WEBSITE_URL)));
}

void Lumivane::on_actionAbout_activated()
{
    const BuildProfile& profile = BuildProfile::current();
    if (!profile.aboutBox)
        return;
    Prompts::instance().message(QMessageBox::Information, this, profile.productVersionName,
        "Lumivane version Beta1\nBy Brastow\nBuilt on " __DATE__ " at " __TIME__,
        QMessageBox::Yes);
}

// The file dialogs do not ask about replacing a file, since the name they return may still
// get its extension.
bool Lumivane::confirmOverwrite(QWidget* parent, const QString& caption, const QString& path)
{
    // A folder of that name cannot be replaced; the save reports it.
    if (!QFileInfo(path).isFile())
        return true;
    return Prompts::instance().message(QMessageBox::Warning, parent, caption,
               QString("%1 already exists.\nDo you want to replace it?").arg(path),
               QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

QString Lumivane::askSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
    const QString& filter, const QString& extension)
{
    QString path = Prompts::instance().saveFileName(parent, caption, folder, filter,
        Prompts::DontConfirmOverwrite);
    if (path.isEmpty())
        return QString();
    if (!path.endsWith(extension))
        path += extension;
    return confirmOverwrite(parent, caption, path) ? path : QString();
}
