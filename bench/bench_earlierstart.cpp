// Start of each earlier program (main window constructed, shown and painted once) with a
// "RecentProjects.dat" of 1,000,000 empty entries (4 MB) against an ordinary start without
// the file, both in the same run; the ratios are printed at the end. The main window opens
// no GL window, so the bench runs on Qt's offscreen platform unless another is named
// (QT_QPA_PLATFORM).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

#include "app/Lumivane.h"
#include "builds/1012/Build1012.h"
#include "builds/1018/Build1018.h"
#include "core/WindowHost.h"

namespace {

const int kEntries = 1000000;

enum Program { B1018 = 0, B1012 = 1 };
const char* const kProgramNames[] = { "lumivane-build-1018", "lumivane-build-1012" };

// Mean seconds per start, by (program, long list).
std::map<std::pair<int, bool>, double>& means()
{
    static std::map<std::pair<int, bool>, double> seconds;
    return seconds;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A working folder with the startup tips off and, when asked, the long recent list.
bool prepareFolder(const QTemporaryDir& dir, bool longList)
{
    if (!writeFile(dir.filePath("AppSettings.dat"), QByteArray(1, '\0')))
        return false;
    if (!longList)
        return true;
    // The count, then every entry an empty string (a zero length).
    QByteArray bytes(4 + 4 * kEntries, '\0');
    qToBigEndian<qint32>(kEntries, bytes.data());
    return writeFile(dir.filePath("RecentProjects.dat"), bytes);
}

// Constructs and shows the main window in the working folder; returns the seconds until it has
// painted, and the entries of its Recent Projects menu.
double startOnce(int& menuEntries)
{
    QElapsedTimer timer;
    timer.start();
    double seconds = 0;
    {
        Lumivane window;
        g_mainWindow = &window;
        WindowHost::setInstance(&window);
        window.show();
        QApplication::processEvents();
        window.repaint();
        seconds = timer.nsecsElapsed() / 1e9;
        menuEntries = window.menu_Recent_Projects->actions().size();
    }
    g_mainWindow = nullptr;
    WindowHost::setInstance(nullptr);
    return seconds;
}

void BM_Start(benchmark::State& state)
{
    const int program = int(state.range(0));
    const bool longList = state.range(1) != 0;
    if (program == B1018)
        Build1018::install();
    else
        Build1012::install();
    QTemporaryDir dir;
    if (!dir.isValid() || !prepareFolder(dir, longList)) {
        state.SkipWithError("cannot write the working folder");
        return;
    }
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    int menuEntries = 0;
    // The first window of a process loads fonts and styles; neither case pays for that.
    startOnce(menuEntries);
    double total = 0;
    int starts = 0;
    for (auto _ : state) {
        total += startOnce(menuEntries);
        ++starts;
    }
    state.counters["menu entries"] = menuEntries;
    QDir::setCurrent(previous);
    means()[{ program, longList }] = starts > 0 ? total / starts : 0;
    state.SetLabel(std::string(kProgramNames[program])
        + (longList ? ", 1,000,000 recent entries" : ", ordinary"));
}

}

BENCHMARK(BM_Start)
    ->Args({ B1018, 0 })
    ->Args({ B1018, 1 })
    ->Args({ B1012, 0 })
    ->Args({ B1012, 1 })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int program : { B1018, B1012 }) {
        const auto ordinary = means().find({ program, false });
        const auto longList = means().find({ program, true });
        if (ordinary == means().end() || longList == means().end() || ordinary->second <= 0)
            continue;
        std::printf("%s: start with 1,000,000 recent entries / ordinary start = %.2f "
                    "(%.1f ms / %.1f ms)\n",
            kProgramNames[program], longList->second / ordinary->second,
            longList->second * 1e3, ordinary->second * 1e3);
    }
    return 0;
}
