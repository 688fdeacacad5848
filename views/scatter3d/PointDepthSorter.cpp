#include "views/scatter3d/PointDepthSorter.h"

#include <cmath>
#include <cstring>

PointDepthSorter::PointDepthSorter(int capacity, float eyeX, float eyeY, float eyeZ,
    float viewX, float viewY, float viewZ)
    : m_eye { eyeX, eyeY, eyeZ }
    , m_view { viewX, viewY, viewZ }
    , m_entries(capacity > 0 ? std::size_t(capacity) : 0)
    , m_depths(capacity > 0 ? std::size_t(capacity) : 0)
{
}

void PointDepthSorter::addPoint(const DepthSortedPoint& point)
{
    if (m_count >= int(m_entries.size()))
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
    std::vector<uint64_t> a;
    std::vector<uint64_t> b;
    std::vector<DepthSortedPoint> gathered;
    std::vector<int> starts;
};

SortScratch& scratch()
{
    static thread_local SortScratch s;
    return s;
}

// Stable LSD radix sort of (key << 32 | index) pairs, three passes of 11 bits; a pass in which
// every key has the same digit (equal depths, say) is skipped. The last pass that runs hands
// each pair, in its final place, to `place` (position, index) instead of writing it, so a
// gather costs no pass of its own.
template <class KeyOf, class Place>
void radixSortPairs(int n, KeyOf keyOf, Place place, std::vector<uint64_t>& a, std::vector<uint64_t>& b)
{
    if (a.size() < std::size_t(n))
        a.resize(n);
    if (b.size() < std::size_t(n))
        b.resize(n);
    const int bits = 11;
    const uint32_t mask = (1u << bits) - 1;
    uint32_t counts[3][1u << 11];
    std::memset(counts, 0, sizeof counts);
    uint64_t* from = a.data();
    uint64_t* to = b.data();
    for (int i = 0; i < n; ++i) {
        const uint32_t k = descendingKey(keyOf(i));
        from[i] = (uint64_t(k) << 32) | uint32_t(i);
        ++counts[0][k & mask];
        ++counts[1][(k >> bits) & mask];
        ++counts[2][k >> (2 * bits)];
    }
    bool needed[3];
    int last = -1;
    for (int pass = 0; pass < 3; ++pass) {
        needed[pass] = true;
        for (uint32_t d = 0; d <= mask; ++d)
            if (counts[pass][d] == uint32_t(n)) {
                needed[pass] = false;
                break;
            }
        if (needed[pass])
            last = pass;
    }
    if (last < 0) {
        for (int i = 0; i < n; ++i)
            place(i, uint32_t(from[i]));
        return;
    }
    for (int pass = 0; pass <= last; ++pass) {
        if (!needed[pass])
            continue;
        uint32_t* c = counts[pass];
        uint32_t sum = 0;
        for (uint32_t d = 0; d <= mask; ++d) {
            const uint32_t t = c[d];
            c[d] = sum;
            sum += t;
        }
        const int shift = 32 + pass * bits;
        if (pass == last) {
            for (int i = 0; i < n; ++i) {
                const uint64_t v = from[i];
                place(int(c[(v >> shift) & mask]++), uint32_t(v));
            }
            return;
        }
        for (int i = 0; i < n; ++i) {
            const uint64_t v = from[i];
            to[c[(v >> shift) & mask]++] = v;
        }
        std::swap(from, to);
    }
}

}

void sortIndicesByDepthDescending(const float* keys, int n, std::vector<uint32_t>& order)
{
    order.resize(n > 0 ? std::size_t(n) : 0);
    if (n <= 0)
        return;
    SortScratch& s = scratch();
    uint32_t* out = order.data();
    radixSortPairs(
        n, [keys](int i) { return keys[i]; }, [out](int at, uint32_t index) { out[at] = index; }, s.a, s.b);
}

void PointDepthSorter::sortAndBatch()
{
    m_batchStarts.clear();
    if (m_count == 0)
        return;
    const int n = m_count;
    SortScratch& s = scratch();
    if (s.a.size() < std::size_t(n))
        s.a.resize(n);
    if (s.b.size() < std::size_t(n))
        s.b.resize(n);
    if (s.gathered.size() < std::size_t(n))
        s.gathered.resize(n);
    if (s.starts.size() < std::size_t(n) + 1)
        s.starts.resize(std::size_t(n) + 1);

    // Radix passes over (key, index) pairs, 11 bits each; a pass whose digit is the same for
    // every key (equal depths, say) is skipped.
    const int bits = 11;
    const uint32_t mask = (1u << bits) - 1;
    uint32_t counts[3][1u << 11];
    std::memset(counts, 0, sizeof counts);
    const DepthSortedPoint* entries = m_entries.data();
    const float* depths = m_depths.data();
    uint64_t* from = s.a.data();
    uint64_t* to = s.b.data();
    for (int i = 0; i < n; ++i) {
        const uint32_t k = descendingKey(depths[i]);
        from[i] = (uint64_t(k) << 32) | uint32_t(i);
        ++counts[0][k & mask];
        ++counts[1][(k >> bits) & mask];
        ++counts[2][k >> (2 * bits)];
    }
    for (int pass = 0; pass < 3; ++pass) {
        uint32_t* c = counts[pass];
        bool trivial = false;
        for (uint32_t d = 0; d <= mask; ++d)
            if (c[d] == uint32_t(n)) {
                trivial = true;
                break;
            }
        if (trivial)
            continue;
        uint32_t sum = 0;
        for (uint32_t d = 0; d <= mask; ++d) {
            const uint32_t t = c[d];
            c[d] = sum;
            sum += t;
        }
        const int shift = 32 + pass * bits;
        for (int i = 0; i < n; ++i) {
            const uint64_t v = from[i];
            to[c[(v >> shift) & mask]++] = v;
        }
        std::swap(from, to);
    }

    // One gather in sorted order (the reads ahead are prefetched), finding the batches on the
    // way; the sorted array becomes the entries and the old one the next sort's scratch.
    DepthSortedPoint* out = s.gathered.data();
    int* starts = s.starts.data();
    const int ahead = 32;
    out[0] = entries[uint32_t(from[0])];
    starts[0] = 0;
    int batches = 1;
    for (int i = 1; i < n; ++i) {
        if (i + ahead < n)
            __builtin_prefetch(&entries[uint32_t(from[i + ahead])]);
        out[i] = entries[uint32_t(from[i])];
        // Branch-free: sets can alternate at random.
        starts[batches] = i;
        batches += out[i].source != out[i - 1].source;
    }
    starts[batches++] = n;
    m_entries.swap(s.gathered);
    m_batchStarts.assign(starts, starts + batches);
}
