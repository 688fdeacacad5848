// Draws the 3D scatter plot's images into the folder given as the only argument (the run
// folder's "ScatterPlot"): point sprites, heat-map colour ramps under "HeatMap/" and
// background pictures under "Backgrounds/". Sprites are named so that the round one comes
// first by name, which is the one heat maps start with; likewise the classic ramp.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cmath>

namespace {

bool save(const QImage& image, const QString& path)
{
    if (image.save(path))
        return true;
    QTextStream(stderr) << "cannot write " << path << "\n";
    return false;
}

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// White discs and shapes: the point colour tints them (the sprite is modulated). A disc is
// opaque out to `solidTo` of its radius and fades to its edge from there.
QImage discSprite(double solidTo)
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(32, 32, 31);
    g.setColorAt(0.0, QColor(255, 255, 255, 255));
    if (solidTo > 0.0)
        g.setColorAt(solidTo, QColor(255, 255, 255, 255));
    g.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(32, 32), 31, 31);
    return image;
}

QImage starSprite()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2) ? 13.0 : 30.0;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(32 + r * std::cos(a), 32 + r * std::sin(a));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.fillPath(star, Qt::white);
    return image;
}

// A ramp is read from its bottom row (intensity 0) to its top row (intensity 1).
QImage ramp(const QGradientStops& stops)
{
    QImage image = canvas(16, 256);
    QPainter p(&image);
    QLinearGradient g(0, 255.5, 0, 0.5);
    g.setStops(stops);
    p.fillRect(image.rect(), g);
    return image;
}

QImage classicRamp()
{
    return ramp({ { 0.0, QColor(0, 0, 96, 90) }, { 0.15, QColor(0, 40, 255, 180) },
        { 0.35, QColor(0, 220, 255, 230) }, { 0.55, QColor(40, 230, 40, 255) },
        { 0.75, QColor(255, 230, 0, 255) }, { 1.0, QColor(220, 0, 0, 255) } });
}

QImage fireRamp()
{
    return ramp({ { 0.0, QColor(40, 0, 0, 90) }, { 0.3, QColor(200, 20, 0, 220) },
        { 0.6, QColor(255, 140, 0, 255) }, { 0.85, QColor(255, 230, 80, 255) },
        { 1.0, QColor(255, 255, 255, 255) } });
}

QImage greyRamp()
{
    return ramp({ { 0.0, QColor(0, 0, 0, 120) }, { 1.0, QColor(255, 255, 255, 255) } });
}

QImage duskBackground()
{
    QImage image(512, 512, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 512);
    sky.setColorAt(0.0, QColor(24, 32, 72));
    sky.setColorAt(0.6, QColor(120, 90, 140));
    sky.setColorAt(1.0, QColor(240, 170, 120));
    p.fillRect(image.rect(), sky);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int i = 0; i <= 512; i += 32) {
        p.drawLine(i, 0, i, 512);
        p.drawLine(0, i, 512, i);
    }
    return image;
}

QImage paperBackground()
{
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(QColor(250, 248, 240));
    QPainter p(&image);
    p.setPen(QPen(QColor(180, 200, 230), 1));
    for (int i = 16; i < 512; i += 16)
        p.drawLine(0, i, 512, i);
    return image;
}

}

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: scatterplotimagemaker <ScatterPlot folder>\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(".") || !root.mkpath("HeatMap") || !root.mkpath("Backgrounds"))
        return 1;
    bool ok = save(discSprite(0.82), root.filePath("Round.png"));
    ok = save(discSprite(0.0), root.filePath("Soft.png")) && ok;
    ok = save(starSprite(), root.filePath("Star.png")) && ok;
    ok = save(classicRamp(), root.filePath("HeatMap/Classic.png")) && ok;
    ok = save(fireRamp(), root.filePath("HeatMap/Fire.png")) && ok;
    ok = save(greyRamp(), root.filePath("HeatMap/Grey.png")) && ok;
    ok = save(duskBackground(), root.filePath("Backgrounds/Dusk.png")) && ok;
    ok = save(paperBackground(), root.filePath("Backgrounds/Paper.png")) && ok;
    return ok ? 0 : 1;
}
