#include "app/Lumivane.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSaveFile>

#include "core/ISaveableWindow.h"
#include "core/Prompts.h"
#include "core/WindowFactories.h"
#include "core/Workspace.h"
#include "builds/newest/PieWindow.h"
#include "builds/newest/TableWindow.h"
#include "views/plot2d/QwtWindow.h"
#include "core/xml/XmlStateDocument.h"
#include "core/xml/XmlWindowStates.h"
#include "views/image/ImageViewer.h"
#include "views/query/SQLQueryTool.h"
#include "views/scatter3d/ScatterPlotWindow.h"

namespace {
const char* const layoutRoot = "Layout";
const char* const layoutExtension = ".lvt";
}

namespace {
// View windows take the database name they loaded as their title suffix.
template <class Window>
QString databaseNameOf(ISaveableWindow* window)
{
    auto* view = dynamic_cast<Window*>(window);
    return view ? view->databaseName() : QString();
}
}

void Lumivane::registerWindowFactories()
{
    // The creators outlive this window in the registry; a creator of a window that is gone
    // creates nothing.
    const QPointer<Lumivane> self(this);
    WindowFactories::registerCreator(SQLQueryToolType, [self](const WindowSeed& seed) -> ISaveableWindow* {
        return self ? self->openSQLQueryTool(seed.queries(), seed.databases()) : nullptr;
    });
    WindowFactories::registerCreator(ImageViewerType, [self]() -> ISaveableWindow* {
        return self ? self->createImageViewer() : nullptr;
    });
    // Saved view windows are created from an empty seed; each then loads its own queries.
    WindowFactories::registerCreator(
        TableWindowType,
        [self](const WindowSeed& seed) -> ISaveableWindow* {
            return self ? self->createTableWindow(seed.queries(), seed.databases()) : nullptr;
        },
        &databaseNameOf<TableWindow>);
    WindowFactories::registerCreator(
        PieWindowType,
        [self](const WindowSeed& seed) -> ISaveableWindow* {
            return self ? self->createPieWindow(seed.queries(), seed.databases()) : nullptr;
        },
        &databaseNameOf<PieWindow>);
    WindowFactories::registerCreator(
        QwtWindowType,
        [self](const WindowSeed& seed) -> ISaveableWindow* {
            return self ? self->createQwtWindow(seed.queries(), seed.databases(), 0) : nullptr;
        },
        &databaseNameOf<QwtWindow>);
    // Heat maps are saved without their flag and come back as scatter plots whose tabs keep
    // their saved pages.
    WindowFactories::registerCreator(
        ScatterPlotWindowType,
        [self](const WindowSeed& seed) -> ISaveableWindow* {
            return self ? self->createScatterPlotWindow(seed.queries(), seed.databases(), false)
                        : nullptr;
        },
        &databaseNameOf<ScatterPlotWindow>);
}

void Lumivane::closeAllWorkspaceWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : m_workspace->windowList())
        windows.append(window);
    for (const QPointer<QWidget>& window : windows) {
        if (!window)
            continue;
        QMdiSubWindow* frame = Workspace::frameOf(window);
        const bool closed = frame ? frame->close() : window->close();
        // Closing only schedules the deletion; a window still alive would be saved again or
        // counted as open by whatever runs before the event loop.
        if (closed && window)
            delete window.data();
    }
}

void Lumivane::writeLayout(XmlStateDocument& document)
{
    QVector<ISaveableWindow*> windows;
    allSaveableWindows(windows);
    document.writeString("ProductVersionName", productVersionName);
    document.writeInt("LayoutVersionNumber", 0);
    const QDomElement parent = document.current();
    for (ISaveableWindow* window : windows) {
        document.setCurrent(document.createChild("SaveableWindow"));
        XmlWindowStates::save(*window, document);
        document.setCurrent(parent);
    }
}

bool Lumivane::loadLayout(XmlStateDocument& document)
{
    QString savedName;
    int version = -1;
    document.readString("ProductVersionName", savedName, "Unknown");
    document.readInt("LayoutVersionNumber", version, "-1");
    if (version > 0) {
        Prompts::instance().message(QMessageBox::Warning, this, "Cannot load layout",
            QString("Layout was saved with incompatible/newer version ") + savedName
                + " our version is " + productVersionName + ".",
            QMessageBox::Ok);
        return false;
    }

    if (m_workspace->activeWindow()) {
        const QMessageBox::StandardButton answer = Prompts::instance().message(
            QMessageBox::Question, this, "Close existing windows?",
            "Close existing windows before loading new layout?",
            QMessageBox::Yes | QMessageBox::No);
        if (answer == QMessageBox::Yes)
            closeAllWorkspaceWindows();
    }

    registerWindowFactories();
    const LoadFailureGathering oneMessage(*this);
    const Workspace::Batch oneBatch(*m_workspace);
    const QDomElement parent = document.current();
    if (!document.firstChild("SaveableWindow"))
        return true;
    const bool wasRunningSavedQueries = m_runningSavedQueries;
    m_runningSavedQueries = true;
    do {
        // A window's load may leave the cursor anywhere; the walk goes on from its element.
        const QDomElement element = document.current();
        int typeId = -1;
        XmlWindowStates::readWindowTypeId(document, typeId);
        // The title reaches the Window menu: a file's title is kept to a sane length.
        const QString base = WindowSeed::titleBaseOf(XmlWindowStates::readWindowTitle(document));
        if (ISaveableWindow* window = WindowFactories::create(typeId)) {
            XmlWindowStates::load(*window, document);
            if (auto* widget = dynamic_cast<QWidget*>(window))
                setNumberedWindowTitle(widget, base, WindowFactories::titleSuffix(typeId, window));
        }
        document.setCurrent(element);
    } while (document.nextSibling("SaveableWindow"));
    m_runningSavedQueries = wasRunningSavedQueries;
    document.setCurrent(parent);
    return true;
}

void Lumivane::reportSaveFailure(const QString& path, const QString& cause)
{
    QString reason = cause.isEmpty() ? fileWriteError(path) : cause;
    if (reason.isEmpty())
        reason = "The file could not be written.";
    Prompts::instance().message(QMessageBox::Warning, this, "Error",
        QString("Failed to save %1\n%2").arg(path, reason), QMessageBox::Ok);
}

bool Lumivane::isRegularFileOrNothing(const QString& path)
{
    const QFileInfo info(path);
    // A dangling link counts as nothing, as QFileInfo follows links.
    return !info.exists() || info.isFile();
}

QString Lumivane::fileWriteError(const QString& path)
{
    if (QFileInfo(path).isDir())
        return "The path is a folder.";
    // A save file writes beside the target and replaces it only on commit, so opening one and
    // cancelling tests the folder and the name without emptying an existing file.
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return probe.errorString();
    probe.cancelWriting();
    return QString();
}

void Lumivane::on_actionSave_Layout_activated()
{
    QVector<ISaveableWindow*> windows;
    allSaveableWindows(windows);
    if (windows.isEmpty()) {
        Prompts::instance().message(QMessageBox::Information, this, "No Windows",
            "Nothing to save", QMessageBox::Ok);
        return;
    }
    const QString path = askSaveFileName(this, "Save layout", "Layouts",
        "Layouts (*.lvt);;All Files (*.*)", layoutExtension);
    if (path.isEmpty())
        return;

    XmlStateDocument document(layoutRoot);
    writeLayout(document);
    // The save is atomic: a failed one leaves the previous file whole.
    QString cause;
    if (!document.saveFile(path, &cause))
        reportSaveFailure(path, cause);
}

void Lumivane::on_actionLoad_Layout_activated()
{
    const QString path = Prompts::instance().openFileName(this, "Load layout",
        m_mostRecentLayoutPath.isEmpty() ? QString("Layouts") : m_mostRecentLayoutPath,
        QString());
    if (path.isEmpty())
        return;

    XmlStateDocument document(layoutRoot);
    if (!document.loadFile(path)) {
        Prompts::instance().message(QMessageBox::Warning, this, "Error",
            QString("Failed to open %1\n%2").arg(path, document.loadError()), QMessageBox::Ok);
        return;
    }
    // Any root is read: a project holds a whole layout part and loads as a layout.
    const bool loaded = loadLayout(document);
    m_mostRecentLayoutPath = QFileInfo(path).absolutePath();
    if (loaded) {
        Prompts::instance().message(QMessageBox::Information, this, "Layout Loaded",
            "Loaded layout " + path, QMessageBox::Ok);
    }
}
