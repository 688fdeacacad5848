#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QList>
#include <QString>
#include <QStringList>
#include <climits>
#include <memory>

// Reads the values of a stream file with the stream conventions, refusing what a damaged file
// would make Qt's own operators do: a count is checked against the bytes left before anything is
// allocated, a string of an odd byte length is refused, and a read past the end is an error
// rather than a silent zero. The first error sticks: every later read fails and keeps it.
//
// A count that the bytes left can hold may still claim far more memory than those bytes, since
// an item in memory is larger than its smallest stored form: callers reserve through
// reserveFor, and containers grow only as items are actually read.
//
// `what` names the field for the error text ("the window count").
class StreamReader
{
public:
    // Reads `bytes` from the start.
    explicit StreamReader(const QByteArray& bytes);
    // Reads a random-access device open for reading, from its current position. A sequential
    // device is refused (its size is not known).
    explicit StreamReader(QIODevice* device);
    // Reads through `stream` (its settings become the stream conventions) from its device.
    explicit StreamReader(QDataStream& stream);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    // The first error with the byte offset at which it was found; empty while ok().
    QString error() const { return m_error; }
    qint64 offset() const;
    qint64 bytesLeft() const;
    bool atEnd() const { return bytesLeft() <= 0; }

    bool readBool(bool& value, const QString& what);
    bool readInt(int& value, const QString& what);
    bool readDouble(double& value, const QString& what);
    // A float field is stored as 8 bytes.
    bool readFloat(float& value, const QString& what);
    // A null string and an empty one stay apart.
    bool readString(QString& value, const QString& what);
    bool readByteArray(QByteArray& value, const QString& what);
    bool readColor(QColor& value, const QString& what);
    // Counted lists; a count above `maxCount` is refused.
    bool readStringList(QStringList& value, const QString& what, int maxCount = INT_MAX);
    bool readIntList(QList<int>& value, const QString& what, int maxCount = INT_MAX);

    // A count stored as an int, for `count` items of at least `minItemBytes` each: refused when
    // negative, above `maxCount` or more than the bytes left can hold.
    bool readCount(int& count, const QString& what, qint64 minItemBytes, int maxCount = INT_MAX);
    // An index that must lie in [0, size).
    bool readIndex(int& index, const QString& what, int size);
    // Refuses the file unless every byte has been read.
    bool expectEnd(const QString& what);

    // Reserves room for at most a small number of a `count` claimed by the file; the rest comes
    // as items are read, each of which has taken its bytes from the file.
    template <typename Container>
    static void reserveFor(Container& container, int count)
    {
        using Item = typename Container::value_type;
        const qint64 most = qMax<qint64>(1, maxReserveBytes / qint64(sizeof(Item)));
        container.reserve(int(qMin<qint64>(count, most)));
    }

    // Put before every error cause from here on, e.g. "window 2 of 3: "; empty for none.
    void setContext(const QString& context) { m_context = context; }

    // Records `cause` as the error (unless one is already kept) and returns false.
    bool fail(const QString& cause);

    // The smallest stored sizes of the value types, for readCount.
    static constexpr qint64 intBytes = 4;
    static constexpr qint64 boolBytes = 1;
    static constexpr qint64 doubleBytes = 8;
    static constexpr qint64 stringMinBytes = 4;
    static constexpr qint64 byteArrayMinBytes = 4;
    static constexpr qint64 colorBytes = 11;
    // No stream file of these builds comes near this size (a layout of many windows takes some
    // KiB; the newest build's XML files are held to the same limit): larger files are refused
    // before a byte is read, and no string or byte array may be longer.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;
    static constexpr qint64 maxReserveBytes = 64 * 1024;

private:
    bool need(qint64 bytes, const QString& what);
    bool readRaw(char* data, qint64 bytes, const QString& what);
    bool readLength(quint32& length, const QString& what);
    // A string or byte array length that the field limit and the bytes left allow.
    bool boundLength(quint32 length, const QString& what);
    bool boundCount(quint32 count, const QString& what, qint64 minItemBytes, int maxCount);

    std::unique_ptr<QBuffer> m_ownBuffer;
    std::unique_ptr<QDataStream> m_ownStream;
    QDataStream* m_stream = nullptr;
    QString m_context;
    QString m_error;
};
