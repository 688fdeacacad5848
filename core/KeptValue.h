#pragma once
#include <QString>

// One value a window read from a file (a column name, an image file) that the window could not
// use: the column is not in its result, the image did not load. The window goes on showing
// what it can, but saves the value it read, so that a layout loaded and saved again loses
// nothing; once the user sets the value himself, what he set is saved instead.
class KeptValue
{
public:
    // After the window applied `read`: keeps it when the window shows something else instead
    // (an empty text is no value, and keeps nothing); otherwise lets go of what was kept.
    void keepIfUnused(const QString& read, const QString& shown);
    // What the window saves for the value it shows.
    QString saved(const QString& shown) const { return m_kept ? m_value : shown; }
    // The user set the value.
    void forget();
    bool isKept() const { return m_kept; }

private:
    QString m_value;
    bool m_kept = false;
};
