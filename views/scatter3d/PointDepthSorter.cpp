#include "views/scatter3d/PointDepthSorter.h"

#include <cmath>
#include <cstring>

PointDepthSorter::PointDepthSorter(int capacity, float eyeX, float eyeY, float eyeZ,
    float viewX, float viewY, float viewZ)
    : m_eye { eyeX, eyeY, eyeZ }
    , m_view { viewX, viewY, viewZ }
    , m_entries(capacity > 0 ? std::size_t(capacity) : 0)
{
}

void PointDepthSorter::addPoint(const DepthSortedPoint& point)
{
    if (m_count >= int(m_entries.size()))
        return;
    DepthSortedPoint& entry = m_entries[m_count++];
    entry = point;
    entry.depth = m_view[0] * (point.x - m_eye[0]) + m_view[1] * (point.y - m_eye[1])
        + m_view[2] * (point.z - m_eye[2]);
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

void sortIndicesByDepthDescending(const float* keys, int n, std::vector<uint32_t>& order)
{
    order.resize(n > 0 ? std::size_t(n) : 0);
    if (n <= 0)
        return;
    // Three passes of 11 bits over (key, index) pairs.
    std::vector<uint64_t> a(n);
    std::vector<uint64_t> b(n);
    for (int i = 0; i < n; ++i)
        a[i] = (uint64_t(descendingKey(keys[i])) << 32) | uint32_t(i);
    const int bits = 11;
    const uint32_t mask = (1u << bits) - 1;
    uint32_t counts[3][1u << 11];
    std::memset(counts, 0, sizeof counts);
    for (int i = 0; i < n; ++i) {
        const uint32_t k = uint32_t(a[i] >> 32);
        ++counts[0][k & mask];
        ++counts[1][(k >> bits) & mask];
        ++counts[2][k >> (2 * bits)];
    }
    uint64_t* from = a.data();
    uint64_t* to = b.data();
    for (int pass = 0; pass < 3; ++pass) {
        uint32_t* c = counts[pass];
        // Skip a pass in which every key has the same digit (equal depths, say).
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
    for (int i = 0; i < n; ++i)
        order[i] = uint32_t(from[i]);
}

void PointDepthSorter::sortAndBatch()
{
    m_batchStarts.clear();
    if (m_count == 0)
        return;
    std::vector<float> depths(m_count);
    for (int i = 0; i < m_count; ++i)
        depths[i] = m_entries[i].depth;
    std::vector<uint32_t> order;
    sortIndicesByDepthDescending(depths.data(), m_count, order);
    std::vector<DepthSortedPoint> sorted(m_count);
    for (int i = 0; i < m_count; ++i)
        sorted[i] = m_entries[order[i]];
    m_entries.swap(sorted);

    m_batchStarts.push_back(0);
    for (int i = 1; i < m_count; ++i)
        if (m_entries[i].source != m_entries[i - 1].source)
            m_batchStarts.push_back(i);
    m_batchStarts.push_back(m_count);
}
