/*
 * Checks that a byte array has exactly the layout QMainWindow::saveState() or
 * QWidget::saveGeometry() writes, and only then passes it to Qt. Checker walks a state section by
 * section and recurses through nested dock splits to a bounded depth. It tests every count against
 * the bytes left, so damaged input fails early instead of looping. The geometry check reads the
 * header and rectangles and bounds each rectangle by the virtual desktop. restoreGeometry places a
 * child widget's frame directly, so the frame does not drift on each load.
 */
#include "core/MainWindowState.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>
#include <QRect>
#include <QSize>
#include <QString>

namespace {

// Markers of the saved form (Qt's QMainWindowLayout, QDockAreaLayout, QToolBarAreaLayout).
const int versionMarker = 0xff;
const uchar toolBarStateMarker = 0xfe;
const uchar toolBarStateMarkerEx = 0xfc;
const uchar dockWidgetStateMarker = 0xfd;
const uchar floatingDockWidgetTabMarker = 0xf9;
// sequenceMarker shares its byte with toolBarStateMarkerEx. They never clash, because one appears
// only inside dock items and the other only as a section marker.
const uchar sequenceMarker = 0xfc;
const uchar tabMarker = 0xfa;
const uchar widgetMarker = 0xfb;
// Area numbers index the four dock sides, so only 0 to 3 are valid.
const int dockAreaCount = 4;
// Nesting of dock splits; deeper than any real window arrangement.
const int maxDepth = 32;

class Checker
{
public:
    explicit Checker(const QByteArray& state)
        : m_stream(state)
    {
    }

    // A state is the version marker and a version, followed by sections until the stream ends. A
    // single unknown section byte rejects the whole state.
    bool check()
    {
        int marker = 0;
        int version = 0;
        m_stream >> marker >> version;
        if (!ok() || marker != versionMarker)
            return false;
        while (!m_stream.atEnd()) {
            uchar section = 0;
            m_stream >> section;
            bool valid = false;
            switch (section) {
            case dockWidgetStateMarker:
                valid = dockArea();
                break;
            case floatingDockWidgetTabMarker: {
                QRect geometry;
                // A floating tab group is its rectangle followed by one dock layout tree at depth
                // 0.
                m_stream >> geometry;
                valid = ok() && dockInfo(0);
                break;
            }
            case toolBarStateMarker:
            case toolBarStateMarkerEx:
                valid = toolBars(section == toolBarStateMarkerEx);
                break;
            default:
                valid = false;
            }
            if (!valid)
                return false;
        }
        return ok();
    }

private:
    bool ok() const { return m_stream.status() == QDataStream::Ok; }

    // Every count is checked against the bytes left, so a damaged one fails at once.
    bool countFits(int count, int bytesEach) const
    {
        const qint64 left = m_stream.device()->bytesAvailable();
        // The product is computed in 64 bits so that a huge count cannot wrap to a small one. For
        // example, 1000 items of 17 bytes need 17000 bytes left.
        return count >= 0 && qint64(count) * bytesEach <= left;
    }

    // Reads a count of at most four areas, each with an area number, a size and a layout tree.
    // Then come the central size and four corner entries.
    bool dockArea()
    {
        int count = 0;
        m_stream >> count;
        if (!ok() || count < 0 || count > dockAreaCount)
            return false;
        for (int i = 0; i < count; ++i) {
            int area = -1;
            QSize size;
            m_stream >> area >> size;
            if (!ok() || area < 0 || area >= dockAreaCount || !dockInfo(0))
                return false;
        }
        QSize central;
        m_stream >> central;
        for (int i = 0; i < 4; ++i) {
            int corner = 0;
            // A failed read leaves corner at 0, which names no dock area, so a truncated stream
            // also fails here.
            m_stream >> corner;
            if (corner != Qt::LeftDockWidgetArea && corner != Qt::RightDockWidgetArea
                && corner != Qt::TopDockWidgetArea && corner != Qt::BottomDockWidgetArea)
                return false;
        }
        return ok();
    }

    bool dockInfo(int depth)
    {
        // Each nested sequence adds one level, and more than maxDepth levels fail instead of
        // deepening the recursion without end.
        if (depth > maxDepth)
            return false;
        uchar marker = 0;
        m_stream >> marker;
        if (!ok() || (marker != tabMarker && marker != sequenceMarker))
            return false;
        if (marker == tabMarker) {
            int current = 0;
            m_stream >> current;
        }
        uchar orientation = 0;
        int count = 0;
        m_stream >> orientation >> count;
        // Each item needs at least a marker byte and four ints, 17 bytes in all; widget items also
        // carry a name and flags.
        if (!ok() || (orientation != Qt::Horizontal && orientation != Qt::Vertical)
            || !countFits(count, 1 + 4 * 4))
            return false;
        for (int i = 0; i < count; ++i) {
            uchar itemMarker = 0;
            m_stream >> itemMarker;
            if (itemMarker == widgetMarker) {
                QString name;
                uchar flags = 0;
                int a = 0, b = 0, c = 0, d = 0;
                // The widget's name, flags and four ints are only read through; only the stream
                // status is checked afterwards.
                m_stream >> name >> flags >> a >> b >> c >> d;
            } else if (itemMarker == sequenceMarker) {
                int a = 0, b = 0, c = 0, d = 0;
                m_stream >> a >> b >> c >> d;
                // A nested sequence item holds four ints and then its own layout tree one level
                // deeper.
                if (!ok() || !dockInfo(depth + 1))
                    return false;
            } else {
                return false;
            }
            if (!ok())
                return false;
        }
        return true;
    }

    bool toolBars(bool extended)
    {
        int lines = 0;
        m_stream >> lines;
        // Each tool bar line needs at least its area and count ints, 8 bytes.
        if (!ok() || !countFits(lines, 8))
            return false;
        for (int line = 0; line < lines; ++line) {
            int area = -1;
            int count = 0;
            m_stream >> area >> count;
            // Each tool bar needs at least 13 bytes: a 4-byte string length, a shown byte, and
            // position and size ints.
            if (!ok() || area < 0 || area >= dockAreaCount || !countFits(count, 4 + 1 + 8))
                return false;
            for (int i = 0; i < count; ++i) {
                QString name;
                uchar shown = 0;
                int position = 0;
                int size = 0;
                m_stream >> name >> shown >> position >> size;
                // Only the extended section marker adds the two geometry words per tool bar.
                if (extended) {
                    uint geometry0 = 0;
                    uint geometry1 = 0;
                    m_stream >> geometry0 >> geometry1;
                }
                if (!ok())
                    return false;
            }
        }
        return true;
    }

    QDataStream m_stream;
};

}

bool MainWindowState::isWellFormed(const QByteArray& state)
{
    // An empty state is accepted, since restoreState then does nothing.
    if (state.isEmpty())
        return true;
    return Checker(state).check();
}

bool MainWindowState::restore(QMainWindow* window, const QByteArray& state, int version)
{
    if (!window || !isWellFormed(state))
        return false;
    return window->restoreState(state, version);
}

bool MainWindowState::isWellFormedGeometry(const QByteArray& geometry)
{
    // Anything shorter than the 4-byte magic is accepted only when it is empty.
    if (geometry.size() < 4)
        return geometry.isEmpty();
    QDataStream stream(geometry);
    stream.setVersion(QDataStream::Qt_4_0);
    const quint32 magic = 0x1D9D0CB;
    quint32 savedMagic = 0;
    quint16 major = 0;
    quint16 minor = 0;
    stream >> savedMagic >> major >> minor;
    // Only the three header layouts handled below, majors 1 to 3, are accepted.
    if (savedMagic != magic || major < 1 || major > 3)
        return false;
    // Positions far off the desktop are moved back by Qt; sizes are not always shrunk, and a
    // window much larger than the desktop only costs memory, so they are bounded by it.
    const int limit = 1 << 20;
    // Without a screen the bound is 16384 square. With a 1920 x 1080 virtual desktop, a rectangle
    // may be up to 3840 x 2160.
    QSize desktop(1 << 14, 1 << 14);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualSize() * 2;
    // Sizes in 64 bits: a damaged rectangle's corners can lie a whole int range apart.
    auto plausible = [limit, desktop](const QRect& r) {
        // QRect keeps right as left + width - 1, so this gives back the width. In 64 bits, a left
        // of -2000000000 and a right of 2000000000 cannot overflow.
        const qint64 width = qint64(r.right()) - r.left() + 1;
        const qint64 height = qint64(r.bottom()) - r.top() + 1;
        return r.left() > -limit && r.left() < limit && r.top() > -limit && r.top() < limit
            && width >= 0 && width <= desktop.width() && height >= 0 && height <= desktop.height();
    };
    QRect frame;
    QRect normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    quint8 fullScreen = 0;
    stream >> frame >> normal >> screen >> maximized >> fullScreen;
    if (stream.status() != QDataStream::Ok || !plausible(frame) || !plausible(normal))
        return false;
    // Major 2 adds the screen width, and major 3 adds the client rectangle.
    if (major > 1) {
        qint32 screenWidth = 0;
        stream >> screenWidth;
        if (stream.status() != QDataStream::Ok || screenWidth < 0 || screenWidth >= limit)
            return false;
    }
    if (major > 2) {
        QRect client;
        stream >> client;
        if (stream.status() != QDataStream::Ok || !plausible(client))
            return false;
    }
    return true;
}

bool MainWindowState::restoreGeometry(QWidget* widget, const QByteArray& geometry)
{
    if (!widget || !isWellFormedGeometry(geometry))
        return false;
    // A geometry shorter than 4 bytes passed the check only when empty, and it falls through to Qt
    // here.
    if (!widget->isWindow() && geometry.size() >= 4) {
        // Qt keeps a restored window's title bar on the screen by moving anything within 20
        // pixels of the top further down; a child (a workspace window's frame) has no title bar
        // of the screen's, so each load would move it again. It goes back where it was.
        QDataStream stream(geometry);
        stream.setVersion(QDataStream::Qt_4_0);
        quint32 magic = 0;
        quint16 major = 0;
        quint16 minor = 0;
        QRect frame;
        QRect normal;
        qint32 screen = 0;
        quint8 maximized = 0;
        quint8 fullScreen = 0;
        stream >> magic >> major >> minor >> frame >> normal >> screen >> maximized >> fullScreen;
        // A maximized or full-screen frame is left to Qt's own restore, which also handles those
        // states.
        if (stream.status() == QDataStream::Ok && !maximized && !fullScreen) {
            widget->setGeometry(frame);
            return true;
        }
    }
    return widget->restoreGeometry(geometry);
}
