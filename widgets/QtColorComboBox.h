#pragma once
#include <QColor>
#include <QComboBox>
#include <QPersistentModelIndex>

struct ColorItemsState;

// A combo box of colours: each colour item shows a small swatch and carries its colour as item
// data. An optional last entry "More..." lets the user pick any colour, which is added as a
// "User color N" item. The box reports colours rather than indexes.
class QtColorComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit QtColorComboBox(QWidget* parent = nullptr);

    // The number of items without the "More..." entry.
    int colorItemCount() const;
    // Inserts a colour item; it never goes after the "More..." entry.
    void insertColorItem(int index, const QColor& color, const QString& text);
    void setMoreEntryShown(bool shown);
    bool isMoreEntryShown() const { return m_moreShown; }

    // The colour of the current item; invalid when it has none.
    QColor selectedColor() const;
    // Invalid for the "More..." entry, an item without a colour or an index out of range.
    QColor colorAt(int index) const;
    // Selects the first item of that colour; nothing changes when there is none.
    void selectColor(const QColor& color);

    // The colour items and the current index, as saved.
    void captureState(ColorItemsState& state) const;
    // The saved items replace the box's and "More..." is shown; without saved items the box
    // gets the standard colours.
    void applyState(const ColorItemsState& state);

    // The colour last activated; invalid until the user has activated one.
    QColor lastColor() const { return m_lastColor; }

    QSize sizeHint() const override;

signals:
    void activated(const QColor& color);
    void highlighted(const QColor& color);

private slots:
    void emitActivatedColor(int index);
    void emitHighlightedColor(int index);
    void rememberSelection(int index);

private:
    bool isMoreEntry(int index) const;

    QColor m_lastColor;
    int m_userColorCounter = 0;
    bool m_moreShown = false;
    // The colour item that was current before "More..." was chosen, restored on cancel.
    QPersistentModelIndex m_previousItem;
};

// Appends the 17 standard colours (Black, Red, Dark red, ... White) and shows "More...". The
// box is not cleared and its current item is kept (an empty box ends up on Black).
void populateStandardColors(QtColorComboBox* box);
