// Hashing image cells against a plain memcpy of the same bytes, and saving and loading a large
// XML state document.
#include "BenchSupport.h"

#include "core/SuperFastHash.h"
#include "core/xml/XmlStateDocument.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>

namespace {
// 64 MiB is 67,108,864 bytes, which divides by 4, so kBytes / 4 quint32 words fill the buffer
// exactly.
const int kBytes = 64 * 1024 * 1024;

QByteArray randomBytes()
{
    QByteArray bytes(kBytes, Qt::Uninitialized);
    // The fixed seed gives both byte benchmarks the same input on every run.
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), kBytes / 4);
    return bytes;
}

void BM_SuperFastHash64MiB(benchmark::State& state)
{
    const QByteArray bytes = randomBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(superFastHash(bytes.constData(), bytes.size()));
    state.SetBytesProcessed(state.iterations() * qint64(kBytes));
}

void BM_Memcpy64MiB(benchmark::State& state)
{
    const QByteArray bytes = randomBytes();
    // The destination is allocated before the loop, so only the copy itself is timed.
    QByteArray copy(kBytes, Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.constData(), kBytes);
        // Makes the copied bytes count as observed memory, so the copy cannot be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * qint64(kBytes));
}

const int kElements = 100000;

// Writes keys key0 to key99999, each holding its own index as the value.
void writeDocument(XmlStateDocument& document)
{
    for (int i = 0; i < kElements; ++i)
        document.writeInt(QString("key%1").arg(i), i);
}

void BM_XmlSave100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/state.xml";
    for (auto _ : state) {
        // A fresh document in each iteration means that building the 100,000 elements is timed
        // along with the save.
        XmlStateDocument document("Layout");
        writeDocument(document);
        benchmark::DoNotOptimize(document.saveFile(path));
    }
}

void BM_XmlLoad100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/state.xml";
    {
        XmlStateDocument document("Layout");
        writeDocument(document);
        document.saveFile(path);
    }
    for (auto _ : state) {
        XmlStateDocument document("Layout");
        document.loadFile(path);
        int value = 0;
        // Read the last keys, which a first-child search finds only at the end.
        document.readInt(QString("key%1").arg(kElements - 1), value, "0");
        benchmark::DoNotOptimize(value);
    }
}
}

BENCHMARK(BM_SuperFastHash64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy64MiB)->Unit(benchmark::kMillisecond);
// Both XML benchmarks are fixed at three iterations, since each one writes or parses all 100,000
// elements.
BENCHMARK(BM_XmlSave100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_XmlLoad100k)->Unit(benchmark::kMillisecond)->Iterations(3);

LV_BENCHMARK_MAIN()
