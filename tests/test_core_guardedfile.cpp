// The one reader of files named from outside: regular files only, never blocking, and never more
// than the caller's limit.
#include "support/TestSupport.h"
#include "support/Watchdog.h"

#include "core/GuardedFile.h"
#include "core/ImageDecoding.h"

#include <QFile>
#include <QImage>

#include <sys/stat.h>

// Each test row runs with a watchdog armed in init and disarmed in cleanup, labelled with the test
// function and data tag; some rows use FIFOs, and a plain open of a FIFO for reading waits until a
// writer appears.
class TestGuardedFile : public QObject
{
    Q_OBJECT

private slots:
    // The watchdog lives for the whole test case; init and cleanup only arm and disarm it.
    void initTestCase() { m_watchdog.reset(new Watchdog); }
    void init()
    {
        // The label is the function name, a space and the row tag, for example "readsOrRefuses
        // fifo".
        m_watchdog->arm(QTest::currentTestFunction() + QByteArray(" ") + QTest::currentDataTag(), 30);
    }
    void cleanup() { m_watchdog->disarm(); }
    void cleanupTestCase() { m_watchdog.reset(); }

    // The limits bracket the ten-byte file: 11 and 10 pass and 9 gives TooLarge, so a file exactly
    // at the limit is accepted. The cause strings are compared exactly.
    void readsOrRefuses_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("cause");
        const int none = int(GuardedFile::Problem::None);
        const int notReadable = int(GuardedFile::Problem::NotReadable);
        const int tooLarge = int(GuardedFile::Problem::TooLarge);
        QTest::newRow("below the limit") << "ten bytes" << qint64(11) << none << "";
        QTest::newRow("at the limit") << "ten bytes" << qint64(10) << none << "";
        QTest::newRow("one byte above") << "ten bytes" << qint64(9) << tooLarge
                                        << "The file is larger than 9 bytes";
        QTest::newRow("no limit") << "ten bytes" << GuardedFile::NoSizeLimit << none << "";
        QTest::newRow("empty") << "empty" << qint64(0) << none << "";
        // The file is 1 GiB (1 << 30) against a 1 MiB (1 << 20) limit, and the expected message
        // states the limit as 1 MiB rather than as a count of bytes.
        QTest::newRow("sparse 1 GiB") << "sparse" << (qint64(1) << 20) << tooLarge
                                      << "The file is larger than 1 MiB";
        QTest::newRow("missing") << "missing" << qint64(10) << notReadable
                                 << "No such file or directory";
        QTest::newRow("folder") << "folder" << qint64(10) << notReadable << "The path is a folder";
        QTest::newRow("fifo") << "fifo" << qint64(10) << notReadable
                              << "The path is not a regular file";
        QTest::newRow("link to a fifo") << "link to fifo" << qint64(10) << notReadable
                                        << "The path is not a regular file";
        // With no size limit a FIFO is still refused, so the refusal depends on the file type and
        // not on its size.
        QTest::newRow("fifo, no limit") << "fifo" << GuardedFile::NoSizeLimit << notReadable
                                        << "The path is not a regular file";
        QTest::newRow("no name") << "no name" << qint64(10) << notReadable << "No file name was given";
    }

    void readsOrRefuses()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        QFETCH(int, problem);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QString path = dir.filePath("file");
        // Only the ten-byte kind has content; "empty" writes nothing but still creates the file.
        // Every kind that is refused expects the output to stay "kept".
        const QByteArray content = kind == "ten bytes" ? QByteArray("0123456789") : QByteArray();
        if (kind == "ten bytes" || kind == "empty") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), qint64(content.size()));
        } else if (kind == "sparse") {
            QFile file(path);
            // resize grows the file to 1 GiB without writing the bytes, so the file is quick to
            // create.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(1) << 30));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "fifo" || kind == "link to fifo") {
            const QString fifo = dir.filePath("fifo");
            // The FIFO gets its own name; the path under test is either the FIFO itself or a
            // symbolic link named "file" that points at it, so the link must be followed to find
            // the FIFO.
            QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            if (kind == "fifo")
                path = fifo;
            else
                QVERIFY(QFile::link(fifo, path));
        } else if (kind == "no name") {
            // An empty path has its own cause, "No file name was given".
            path.clear();
        }

        // Seeding the output shows that a refusal leaves the array as it was, while a successful
        // read replaces it with the file's content.
        QByteArray bytes("kept");
        const GuardedFile::Result read = GuardedFile::read(path, limit, bytes);
        QCOMPARE(int(read.problem), problem);
        QCOMPARE(read.cause, cause);
        QCOMPARE(bytes, read.ok() ? content : QByteArray("kept"));

        // Opening alone says the same, and leaves a refused file closed.
        QFile file(path);
        // The same path and limit go through open, which must report the same problem and leave
        // the QFile open only on success.
        const GuardedFile::Result opened = GuardedFile::open(file, limit);
        QCOMPARE(int(opened.problem), problem);
        QCOMPARE(file.isOpen(), opened.ok());
        if (opened.ok())
            QCOMPARE(file.readAll(), content);
    }

    void opensInTextMode()
    {
        QTemporaryDir dir;
        QFile written(dir.filePath("text"));
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write("a\r\nb\r\n");
        written.close();
        QFile file(written.fileName());
        // The extra mode flag reaches the open: with QIODevice::Text the CRLF pairs read back as
        // LF.
        QVERIFY(GuardedFile::open(file, 100, QIODevice::Text).ok());
        QCOMPARE(file.readAll(), QByteArray("a\nb\n"));
    }

    // An image named without its suffix is found as QImage::load finds it, and the file found is
    // held to the same guard.
    void imageNamedWithoutItsSuffix()
    {
        QTemporaryDir dir;
        QImage written(3, 2, QImage::Format_ARGB32);
        written.fill(Qt::red);
        QVERIFY(written.save(dir.filePath("bg.png")));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe.png")).constData(), 0600), 0);

        QImage image;
        // No file is named "bg", but bg.png exists, and an empty refusal string means the file is
        // accepted.
        QCOMPARE(imageFileRefusal(dir.filePath("bg")), QString());
        QVERIFY(decodeImageFile(dir.filePath("bg"), image));
        QCOMPARE(image.size(), QSize(3, 2));

        QString error;
        // pipe.png is a FIFO; both calls give the same refusal text as GuardedFile, and
        // decodeImageFile passes it out through its error argument.
        QCOMPARE(imageFileRefusal(dir.filePath("pipe")), QString("The path is not a regular file"));
        QVERIFY(!decodeImageFile(dir.filePath("pipe"), image, &error));
        QCOMPARE(error, QString("The path is not a regular file"));
        // A name that matches no file fails too, and the image keeps the 3 x 2 size from the
        // earlier decode, so a failure does not clear it.
        QVERIFY(!decodeImageFile(dir.filePath("nothing"), image));
        QCOMPARE(image.size(), QSize(3, 2));
    }

private:
    // Created in initTestCase and destroyed in cleanupTestCase.
    std::unique_ptr<Watchdog> m_watchdog;
};

LV_TEST_MAIN(TestGuardedFile)
#include "test_core_guardedfile.moc"
