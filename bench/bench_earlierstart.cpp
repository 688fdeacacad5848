// Start of each earlier program (main window constructed, shown and painted once) with a
// "RecentProjects.dat" of 1,000,000 empty entries (4 MB) against an ordinary start without
// the file, alternating in the same run; the ratios of the median starts are printed at the
// end (and are the "ratio" counters). Each iteration is one start of each kind. The main window opens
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
#include <algorithm>
#include <map>
#include <vector>

#include "app/Lumivane.h"
#include "builds/1012/Build1012.h"
#include "builds/1018/Build1018.h"
#include "core/WindowHost.h"

namespace {

const int kEntries = 1000000;

enum Program { B1018 = 0, B1012 = 1 };
const char* const kProgramNames[] = { "lumivane-build-1018", "lumivane-build-1012" };

// Median seconds per start, by (program, long list).
std::map<std::pair<int, bool>, double>& medians()
{
    static std::map<std::pair<int, bool>, double> seconds;
    return seconds;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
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

// Ordinary starts and starts with the long list alternate, so that both meet the same load of
// the machine.
void BM_Start(benchmark::State& state)
{
    const int program = int(state.range(0));
    if (program == B1018)
        Build1018::install();
    else
        Build1012::install();
    QTemporaryDir ordinaryDir;
    QTemporaryDir longListDir;
    if (!ordinaryDir.isValid() || !longListDir.isValid() || !prepareFolder(ordinaryDir, false)
        || !prepareFolder(longListDir, true)) {
        state.SkipWithError("cannot write the working folders");
        return;
    }
    const QString previous = QDir::currentPath();
    int menuEntries = 0;
    // The first window of a process loads fonts and styles; neither case pays for that.
    QDir::setCurrent(ordinaryDir.path());
    startOnce(menuEntries);
    std::vector<double> ordinary;
    std::vector<double> longList;
    for (auto _ : state) {
        QDir::setCurrent(ordinaryDir.path());
        ordinary.push_back(startOnce(menuEntries));
        QDir::setCurrent(longListDir.path());
        longList.push_back(startOnce(menuEntries));
    }
    QDir::setCurrent(previous);
    medians()[{ program, false }] = median(ordinary);
    medians()[{ program, true }] = median(longList);
    state.counters["menu entries"] = menuEntries;
    state.counters["ratio"] = median(ordinary) > 0 ? median(longList) / median(ordinary) : 0;
    state.SetLabel(kProgramNames[program]);
}

}

BENCHMARK(BM_Start)->Arg(B1018)->Arg(B1012)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (int program : { B1018, B1012 }) {
        const auto ordinary = medians().find({ program, false });
        const auto longList = medians().find({ program, true });
        if (ordinary == medians().end() || longList == medians().end() || ordinary->second <= 0)
            continue;
        std::printf("%s: start with 1,000,000 recent entries / ordinary start = %.2f "
                    "(%.1f ms / %.1f ms)\n",
            kProgramNames[program], longList->second / ordinary->second,
            longList->second * 1e3, ordinary->second * 1e3);
    }
    return 0;
}
