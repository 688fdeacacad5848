#pragma once
#include <QtGlobal>

// Paul Hsieh's SuperFastHash, applied in blocks of 65,536 bytes: the running hash starts as
// the length and each block (the last one possibly shorter) is hashed with it as the initial
// value, final avalanche included. Below 65,536 bytes this is the published hash itself.
// An empty input or a null pointer hashes to 0.
quint32 superFastHash(const char* data, int length);

// One block of the above: the published algorithm with `hash` in place of the length as the
// initial value. A length of 0 or less or a null pointer gives 0.
quint32 superFastHashIncremental(const char* data, int length, quint32 hash);
