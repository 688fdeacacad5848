/*
 * Reads the stream file format from a QDataStream over an in-memory buffer, a device or a caller's
 * stream, each with the shared stream conventions applied. Every typed read first passes need,
 * which checks that the reader has not failed and that enough bytes are left. Lengths and counts
 * are checked against the bytes left before any memory is allocated. Only the first failure is
 * kept, with the context and the byte offset. The device must allow random access, since the
 * bounds come from its size minus its position.
 */
#include "builds/stream/StreamReader.h"

#include "builds/stream/StreamConventions.h"

#include <QtEndian>

namespace {
// Qt's stored length for a null QString or QByteArray; readString and readByteArray return a null
// value for it.
const quint32 nullLength = 0xFFFFFFFFu;
}

StreamReader::StreamReader(const QByteArray& bytes)
    : m_ownBuffer(new QBuffer)
{
    m_ownBuffer->setData(bytes);
    m_ownBuffer->open(QIODevice::ReadOnly);
    // Here the reader owns both the buffer and the stream, and m_stream points at its own stream.
    m_ownStream.reset(new QDataStream(m_ownBuffer.get()));
    m_stream = m_ownStream.get();
    StreamConventions::apply(*m_stream);
}

StreamReader::StreamReader(QIODevice* device)
{
    // The stream is created even for a null device, so m_stream is set before fail calls offset,
    // which returns 0 without a device.
    m_ownStream.reset(new QDataStream(device));
    m_stream = m_ownStream.get();
    StreamConventions::apply(*m_stream);
    // A sequential device is refused because bytesLeft reports 0 for it, which would make every
    // read fail.
    if (!device || !device->isReadable())
        fail(QStringLiteral("the file is not open for reading"));
    else if (device->isSequential())
        fail(QStringLiteral("the file is not a regular file"));
}

StreamReader::StreamReader(QDataStream& stream)
    : m_stream(&stream)
{
    // apply is called on the caller's own stream, not on a copy.
    StreamConventions::apply(stream);
    QIODevice* device = stream.device();
    if (!device || !device->isReadable())
        fail(QStringLiteral("the file is not open for reading"));
    else if (device->isSequential())
        fail(QStringLiteral("the file is not a regular file"));
    else if (stream.status() != QDataStream::Ok)
        fail(QStringLiteral("the stream has already failed"));
}

StreamReader::~StreamReader() = default;

qint64 StreamReader::offset() const
{
    const QIODevice* device = m_stream->device();
    return device ? device->pos() : 0;
}

qint64 StreamReader::bytesLeft() const
{
    const QIODevice* device = m_stream->device();
    // A missing or sequential device reports 0 bytes, and a position past the end is clamped to 0
    // rather than giving a negative count.
    if (!device || device->isSequential())
        return 0;
    return qMax<qint64>(0, device->size() - device->pos());
}

bool StreamReader::fail(const QString& cause)
{
    // Only the first failure is recorded, so later failures cannot replace its cause. The message
    // is m_context, the cause and " (at byte N)" joined directly.
    if (m_error.isEmpty())
        m_error = m_context + cause + QStringLiteral(" (at byte %1)").arg(offset());
    return false;
}

bool StreamReader::need(qint64 bytes, const QString& what)
{
    // Once a failure is recorded, every read stops here without touching the stream.
    if (!ok())
        return false;
    if (bytesLeft() < bytes)
        return fail(QStringLiteral("the file ends inside %1").arg(what));
    return true;
}

bool StreamReader::readRaw(char* data, qint64 bytes, const QString& what)
{
    if (!need(bytes, what))
        return false;
    qint64 done = 0;
    // readRawData takes an int length.
    while (done < bytes) {
        // Chunks of at most 2^30 bytes keep each length within int; 3 GiB would be read as three 1
        // GiB chunks.
        const int chunk = int(qMin<qint64>(bytes - done, 1 << 30));
        if (m_stream->readRawData(data + done, chunk) != chunk)
            return fail(QStringLiteral("the file could not be read inside %1").arg(what));
        done += chunk;
    }
    return true;
}

bool StreamReader::readBool(bool& value, const QString& what)
{
    char byte = 0;
    if (!readRaw(&byte, 1, what))
        return false;
    // Any other byte value, such as 2, is refused rather than taken as true.
    if (byte != 0 && byte != 1)
        return fail(QStringLiteral("%1 is neither false nor true").arg(what));
    value = byte == 1;
    return true;
}

bool StreamReader::readInt(int& value, const QString& what)
{
    if (!need(intBytes, what))
        return false;
    qint32 read = 0;
    *m_stream >> read;
    if (m_stream->status() != QDataStream::Ok)
        return fail(QStringLiteral("the file could not be read inside %1").arg(what));
    value = read;
    return true;
}

bool StreamReader::readDouble(double& value, const QString& what)
{
    if (!need(doubleBytes, what))
        return false;
    double read = 0;
    *m_stream >> read;
    if (m_stream->status() != QDataStream::Ok)
        return fail(QStringLiteral("the file could not be read inside %1").arg(what));
    value = read;
    return true;
}

bool StreamReader::readFloat(float& value, const QString& what)
{
    // Requires doubleBytes to be left, not a float's four, and then reads with the stream's float
    // operator.
    if (!need(doubleBytes, what))
        return false;
    float read = 0;
    *m_stream >> read;
    if (m_stream->status() != QDataStream::Ok)
        return fail(QStringLiteral("the file could not be read inside %1").arg(what));
    value = read;
    return true;
}

bool StreamReader::readLength(quint32& length, const QString& what)
{
    if (!need(intBytes, what))
        return false;
    *m_stream >> length;
    if (m_stream->status() != QDataStream::Ok)
        return fail(QStringLiteral("the file could not be read inside %1").arg(what));
    return true;
}

bool StreamReader::boundLength(quint32 length, const QString& what)
{
    // Checked before any allocation, so a corrupt length cannot make a caller allocate more than
    // the file still holds.
    if (qint64(length) > bytesLeft())
        return fail(QStringLiteral("%1 claims %2 bytes but only %3 are left")
                        .arg(what).arg(length).arg(bytesLeft()));
    if (qint64(length) > maxFileBytes)
        return fail(QStringLiteral("%1 claims %2 bytes, more than the %3 a stream file can hold")
                        .arg(what).arg(length).arg(maxFileBytes));
    return true;
}

bool StreamReader::readString(QString& value, const QString& what)
{
    quint32 length = 0;
    if (!readLength(length, what))
        return false;
    // The null marker is tested before the odd-length check, since 0xFFFFFFFF is itself odd.
    if (length == nullLength) {
        value = QString();
        return true;
    }
    // The length counts bytes of UTF-16 code units, so it must be even; a length of 6 gives 3
    // characters.
    if (length % 2 != 0)
        return fail(QStringLiteral("%1 has an odd byte length (%2)").arg(what).arg(length));
    if (!boundLength(length, what))
        return false;
    if (length == 0) {
        // An empty but non-null string keeps a zero length apart from the null marker.
        value = QString(QLatin1String(""));
        return true;
    }
    QByteArray raw(int(length), Qt::Uninitialized);
    if (!readRaw(raw.data(), length, what))
        return false;
    QString text(int(length / 2), Qt::Uninitialized);
    // The stored code units are big-endian and are converted straight into the string's buffer.
    qFromBigEndian<quint16>(raw.constData(), length / 2, text.data());
    value = text;
    return true;
}

bool StreamReader::readByteArray(QByteArray& value, const QString& what)
{
    quint32 length = 0;
    if (!readLength(length, what))
        return false;
    if (length == nullLength) {
        value = QByteArray();
        return true;
    }
    if (!boundLength(length, what))
        return false;
    QByteArray bytes(int(length), Qt::Uninitialized);
    if (length > 0 && !readRaw(bytes.data(), length, what))
        return false;
    // Zero length gives an empty, non-null array, kept apart from the null marker.
    if (length == 0)
        bytes = QByteArray("");
    value = bytes;
    return true;
}

bool StreamReader::readColor(QColor& value, const QString& what)
{
    // The colour is taken from the file as one fixed block of colorBytes before decoding, so the
    // main stream never stops partway through a colour.
    char raw[colorBytes];
    if (!readRaw(raw, colorBytes, what))
        return false;
    // The first byte is the colour spec; Qt would take any value and build a colour that its
    // conversions do not expect.
    const qint8 spec = qint8(raw[0]);
    if (spec < QColor::Invalid || spec > QColor::ExtendedRgb)
        return fail(QStringLiteral("%1 has an unknown colour kind (%2)").arg(what).arg(spec));
    // A separate stream with the same conventions decodes the block. fromRawData uses raw in
    // place, and raw outlives decode.
    QDataStream decode(QByteArray::fromRawData(raw, colorBytes));
    StreamConventions::apply(decode);
    QColor color;
    decode >> color;
    if (decode.status() != QDataStream::Ok)
        return fail(QStringLiteral("%1 is not a colour").arg(what));
    value = color;
    return true;
}

bool StreamReader::boundCount(quint32 count, const QString& what, qint64 minItemBytes,
    int maxCount)
{
    if (qint64(count) > qint64(maxCount))
        return fail(QStringLiteral("%1 (%2) is above the most allowed, %3")
                        .arg(what).arg(count).arg(maxCount));
    // The product is taken in qint64, so a count near 2^32 cannot overflow it. For example, 1000
    // items of at least 4 bytes each need 4000 bytes left.
    if (qint64(count) * minItemBytes > bytesLeft())
        return fail(QStringLiteral("%1 (%2) is more than the %3 bytes left can hold")
                        .arg(what).arg(count).arg(bytesLeft()));
    return true;
}

bool StreamReader::readStringList(QStringList& value, const QString& what, int maxCount)
{
    quint32 count = 0;
    // Each entry takes at least stringMinBytes, which bounds the count before anything is
    // reserved.
    if (!readLength(count, what) || !boundCount(count, what, stringMinBytes, maxCount))
        return false;
    QStringList list;
    reserveFor(list, int(count));
    for (quint32 i = 0; i < count; ++i) {
        QString text;
        // Entries are labelled from 1, as in "entry 2 of" followed by the list's name.
        if (!readString(text, QStringLiteral("entry %1 of %2").arg(i + 1).arg(what)))
            return false;
        list.append(text);
    }
    value = list;
    return true;
}

bool StreamReader::readIntList(QList<int>& value, const QString& what, int maxCount)
{
    quint32 count = 0;
    if (!readLength(count, what) || !boundCount(count, what, intBytes, maxCount))
        return false;
    QList<int> list;
    reserveFor(list, int(count));
    for (quint32 i = 0; i < count; ++i) {
        int item = 0;
        if (!readInt(item, QStringLiteral("entry %1 of %2").arg(i + 1).arg(what)))
            return false;
        list.append(item);
    }
    value = list;
    return true;
}

bool StreamReader::readCount(int& count, const QString& what, qint64 minItemBytes, int maxCount)
{
    int read = 0;
    if (!readInt(read, what))
        return false;
    // The count is stored signed, so a negative value is refused before the unsigned bound check.
    if (read < 0)
        return fail(QStringLiteral("%1 is negative (%2)").arg(what).arg(read));
    // The per-item minimum is raised to at least 1 byte, so even a zero-size item kind is bounded
    // by the bytes left.
    if (!boundCount(quint32(read), what, qMax<qint64>(1, minItemBytes), maxCount))
        return false;
    count = read;
    return true;
}

bool StreamReader::readIndex(int& index, const QString& what, int size)
{
    int read = 0;
    if (!readInt(read, what))
        return false;
    // The valid range is 0 to size - 1; an index equal to size is refused.
    if (read < 0 || read >= size)
        return fail(QStringLiteral("%1 (%2) is out of range").arg(what).arg(read));
    index = read;
    return true;
}

bool StreamReader::expectEnd(const QString& what)
{
    if (!ok())
        return false;
    // Any trailing bytes after the last expected field are refused.
    if (bytesLeft() > 0)
        return fail(QStringLiteral("%1 bytes are left over after %2").arg(bytesLeft()).arg(what));
    return true;
}
