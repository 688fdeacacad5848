/*
 * Measures the address space in use from /proc/self/statm and the memory left from the physical
 * page count and the address-space limit. These measurements budget one result's growth: start
 * samples usage and sets the budget to half of what is left, and exceeded samples again every
 * SampleRows rows.
 */
#include "core/ResultMemoryBound.h"

#include <cstdio>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace {
qint64 addressSpaceInUse()
{
    long pages = 0;
    // The first field of statm is the total size in pages; a file that cannot be read counts as no
    // use.
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return qint64(pages) * sysconf(_SC_PAGESIZE);
}

// What the process may still take: at most half the physical memory, and no more than its
// address-space limit leaves.
qint64 memoryAvailable(qint64 inUse)
{
    qint64 bytes = std::numeric_limits<qint64>::max();
    const long pages = sysconf(_SC_PHYS_PAGES);
    if (pages > 0)
        bytes = qint64(pages) * sysconf(_SC_PAGESIZE) / 2;
    rlimit limit {};
    // Without a finite limit only the half of physical memory applies; a limit already below usage
    // gives 0 through qMax.
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = qMin(bytes, qint64(limit.rlim_cur) - inUse);
    return qMax<qint64>(0, bytes);
}
}

void ResultMemoryBound::start()
{
    m_usageSampled = addressSpaceInUse();
    m_sampledAtRow = 0;
    m_usageAtStart = m_usageSampled;
    m_budget = memoryAvailable(m_usageSampled) / 2;
    m_started = true;
}

bool ResultMemoryBound::exceeded(int rows, qint64 valueBytes, qint64 growth)
{
    if (!m_started)
        start();
    if (rows - m_sampledAtRow >= SampleRows || rows < m_sampledAtRow) {
        m_usageSampled = addressSpaceInUse();
        m_sampledAtRow = rows;
    }
    const qint64 projected = (m_usageSampled - m_usageAtStart) + growth;
    return valueBytes > MaxValueBytes || projected > m_budget;
}

QString ResultMemoryBound::outOfMemoryText(int rows, int columns)
{
    return QStringLiteral("out of memory: the result has more than %1 rows of %2 columns")
        .arg(rows)
        .arg(columns);
}
