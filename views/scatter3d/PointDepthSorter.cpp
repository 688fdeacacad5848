#include "views/scatter3d/PointDepthSorter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void PointDepthSorter::addPoint(const DepthSortedPoint& point)
{
    if (m_count >= m_capacity)
        return;
    DepthSortedPoint& entry = m_entries[m_count];
    entry = point;
    entry.depth = m_view[0] * (point.x - m_eye[0]) + m_view[1] * (point.y - m_eye[1])
        + m_view[2] * (point.z - m_eye[2]);
    m_depths[m_count++] = entry.depth;
}

namespace {

// Maps a float to an unsigned key whose ascending order is the float's descending order;
// NaN maps past every number, so it sorts last (nearest).
inline uint32_t descendingKey(float f)
{
    if (std::isnan(f))
        return 0xFFFFFFFFu;
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    // Ascending order of floats as unsigned: flip all bits of negatives, the sign of others.
    const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    const uint32_t key = ~ascending;
    return key == 0xFFFFFFFFu ? 0xFFFFFFFEu : key;
}

}

namespace {

// Scratch of the sorts on this thread, kept between repaints: the sorter is made anew every
// repaint, and fresh large blocks would cost a page fault per 4 KiB every time.
struct SortScratch
{
    SortBlock<uint32_t> keys;
    SortBlock<uint32_t> order;
    SortBlock<uint64_t> pairsA;
    SortBlock<uint64_t> pairsB;
    SortBlock<DepthSortedPoint> gathered;
    SortBlock<int> starts;
    SortBlock<uint32_t> counts;
    // Given back by sorters that are gone.
    SortBlock<DepthSortedPoint> spareEntries;
    SortBlock<float> spareDepths;
};

SortScratch& scratch()
{
    static thread_local SortScratch s;
    return s;
}

template <class T>
T* atLeast(SortBlock<T>& v, int n)
{
    if (v.size() < std::size_t(n))
        v.resize(std::size_t(n));
    return v.data();
}

// The stable ascending order of the descending keys of `depths`, written as indices to
// `order`, or false when the input already is in that order. One read makes the keys and every
// digit's histogram; a digit shared by every key (equal depths, say) costs no pass. Passes
// between the first and the last move (key, index) pairs, so that each bucket is one write
// stream; the first reads the keys with implied indices, the last writes bare indices.
template <int Bits>
bool radixOrder(const float* depths, int n, SortScratch& s, uint32_t* order)
{
    constexpr int digits = (32 + Bits - 1) / Bits;
    constexpr uint32_t buckets = 1u << Bits;
    constexpr uint32_t mask = buckets - 1;
    uint32_t* keys = atLeast(s.keys, n);
    uint32_t* counts = atLeast(s.counts, int(digits * buckets));
    std::memset(counts, 0, sizeof(uint32_t) * digits * buckets);
    for (int i = 0; i < n; ++i) {
        const uint32_t k = descendingKey(depths[i]);
        keys[i] = k;
        for (int digit = 0; digit < digits; ++digit)
            ++counts[digit * buckets + ((k >> (digit * Bits)) & mask)];
    }
    int passes[digits];
    int passCount = 0;
    for (int digit = 0; digit < digits; ++digit) {
        uint32_t* c = counts + digit * buckets;
        bool shared = false;
        uint32_t sum = 0;
        for (uint32_t d = 0; d < buckets; ++d) {
            const uint32_t t = c[d];
            shared |= t == uint32_t(n);
            c[d] = sum;
            sum += t;
        }
        if (!shared)
            passes[passCount++] = digit;
    }
    if (passCount == 0)
        return false;
    if (passCount == 1) {
        uint32_t* c = counts + passes[0] * buckets;
        const int shift = passes[0] * Bits;
        for (int i = 0; i < n; ++i)
            order[c[(keys[i] >> shift) & mask]++] = uint32_t(i);
        return true;
    }
    uint64_t* from = atLeast(s.pairsA, n);
    uint64_t* to = atLeast(s.pairsB, n);
    {
        uint32_t* c = counts + passes[0] * buckets;
        const int shift = passes[0] * Bits;
        for (int i = 0; i < n; ++i) {
            const uint32_t k = keys[i];
            from[c[(k >> shift) & mask]++] = (uint64_t(k) << 32) | uint32_t(i);
        }
    }
    for (int p = 1; p < passCount - 1; ++p) {
        uint32_t* c = counts + passes[p] * buckets;
        const int shift = 32 + passes[p] * Bits;
        for (int i = 0; i < n; ++i) {
            const uint64_t v = from[i];
            to[c[(v >> shift) & mask]++] = v;
        }
        std::swap(from, to);
    }
    uint32_t* c = counts + passes[passCount - 1] * buckets;
    const int shift = 32 + passes[passCount - 1] * Bits;
    for (int i = 0; i < n; ++i) {
        const uint64_t v = from[i];
        order[c[(v >> shift) & mask]++] = uint32_t(v);
    }
    return true;
}

// Large sets take two passes of 16-bit digits; small ones three of 11 bits, whose histograms
// cost less to clear than the set costs to sort.
bool radixOrder(const float* depths, int n, SortScratch& s, uint32_t* order)
{
    return n >= (1 << 16) ? radixOrder<16>(depths, n, s, order) : radixOrder<11>(depths, n, s, order);
}

// Copies one 32-byte entry past the caches: the sorted array is written once and read next by
// the GL arrays, so reading its old lines in first would only double the traffic.
inline void streamEntry(DepthSortedPoint* to, const DepthSortedPoint* from)
{
#if defined(__SSE2__)
    const __m128i* f = reinterpret_cast<const __m128i*>(from);
    __m128i* t = reinterpret_cast<__m128i*>(to);
    _mm_stream_si128(t, _mm_load_si128(f));
    _mm_stream_si128(t + 1, _mm_load_si128(f + 1));
#else
    *to = *from;
#endif
}

}

void* allocateSortBlock(std::size_t bytes, std::size_t alignment)
{
    const std::size_t huge = std::size_t(2) << 20;
    if (alignment < 64)
        alignment = 64;
    if (bytes >= huge)
        alignment = huge;
    const std::size_t rounded = (std::max<std::size_t>(bytes, 1) + alignment - 1) / alignment * alignment;
    void* block = std::aligned_alloc(alignment, rounded);
    if (!block)
        throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    if (alignment == huge)
        madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void freeSortBlock(void* block)
{
    std::free(block);
}

PointDepthSorter::PointDepthSorter(int capacity, float eyeX, float eyeY, float eyeZ,
    float viewX, float viewY, float viewZ)
    : m_eye { eyeX, eyeY, eyeZ }
    , m_view { viewX, viewY, viewZ }
    , m_capacity(capacity > 0 ? capacity : 0)
{
    SortScratch& s = scratch();
    m_entries.swap(s.spareEntries);
    m_depths.swap(s.spareDepths);
    if (m_entries.size() < std::size_t(m_capacity))
        m_entries.resize(std::size_t(m_capacity));
    if (m_depths.size() < std::size_t(m_capacity))
        m_depths.resize(std::size_t(m_capacity));
}

PointDepthSorter::~PointDepthSorter()
{
    SortScratch& s = scratch();
    if (m_entries.capacity() > s.spareEntries.capacity())
        m_entries.swap(s.spareEntries);
    if (m_depths.capacity() > s.spareDepths.capacity())
        m_depths.swap(s.spareDepths);
}

void sortIndicesByDepthDescending(const float* keys, int n, std::vector<uint32_t>& order)
{
    order.resize(n > 0 ? std::size_t(n) : 0);
    if (n <= 0)
        return;
    if (!radixOrder(keys, n, scratch(), order.data()))
        for (int i = 0; i < n; ++i)
            order[i] = uint32_t(i);
}

void PointDepthSorter::sortAndBatch()
{
    m_batchStarts.clear();
    if (m_count == 0)
        return;
    const int n = m_count;
    SortScratch& s = scratch();
    int* starts = atLeast(s.starts, n + 1);
    uint32_t* order = atLeast(s.order, n);
    int batches = 1;
    starts[0] = 0;
    if (!radixOrder(m_depths.data(), n, s, order)) {
        // Already back to front (equal depths, say): only the batches are wanted.
        const DepthSortedPoint* entries = m_entries.data();
        for (int i = 1; i < n; ++i) {
            starts[batches] = i;
            batches += entries[i].source != entries[i - 1].source;
        }
    } else {
        // One gather in sorted order (the reads ahead are prefetched), finding the batches on
        // the way; the sorted array becomes the entries and the old one the next sort's scratch.
        const DepthSortedPoint* entries = m_entries.data();
        DepthSortedPoint* out = atLeast(s.gathered, m_capacity);
        const int ahead = 96;
        const ScatterPointSet* previous = entries[order[0]].source;
        for (int i = 0; i < n; ++i) {
            if (i + ahead < n)
                __builtin_prefetch(&entries[order[i + ahead]]);
            const DepthSortedPoint* e = &entries[order[i]];
            streamEntry(&out[i], e);
            // Branch-free: sets can alternate at random.
            starts[batches] = i;
            batches += e->source != previous;
            previous = e->source;
        }
#if defined(__SSE2__)
        _mm_sfence();
#endif
        m_entries.swap(s.gathered);
    }
    starts[batches++] = n;
    m_batchStarts.assign(starts, starts + batches);
}
