/*
 * Stores SQLite result cells column by column in compact typed blocks and reads them back as Qt's
 * SQLite driver would present them. SqliteColumnStore::appendRow hands each column of the
 * statement's current row to SqliteColumn::append, which puts the cell into the column's current
 * block according to its storage class. A block starts Empty, settles on the kind of its first
 * non-null value, and becomes Mixed QVariants when a later cell does not fit. Text shares a
 * column-wide table of distinct values until sharing stops paying; after that, new blocks hold raw
 * bytes. All typed storage is SqlitePodBuffer, which switches to huge-page mappings from 2 MiB on.
 */
#include "core/SqliteColumnStore.h"

#include <sqlite3.h>
#include <sys/mman.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Buffers from this size on get memory of their own in transparent huge pages: a large result
// then costs a few page faults instead of one per 4 KiB, which is most of the time it takes
// to store it.
const size_t HugePage = size_t(2) << 20;

// Returns `capacity` bytes starting on a 2 MiB boundary, or null when mmap fails. The caller
// passes a multiple of HugePage and later unmaps exactly `capacity` bytes from the returned
// address. Example: for 4 MiB, mmap maps 6 MiB; if it lands 1 MiB past a boundary, the 1 MiB
// before `aligned` and the 1 MiB past `aligned + capacity` are unmapped again.
char* mapHuge(size_t capacity)
{
    // Over-map so that the buffer can start on a huge page boundary.
    const size_t length = capacity + HugePage;
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
        -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (begin + HugePage - 1) & ~(uintptr_t(HugePage) - 1);
    if (aligned > begin)
        munmap(mapped, aligned - begin);
    const uintptr_t end = begin + length;
    if (end > aligned + capacity)
        munmap(reinterpret_cast<void*>(aligned + capacity), end - (aligned + capacity));
    // The advice only asks for huge pages and its result is not checked, so the buffer still works
    // when the kernel keeps normal pages.
    madvise(reinterpret_cast<void*>(aligned), capacity, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(aligned);
}
}

SqlitePodBuffer::~SqlitePodBuffer()
{
    release();
}

// Frees memory the way it was obtained: a mapping is unmapped with its full capacity, anything
// else is freed. It leaves the fields as they are, so callers must reset or replace them
// afterwards.
void SqlitePodBuffer::release()
{
    if (m_mapped)
        munmap(m_data, m_capacity);
    else
        std::free(m_data);
}

// From HugePage on, the capacity is rounded up to whole huge pages (3 MiB becomes 4 MiB) and a new
// mapping is made. The m_size used bytes are copied over before the old memory is released. Below
// that, realloc keeps the contents. Callers only ever ask for more than the current capacity, so a
// mapped buffer never falls back to realloc.
void SqlitePodBuffer::setCapacity(size_t capacity)
{
    if (capacity >= HugePage) {
        capacity = (capacity + HugePage - 1) & ~(HugePage - 1);
        char* data = mapHuge(capacity);
        Q_CHECK_PTR(data);
        if (m_size)
            memcpy(data, m_data, m_size);
        release();
        m_data = data;
        m_mapped = true;
    } else {
        char* data = static_cast<char*>(std::realloc(m_data, capacity));
        Q_CHECK_PTR(data);
        m_data = data;
    }
    m_capacity = capacity;
}

// Doubles from the current capacity, or from 64 for an empty buffer, until `needed` fits, so
// appending n bytes in small pieces copies O(n) bytes in total. Example: capacity 64 and needed
// 200 gives 256.
void SqlitePodBuffer::grow(size_t needed)
{
    size_t capacity = m_capacity ? m_capacity : 64;
    while (capacity < needed)
        capacity *= 2;
    setCapacity(capacity);
}

// Never shrinks; a request at or below the current capacity does nothing.
void SqlitePodBuffer::reserve(size_t capacity)
{
    if (capacity > m_capacity)
        setCapacity(capacity);
}

// Exchanges the mapped flag along with the pointer, so each buffer later frees its memory the
// right way. Used to replace contents that were rebuilt in a temporary.
void SqlitePodBuffer::swap(SqlitePodBuffer& other)
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_mapped, other.m_mapped);
}

// Frees the memory and returns to the default state, unlike simply setting m_size to 0.
void SqlitePodBuffer::clear()
{
    release();
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    m_mapped = false;
}

namespace {
// Smallest of 1, 2, 4 or 8 bytes whose signed range holds the value: 100 needs 1, 200 needs 2,
// -40000 needs 4.
int widthFor(int64_t value)
{
    if (value >= INT8_MIN && value <= INT8_MAX)
        return 1;
    if (value >= INT16_MIN && value <= INT16_MAX)
        return 2;
    if (value >= INT32_MIN && value <= INT32_MAX)
        return 4;
    return 8;
}

// Any width other than 1, 2 or 4 is read as 8. A values buffer holds integers of a single width
// from its start, so `slot` indexes them directly.
inline int64_t readInt(const char* data, int width, int slot)
{
    switch (width) {
    case 1:
        return reinterpret_cast<const int8_t*>(data)[slot];
    case 2:
        return reinterpret_cast<const int16_t*>(data)[slot];
    case 4:
        return reinterpret_cast<const int32_t*>(data)[slot];
    default:
        return reinterpret_cast<const int64_t*>(data)[slot];
    }
}

// Truncates to `width` bytes; callers pick the width with widthFor first, so no value loses bits.
// A null placeholder of 0 fits any width.
inline void appendInt(SqlitePodBuffer& buffer, int width, int64_t value)
{
    char* at = buffer.extend(size_t(width));
    switch (width) {
    case 1: {
        const int8_t v = int8_t(value);
        memcpy(at, &v, 1);
        break;
    }
    case 2: {
        const int16_t v = int16_t(value);
        memcpy(at, &v, 2);
        break;
    }
    case 4: {
        const int32_t v = int32_t(value);
        memcpy(at, &v, 4);
        break;
    }
    default:
        memcpy(at, &value, 8);
    }
}

// Rewrites the first `count` integers at `newWidth` in a fresh buffer, swaps it in and updates
// `width`. The caller then appends the value that needed the wider width. Example: 1-byte text ids
// that meet id 128 are rewritten as 2-byte values. A block's width only ever grows, so it is
// widened at most three times.
void widen(SqlitePodBuffer& buffer, int& width, int newWidth, int count)
{
    SqlitePodBuffer wider;
    for (int i = 0; i < count; ++i)
        appendInt(wider, newWidth, readInt(buffer.data(), width, i));
    buffer.swap(wider);
    width = newWidth;
}

// True when SQLite's own conversion to UTF-16 and QString::fromUtf8 agree on the bytes: strict
// UTF-8 (no overlong forms, surrogates or values past U+10FFFF) that does not start with a
// byte order mark. Anything else is converted by SQLite itself, as Qt's driver does.
bool plainUtf8(const unsigned char* p, int n)
{
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return false;
    int i = 0;
    // Skips eight ASCII bytes at a time. The mask keeps the top bit of every byte, so a nonzero
    // result means a non-ASCII byte is in the word, and the byte loop below checks from that
    // word's start.
    while (i + 8 <= n) {
        uint64_t word;
        memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint32_t code = 0;
        // C2–DF, E0–EF and F0–F4 lead 2-, 3- and 4-byte sequences. C0, C1 and F5–FF never lead
        // strict UTF-8, and a stray continuation byte 80–BF also lands in the reject branch.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Two-byte forms cannot be overlong, since C0 and C1 were refused above. Example: E0 80 80
        // decodes to 0, below 0x800, and is rejected.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF)))
            || (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

// What sqlite3_column_int64 makes of a real.
int64_t realToInt64(double value)
{
    // Clamps to the int64 range before converting, because converting an out-of-range double to an
    // integer is undefined in C++. Inside the range the value truncates toward zero: 2.9 gives 2,
    // -2.9 gives -2.
    if (value <= double(INT64_MIN))
        return INT64_MIN;
    if (value >= double(INT64_MAX))
        return INT64_MAX;
    return int64_t(value);
}

// Distinct texts are shared only while they pay: short values, a bounded table, and at most
// one distinct value in two cells once the column has shown enough of itself.
const int MaxSharedTextBytes = 256;
// Sharing lasts through the column's first 4096 text cells whatever their repetition, then only
// while distinct values number under half the text cells seen. Because ids stay below 65536, an id
// needs at most 4 bytes.
const size_t MaxDistinctTexts = 1 << 16;
const size_t TextSampleCells = 4096;
}

// One run of up to BlockRows rows of one column. The kind changes only Empty to a typed kind,
// TextTable to TextBytes, or any kind to Mixed. Once the kind is set, every row, null or not, owns
// slot i in values (or variants), so the slot index is the row offset within the block.
struct SqliteColumn::Block {
    Kind kind = Empty;
    // Bytes per integer or text index; for reals, 0 when they are kept as doubles and the
    // width of the integer they all equal otherwise.
    int width = 1;
    int rows = 0;
    SqlitePodBuffer nulls; // one bit per row
    SqlitePodBuffer values; // integers, doubles, text indexes, or end offsets into `bytes`
    SqlitePodBuffer bytes; // text or blob payload
    std::vector<QVariant> variants; // Mixed

    // The mask covers the rows up to the last null only.
    bool isNull(int slot) const
    {
        // A slot beyond the mask's end reads as not null, so a block without nulls needs no mask
        // at all.
        const size_t byte = size_t(slot) >> 3;
        return byte < nulls.size()
            && (reinterpret_cast<const uint8_t*>(nulls.data())[byte] >> (slot & 7)) & 1;
    }
    void setNull(int slot)
    {
        // Grows the mask with zero bytes up to the slot's byte, so the rows passed over stay not
        // null.
        const size_t byte = size_t(slot) >> 3;
        if (byte >= nulls.size()) {
            const size_t added = byte + 1 - nulls.size();
            memset(nulls.extend(added), 0, added);
        }
        reinterpret_cast<uint8_t*>(nulls.data())[byte] |= uint8_t(1u << (slot & 7));
    }
    // TextBytes and Blob blocks keep one 32-bit end offset per slot. A cell spans from the
    // previous slot's end to its own, so a null or empty cell repeats the previous offset.
    uint32_t endOffset(int slot) const
    {
        return reinterpret_cast<const uint32_t*>(values.data())[slot];
    }
    uint32_t startOffset(int slot) const { return slot ? endOffset(slot - 1) : 0; }
    // False when the block's bytes would pass what 32-bit offsets reach.
    bool appendBytes(const void* data, size_t count)
    {
        // On refusal, bytes and values are left unchanged, and the caller turns the block Mixed.
        if (bytes.size() + count > UINT32_MAX)
            return false;
        bytes.append(data, count);
        const uint32_t end = uint32_t(bytes.size());
        values.append(&end, sizeof end);
        return true;
    }
    double realAt(int slot) const
    {
        if (width == 0)
            return reinterpret_cast<const double*>(values.data())[slot];
        return double(readInt(values.data(), width, slot));
    }
    // Placeholders for the rows before the first value, which are all null.
    void fill(Kind newKind)
    {
        // width 1 means the Integer, TextTable and Real kinds start with one zero byte per earlier
        // row (for Real, integer storage). TextBytes and Blob get a zero end offset per earlier
        // row, since those rows hold no bytes.
        kind = newKind;
        width = 1;
        if (rows == 0)
            return;
        if (newKind == Integer || newKind == TextTable || newKind == Real) {
            memset(values.extend(size_t(rows)), 0, size_t(rows));
        } else if (newKind == TextBytes || newKind == Blob) {
            memset(values.extend(size_t(rows) * 4), 0, size_t(rows) * 4);
        } else if (newKind == Mixed) {
            variants.assign(size_t(rows), QVariant());
        }
    }
};

// Defined here, where Block is complete, because unique_ptr<Block> needs the full type to delete
// blocks.
SqliteColumn::SqliteColumn() = default;
SqliteColumn::~SqliteColumn() = default;

// Also reopens the text table, so a reused column shares texts again from the start.
void SqliteColumn::clear()
{
    m_blocks.clear();
    m_rows = 0;
    m_textIds.clear();
    m_textBytes.clear();
    m_textStrings.clear();
    m_textCells = 0;
    m_textTableClosed = false;
}

// Starts a new block whenever the row count is a multiple of BlockRows, including the first row.
// Row r therefore lives in block r >> BlockShift at slot r & (BlockRows - 1). Example: row 1048577
// is slot 1 of block 1.
SqliteColumn::Block& SqliteColumn::blockForAppend()
{
    if ((m_rows & (BlockRows - 1)) == 0) {
        auto block = std::make_unique<Block>();
        // A result past its first block is large: the next block is sized like the one
        // before (with room for somewhat longer values), so that it does not grow by copies.
        if (!m_blocks.empty()) {
            const Block& previous = *m_blocks.back();
            block->values.reserve(previous.values.size() + previous.values.size() / 8);
            block->bytes.reserve(previous.bytes.size() + previous.bytes.size() / 8);
        }
        m_blocks.push_back(std::move(block));
    }
    return *m_blocks.back();
}

int64_t SqliteColumn::intAt(const Block& block, int slot) const
{
    return readInt(block.values.data(), block.width, slot);
}

// Builds the type Qt's driver gives: qlonglong, double, QString, QByteArray, or the stored
// variant. Callers check the null mask first, since a null slot holds a placeholder that would
// read as 0 or an empty value. An Empty block yields an invalid QVariant.
QVariant SqliteColumn::rawVariant(const Block& block, int slot) const
{
    switch (block.kind) {
    case Integer:
        return QVariant(qlonglong(intAt(block, slot)));
    case Real:
        return QVariant(block.realAt(slot));
    case TextTable:
        // TextTable ids are column-wide; the QString was built when its text entered the table, so
        // reading needs no UTF-8 decoding.
        return QVariant(m_textStrings[size_t(intAt(block, slot))]);
    case TextBytes: {
        const uint32_t start = block.startOffset(slot);
        return QVariant(QString::fromUtf8(block.bytes.data() + start,
            int(block.endOffset(slot) - start)));
    }
    case Blob: {
        const uint32_t start = block.startOffset(slot);
        const int length = int(block.endOffset(slot) - start);
        // SQLite hands out no pointer for an empty blob, so Qt's driver gives a null array.
        return length ? QVariant(QByteArray(block.bytes.data() + start, length))
                      : QVariant(QByteArray());
    }
    case Mixed:
        return block.variants[size_t(slot)];
    case Empty:
        break;
    }
    return QVariant();
}

// Converts each earlier non-null slot to its QVariant and drops the typed buffers, so the caller
// can emplace_back the current cell at index `slot`. The null mask is kept, so converted null rows
// still read as null. A block is converted once, since Mixed returns early.
void SqliteColumn::toMixed(Block& block)
{
    if (block.kind == Mixed)
        return;
    std::vector<QVariant> variants(size_t(block.rows));
    if (block.kind != Empty) {
        for (int slot = 0; slot < block.rows; ++slot) {
            if (!block.isNull(slot))
                variants[size_t(slot)] = rawVariant(block, slot);
        }
    }
    block.values.clear();
    block.bytes.clear();
    block.variants.swap(variants);
    block.kind = Mixed;
}

// Rewrites this block's ids as the texts' bytes, with one end offset per slot; null slots repeat
// the previous end. Earlier blocks keep their ids, which is why m_textBytes and m_textStrings stay
// filled after the table closes.
void SqliteColumn::textTableToBytes(Block& block)
{
    SqlitePodBuffer values;
    SqlitePodBuffer bytes;
    for (int slot = 0; slot < block.rows; ++slot) {
        if (!block.isNull(slot)) {
            const QByteArray& text = m_textBytes[size_t(intAt(block, slot))];
            bytes.append(text.constData(), size_t(text.size()));
        }
        const uint32_t end = uint32_t(bytes.size());
        values.append(&end, sizeof end);
    }
    block.values.swap(values);
    block.bytes.swap(bytes);
    block.kind = TextBytes;
}

// A text cell goes to one of four places: Mixed when it is not plain UTF-8, the shared table while
// that is open, raw bytes once it has closed, and Mixed again when the block holds other types or
// its bytes would pass 32-bit offsets. Closing is final for the column, so later text-first blocks
// start as TextBytes.
void SqliteColumn::appendText(Block& block, int slot, sqlite3_stmt* statement, int index,
    sqlite3_value* cell)
{
    const auto* text = sqlite3_value_text(cell);
    const int length = sqlite3_value_bytes(cell);
    if (!plainUtf8(text, length)) {
        const auto* wide = static_cast<const QChar*>(sqlite3_column_text16(statement, index));
        const int wideLength = sqlite3_column_bytes16(statement, index) / int(sizeof(QChar));
        // The block turns Mixed even if it held text, because its table and byte storage keep only
        // plain UTF-8.
        toMixed(block);
        block.variants.emplace_back(QString(wide, wideLength));
        return;
    }
    if (block.kind == Empty)
        block.fill(m_textTableClosed ? TextBytes : TextTable);
    const char* bytes = reinterpret_cast<const char*>(text);
    if (block.kind == TextTable) {
        // Counts every cell offered to the table across all blocks; the sampling rule below reads
        // it.
        ++m_textCells;
        // A run of equal values costs one comparison with the row before.
        if (slot > 0 && !block.isNull(slot - 1)) {
            const int64_t previous = intAt(block, slot - 1);
            const QByteArray& last = m_textBytes[size_t(previous)];
            if (last.size() == length && memcmp(last.constData(), bytes, size_t(length)) == 0) {
                appendInt(block.values, block.width, previous);
                return;
            }
        }
        // fromRawData lets the lookup use SQLite's bytes directly; a key of its own is made only
        // when a new text is inserted.
        const auto found = m_textIds.constFind(QByteArray::fromRawData(bytes, length));
        if (found != m_textIds.constEnd()) {
            appendInt(block.values, block.width, *found);
            return;
        }
        const size_t distinct = m_textBytes.size();
        // Example: at 5000 text cells with 3000 distinct texts, 6000 is not below 5000, so a new
        // text closes the table; with 2000 distinct texts, 4000 < 5000 and sharing continues. A
        // text over 256 bytes closes it at once.
        if (length <= MaxSharedTextBytes && distinct < MaxDistinctTexts
            && (m_textCells < TextSampleCells || distinct * 2 < m_textCells)) {
            const uint32_t id = uint32_t(distinct);
            QByteArray copy(bytes, length);
            m_textIds.insert(copy, id);
            m_textStrings.push_back(QString::fromUtf8(copy.constData(), copy.size()));
            m_textBytes.push_back(copy);
            // A new id can outgrow this block's index width: id 128 turns 1-byte ids into 2-byte
            // ones.
            const int width = widthFor(id);
            if (width > block.width)
                widen(block.values, block.width, width, slot);
            appendInt(block.values, block.width, id);
            return;
        }
        // The hash is freed, and this block's ids become bytes before the current cell is appended
        // by the TextBytes branch below.
        m_textTableClosed = true;
        m_textIds.clear();
        textTableToBytes(block);
    }
    if (block.kind == TextBytes && block.appendBytes(bytes, size_t(length)))
        return;
    toMixed(block);
    block.variants.emplace_back(QString::fromUtf8(bytes, length));
}

// A Real block keeps integers while every real equals one within int32 range, checked before
// converting so the cast stays defined. The first other real rewrites all earlier slots as doubles
// and sets width 0 for good. Example: 1.0 and 2.0 are stored as 1-byte 1 and 2; then 2.5 turns the
// block into doubles 1.0, 2.0, 2.5. Null placeholders become 0.0.
void SqliteColumn::appendReal(Block& block, int slot, double value)
{
    if (block.width != 0) {
        // Reals that all equal small integers are kept as those integers (a negative zero
        // is not one).
        if (value >= INT32_MIN && value <= INT32_MAX && value == double(int32_t(value))
            && !(value == 0 && std::signbit(value))) {
            const int64_t integer = int64_t(value);
            const int width = widthFor(integer);
            if (width > block.width)
                widen(block.values, block.width, width, slot);
            appendInt(block.values, block.width, integer);
            return;
        }
        SqlitePodBuffer doubles;
        // Room for all earlier slots at once; each integer, placeholders included, is converted in
        // place, then the buffers are swapped.
        double* out = reinterpret_cast<double*>(doubles.extend(size_t(slot) * sizeof(double)));
        for (int i = 0; i < slot; ++i)
            out[i] = double(readInt(block.values.data(), block.width, i));
        block.values.swap(doubles);
        block.width = 0;
    }
    block.values.append(&value, sizeof value);
}

// The block's kind decides where the cell goes, and a cell that does not match turns the block
// Mixed. A null sets its bit and appends a placeholder of the block's kind, so slots stay aligned
// with rows. In an Empty block a null records only its bit; fill() adds the missing placeholders
// when the first value arrives.
void SqliteColumn::append(sqlite3_stmt* statement, int index)
{
    Block& block = blockForAppend();
    const int slot = block.rows;
    // One call for the cell, then its parts: the connection is used from one thread only.
    sqlite3_value* cell = sqlite3_column_value(statement, index);
    // SQLITE_NULL, and any other code, takes the default branch.
    switch (sqlite3_value_type(cell)) {
    case SQLITE_INTEGER: {
        const int64_t value = sqlite3_value_int64(cell);
        if (block.kind == Empty)
            block.fill(Integer);
        if (block.kind == Integer) {
            const int width = widthFor(value);
            if (width > block.width)
                widen(block.values, block.width, width, slot);
            appendInt(block.values, block.width, value);
        } else {
            toMixed(block);
            block.variants.emplace_back(qlonglong(value));
        }
        break;
    }
    case SQLITE_FLOAT: {
        const double value = sqlite3_value_double(cell);
        if (block.kind == Empty)
            block.fill(Real);
        if (block.kind == Real) {
            appendReal(block, slot, value);
        } else {
            toMixed(block);
            block.variants.emplace_back(value);
        }
        break;
    }
    case SQLITE_TEXT:
        appendText(block, slot, statement, index, cell);
        break;
    case SQLITE_BLOB: {
        const void* data = sqlite3_value_blob(cell);
        const int length = sqlite3_value_bytes(cell);
        if (block.kind == Empty)
            block.fill(Blob);
        // An empty blob is kept as zero bytes here and as a null QByteArray in Mixed, which both
        // read back as a null array.
        if (block.kind != Blob || !block.appendBytes(data, size_t(length))) {
            toMixed(block);
            block.variants.emplace_back(
                length ? QByteArray(static_cast<const char*>(data), length) : QByteArray());
        }
        break;
    }
    default:
        block.setNull(slot);
        switch (block.kind) {
        case Empty:
            break;
        case Integer:
        case TextTable:
            appendInt(block.values, block.width, 0);
            break;
        case Real:
            appendReal(block, slot, 0);
            break;
        case TextBytes:
        case Blob:
            // Adds no bytes, only an end offset equal to the previous one.
            block.appendBytes(nullptr, 0);
            break;
        case Mixed:
            block.variants.emplace_back();
            break;
        }
    }
    ++block.rows;
    ++m_rows;
}

// For a Mixed block the stored variant decides, so an empty blob kept there as a null QByteArray
// also counts as null.
bool SqliteColumn::isNull(int row) const
{
    const Block& block = *m_blocks[size_t(row >> BlockShift)];
    const int slot = row & (BlockRows - 1);
    if (block.isNull(slot))
        return true;
    // An empty blob comes out as a null byte array.
    if (block.kind == Blob)
        return block.endOffset(slot) == block.startOffset(slot);
    if (block.kind == Mixed)
        return block.variants[size_t(slot)].isNull();
    return false;
}

// A Mixed non-null slot holds qlonglong, double, QByteArray or QString, so every other type is
// reported as text.
int SqliteColumn::storageClass(int row) const
{
    const Block& block = *m_blocks[size_t(row >> BlockShift)];
    const int slot = row & (BlockRows - 1);
    if (block.isNull(slot))
        return SQLITE_NULL;
    switch (block.kind) {
    case Integer:
        return SQLITE_INTEGER;
    case Real:
        return SQLITE_FLOAT;
    case TextTable:
    case TextBytes:
        return SQLITE_TEXT;
    case Blob:
        return SQLITE_BLOB;
    case Mixed:
        switch (block.variants[size_t(slot)].userType()) {
        case QMetaType::LongLong:
            return SQLITE_INTEGER;
        case QMetaType::Double:
            return SQLITE_FLOAT;
        case QMetaType::QByteArray:
            return SQLITE_BLOB;
        default:
            return SQLITE_TEXT;
        }
    case Empty:
        break;
    }
    return SQLITE_NULL;
}

// LowPrecisionInt32 and LowPrecisionInt64 pass a real through realToInt64, so 3.7 becomes 3.
// LowPrecisionDouble and HighPrecision keep the double.
QVariant SqliteColumn::withPolicy(const QVariant& raw, QSql::NumericalPrecisionPolicy policy)
{
    // Qt's driver applies the policy to reals only; integers stay 64-bit.
    if (raw.userType() != QMetaType::Double)
        return raw;
    if (policy == QSql::LowPrecisionInt32)
        return QVariant(int(realToInt64(raw.toDouble())));
    if (policy == QSql::LowPrecisionInt64)
        return QVariant(qlonglong(realToInt64(raw.toDouble())));
    return raw;
}

// A null of any kind comes back as a null QVariant of type String.
QVariant SqliteColumn::value(int row, QSql::NumericalPrecisionPolicy policy) const
{
    const Block& block = *m_blocks[size_t(row >> BlockShift)];
    const int slot = row & (BlockRows - 1);
    if (block.isNull(slot))
        return QVariant(QVariant::String);
    return withPolicy(rawVariant(block, slot), policy);
}

bool SqliteColumn::number(int row, double& value) const
{
    const Block& block = *m_blocks[size_t(row >> BlockShift)];
    const int slot = row & (BlockRows - 1);
    if (block.isNull(slot))
        return false;
    switch (block.kind) {
    case Integer:
        value = double(intAt(block, slot));
        return true;
    case Real:
        value = block.realAt(slot);
        return true;
    case Mixed: {
        const QVariant& cell = block.variants[size_t(slot)];
        if (cell.userType() == QMetaType::LongLong || cell.userType() == QMetaType::Double) {
            value = cell.toDouble();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Two Integer blocks, or two TextTable blocks, compare stored integers directly; a TextTable id
// names one distinct text for the whole column, so equal ids mean equal texts. All other pairs
// compare variants and must match in type, so 1 differs from 1.0 and from "1".
bool SqliteColumn::sameCell(int rowA, int rowB) const
{
    const Block& a = *m_blocks[size_t(rowA >> BlockShift)];
    const Block& b = *m_blocks[size_t(rowB >> BlockShift)];
    const int slotA = rowA & (BlockRows - 1);
    const int slotB = rowB & (BlockRows - 1);
    const bool nullA = a.isNull(slotA);
    if (nullA != b.isNull(slotB))
        return false;
    if (nullA)
        return true;
    if (a.kind == b.kind) {
        switch (a.kind) {
        case Integer:
            return intAt(a, slotA) == intAt(b, slotB);
        case TextTable:
            return intAt(a, slotA) == intAt(b, slotB);
        default:
            break;
        }
    }
    const QVariant va = rawVariant(a, slotA);
    const QVariant vb = rawVariant(b, slotB);
    return va.userType() == vb.userType() && va == vb;
}

// Text goes through rawVariant so it matches value(); every non-text class returns a null QString.
QString SqliteColumn::text(int row) const
{
    const Block& block = *m_blocks[size_t(row >> BlockShift)];
    const int slot = row & (BlockRows - 1);
    if (block.isNull(slot))
        return QString();
    if (block.kind == TextTable || block.kind == TextBytes
        || (block.kind == Mixed && block.variants[size_t(slot)].userType() == QMetaType::QString))
        return rawVariant(block, slot).toString();
    return QString();
}

// An estimate: it counts buffer capacities rather than sizes. Each distinct text is charged 3 ×
// its length + 64 bytes for its entries in the hash, byte list and string list, so a 10-byte text
// counts 94.
size_t SqliteColumn::bytesHeld() const
{
    size_t total = 0;
    for (const auto& block : m_blocks) {
        total += sizeof(Block) + block->nulls.capacity() + block->values.capacity()
            + block->bytes.capacity() + block->variants.capacity() * sizeof(QVariant);
    }
    for (const QByteArray& text : m_textBytes)
        total += size_t(text.size()) * 3 + 64;
    return total;
}

// Drops all columns and starts empty with `columns` columns. `firstRow` is the result row that
// stored row 0 stands for, so endRow() is firstRow plus the rows appended since.
void SqliteColumnStore::reset(int columns, int firstRow)
{
    m_columns.clear();
    for (int i = 0; i < columns; ++i)
        m_columns.push_back(std::make_unique<SqliteColumn>());
    m_firstRow = firstRow;
    m_rows = 0;
}

// Call once per row the statement is positioned on; each column takes the cell at its own index,
// which keeps every column's row count equal to m_rows.
void SqliteColumnStore::appendRow(sqlite3_stmt* statement)
{
    const int columns = int(m_columns.size());
    for (int i = 0; i < columns; ++i)
        m_columns[size_t(i)]->append(statement, i);
    ++m_rows;
}

size_t SqliteColumnStore::bytesHeld() const
{
    size_t total = 0;
    for (const auto& column : m_columns)
        total += column->bytesHeld();
    return total;
}
