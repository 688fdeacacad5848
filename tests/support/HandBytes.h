#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <sys/resource.h>

// Builds stream-file bytes by hand, field by field, without QDataStream: big-endian ints,
// 8-byte doubles, UTF-16 strings with a byte length (0xFFFFFFFF for a null string).
class HandBytes
{
public:
    HandBytes& u32(quint32 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_data.append(char((value >> shift) & 0xFF));
        return *this;
    }
    HandBytes& i32(qint32 value) { return u32(quint32(value)); }
    HandBytes& u16(quint16 value)
    {
        m_data.append(char(value >> 8));
        m_data.append(char(value & 0xFF));
        return *this;
    }
    HandBytes& boolean(bool value)
    {
        m_data.append(char(value ? 1 : 0));
        return *this;
    }
    HandBytes& f64(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int shift = 56; shift >= 0; shift -= 8)
            m_data.append(char((bits >> shift) & 0xFF));
        return *this;
    }
    HandBytes& str(const QString& text)
    {
        if (text.isNull())
            return u32(0xFFFFFFFFu);
        u32(quint32(text.size() * 2));
        for (QChar c : text)
            u16(c.unicode());
        return *this;
    }
    HandBytes& list(const QStringList& texts)
    {
        u32(quint32(texts.size()));
        for (const QString& text : texts)
            str(text);
        return *this;
    }
    HandBytes& bytes(const QByteArray& data)
    {
        if (data.isNull())
            return u32(0xFFFFFFFFu);
        u32(quint32(data.size()));
        m_data.append(data);
        return *this;
    }
    // An RGB colour: spec 1, then alpha, red, green, blue as 16-bit values and a zero pad.
    HandBytes& rgb(int red, int green, int blue, int alpha = 255)
    {
        m_data.append(char(1));
        return u16(quint16(alpha * 0x101)).u16(quint16(red * 0x101)).u16(quint16(green * 0x101))
            .u16(quint16(blue * 0x101)).u16(0);
    }
    HandBytes& raw(const QByteArray& data)
    {
        m_data.append(data);
        return *this;
    }
    QByteArray data() const { return m_data; }
    int size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

// Caps the address space for as long as it lives, a little above what the process uses now, so
// that a reader allocating what a damaged file claims fails the test instead of passing on a
// machine with memory to spare. Inactive under AddressSanitizer, which reserves a huge shadow.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t headroomBytes)
    {
#if defined(__SANITIZE_ADDRESS__)
        Q_UNUSED(headroomBytes);
#else
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        if (pages <= 0 || getrlimit(RLIMIT_AS, &m_previous) != 0)
            return;
        rlimit limit = m_previous;
        limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + headroomBytes;
        m_active = setrlimit(RLIMIT_AS, &limit) == 0;
#endif
    }
    ~AddressSpaceLimit()
    {
        if (m_active)
            setrlimit(RLIMIT_AS, &m_previous);
    }
    bool active() const { return m_active; }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit m_previous {};
    bool m_active = false;
};
