/*
 * Shows one image in a main window, as a label inside a scroll area, with open, save, print, zoom
 * and fit-to-window actions, and captures and restores its state for the workspace. Every file is
 * read through readImageFile, which refuses a file when imageFileRefusal gives a reason, before
 * decoding, and reports each failure in a message. Zoom resizes the label while its scaled
 * contents follow, and m_scaleFactor keeps the zoom relative to the pixmap's own size; setImage
 * and normalSize reset it to 1. m_fileName names the image shown, m_keptFileName is forgotten
 * whenever a new file takes its place, and captureState asks it which name to store.
 */
#include "views/image/ImageViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>

#include "core/ImageDecoding.h"
#include "core/Prompts.h"
#include "views/image/ImageViewerState.h"
#include "ui_ImageViewer.h"

namespace {
const char* const openFilter = "Image Files (*.png *.jpg *.bmp *.dds);;All Files (*.*)";
const char* const saveFilter = "Image Files (*.png *.jpg *.bmp);;All Files (*.*)";

void reportUnreadable(const QString& fileName, const QString& cause = QString())
{
    // A cause, when given, goes on its own line ending in a period.
    QString text = QString("Cannot load %1.").arg(fileName);
    if (!cause.isEmpty())
        text += QLatin1Char('\n') + cause + QLatin1Char('.');
    Prompts::instance().message(QMessageBox::Information, Prompts::defaultParent(),
        "Image Viewer", text);
}

// Files are outside input like database cells: a header claiming a huge image, or a FIFO in
// place of a file, is refused before anything is decoded.
QImage readImageFile(const QString& fileName)
{
    // An empty refusal means the file may be decoded; a failed decode is reported without a cause
    // and the null image is returned.
    const QString refusal = imageFileRefusal(fileName);
    if (!refusal.isEmpty()) {
        reportUnreadable(fileName, refusal);
        return QImage();
    }
    QImage image;
    if (!decodeImageFile(fileName, image))
        reportUnreadable(fileName);
    return image;
}

// Keeps the centre of the view in place when the content grows or shrinks by factor.
void adjustScrollBar(QScrollBar* bar, double factor)
{
    // For value 100, page step 200 and factor 2: 2 × 100 + 1 × 200 / 2 = 300, which keeps the
    // centre, 200 before, at 400 in the doubled content.
    bar->setValue(int(factor * bar->value() + ((factor - 1) * bar->pageStep() / 2)));
}
}

ImageViewer::ImageViewer(QWidget* parent)
    : QMainWindow(parent)
    , m_ui(new Ui::ImageViewer)
{
    m_ui->setupUi(this);

    m_imageLabel = new QLabel;
    m_imageLabel->setBackgroundRole(QPalette::Base);
    // Ignored, so the label's size is only what resize gives it, never its pixmap's hint.
    m_imageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Zooming resizes the label; the pixmap follows its size.
    m_imageLabel->setScaledContents(true);

    m_scrollArea = new QScrollArea;
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    m_scrollArea->setWidget(m_imageLabel);
    setCentralWidget(m_scrollArea);

    connect(m_ui->actionOpen, &QAction::triggered, this, &ImageViewer::open);
    connect(m_ui->actionSave, &QAction::triggered, this, &ImageViewer::saveAs);
    connect(m_ui->actionPrint, &QAction::triggered, this, &ImageViewer::print);
    connect(m_ui->actionExit, &QAction::triggered, this, &QWidget::close);
    connect(m_ui->actionZoomIn, &QAction::triggered, this, &ImageViewer::zoomIn);
    connect(m_ui->actionZoomOut, &QAction::triggered, this, &ImageViewer::zoomOut);
    connect(m_ui->actionNormalSize, &QAction::triggered, this, &ImageViewer::normalSize);
    connect(m_ui->actionFitToWindow, &QAction::triggered, this, &ImageViewer::fitToWindow);
}

// Once the viewer has been resized, the hint reports the current size, so a frame sized from the
// hint keeps it; before that it is the form's own hint.
QSize ImageViewer::sizeHint() const
{
    return testAttribute(Qt::WA_Resized) ? size() : QMainWindow::sizeHint();
}

ImageViewer::~ImageViewer() = default;

// Each new image resets zoom and enables the actions that need an image; in fit mode the fit is
// applied again, otherwise the label takes the pixmap's natural size.
void ImageViewer::setImage(const QImage& image, const QString& fileName)
{
    m_fileName = fileName;
    m_keptFileName.forget();
    statusBar()->showMessage(fileName);
    m_imageLabel->setPixmap(QPixmap::fromImage(image));
    m_scaleFactor = 1.0;

    m_ui->actionSave->setEnabled(true);
    m_ui->actionPrint->setEnabled(true);
    m_ui->actionFitToWindow->setEnabled(true);
    updateActions();

    if (m_ui->actionFitToWindow->isChecked())
        fitToWindow();
    else
        m_imageLabel->resize(m_imageLabel->pixmap(Qt::ReturnByValue).size());
}

bool ImageViewer::loadFile(const QString& fileName)
{
    // An empty name fails quietly, with no message, as when a restored state names no file.
    if (fileName.isEmpty())
        return false;
    const QImage image = readImageFile(fileName);
    if (image.isNull())
        return false;
    setImage(image, fileName);
    return true;
}

QString ImageViewer::startFolder() const
{
    return m_fileName.isEmpty() ? QDir::currentPath() : QFileInfo(m_fileName).absolutePath();
}

void ImageViewer::open()
{
    const QString fileName = Prompts::instance().openFileName(
        Prompts::defaultParent(), tr("Open File"), startFolder(), openFilter);
    if (fileName.isEmpty())
        return;
    const QImage image = readImageFile(fileName);
    if (image.isNull())
        return;
    setImage(image, fileName);
}

// A cancelled dialog returns before anything is checked or written.
void ImageViewer::saveAs()
{
    const QString fileName = Prompts::instance().saveFileName(
        this, tr("Save Image"), startFolder(), saveFilter);
    if (fileName.isEmpty())
        return;

    // The format is checked before the file is touched, so that a name without a usable
    // suffix neither truncates nor removes a file that is already there.
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    // The lower-cased suffix is the format, so "x.PNG" is written as png.
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        Prompts::instance().message(QMessageBox::Warning, this, "Error",
            "Unknown image format extension. Use .png, .jpg, or .bmp");
        return;
    }

    // Written beside the target and renamed over it only when complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Prompts::instance().message(QMessageBox::Warning, this, "Error",
            QString("Failed to open %1\n%2").arg(fileName, file.errorString()));
        return;
    }
    QImageWriter writer(&file, format);
    QString error;
    // The writer's error is taken first; commit runs only after a successful write, and
    // cancelWriting drops the temporary file and leaves any existing target as it was.
    if (!writer.write(m_imageLabel->pixmap(Qt::ReturnByValue).toImage()))
        error = writer.errorString();
    else if (!file.commit())
        error = file.errorString();
    if (!error.isEmpty()) {
        file.cancelWriting();
        Prompts::instance().message(QMessageBox::Warning, this, "Error",
            QString("Failed to save %1\n%2").arg(fileName, error));
        return;
    }
    // The viewer takes on the saved name only after the file is complete.
    m_fileName = fileName;
    m_keptFileName.forget();
    statusBar()->showMessage(fileName);
}

// Without an image nothing is printed and no dialog opens; the page is finished when the painter
// goes out of scope.
void ImageViewer::print()
{
    const QPixmap pixmap = m_imageLabel->pixmap(Qt::ReturnByValue);
    if (pixmap.isNull())
        return;
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&m_printer);
    paintFitted(painter, pixmap);
}

// The pixmap's size is scaled into the viewport keeping its aspect ratio, and the window is set to
// the pixmap's rectangle, so drawing at pixmap coordinates fills the fitted area: a 400 by 200
// pixmap on a 1000 by 1000 page prints at 1000 by 500.
void ImageViewer::paintFitted(QPainter& painter, const QPixmap& pixmap)
{
    const QRect rect = painter.viewport();
    QSize size = pixmap.size();
    size.scale(rect.size(), Qt::KeepAspectRatio);
    painter.setViewport(rect.x(), rect.y(), size.width(), size.height());
    painter.setWindow(pixmap.rect());
    painter.drawPixmap(0, 0, pixmap);
}

void ImageViewer::zoomIn() { scaleImage(2.0); }

void ImageViewer::zoomOut() { scaleImage(0.5); }

// Factors compound: zooming in from 1 gives 2, still below 3 so zoom in stays enabled, then 4,
// where it is disabled; zooming out gives 0.5, then 0.25, where zoom out is disabled.
void ImageViewer::scaleImage(double factor)
{
    m_scaleFactor *= factor;
    m_imageLabel->resize(m_scaleFactor * m_imageLabel->pixmap(Qt::ReturnByValue).size());
    adjustScrollBar(m_scrollArea->horizontalScrollBar(), factor);
    adjustScrollBar(m_scrollArea->verticalScrollBar(), factor);
    m_ui->actionZoomIn->setEnabled(m_scaleFactor < 3.0);
    m_ui->actionZoomOut->setEnabled(m_scaleFactor > 0.333);
}

void ImageViewer::normalSize()
{
    m_imageLabel->resize(m_imageLabel->pixmap(Qt::ReturnByValue).size());
    m_scaleFactor = 1.0;
    m_ui->actionZoomIn->setEnabled(true);
    m_ui->actionZoomOut->setEnabled(true);
}

// A resizable scroll area widget sizes the label to the viewport; leaving fit mode returns the
// image to its natural size and zoom 1.
void ImageViewer::fitToWindow()
{
    const bool fit = m_ui->actionFitToWindow->isChecked();
    m_scrollArea->setWidgetResizable(fit);
    if (!fit)
        normalSize();
    updateActions();
}

// In fit mode the label's size belongs to the scroll area, so all three zoom actions are disabled.
void ImageViewer::updateActions()
{
    const bool fit = m_ui->actionFitToWindow->isChecked();
    m_ui->actionZoomIn->setEnabled(!fit);
    m_ui->actionZoomOut->setEnabled(!fit);
    m_ui->actionNormalSize->setEnabled(!fit);
}

void ImageViewer::captureState(ImageViewerState& state)
{
    state.header.typeId = windowTypeId();
    state.header.title = windowTitle();
    state.header.version = versionNumber();
    captureGeometry(this, state.geometry);
    state.fitToWindow = m_ui->actionFitToWindow->isChecked();
    state.fileName = m_keptFileName.saved(m_fileName);
}

// Geometry comes first; a fit mode that differs is checked at once but applied only if the action
// is enabled, meaning an image is already shown.
void ImageViewer::applyState(const ImageViewerState& state)
{
    applyGeometry(this, state.geometry);

    // A new viewer has no image yet and the action is disabled: setImage applies the mode
    // when the image arrives.
    if (state.fitToWindow != m_ui->actionFitToWindow->isChecked()) {
        m_ui->actionFitToWindow->setChecked(state.fitToWindow);
        if (m_ui->actionFitToWindow->isEnabled())
            fitToWindow();
    }
    // m_fileName changes only if this load succeeds, so keepIfUnused receives both the stored name
    // and the name now shown.
    loadFile(state.fileName);
    m_keptFileName.keepIfUnused(state.fileName, m_fileName);
}

// Starts in the current directory; fileName holds the chosen name even when loading fails, and
// image is changed only on success.
bool promptOpenImage(QImage& image, QString& fileName)
{
    fileName = Prompts::instance().openFileName(
        Prompts::defaultParent(), "Open File", QDir::currentPath(), openFilter);
    if (fileName.isEmpty())
        return false;
    const QImage loaded = readImageFile(fileName);
    if (loaded.isNull())
        return false;
    image = loaded;
    return true;
}
