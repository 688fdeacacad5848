/*
 * Creates image viewer windows in the workspace, either from an image file the user picks or from
 * an image handed in by other code.
 */
#include "app/Lumivane.h"

#include "views/image/ImageViewer.h"

ImageViewer* Lumivane::createImageViewer(const QString& titleBase)
{
    auto* viewer = new ImageViewer(this);
    addWorkspaceWindow(viewer);
    // The viewer is in the workspace before it gets its numbered title.
    setNumberedWindowTitle(viewer, titleBase, QString());
    return viewer;
}

void Lumivane::on_actionImage_Viewer_activated()
{
    QImage image;
    QString fileName;
    // When the user cancels, no viewer is created.
    if (!promptOpenImage(image, fileName))
        return;
    ImageViewer* viewer = createImageViewer();
    // Titled a second time, as every caller of the factory does.
    setNumberedWindowTitle(viewer, "Image Viewer", QString());
    viewer->setImage(image, fileName);
}

QWidget* Lumivane::openImageViewer(const QImage& image)
{
    ImageViewer* viewer = createImageViewer();
    setNumberedWindowTitle(viewer, "Image Viewer", QString());
    // An image handed in by code has no file name, so an empty one is passed.
    viewer->setImage(image, QString());
    return viewer;
}
