#include "core/ISaveableWindow.h"

#include <QMainWindow>
#include <QMdiSubWindow>

#include "core/Workspace.h"
#include "core/MainWindowState.h"
#include "core/XmlStateDocument.h"

ISaveableWindow* ISaveableWindow::s_firstWindow = nullptr;

ISaveableWindow::ISaveableWindow()
{
    ISaveableWindow** link = &s_firstWindow;
    while (*link)
        link = &(*link)->nextWindow;
    *link = this;
}

ISaveableWindow::~ISaveableWindow()
{
    for (ISaveableWindow** link = &s_firstWindow; *link; link = &(*link)->nextWindow) {
        if (*link == this) {
            *link = nextWindow;
            break;
        }
    }
}

void ISaveableWindow::writeWindowTypeId(XmlStateDocument& document)
{
    document.writeInt(QStringLiteral("WindowTypeId"), windowTypeId());
}

void ISaveableWindow::writeWindowTitle(XmlStateDocument& document, QWidget* window)
{
    document.writeString(QStringLiteral("WindowTitle"), window->windowTitle());
}

void ISaveableWindow::writeVersionNumber(XmlStateDocument& document)
{
    document.writeInt(QStringLiteral("VersionNumber"), versionNumber());
}

QString ISaveableWindow::readWindowTitle(XmlStateDocument& document)
{
    QString title;
    document.readString(QStringLiteral("WindowTitle"), title,
        QStringLiteral("Unknown window title"));
    return title;
}

void ISaveableWindow::readWindowTypeId(XmlStateDocument& document, int& id)
{
    document.readInt(QStringLiteral("WindowTypeId"), id, QStringLiteral("-1"));
}

void ISaveableWindow::readVersionNumber(XmlStateDocument& document, int& version)
{
    document.readInt(QStringLiteral("VersionNumber"), version, QStringLiteral("-1"));
}

void allSaveableWindows(QVector<ISaveableWindow*>& windows)
{
    windows.clear();
    for (ISaveableWindow* window = ISaveableWindow::firstWindow(); window;
         window = window->nextWindow)
        windows.append(window);
}

void ISaveableWindow::writeGeometry(XmlStateDocument& document, QMainWindow* window)
{
    const QWidget* frame = Workspace::frameOf(window);
    document.writeByteArray("geo_data", (frame ? frame : window)->saveGeometry());
    document.writeByteArray("layout_data", window->saveState(0));
}

void ISaveableWindow::readGeometry(XmlStateDocument& document, QMainWindow* window)
{
    QByteArray geometry;
    QByteArray state;
    document.readByteArray("geo_data", geometry, false);
    document.readByteArray("layout_data", state, false);
    QWidget* frame = Workspace::frameOf(window);
    // Qt crashes or spins on damaged geometry or state from a file; such input is skipped.
    MainWindowState::restoreGeometry(frame ? frame : window, geometry);
    MainWindowState::restore(window, state, 0);
}
