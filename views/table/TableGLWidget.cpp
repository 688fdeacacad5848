/*
 * Draws the current row of a table window's rows as a textured quad that fills the widget above a
 * caption strip, in fixed-function OpenGL. initializeGL creates the one texture that every later
 * paint refills with the row's image. resizeGL sets a pixel projection with y growing downwards,
 * which paintGL relies on to place the quad and the caption. paintGL looks at row 0 to decide
 * which column holds the image and which the caption, then reads both from the row that rowRange
 * reports.
 */
#include "views/table/TableGLWidget.h"

#include "core/AnimatedRowSet.h"
#include "core/ImageDecoding.h"
#include "core/WindowHost.h"
#include "views/table/TableWindowBody.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QSqlRecord>

namespace {
// Fixed-function drawing needs the compatibility profile; a core profile would have none of it.
QGLFormat compatibilityFormat()
{
    QGLFormat format = QGLFormat::defaultFormat();
    format.setProfile(QGLFormat::CompatibilityProfile);
    return format;
}
}

TableGLWidget::TableGLWidget(TableWindowBody* window, QWidget* parent)
    : QGLWidget(compatibilityFormat(), parent)
    , m_window(window)
{
}

TableGLWidget::~TableGLWidget()
{
    // isValid skips widgets whose context never came up, and makeCurrent is needed because
    // glDeleteTextures acts on whatever context is current.
    if (m_texture && isValid()) {
        makeCurrent();
        glDeleteTextures(1, &m_texture);
        m_texture = 0;
        doneCurrent();
    }
}

int TableGLWidget::captionHeight(const QString& caption) const
{
    if (caption.isEmpty())
        return 0;
    // The font is usually given in points; the strip must be as high as its pixels.
    return QFontInfo(QApplication::font(this)).pixelSize() + 2;
}

void TableGLWidget::initializeGL()
{
    glEnable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    // The single texture name lives as long as the widget; paintGL replaces its image on each
    // repaint rather than making new textures.
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
}

void TableGLWidget::resizeGL(int w, int h)
{
    // A zero height is raised to 1 so that glOrtho below never gets equal top and bottom values.
    if (h == 0)
        h = 1;
    // paintGL sizes the quad and places the caption from these stored values rather than from the
    // widget.
    m_viewWidth = w;
    m_viewHeight = h;
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Pixel coordinates with y growing downwards, as the caption is placed.
    glOrtho(0, w, h, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void TableGLWidget::paintGL()
{
    if (!m_window)
        return;
    QSqlQueryModel* model = m_window->rows().model();

    int drawnRow = 0;
    int endRow = 0;
    // Only drawnRow is used below, as the row whose image and caption are shown.
    m_window->rows().rowRange(drawnRow, endRow, 1);

    WindowHost* host = WindowHost::instance();
    const QString timelineColumn = host ? host->timestampColumnName() : QString();
    const QSqlRecord record = model->record();
    // Column roles come from row 0 alone: a QByteArray cell marks the image column, and any other
    // column except the timeline's marks the caption column; when several match, the last one
    // wins.
    int imageColumn = -1;
    int captionColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QVariant value = model->data(model->index(0, column));
        if (value.userType() == QMetaType::QByteArray)
            imageColumn = column;
        else if (record.fieldName(column) != timelineColumn)
            captionColumn = column;
    }

    const QFont font = QApplication::font();
    // Without an image column, no upload happens and the quad shows whatever the texture last
    // held.
    if (imageColumn != -1) {
        const QByteArray bytes = model->data(model->index(drawnRow, imageColumn)).toByteArray();
        QImage image;
        // An undecodable image clears the view and shows only the message: the previous texture
        // image stays and no caption is drawn.
        if (!decodeImageBytes(bytes, image)) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glColor3f(0.0f, 0.0f, 0.0f);
            renderText(1, QFontMetrics(font).ascent() + 1, "Image read failed", font);
            return;
        }
        const QImage converted = convertToGLFormat(image);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        // Alignment 4 matches the 32-bit RGBA rows, so no padding is assumed between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, converted.width(), converted.height(), 0,
            GL_RGBA, GL_UNSIGNED_BYTE, converted.constBits());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Repeating edges would blend each border with the opposite one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    QString caption;
    if (captionColumn != -1)
        caption = record.fieldName(captionColumn) + ": "
            + model->data(model->index(drawnRow, captionColumn)).toString();
    // textHeight is 0 without a caption, so the quad then covers the whole height.
    const int textHeight = captionHeight(caption);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The texture's rows run bottom-up, so t = 1 is the top of the image.
    const GLfloat right = GLfloat(m_viewWidth);
    // Example: a height of 300 and a font of 13 pixels give a 15-pixel strip, so the quad ends at
    // 285.
    const GLfloat bottom = GLfloat(m_viewHeight - textHeight);
    // At z = -1 the quad lies on the far side of the -1..1 range with depth 1.0, which still
    // passes the LEQUAL test against the cleared depth of 1.0.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(right, 0.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(right, bottom, -1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(0.0f, bottom, -1.0f);
    glEnd();

    if (!caption.isEmpty()) {
        glColor3f(0.0f, 0.0f, 0.0f);
        // The baseline sits 2 pixels above the bottom edge, inside the caption strip.
        renderText(1, m_viewHeight - 2, caption, font);
    }
}
