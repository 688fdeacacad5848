#pragma once
#include <QString>

// A window that runs a statement picked from the query clipboard: the earlier builds' SQL
// query tool. A single click on a clipboard entry hands it to the active window of this kind.
class QueryClipboardTarget
{
public:
    virtual ~QueryClipboardTarget() = default;
    // Replaces the window's statements with `text` and runs them; each statement that runs goes
    // back to the top of the clipboard.
    virtual void runFromClipboard(const QString& text) = 0;
};
