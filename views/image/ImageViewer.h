#pragma once
#include <QImage>
#include <QMainWindow>
#include <QPrinter>
#include <QString>

#include <memory>

#include "core/ISaveableWindow.h"
#include "core/KeptValue.h"

class QLabel;
class QPainter;
class QPixmap;
class QScrollArea;
struct ImageViewerState;
namespace Ui {
class ImageViewer;
}

// A child window showing one image, from a file or from a database cell, with zooming,
// fitting to the window, saving and printing.
class ImageViewer : public QMainWindow, public ISaveableWindow
{
    Q_OBJECT
public:
    explicit ImageViewer(QWidget* parent = nullptr);
    ~ImageViewer() override;

    // The viewer's state as saved, and the same applied (the file read again).
    void captureState(ImageViewerState& state);
    void applyState(const ImageViewerState& state);

    // The size the window was given (the form's), so that the workspace's frame keeps it
    // rather than the much smaller size its contents ask for.
    QSize sizeHint() const override;

    // ISaveableWindow
    int windowTypeId() override { return ImageViewerType; }
    int versionNumber() override { return 0; }

    // fileName is empty for an image decoded from a database cell.
    void setImage(const QImage& image, const QString& fileName);
    // False, after telling the user, when the file is not a readable image; false silently
    // for an empty name.
    bool loadFile(const QString& fileName);
    void scaleImage(double factor);

    double scaleFactor() const { return m_scaleFactor; }
    QString fileName() const { return m_fileName; }
    QLabel* imageLabel() const { return m_imageLabel; }
    QScrollArea* scrollArea() const { return m_scrollArea; }

    // Draws the pixmap as large as the painter's viewport allows while keeping its
    // proportions, from the viewport's top-left corner.
    static void paintFitted(QPainter& painter, const QPixmap& pixmap);

public slots:
    void open();
    void saveAs();
    void print();
    void zoomIn();
    void zoomOut();
    void normalSize();
    void fitToWindow();

private:
    QString startFolder() const;
    void updateActions();

    std::unique_ptr<Ui::ImageViewer> m_ui;
    QLabel* m_imageLabel = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    double m_scaleFactor = 1.0;
    // Kept for the viewer's lifetime so that print settings carry over between prints.
    QPrinter m_printer;
    QString m_fileName;
    // An image file a layout named that did not load, saved again until the user shows another.
    KeptValue m_keptFileName;
};

// Asks for an image file and reads it; false when cancelled or when the file is not a
// readable image (the user has been told). fileName receives the chosen path in any case.
bool promptOpenImage(QImage& image, QString& fileName);
