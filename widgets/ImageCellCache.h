#pragma once
#include <QByteArray>
#include <QCache>
#include <QString>

class QPixmap;

// Decoded images of byte-array cells, held in the application-wide QPixmapCache so that every
// view shares them. The key is the hash of the bytes ("%i") and their length; since different
// bytes can still share a key, the bytes each pixmap came from are kept beside it and compared
// on every lookup, and a few slots per key let colliding images be cached side by side.
class ImageCellCache
{
public:
    using HashFunction = quint32 (*)(const char* data, int length);

    static ImageCellCache& instance();

    // The key of a byte array (its first slot).
    QString key(const QByteArray& bytes) const;

    // The pixmap decoded from exactly these bytes, if it is still cached.
    bool find(const QByteArray& bytes, QPixmap& pixmap);
    void insert(const QByteArray& bytes, const QPixmap& pixmap);

    // Tests replace the hash to force collisions; nullptr restores superFastHash.
    void setHashFunction(HashFunction hash);
    // Forgets every entry (and the pixmaps it owns in QPixmapCache).
    void clear();

    static const int SlotsPerKey = 4;

private:
    ImageCellCache();
    QString slotKey(const QString& key, int slot) const;

    HashFunction m_hash;
    // Bytes each cached pixmap was decoded from, by slot key; shared with the model's values,
    // so they cost memory only once the model lets go of them. Bounded by total size: an entry
    // evicted here only costs a second decoding.
    QCache<QString, QByteArray> m_sources;
};
