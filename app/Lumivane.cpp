#include "app/Lumivane.h"

#include "core/Prompts.h"
#include "core/Workspace.h"

Lumivane* g_mainWindow = nullptr;
const char* const Lumivane::productVersionName = "Lumivane Beta 1";

Lumivane::Lumivane(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);
    m_workspace = new Workspace(this);
    setCentralWidget(m_workspace);
    m_settings.setDefaults();
    setWindowTitle(productVersionName);
    Prompts::setDefaultParent(this);
}

Lumivane::~Lumivane()
{
    m_closing = true;
    delete m_workspace;
    m_workspace = nullptr;
}
