#include "core/SuperFastHash.h"

namespace {
const int BlockSize = 65536;

// The published code reads 16-bit words natively on a little-endian machine.
inline quint32 get16bits(const char* d)
{
    return quint32(quint8(d[0])) | (quint32(quint8(d[1])) << 8);
}

// The tail bytes are signed, as in the published code; the shifts are done on the unsigned
// pattern so that negative values behave as there without undefined shifts.
inline quint32 signedByte(char c)
{
    return quint32(qint32(static_cast<signed char>(c)));
}
}

quint32 superFastHashIncremental(const char* data, int length, quint32 hash)
{
    if (length <= 0 || !data)
        return 0;

    const int rem = length & 3;
    for (int words = length >> 2; words > 0; --words) {
        hash += get16bits(data);
        const quint32 tmp = (get16bits(data + 2) << 11) ^ hash;
        hash = (hash << 16) ^ tmp;
        data += 4;
        hash += hash >> 11;
    }

    switch (rem) {
    case 3:
        hash += get16bits(data);
        hash ^= hash << 16;
        hash ^= signedByte(data[2]) << 18;
        hash += hash >> 11;
        break;
    case 2:
        hash += get16bits(data);
        hash ^= hash << 11;
        hash += hash >> 17;
        break;
    case 1:
        hash += signedByte(data[0]);
        hash ^= hash << 10;
        hash += hash >> 1;
        break;
    }

    hash ^= hash << 3;
    hash += hash >> 5;
    hash ^= hash << 4;
    hash += hash >> 17;
    hash ^= hash << 25;
    hash += hash >> 6;
    return hash;
}

quint32 superFastHash(const char* data, int length)
{
    if (length <= 0 || !data)
        return 0;
    quint32 hash = quint32(length);
    for (int offset = 0; offset < length; offset += BlockSize) {
        const int block = qMin(BlockSize, length - offset);
        hash = superFastHashIncremental(data + offset, block, hash);
    }
    return hash;
}
