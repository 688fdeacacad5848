#pragma once
#include <QIODevice>
#include <QString>

class QByteArray;
class QFile;

// Every file whose name comes from outside (a layout, a project, the run folder) is opened here:
// only a regular file is opened (a FIFO would block the read, a device never ends), and its size
// is checked against the caller's limit before a byte is read.
namespace GuardedFile {

constexpr qint64 NoSizeLimit = -1;

enum class Problem {
    None,
    NotReadable, // missing, not a regular file, or the system refused to open it
    TooLarge,
};

struct Result
{
    Problem problem = Problem::None;
    QString cause; // a sentence without a final stop; empty when nothing went wrong
    bool ok() const { return problem == Problem::None; }
};

// Opens `file` (by its file name) read-only, `extraMode` added (e.g. QIODevice::Text).
Result open(QFile& file, qint64 maxBytes, QIODevice::OpenMode extraMode = QIODevice::NotOpen);

// Reads the whole file at `path` into `bytes`; leaves `bytes` untouched on failure.
Result read(const QString& path, qint64 maxBytes, QByteArray& bytes);

// "The file is larger than 1 MiB" and the like.
QString tooLargeCause(qint64 maxBytes);
}
