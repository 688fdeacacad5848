#include "views/scatter3d/HeatMapRenderer.h"

#include "core/GuardedFile.h"

#include <QtGlobal>
#include <GL/gl.h>

HeatMapRenderer::~HeatMapRenderer() = default;

void HeatMapRenderer::tabPageChanged(const ScatterPointSet*, int) { }

void drawFullScreenQuad()
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

bool readShaderFile(const QString& fileName, QByteArray& source, QString& problem)
{
    // The shader classes tell nothing (an empty log) about a file they cannot read, and would
    // wait on a FIFO or read a huge file whole.
    const GuardedFile::Result read = GuardedFile::read(fileName, MaxShaderFileBytes, source);
    if (read.ok())
        return true;
    problem = QString("Cannot read the shader file \"%1\": %2.").arg(fileName, read.cause);
    return false;
}
