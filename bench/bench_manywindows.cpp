// Loading a layout of 4,000 bare image viewers against one of 1,000, in the newest program and
// in build 1018: each program's ratio should stay near 4 (time linear in the window count).
// Each load runs in a child process of its own, with its program's build installed and a
// fresh working folder. Needs a display (run under xvfb-run). Prints one line per program.
#include "app/Lumivane.h"
#include "builds/1018/Build1018.h"
#include "builds/newest/NewestBuild.h"
#include "core/Prompts.h"
#include "core/SqliteDriver.h"
#include "core/Workspace.h"
#include "core/xml/XmlStateDocument.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {
enum Program { Newest, B1018 };

// Answers every box with its default (build 1018 says "Layout Loaded"), so that no modal
// dialog waits for a user.
class QuietPrompts : public Prompts
{
public:
    QMessageBox::StandardButton message(QMessageBox::Icon, QWidget*, const QString&,
        const QString&, QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        return QMessageBox::Ok;
    }
    int choice(QMessageBox::Icon, QWidget*, const QString&, const QString&,
        const QStringList&) override
    {
        return 0;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return QString();
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&,
        OverwriteCheck) override
    {
        return QString();
    }
    QString text(QWidget*, const QString&, const QString&, QLineEdit::EchoMode,
        const QString& initial, bool* ok) override
    {
        if (ok)
            *ok = false;
        return initial;
    }
    QString item(QWidget*, const QString&, const QString&, const QStringList& items, int current,
        bool, bool* ok) override
    {
        if (ok)
            *ok = false;
        return items.value(current);
    }
    QColor color(const QColor&, QWidget*) override { return QColor(); }
};

// Opens `windows` image viewers, saves them as a layout, closes them, and loads the layout
// again; returns the load's milliseconds (-1 when not every window came back).
double timeLoad(Program program, int windows)
{
    int argc = 1;
    char name[] = "bench_manywindows";
    char* argv[] = { name, nullptr };
    QApplication app(argc, argv);
    if (program == Newest) {
        NewestBuild::install();
        SqliteDriver::registerDriver();
    } else {
        Build1018::install();
    }
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    static QuietPrompts prompts;
    Prompts::setInstance(&prompts);
    auto* main = new Lumivane;
    g_mainWindow = main;
    WindowHost::setInstance(main);
    main->resize(1200, 900);
    main->show();
    {
        // Opened as a layout opens them, so that only the load is slow where it is slow.
        const Workspace::Batch batch(*main->workspace());
        for (int i = 0; i < windows; ++i)
            main->createImageViewer();
    }
    QApplication::processEvents();
    const QString path = folder.filePath("windows.lvt");
    MainWindowFiles1018* files = MainWindowFiles1018::of(*main);
    if (program == Newest) {
        XmlStateDocument document("Layout");
        main->writeLayout(document);
        document.saveFile(path);
    } else if (!files || !files->saveLayout(path)) {
        return -1;
    }
    if (program == Newest)
        main->closeAllWorkspaceWindows();
    else
        files->closeAllWorkspaceWindows();
    QApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    if (program == Newest) {
        XmlStateDocument document("Layout");
        document.loadFile(path);
        main->loadLayout(document);
    } else {
        files->loadLayout(path);
    }
    QApplication::processEvents();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const bool all = main->workspace()->windowList().size() == windows
        && main->menuWindows->actions().size() > windows;
    return all ? ms : -1;
}

double inChild(Program program, int windows)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const double ms = timeLoad(program, windows);
        (void)!write(pipeEnds[1], &ms, sizeof ms);
        // No destructors: the main window would write its settings file.
        _exit(0);
    }
    close(pipeEnds[1]);
    double ms = -1;
    if (read(pipeEnds[0], &ms, sizeof ms) != sizeof ms)
        ms = -1;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return ms;
}
}

int main(int argc, char** argv)
{
    const int small = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int large = argc > 2 ? std::atoi(argv[2]) : 4000;
    // A third argument names the one program to measure.
    const char* only = argc > 3 ? argv[3] : nullptr;
    const struct
    {
        Program program;
        const char* name;
    } programs[] = { { Newest, "lumivane" }, { B1018, "lumivane-build-1018" } };
    int failures = 0;
    for (const auto& entry : programs) {
        if (only && std::strcmp(only, entry.name) != 0)
            continue;
        const double a = inChild(entry.program, small);
        const double b = inChild(entry.program, large);
        if (a <= 0 || b <= 0) {
            std::printf("%-20s failed (%.0f ms, %.0f ms)\n", entry.name, a, b);
            ++failures;
            continue;
        }
        std::printf("%-20s %d windows %8.0f ms, %d windows %8.0f ms, ratio %.2f (linear: %.2f)\n",
            entry.name, small, a, large, b, b / a, double(large) / small);
        std::fflush(stdout);
    }
    return failures ? 1 : 0;
}
