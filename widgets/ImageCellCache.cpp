/*
 * Caches decoded cell pixmaps in QPixmapCache for the whole process, under a key made of the hash
 * and length, with SlotsPerKey slot keys per key. m_sources holds the source bytes of each slot
 * key, and find and insert accept a slot only when those bytes match exactly. QPixmapCache and
 * m_sources evict on their own, so a slot counts only while both still hold it.
 */
#include "widgets/ImageCellCache.h"

#include "core/SuperFastHash.h"

#include <QPixmap>
#include <QPixmapCache>

ImageCellCache& ImageCellCache::instance()
{
    static ImageCellCache cache;
    return cache;
}

ImageCellCache::ImageCellCache()
    : m_hash(superFastHash)
    , m_sources(256 * 1024 * 1024)
{
}

QString ImageCellCache::key(const QByteArray& bytes) const
{
    const qint32 hash = qint32(m_hash(bytes.constData(), bytes.size()));
    // For example, hash -5 over 1000 bytes gives "-5:1000"; its slot 2 is "-5:1000/2".
    return QString::asprintf("%i:%i", hash, bytes.size());
}

QString ImageCellCache::slotKey(const QString& key, int slot) const
{
    return slot == 0 ? key : key + QLatin1Char('/') + QString::number(slot);
}

bool ImageCellCache::find(const QByteArray& bytes, QPixmap& pixmap)
{
    const QString base = key(bytes);
    for (int slot = 0; slot < SlotsPerKey; ++slot) {
        const QString k = slotKey(base, slot);
        const QByteArray* source = m_sources.object(k);
        if (source && *source == bytes)
            return QPixmapCache::find(k, &pixmap);
    }
    return false;
}

void ImageCellCache::insert(const QByteArray& bytes, const QPixmap& pixmap)
{
    const QString base = key(bytes);
    // Reuse the slot of the same bytes, else a free one, else give up the first.
    int chosen = -1;
    int free = -1;
    QPixmap present;
    // The loop stops at the first slot that holds these bytes. The first free slot is one with no
    // source, or whose pixmap has been evicted.
    for (int slot = 0; slot < SlotsPerKey && chosen < 0; ++slot) {
        const QString k = slotKey(base, slot);
        const QByteArray* source = m_sources.object(k);
        if (source && *source == bytes)
            chosen = slot;
        else if (free < 0 && (!source || !QPixmapCache::find(k, &present)))
            free = slot;
    }
    if (chosen < 0)
        chosen = free >= 0 ? free : 0;

    const QString k = slotKey(base, chosen);
    // The old source goes first, so the slot never pairs old bytes with the new pixmap.
    m_sources.remove(k);
    if (!QPixmapCache::insert(k, pixmap))
        return;
    if (!m_sources.insert(k, new QByteArray(bytes), qMax(1, bytes.size())))
        QPixmapCache::remove(k); // an unverifiable pixmap must not stay under the key
}

void ImageCellCache::setHashFunction(HashFunction hash)
{
    m_hash = hash ? hash : superFastHash;
    // Keys made by the old hash would no longer be looked up, so everything is dropped.
    clear();
}

void ImageCellCache::clear()
{
    for (const QString& k : m_sources.keys())
        QPixmapCache::remove(k);
    m_sources.clear();
}
