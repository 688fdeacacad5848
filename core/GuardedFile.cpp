/*
 * Opens a file named from outside read-only, but only after checking twice, first by path and then
 * by descriptor, that it is a regular file within the size limit. It can also read such a file
 * whole, enforcing the limit again while reading. open stats the path, opens it non-blocking,
 * checks again with fstat, clears O_NONBLOCK and hands the descriptor to the QFile, which owns it
 * from then on. read builds on open. Every refusal comes back as a Result holding a Problem and a
 * cause sentence.
 */
#include "core/GuardedFile.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace GuardedFile {

namespace {
Result refusal(Problem problem, const QString& cause)
{
    Result result;
    result.problem = problem;
    result.cause = cause;
    return result;
}

Result notReadable(const QString& cause)
{
    return refusal(Problem::NotReadable, cause);
}

// A folder gets a cause of its own, and every other non-regular kind shares one. A negative
// maxBytes such as NoSizeLimit skips the size test.
Result checkStatus(const struct stat& status, qint64 maxBytes)
{
    if (S_ISDIR(status.st_mode))
        return notReadable(QStringLiteral("The path is a folder"));
    if (!S_ISREG(status.st_mode))
        return notReadable(QStringLiteral("The path is not a regular file"));
    if (maxBytes >= 0 && qint64(status.st_size) > maxBytes)
        return refusal(Problem::TooLarge, tooLargeCause(maxBytes));
    return Result();
}

QString systemCause(int error)
{
    return qt_error_string(error);
}
}

QString tooLargeCause(qint64 maxBytes)
{
    const qint64 mebibyte = qint64(1024) * 1024;
    // A limit of 536870912 is a whole number of MiB and reads "larger than 512 MiB". A limit of
    // 1500000 is not, so it is given in bytes.
    if (maxBytes >= mebibyte && maxBytes % mebibyte == 0)
        return QString("The file is larger than %1 MiB").arg(maxBytes / mebibyte);
    return QString("The file is larger than %1 bytes").arg(maxBytes);
}

Result open(QFile& file, qint64 maxBytes, QIODevice::OpenMode extraMode)
{
    const QByteArray name = QFile::encodeName(file.fileName());
    if (name.isEmpty())
        return notReadable(QStringLiteral("No file name was given"));
    // Looked at before it is opened, so that opening has no effect on a device; and looked at
    // again through the descriptor, in case the path was replaced in between. O_NONBLOCK keeps
    // the open itself from waiting for a FIFO's writer.
    struct stat status;
    if (::stat(name.constData(), &status) != 0)
        return notReadable(systemCause(errno));
    Result checked = checkStatus(status, maxBytes);
    if (!checked.ok())
        return checked;
    // O_NOCTTY keeps a terminal from becoming the controlling terminal, and O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return notReadable(systemCause(errno));
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return notReadable(systemCause(error));
    }
    checked = checkStatus(status, maxBytes);
    if (checked.ok()) {
        const int flags = ::fcntl(fd, F_GETFL);
        // The descriptor is made blocking again so that later reads wait for data as ordinary
        // reads do. A failure of either fcntl call refuses the file with that call's errno.
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            checked = notReadable(systemCause(errno));
    }
    if (!checked.ok()) {
        ::close(fd);
        return checked;
    }
    // AutoCloseHandle makes the QFile close the descriptor later. Only when QFile refuses it is
    // the descriptor closed here.
    if (!file.open(fd, QIODevice::ReadOnly | extraMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return notReadable(file.errorString());
    }
    return Result();
}

Result read(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    QFile file(path);
    const Result opened = open(file, maxBytes);
    if (!opened.ok())
        return opened;
    // Read in steps rather than by the measured size: a file that grows meanwhile still ends at
    // the limit.
    const qint64 limit = maxBytes >= 0 ? maxBytes : qint64(std::numeric_limits<int>::max() / 2);
    QByteArray read;
    read.reserve(int(qMin(file.size(), limit)));
    while (read.size() <= limit) {
        // Asking for at most limit + 1 bytes in total means one byte past the limit proves the
        // file too large without reading further. For example, with limit 10 and 8 bytes read, it
        // asks for 3. Each chunk is at most 1 MiB.
        const QByteArray chunk = file.read(qMin(qint64(1) << 20, limit + 1 - read.size()));
        if (chunk.isEmpty())
            break;
        read += chunk;
    }
    // Without a caller limit, the message names the internal limit of 1073741823 bytes.
    if (read.size() > limit)
        return refusal(Problem::TooLarge, tooLargeCause(limit));
    if (file.error() != QFileDevice::NoError)
        return notReadable(file.errorString());
    // bytes is assigned only here, so every failure above leaves it unchanged.
    bytes = read;
    return Result();
}
}
