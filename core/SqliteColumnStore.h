#pragma once
#include <QByteArray>
#include <QHash>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

// A growable byte buffer for plain values; large ones live in huge pages of their own.
class SqlitePodBuffer
{
public:
    SqlitePodBuffer() = default;
    ~SqlitePodBuffer();
    SqlitePodBuffer(const SqlitePodBuffer&) = delete;
    SqlitePodBuffer& operator=(const SqlitePodBuffer&) = delete;

    char* data() const { return m_data; }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    void append(const void* bytes, size_t count)
    {
        if (m_size + count > m_capacity)
            grow(m_size + count);
        if (count)
            memcpy(m_data + m_size, bytes, count);
        m_size += count;
    }
    // Room for `count` more bytes; returns where they go.
    char* extend(size_t count)
    {
        if (m_size + count > m_capacity)
            grow(m_size + count);
        char* at = m_data + m_size;
        m_size += count;
        return at;
    }
    void reserve(size_t capacity);
    void swap(SqlitePodBuffer& other);
    void clear();

private:
    void grow(size_t needed);
    void setCapacity(size_t capacity);
    void release();
    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    bool m_mapped = false;
};

// The cells of one result column, kept by type in blocks of a fixed number of rows. Each block
// holds integers (narrowed to the width its values need), doubles, text (as indexes into the
// column's table of distinct values, or as UTF-8 bytes with offsets), blobs, or, where storage
// classes mix or a text is not plain UTF-8, one QVariant per cell. Nulls are a bit mask.
class SqliteColumn
{
public:
    static constexpr int BlockShift = 20;
    static constexpr int BlockRows = 1 << BlockShift;

    SqliteColumn();
    ~SqliteColumn();
    SqliteColumn(const SqliteColumn&) = delete;
    SqliteColumn& operator=(const SqliteColumn&) = delete;

    // Appends column `index` of the statement's current row as row rows().
    void append(sqlite3_stmt* statement, int index);
    int rows() const { return m_rows; }

    // Null as the model shows it: SQL NULL, or an empty blob (a null byte array).
    bool isNull(int row) const;
    // The SQLite storage class of a cell (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT,
    // SQLITE_BLOB or SQLITE_NULL).
    int storageClass(int row) const;
    // The cell as Qt's SQLite driver gives it under the precision policy.
    QVariant value(int row, QSql::NumericalPrecisionPolicy policy) const;
    // Integer and real cells as a double; false for nulls, text and blobs.
    bool number(int row, double& value) const;
    // Same storage class and value (nulls equal each other).
    bool sameCell(int rowA, int rowB) const;
    // Text cells as a QString (null for other classes).
    QString text(int row) const;

    size_t bytesHeld() const;
    void clear();

private:
    enum Kind : uint8_t { Empty, Integer, Real, TextTable, TextBytes, Blob, Mixed };
    struct Block;

    Block& blockForAppend();
    void toMixed(Block& block);
    void textTableToBytes(Block& block);
    QVariant rawVariant(const Block& block, int slot) const;
    static QVariant withPolicy(const QVariant& raw, QSql::NumericalPrecisionPolicy policy);
    void appendText(Block& block, int slot, sqlite3_stmt* statement, int index,
        sqlite3_value* cell);
    static void appendReal(Block& block, int slot, double value);
    int64_t intAt(const Block& block, int slot) const;

    std::vector<std::unique_ptr<Block>> m_blocks;
    int m_rows = 0;
    // Distinct texts of the column while repeated values are worth sharing.
    QHash<QByteArray, uint32_t> m_textIds;
    std::vector<QByteArray> m_textBytes;
    std::vector<QString> m_textStrings;
    size_t m_textCells = 0;
    bool m_textTableClosed = false;
};

// The columns of a result from its first stored row on.
class SqliteColumnStore
{
public:
    void reset(int columns, int firstRow);
    void appendRow(sqlite3_stmt* statement);
    int columnCount() const { return static_cast<int>(m_columns.size()); }
    int firstRow() const { return m_firstRow; }
    int endRow() const { return m_firstRow + m_rows; }
    const SqliteColumn& column(int index) const { return *m_columns[size_t(index)]; }
    size_t bytesHeld() const;

private:
    std::vector<std::unique_ptr<SqliteColumn>> m_columns;
    int m_firstRow = 0;
    int m_rows = 0;
};
