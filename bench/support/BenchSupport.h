#pragma once
#include <QString>

class Lumivane;

#include <benchmark/benchmark.h>

namespace BenchSupport {
// Writes `rows` rows into a 9-column logger-shaped table "defaultNetworkStatisticsTable" of a
// fresh SQLite file (raw sqlite3 API, one transaction). Timestamps are evenly spaced
// (0, 10, 20, ...) or, when bursty, 99% of the rows fall into the first 1% of the span.
// Returns false on failure.
bool writeStatisticsTable(const QString& path, int rows, bool bursty);

// Path of a cached benchmark database in the system temp folder (made once per machine).
QString cachedStatisticsDatabase(int rows, bool bursty);

// Steps through every row of `query` with the raw sqlite3 API, reading every cell; returns
// the row count (-1 on failure).
int rawFetchAll(const QString& path, const char* query);

// The one main window of a benchmark program, shown and set as g_mainWindow on first use.
Lumivane* mainWindow();

// Peak resident set size of this process so far, in MiB (VmHWM).
double peakMemoryMiB();

// The main window's windows written to a layout file, and such a file loaded back.
void saveLayout(Lumivane* window, const QString& path);
void loadLayout(Lumivane* window, const QString& path);
}

// main() for a benchmark program that needs the Qt application and the "QSQLITELV" driver.
#define LV_BENCHMARK_MAIN()                                                                    \
    int main(int argc, char** argv)                                                            \
    {                                                                                          \
        return BenchSupport::runBenchmarks(argc, argv);                                        \
    }

namespace BenchSupport {
int runBenchmarks(int argc, char** argv);
}
