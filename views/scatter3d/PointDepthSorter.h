#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ScatterPointSet;

// One sorted point, laid out so that an array of them feeds OpenGL's interleaved vertex
// (offset 0) and colour (offset 12) arrays with the entry size as stride. Aligned to its size so
// that no entry straddles two cache lines: the sort gathers them in random order.
struct alignas(32) DepthSortedPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char alpha = 0;
    const ScatterPointSet* source = nullptr;
    float depth = 0.0f;
};

// Blocks of 2 MiB and more come in huge pages where the system offers them: the sort writes
// and reads them in scattered order, and 4 KiB pages would cost a TLB miss at nearly every step.
void* allocateSortBlock(std::size_t bytes, std::size_t alignment);
void freeSortBlock(void* block);

template <class T>
struct SortBlockAllocator
{
    using value_type = T;
    SortBlockAllocator() = default;
    template <class U>
    SortBlockAllocator(const SortBlockAllocator<U>&) { }
    T* allocate(std::size_t n) { return static_cast<T*>(allocateSortBlock(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t) { freeSortBlock(p); }
    template <class U>
    bool operator==(const SortBlockAllocator<U>&) const { return true; }
    template <class U>
    bool operator!=(const SortBlockAllocator<U>&) const { return false; }
};

template <class T>
using SortBlock = std::vector<T, SortBlockAllocator<T>>;

// Orders the points of one repaint from the farthest to the nearest along the view direction
// and cuts them into batches of consecutive points of the same set. Sorting is a stable radix
// sort of the float depths (linear time whatever the input: equal and ascending depths
// included); NaN depths count as nearest.
class PointDepthSorter
{
public:
    PointDepthSorter(int capacity, float eyeX, float eyeY, float eyeZ, float viewX, float viewY,
        float viewZ);
    ~PointDepthSorter();
    PointDepthSorter(const PointDepthSorter&) = delete;
    PointDepthSorter& operator=(const PointDepthSorter&) = delete;

    // Ignored once the capacity is reached.
    void addPoint(const DepthSortedPoint& point);
    void sortAndBatch();

    int count() const { return m_count; }
    int capacity() const { return m_capacity; }
    int batchCount() const { return m_batchStarts.empty() ? 0 : int(m_batchStarts.size()) - 1; }
    int batchSize(int batch) const { return m_batchStarts[batch + 1] - m_batchStarts[batch]; }
    DepthSortedPoint* batchStart(int batch) { return &m_entries[m_batchStarts[batch]]; }
    const DepthSortedPoint* entries() const { return m_entries.data(); }

private:
    float m_eye[3];
    float m_view[3];
    // Both blocks are taken from this thread's spares and given back: a sorter is made every
    // repaint, and fresh blocks would cost a page fault per page every time.
    SortBlock<DepthSortedPoint> m_entries;
    // The depths again, densely, so that the sort reads 4 bytes per point instead of an entry.
    SortBlock<float> m_depths;
    int m_capacity = 0;
    int m_count = 0;
    std::vector<int> m_batchStarts;
};

// The permutation that orders `keys` from the largest to the smallest (stable; NaN last),
// written to `order`. Exposed for the tests and the benchmark.
void sortIndicesByDepthDescending(const float* keys, int n, std::vector<uint32_t>& order);
