#pragma once
// Only OpenGL 1.1 calls, so no GLEW here: this header may then sit beside Qt's own OpenGL
// headers. Files that include GLEW must include it before this header.
#include <QGLWidget>

class TableWindowBody;

// Draws the image of the table window's current row, stretched over the widget, with the
// window's caption column as one line of text under it. Fixed-function GL in a compatibility
// context of its own.
class TableGLWidget : public QGLWidget
{
    Q_OBJECT
public:
    explicit TableGLWidget(TableWindowBody* window, QWidget* parent = nullptr);
    // Releases the texture while the widget's context still exists.
    ~TableGLWidget() override;

    // The texture name; 0 until the context has been initialised.
    GLuint texture() const { return m_texture; }
    int viewWidth() const { return m_viewWidth; }
    int viewHeight() const { return m_viewHeight; }
    // Height of the caption strip under the image: the font's pixel size plus 2, or 0 without
    // a caption.
    int captionHeight(const QString& caption) const;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    TableWindowBody* m_window;
    GLuint m_texture = 0;
    int m_viewWidth = 0;
    int m_viewHeight = 1;
};
