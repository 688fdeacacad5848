// Draws the program's icons into the folder given as the only argument. Every picture is a
// small pictogram made of QPainter primitives on a transparent 64 x 64 canvas; the earlier
// builds read some of them under other names, which get the same picture.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>
#include <QVector>
#include <cmath>
#include <functional>

namespace {

// Width and height of every image in pixels. All coordinates below are written for this 64 x 64
// canvas, so changing only this value leaves the pictures cropped or crowded into one corner.
const int Size = 64;

// A small palette so the set looks like one family.
const QColor Ink(40, 48, 64);
const QColor Blue(52, 112, 196);
const QColor LightBlue(150, 190, 236);
const QColor Green(46, 160, 72);
const QColor Red(204, 52, 48);
const QColor Orange(236, 140, 36);
const QColor Yellow(244, 204, 64);
const QColor Paper(250, 250, 244);
const QColor Grey(150, 156, 166);

// Round caps and joins make short thick strokes, such as the plus sign and the check mark, end in
// smooth rounded ends instead of square corners.
QPen pen(const QColor& color, double width = 3.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QFont boldFont(int pixelSize)
{
    // When this family is not installed, QFont substitutes another one, so the glyphs can differ
    // from one machine to another.
    QFont font("DejaVu Sans");
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

void text(QPainter& p, const QRectF& box, const QString& s, int pixelSize, const QColor& color)
{
    // The save/restore pair keeps the caller's pen and font. The string is centred both ways in
    // box, so box sets where the text's centre falls, not its corner.
    p.save();
    p.setFont(boldFont(pixelSize));
    p.setPen(color);
    p.drawText(box, Qt::AlignCenter, s);
    p.restore();
}

// --- Building blocks ---

void database(QPainter& p, const QRectF& r)
{
    // The cap ellipse is 28% of the cylinder's height. For loadDatabase's 40 x 50 rectangle at (6,
    // 6), capH is 14, so the straight sides run from y = 13 to y = 49.
    const double capH = r.height() * 0.28;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + capH / 2);
    body.lineTo(r.left(), r.bottom() - capH / 2);
    // Qt angles count counter-clockwise from three o'clock, so starting at 180 and sweeping +180
    // traces the bottom half of the lower ellipse, from left to right.
    body.arcTo(QRectF(r.left(), r.bottom() - capH, r.width(), capH), 180, 180);
    body.lineTo(r.right(), r.top() + capH / 2);
    // Sweeping -180 from 0 goes clockwise over the top of the upper ellipse, back to the left
    // side. This meets the path's start point, so the outline is closed.
    body.arcTo(QRectF(r.left(), r.top(), r.width(), capH), 0, -180);
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(96, 150, 214));
    g.setColorAt(0.5, LightBlue);
    g.setColorAt(1, QColor(70, 120, 190));
    p.setPen(pen(Ink, 2));
    p.setBrush(g);
    p.drawPath(body);
    // Rings between the platters.
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 2; ++i) {
        // The body below the cap is split into thirds. With capH 14 and height 50, the ring
        // rectangles start at y = 6 + 36/3 = 18 and at 30.
        const double y = r.top() + (r.height() - capH) * i / 3.0;
        // drawArc takes sixteenths of a degree, so this draws only the lower half of each ring
        // ellipse, the front edge of a platter.
        p.drawArc(QRectF(r.left(), y, r.width(), capH), 180 * 16, 180 * 16);
    }
    p.setBrush(QColor(200, 222, 246));
    // The top cap is drawn last, so it covers the upper outline of the body path.
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), capH));
}

void badge(QPainter& p, const QPointF& c, double radius, const QColor& color)
{
    // The white outline separates the badge from the shape it overlaps.
    p.setPen(pen(Qt::white, 2));
    p.setBrush(color);
    p.drawEllipse(c, radius, radius);
}

void plusSign(QPainter& p, const QPointF& c, double half)
{
    p.setPen(pen(Qt::white, 4));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half));
}

void minusSign(QPainter& p, const QPointF& c, double half)
{
    p.setPen(pen(Qt::white, 4));
    p.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y()));
}

void checkMark(QPainter& p, const QPointF& c, double s, const QColor& color, double width)
{
    // s is the half-width. The short stroke runs down to (c.x - 0.3s, c.y + 0.7s), then the long
    // stroke rises to (c.x + s, c.y - 0.8s). For ok, with s 15 at (32, 33), that is (17, 33), then
    // (27.5, 43.5), then (47, 21).
    p.setPen(pen(color, width));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(c.x() - s, c.y());
    path.lineTo(c.x() - s * 0.3, c.y() + s * 0.7);
    path.lineTo(c.x() + s, c.y() - s * 0.8);
    p.drawPath(path);
}

void cross(QPainter& p, const QPointF& c, double s, const QColor& color, double width)
{
    p.setPen(pen(color, width));
    // The two diagonals of a square with half-side s.
    p.drawLine(QPointF(c.x() - s, c.y() - s), QPointF(c.x() + s, c.y() + s));
    p.drawLine(QPointF(c.x() - s, c.y() + s), QPointF(c.x() + s, c.y() - s));
}

// A sheet of paper with a folded corner.
void document(QPainter& p, const QRectF& r, const QColor& fill = Paper)
{
    // The corner cut is 30% of the width. For sqlQuery's sheet (8, 4, 40, 54), fold is 12, so the
    // cut runs from (36, 4) to (48, 16).
    const double fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(pen(Ink, 2));
    p.setBrush(fill);
    p.drawPath(sheet);
    // The flap is a separate triangle, filled after the sheet so that it lies on top of it.
    QPainterPath ear;
    ear.moveTo(r.right() - fold, r.top());
    ear.lineTo(r.right() - fold, r.top() + fold);
    ear.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(220, 220, 210));
    p.drawPath(ear);
}

void textLines(QPainter& p, const QRectF& r, int count, const QColor& color = Grey)
{
    p.setPen(pen(color, 2.5));
    for (int i = 0; i < count; ++i) {
        // Each line sits in the middle of its own band of height/count. For r top 34, height 18
        // and count 3, the lines fall at y = 37, 43 and 49.
        const double y = r.top() + (r.height() * (i + 0.5)) / count;
        // Every third line (i % 3 == 2) stops at 60% of the width.
        const double right = (i % 3 == 2) ? r.left() + r.width() * 0.6 : r.right();
        p.drawLine(QPointF(r.left(), y), QPointF(right, y));
    }
}

void pencil(QPainter& p, const QPointF& tip, double length)
{
    p.save();
    // After translating to the tip and rotating by -45, which is counter-clockwise on screen, the
    // local x axis points up and to the right. The body is then built along +x with the tip at the
    // origin.
    p.translate(tip);
    p.rotate(-45);
    // The pencil's thickness is 22% of its length. For length 34, w is about 7.5; the pink end
    // band is 0.8w long and the dark lead is a small triangle at the tip.
    const double w = length * 0.22;
    QPainterPath body;
    body.moveTo(0, 0);
    body.lineTo(w * 1.2, -w / 2);
    body.lineTo(length, -w / 2);
    body.lineTo(length, w / 2);
    body.lineTo(w * 1.2, w / 2);
    body.closeSubpath();
    p.setPen(pen(Ink, 1.5));
    p.setBrush(Yellow);
    p.drawPath(body);
    p.setBrush(QColor(240, 150, 150));
    p.drawRect(QRectF(length - w * 0.8, -w / 2, w * 0.8, w));
    p.setBrush(Ink);
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(w * 0.5, -w * 0.2);
    lead.lineTo(w * 0.5, w * 0.2);
    lead.closeSubpath();
    p.drawPath(lead);
    p.restore();
}

void axes(QPainter& p, const QRectF& r)
{
    // The vertical axis runs down the left edge and the horizontal axis along the bottom edge, so
    // they meet at the bottom-left corner of r.
    p.setPen(pen(Ink, 3));
    p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
}

void axes3d(QPainter& p, const QPointF& origin, double len)
{
    p.setPen(pen(Ink, 3));
    p.drawLine(origin, origin - QPointF(0, len));
    p.drawLine(origin, origin + QPointF(len, 0));
    // The third axis points down-left at 45 degrees and is shortened to 0.45 of len, to suggest
    // depth.
    p.drawLine(origin, origin + QPointF(-len * 0.45, len * 0.45));
}

void dot(QPainter& p, const QPointF& c, double r, const QColor& color)
{
    // The outline uses a darker shade of the fill colour, so dots stay visible against a fill of
    // the same hue.
    p.setPen(pen(color.darker(140), 1.5));
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

void pie(QPainter& p, const QRectF& r)
{
    p.setPen(pen(Ink, 2));
    const QColor colors[] = { Blue, Orange, Green, Red };
    // The spans add up to 140 + 90 + 80 + 50 = 360, so the four slices close the circle. They
    // start at 90 degrees (straight up) and go counter-clockwise, in sixteenths of a degree as
    // drawPie expects.
    const int spans[] = { 140, 90, 80, 50 };
    int start = 90;
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colors[i]);
        p.drawPie(r, start * 16, spans[i] * 16);
        start += spans[i];
    }
}

void tableGrid(QPainter& p, const QRectF& r, int rows, int cols)
{
    p.setPen(pen(Ink, 2));
    p.setBrush(Paper);
    p.drawRect(r);
    // Rows are equal bands; the top band is refilled LightBlue as a header. For table, rowH is 48
    // / 4 = 12.
    const double rowH = r.height() / rows;
    p.setBrush(LightBlue);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), rowH));
    p.setPen(pen(Ink, 1.5));
    for (int i = 1; i < rows; ++i)
        p.drawLine(QPointF(r.left(), r.top() + rowH * i), QPointF(r.right(), r.top() + rowH * i));
    for (int j = 1; j < cols; ++j) {
        // Column lines are evenly spaced. For table, they fall at x = 4 + 56/3 and 4 + 112/3.
        const double x = r.left() + r.width() * j / cols;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
}

void triangle(QPainter& p, const QPointF& a, const QPointF& b, const QPointF& c, const QColor& fill)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    p.setPen(pen(fill.darker(150), 2));
    p.setBrush(fill);
    p.drawPath(path);
}

void clockFace(QPainter& p, const QPointF& c, double r)
{
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Paper);
    p.drawEllipse(c, r, r);
    // Twelve ticks 30 degrees apart, from 78% to 92% of the radius. The ticks with i % 3 == 0 are
    // thicker, marking the quarter hours.
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const QPointF dir(std::cos(a), std::sin(a));
        p.setPen(pen(Ink, i % 3 ? 1.5 : 2.5));
        p.drawLine(c + dir * r * 0.78, c + dir * r * 0.92);
    }
    // The long ink hand points straight up at 60% of the radius, and the shorter red hand points
    // to the right and slightly down.
    p.setPen(pen(Ink, 3));
    p.drawLine(c, c + QPointF(0, -r * 0.6));
    p.setPen(pen(Red, 2.5));
    p.drawLine(c, c + QPointF(r * 0.5, r * 0.2));
}

void picture(QPainter& p, const QRectF& r)
{
    p.setPen(pen(Ink, 2.5));
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(120, 180, 240));
    sky.setColorAt(1, QColor(210, 232, 252));
    p.setBrush(sky);
    p.drawRect(r);
    // No pen from here to the final frame, so the sun and the hills have no outline. The border is
    // then redrawn without a brush to cover the hills' edges.
    p.setPen(Qt::NoPen);
    p.setBrush(Yellow);
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.28), r.width() * 0.1,
        r.width() * 0.1);
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.4);
    hills.lineTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.7);
    hills.lineTo(r.left() + r.width() * 0.72, r.top() + r.height() * 0.5);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setBrush(Green);
    p.drawPath(hills);
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void magnifier(QPainter& p, const QPointF& c, double r)
{
    // The handle is drawn first, so the translucent lens (alpha 200) covers its inner end.
    p.setPen(pen(Ink, 5));
    p.drawLine(c + QPointF(r * 0.7, r * 0.7), c + QPointF(r * 1.6, r * 1.6));
    p.setPen(pen(Ink, 3));
    p.setBrush(QColor(220, 236, 252, 200));
    p.drawEllipse(c, r, r);
}

// A column of a result set, marked with what it holds.
void sqlColumn(QPainter& p, const QString& mark, const QColor& color)
{
    p.setPen(pen(Ink, 2));
    p.setBrush(Paper);
    // Fixed canvas coordinates: a 32 x 52 column with a 12-pixel header band in the given colour
    // and rule lines at y = 30, 40 and 50. The mark is centred at (32, 38).
    p.drawRect(QRectF(16, 6, 32, 52));
    p.setBrush(color);
    p.drawRect(QRectF(16, 6, 32, 12));
    p.setPen(pen(Grey, 1.5));
    for (int y = 30; y < 58; y += 10)
        p.drawLine(QPointF(16, y), QPointF(48, y));
    text(p, QRectF(10, 20, 44, 36), mark, 20, Ink);
}

// --- The pictures ---

void loadDatabase(QPainter& p)
{
    database(p, QRectF(6, 6, 40, 50));
    // The badge sits over the cylinder's lower-right corner and slightly past it.
    badge(p, QPointF(46, 46), 14, Green);
    plusSign(p, QPointF(46, 46), 7);
}

void unloadDatabase(QPainter& p)
{
    database(p, QRectF(6, 6, 40, 50));
    badge(p, QPointF(46, 46), 14, Red);
    minusSign(p, QPointF(46, 46), 7);
}

void sqlDatabase(QPainter& p) { database(p, QRectF(10, 4, 44, 56)); }

void sqlQuery(QPainter& p)
{
    document(p, QRectF(8, 4, 40, 54));
    // The label box is narrower than the sheet, so the text is centred to the left of the folded
    // corner.
    text(p, QRectF(8, 10, 36, 20), "SQL", 15, Blue);
    textLines(p, QRectF(14, 34, 26, 18), 3);
    magnifier(p, QPointF(44, 42), 9);
}

void imageViewer(QPainter& p) { picture(p, QRectF(4, 10, 56, 44)); }

void queryClipboard(QPainter& p)
{
    // The board is filled first, then the paper is laid over it, then the clip across the top
    // edge.
    p.setPen(pen(Ink, 2.5));
    p.setBrush(QColor(190, 140, 90));
    p.drawRoundedRect(QRectF(8, 8, 48, 54), 5, 5);
    p.setBrush(Paper);
    p.drawRect(QRectF(14, 14, 36, 42));
    p.setBrush(Grey);
    p.drawRoundedRect(QRectF(22, 3, 20, 10), 3, 3);
    textLines(p, QRectF(19, 20, 26, 32), 5, Blue);
}

void timeLine(QPainter& p)
{
    p.setPen(pen(Ink, 2));
    // Seven ticks spaced 52/6 apart, from x = 6 to x = 58. Ticks 0, 3 and 6 reach down to y = 28,
    // the others to y = 24.
    for (int i = 0; i <= 6; ++i) {
        const double x = 6 + i * 52.0 / 6;
        p.drawLine(QPointF(x, 18), QPointF(x, i % 3 ? 24 : 28));
    }
    p.setPen(pen(Ink, 2));
    p.setBrush(QColor(210, 214, 222));
    p.drawRoundedRect(QRectF(4, 34, 56, 10), 5, 5);
    p.setBrush(Blue);
    // The filled part of the track runs to x = 34, and the handle at 27 to 41 sits over its end.
    p.drawRoundedRect(QRectF(4, 34, 30, 10), 5, 5);
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(27, 28, 14, 22), 3, 3);
}

void manual(QPainter& p)
{
    p.setPen(pen(Ink, 2.5));
    p.setBrush(Paper);
    // The pages are drawn first and offset, so the blue cover drawn over them leaves their edge
    // showing to the right and below. The darker strip is the spine.
    p.drawRect(QRectF(14, 8, 42, 50));
    p.setBrush(Blue);
    p.drawRoundedRect(QRectF(8, 4, 40, 50), 3, 3);
    p.setBrush(QColor(30, 70, 140));
    p.drawRect(QRectF(8, 4, 8, 50));
    p.setPen(pen(Paper, 2.5));
    p.drawLine(QPointF(22, 18), QPointF(42, 18));
    p.drawLine(QPointF(22, 26), QPointF(38, 26));
}

void help(QPainter& p)
{
    // The gradient's centre lies up and to the left of the circle's centre, (32, 32), which makes
    // a highlight.
    QRadialGradient g(QPointF(26, 22), 34);
    g.setColorAt(0, QColor(110, 170, 240));
    g.setColorAt(1, Blue);
    p.setPen(pen(QColor(30, 70, 140), 2.5));
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 27, 27);
    text(p, QRectF(8, 6, 48, 52), "?", 40, Qt::white);
}

void checkbox(QPainter& p)
{
    p.setPen(pen(Ink, 3));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(8, 8, 48, 48), 6, 6);
    checkMark(p, QPointF(32, 33), 15, Green, 7);
}

void stop(QPainter& p)
{
    p.setPen(pen(QColor(120, 30, 30), 2.5));
    p.setBrush(Red);
    p.drawRoundedRect(QRectF(12, 12, 40, 40), 5, 5);
}

void play(QPainter& p) { triangle(p, QPointF(16, 8), QPointF(56, 32), QPointF(16, 56), Green); }

void paused(QPainter& p)
{
    p.setPen(pen(QColor(140, 80, 10), 2));
    p.setBrush(Orange);
    p.drawRoundedRect(QRectF(14, 10, 13, 44), 3, 3);
    p.drawRoundedRect(QRectF(37, 10, 13, 44), 3, 3);
}

void stepForward(QPainter& p)
{
    triangle(p, QPointF(8, 10), QPointF(42, 32), QPointF(8, 54), Green);
    p.setPen(pen(Ink, 2));
    p.setBrush(Ink);
    p.drawRect(QRectF(45, 10, 9, 44));
}

void stepBackwards(QPainter& p)
{
    // Mirror of stepForward: the triangle points left and the bar stands at the left.
    triangle(p, QPointF(56, 10), QPointF(22, 32), QPointF(56, 54), Green);
    p.setPen(pen(Ink, 2));
    p.setBrush(Ink);
    p.drawRect(QRectF(10, 10, 9, 44));
}

void loopAnimations(QPainter& p)
{
    p.setPen(pen(Blue, 6));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 60 degrees and sweeps 280, so it ends at 340, leaving a gap in the upper
    // right.
    p.drawArc(QRectF(10, 10, 44, 44), 60 * 16, 280 * 16);
    // Arrow head at the open end of the arc (angle 60 degrees).
    const double a = 60 * M_PI / 180;
    // Minus the sine because y grows downwards. With centre (32, 32) and radius 22, the end is
    // about (43, 13).
    const QPointF end(32 + 22 * std::cos(a), 32 - 22 * std::sin(a));
    triangle(p, end + QPointF(-12, -8), end + QPointF(6, -2), end + QPointF(-6, 12), Blue);
}

void graph2d(QPainter& p)
{
    axes(p, QRectF(8, 6, 50, 50));
    p.setPen(pen(Blue, 3));
    const QPointF pts[] = { { 12, 46 }, { 22, 30 }, { 32, 38 }, { 42, 18 }, { 54, 24 } };
    // The line is drawn first and then a dot on each vertex, so the dots lie over the joints.
    p.drawPolyline(pts, 5);
    for (const QPointF& pt : pts)
        dot(p, pt, 3.5, Orange);
}

void pointGraph(QPainter& p)
{
    // The dots are scattered around the axes' corner, some past the axes, to suggest points in
    // depth.
    axes3d(p, QPointF(22, 44), 20);
    dot(p, QPointF(34, 22), 5, Red);
    dot(p, QPointF(48, 30), 4, Blue);
    dot(p, QPointF(40, 12), 3.5, Green);
    dot(p, QPointF(52, 48), 5, Orange);
    dot(p, QPointF(30, 34), 3, Blue);
}

void background(QPainter& p)
{
    // The gradient runs along the diagonal, from warm at the top left to blue at the bottom right.
    QLinearGradient g(QPointF(6, 6), QPointF(58, 58));
    g.setColorAt(0, QColor(250, 230, 180));
    g.setColorAt(1, QColor(120, 170, 230));
    p.setPen(pen(Ink, 2.5));
    p.setBrush(g);
    p.drawRect(QRectF(6, 6, 52, 52));
    // The white line is translucent (alpha 170), so the gradient shows through it.
    p.setPen(pen(QColor(255, 255, 255, 170), 3));
    p.drawLine(QPointF(12, 50), QPointF(26, 32));
    p.drawLine(QPointF(26, 32), QPointF(36, 40));
    p.drawLine(QPointF(36, 40), QPointF(52, 18));
}

void editSql(QPainter& p)
{
    document(p, QRectF(6, 4, 40, 54));
    text(p, QRectF(6, 10, 36, 20), "SQL", 15, Blue);
    textLines(p, QRectF(12, 34, 26, 18), 3);
    // The pencil's tip rests at the bottom edge of the sheet and its body crosses the sheet up and
    // to the right.
    pencil(p, QPointF(30, 56), 34);
}

void editTick(QPainter& p)
{
    clockFace(p, QPointF(28, 28), 23);
    pencil(p, QPointF(30, 56), 32);
}

void clearText(QPainter& p)
{
    p.setPen(pen(Ink, 2));
    p.setBrush(Paper);
    p.drawRoundedRect(QRectF(4, 18, 56, 28), 6, 6);
    // The clear badge sits at the right end of the field, and the line at x = 12 is a text cursor.
    badge(p, QPointF(44, 32), 11, Grey.darker(120));
    cross(p, QPointF(44, 32), 5, Qt::white, 3);
    p.setPen(pen(Ink, 2));
    p.drawLine(QPointF(12, 25), QPointF(12, 39));
}

void grid(QPainter& p)
{
    p.save();
    // The transforms act on points in reverse order: the grid is first turned 45 degrees, then
    // flattened to 0.6 of its height, then moved to (32, 34), which turns the square grid into a
    // flat diamond. The five lines each way are 10 apart and span -20 to 20.
    p.translate(32, 34);
    p.scale(1.0, 0.6);
    p.rotate(45);
    p.setPen(pen(Blue, 2.5));
    for (int i = -2; i <= 2; ++i) {
        p.drawLine(QPointF(i * 10, -20), QPointF(i * 10, 20));
        p.drawLine(QPointF(-20, i * 10), QPointF(20, i * 10));
    }
    p.restore();
}

void camera(QPainter& p)
{
    p.setPen(pen(Ink, 2.5));
    p.setBrush(QColor(80, 86, 98));
    p.drawRoundedRect(QRectF(6, 18, 52, 36), 6, 6);
    p.drawRect(QRectF(20, 11, 20, 9));
    p.setBrush(QColor(30, 36, 48));
    p.drawEllipse(QPointF(32, 36), 13, 13);
    p.setBrush(LightBlue);
    p.drawEllipse(QPointF(32, 36), 7, 7);
    p.setBrush(Yellow);
    // The flash has no pen, so it stays a plain yellow dot.
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(50, 25), 3, 3);
}

void pieChart(QPainter& p) { pie(p, QRectF(6, 6, 52, 52)); }

void pieChartColumns(QPainter& p)
{
    pie(p, QRectF(2, 4, 38, 38));
    p.setPen(pen(Ink, 2));
    const QColor colors[] = { Blue, Orange, Green };
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colors[i]);
        // The bars' bottoms all sit at y = 62, with heights 14, 22 and 30; for i = 2 the bar runs
        // from y = 32 to 62 at x = 54. They are drawn after the pie, so they cover its lower
        // right.
        p.drawRect(QRectF(36 + i * 9, 62 - (14 + i * 8), 7, 14 + i * 8));
    }
}

void table(QPainter& p) { tableGrid(p, QRectF(4, 8, 56, 48), 4, 3); }

void sqlTable(QPainter& p) { tableGrid(p, QRectF(6, 12, 52, 40), 4, 3); }

void lineGraph(QPainter& p)
{
    axes(p, QRectF(6, 6, 52, 52));
    p.setPen(pen(Blue, 3.5));
    const QPointF a[] = { { 10, 48 }, { 20, 36 }, { 30, 42 }, { 42, 20 }, { 56, 14 } };
    p.drawPolyline(a, 5);
    p.setPen(pen(Red, 3.5));
    const QPointF b[] = { { 10, 40 }, { 22, 46 }, { 34, 28 }, { 46, 34 }, { 56, 26 } };
    p.drawPolyline(b, 5);
}

void barGraph(QPainter& p)
{
    axes(p, QRectF(6, 4, 54, 54));
    p.setPen(pen(Ink, 1.5));
    const double heights[] = { 18, 34, 46, 28, 12 };
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i % 2 ? Orange : Blue);
        // The bars stand on y = 56, just above the horizontal axis at y = 58 (4 + 54), and
        // alternate blue and orange.
        p.drawRect(QRectF(10 + i * 10, 56 - heights[i], 8, heights[i]));
    }
}

void bubbleChart(QPainter& p)
{
    axes(p, QRectF(6, 4, 54, 54));
    QColor a = Blue, b = Orange, c = Green;
    // Alpha 200 lets overlapping bubbles show through one another.
    a.setAlpha(200);
    b.setAlpha(200);
    c.setAlpha(200);
    dot(p, QPointF(22, 40), 9, a);
    dot(p, QPointF(42, 22), 13, b);
    dot(p, QPointF(50, 46), 5, c);
    dot(p, QPointF(16, 18), 4, c);
}

void scatterPlot(QPainter& p)
{
    axes3d(p, QPointF(20, 46), 18);
    const QColor colors[] = { Red, Blue, Green, Orange };
    const QPointF pts[] = { { 30, 20 }, { 44, 28 }, { 36, 36 }, { 52, 16 }, { 48, 44 }, { 28, 10 },
        { 56, 34 }, { 40, 50 } };
    for (int i = 0; i < 8; ++i)
        dot(p, pts[i], 3.5, colors[i % 4]);
}

void heatMap(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 110));
    p.drawRect(QRectF(4, 4, 56, 56));
    const struct
    {
        QPointF c;
        double r;
    } spots[] = { { { 24, 26 }, 22 }, { { 44, 42 }, 16 }, { { 46, 16 }, 10 } };
    // Plus composition adds the spots' colours together, so overlaps glow brighter, and the
    // transparent outer stop adds nothing at the rims. The mode is reset to SourceOver before the
    // frame, so the frame is painted normally.
    p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (const auto& s : spots) {
        QRadialGradient g(s.c, s.r);
        g.setColorAt(0, QColor(255, 240, 120, 255));
        g.setColorAt(0.35, QColor(240, 90, 30, 220));
        g.setColorAt(0.7, QColor(60, 40, 140, 120));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.setBrush(g);
        p.drawEllipse(s.c, s.r, s.r);
    }
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(pen(Ink, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4, 4, 56, 56));
}

void executeQuery(QPainter& p)
{
    document(p, QRectF(4, 4, 40, 54));
    text(p, QRectF(4, 10, 36, 20), "SQL", 15, Blue);
    textLines(p, QRectF(10, 34, 26, 18), 3);
    // The play triangle overlaps the sheet's lower-right corner and reaches almost to the canvas
    // edge.
    triangle(p, QPointF(34, 30), QPointF(60, 45), QPointF(34, 60), Green);
}

void clone(QPainter& p)
{
    // The back sheet is greyer and drawn first. The front sheet is offset down and to the right
    // over it.
    document(p, QRectF(6, 4, 34, 44), QColor(226, 232, 240));
    document(p, QRectF(22, 16, 34, 44));
    textLines(p, QRectF(28, 28, 20, 22), 4, Blue);
}

void wizard(QPainter& p)
{
    p.setPen(pen(Ink, 6));
    p.drawLine(QPointF(10, 56), QPointF(38, 28));
    p.setPen(pen(Paper, 3));
    // A short paper-coloured stroke over the end of the thick stroke marks the wand's tip.
    p.drawLine(QPointF(33, 33), QPointF(38, 28));
    // A five-pointed star at the wand's tip.
    QPainterPath star;
    const QPointF c(46, 18);
    // Ten vertices, 36 degrees apart, starting straight up and alternating between the outer
    // radius 15 and the inner radius 6.
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 ? 6 : 15;
        const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(pen(Orange.darker(130), 2));
    p.setBrush(Yellow);
    p.drawPath(star);
    dot(p, QPointF(20, 14), 2.5, Yellow);
    dot(p, QPointF(56, 44), 2, Yellow);
}

void ok(QPainter& p)
{
    badge(p, QPointF(32, 32), 27, Green);
    checkMark(p, QPointF(32, 33), 15, Qt::white, 7);
}

void notOk(QPainter& p)
{
    badge(p, QPointF(32, 32), 27, Red);
    cross(p, QPointF(32, 32), 12, Qt::white, 7);
}

void columnImage(QPainter& p)
{
    // The mark is empty, so the small picture takes its place in the column.
    sqlColumn(p, QString(), QColor(170, 214, 170));
    picture(p, QRectF(20, 28, 24, 20));
}
void columnText(QPainter& p) { sqlColumn(p, "Ab", QColor(240, 210, 150)); }
void columnNumber(QPainter& p) { sqlColumn(p, "12", LightBlue); }
void columnUndefined(QPainter& p) { sqlColumn(p, "?", QColor(210, 210, 210)); }

// The sprite of one 3D point: white, opaque in the middle and fading at the rim, so that the
// point colour modulates it.
void plotPointCircle(QPainter& p)
{
    // The sprite is fully opaque out to 80% of the radius, then fades to transparent at the rim,
    // 31 pixels from the centre.
    QRadialGradient g(QPointF(32, 32), 31);
    g.setColorAt(0, QColor(255, 255, 255, 255));
    g.setColorAt(0.8, QColor(255, 255, 255, 255));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 31, 31);
}

struct Icon
{
    // Each name in the list gets its own file with the same picture.
    QStringList names;
    std::function<void(QPainter&)> draw;
};

const QVector<Icon>& icons()
{
    // Built once on the first call. The order decides only which file an early write failure stops
    // at.
    static const QVector<Icon> list = {
        { { "load_database", "LoadDatabase" }, loadDatabase },
        { { "unload_database", "UnloadDatabase" }, unloadDatabase },
        { { "sql_database", "SQLDatabase" }, sqlDatabase },
        { { "sql_query", "SQLQueryTool" }, sqlQuery },
        { { "image_viewer", "DW_ImageViewer" }, imageViewer },
        { { "query_clipboard", "DW_QueryClipboard" }, queryClipboard },
        { { "time_line", "DW_Timeline" }, timeLine },
        { { "manual", "Manual" }, manual },
        { { "help", "WhatsThis" }, help },
        { { "checkbox", "ActiveWindowCheckbox" }, checkbox },
        { { "stop", "Stop" }, stop },
        { { "step_backwards", "StepBackwards" }, stepBackwards },
        { { "step_forward", "StepForward" }, stepForward },
        { { "play", "Play" }, play },
        { { "paused", "Paused" }, paused },
        { { "loop_animations", "LoopAnimations" }, loopAnimations },
        { { "2d_graph", "DW_Points" }, graph2d },
        { { "point_graph" }, pointGraph },
        { { "background", "DW_Background" }, background },
        { { "edit_sql", "DW_EditSQL" }, editSql },
        { { "edit_tick", "DW_EditTick" }, editTick },
        { { "clear_text", "ClearTextButton" }, clearText },
        { { "grid", "DW_Grid" }, grid },
        { { "camera", "DW_Camera" }, camera },
        { { "pie_chart", "PieChart" }, pieChart },
        { { "pie_chart_columns", "DW_PieChartColumns" }, pieChartColumns },
        { { "table", "Table" }, table },
        { { "sql_table", "SQLTable" }, sqlTable },
        { { "line_graph", "LineGraph" }, lineGraph },
        { { "bargraph", "BarGraph" }, barGraph },
        { { "bubble_chart", "BubbleChart" }, bubbleChart },
        { { "scatter_plot", "ScatterPlot" }, scatterPlot },
        { { "heatmap", "HeatMap" }, heatMap },
        { { "execute_query", "ExecuteSQLQuery" }, executeQuery },
        { { "clone", "Clone" }, clone },
        { { "wizard", "Wizard" }, wizard },
        { { "ok", "OK" }, ok },
        { { "notok", "NotOK" }, notOk },
        { { "sql_column_image", "SQLColumnImage" }, columnImage },
        { { "sql_column_text", "SQLColumnText" }, columnText },
        { { "sql_column_number", "SQLColumnNumber" }, columnNumber },
        { { "sql_column_undefined", "SQLColumnUndefined" }, columnUndefined },
        { { "PlotPoint_Circle" }, plotPointCircle },
    };
    return list;
}

}

int main(int argc, char** argv)
{
    // Painting text with QFont needs a QGuiApplication to exist.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    // Exit code 2 means wrong usage, and 1 means the folder or a file could not be written.
    if (argc != 2) {
        err << "usage: iconmaker <output folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) {
        err << "iconmaker: cannot create " << out.path() << "\n";
        return 1;
    }
    for (const Icon& icon : icons()) {
        QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are uninitialised, so the canvas is cleared to transparent before
        // drawing.
        image.fill(Qt::transparent);
        {
            // Each picture gets a fresh painter, so pen, brush and transform settings left by one
            // drawing cannot leak into the next. The scope ends the painter before the image is
            // saved.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            icon.draw(p);
        }
        for (const QString& name : icon.names) {
            const QString path = out.filePath(name + ".png");
            // Stops at the first failed write; files already written are left in place.
            if (!image.save(path, "PNG")) {
                err << "iconmaker: cannot write " << path << "\n";
                return 1;
            }
        }
    }
    return 0;
}
