/*
 * Builds a colour combo box on QComboBox. Each colour item holds a QColor as item data, with a
 * swatch icon, and an optional last "More..." item holds no colour. The constructor turns
 * QComboBox's index signals into colour signals. It also remembers the last colour item made
 * current, so that cancelling the colour prompt can go back to it. captureState and applyState
 * save and rebuild the colour items, and populateStandardColors fills a box with the standard
 * list.
 */
#include "widgets/QtColorComboBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "core/ColorItemsState.h"
#include "core/Prompts.h"

QtColorComboBox::QtColorComboBox(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, QOverload<int>::of(&QComboBox::activated), this,
        &QtColorComboBox::emitActivatedColor);
    connect(this, QOverload<int>::of(&QComboBox::highlighted), this,
        &QtColorComboBox::emitHighlightedColor);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QtColorComboBox::rememberSelection);
}

int QtColorComboBox::colorItemCount() const
{
    // The last item is "More..." while it is shown; qMax keeps the count at 0 for an empty box.
    return m_moreShown ? qMax(0, count() - 1) : count();
}

bool QtColorComboBox::isMoreEntry(int index) const
{
    // Checking index >= 0 matters after clear() in applyState, where the flag is still set but
    // count() is 0. There, -1 would equal count() - 1.
    return m_moreShown && index >= 0 && index == count() - 1;
}

void QtColorComboBox::insertColorItem(int index, const QColor& color, const QString& text)
{
    // The swatch is a 12x12 transparent pixmap with a gray-bordered square; an invalid colour
    // leaves it empty.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    if (color.isValid()) {
        QPainter painter(&pixmap);
        painter.setPen(QColor(Qt::gray));
        painter.setBrush(color);
        painter.drawRect(0, 0, 11, 11);
    }
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // The position is clamped to [0, colorItemCount()], so it lands before "More...". For example,
    // with 17 colours and "More...", index 99 becomes 17, and "More..." moves to 18.
    insertItem(qBound(0, index, colorItemCount()), icon, text, color);
}

void QtColorComboBox::setMoreEntryShown(bool shown)
{
    if (shown == m_moreShown)
        return;
    m_moreShown = shown;
    if (shown)
        addItem(QIcon(), tr("More..."));
    else if (count() > 0)
        removeItem(count() - 1);
}

QColor QtColorComboBox::selectedColor() const
{
    return colorAt(currentIndex());
}

QColor QtColorComboBox::colorAt(int index) const
{
    if (index < 0 || index >= colorItemCount())
        return QColor();
    // An item without colour data casts to an invalid QColor.
    return qvariant_cast<QColor>(itemData(index));
}

void QtColorComboBox::selectColor(const QColor& color)
{
    if (!color.isValid())
        return;
    for (int index = 0; index < colorItemCount(); ++index) {
        if (colorAt(index) == color) {
            setCurrentIndex(index);
            return;
        }
    }
}

QSize QtColorComboBox::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Sized for a sample label plus 20 pixels; the style then adds its frame and arrow.
    const QSize content(metrics.horizontalAdvance(tr("User Color 99")) + 20, metrics.height() + 4);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, this);
}

void QtColorComboBox::emitActivatedColor(int index)
{
    QColor result;
    if (isMoreEntry(index)) {
        const QColor chosen = Prompts::instance().color(QColor(Qt::white), nullptr);
        if (!chosen.isValid()) {
            // Cancelled: the last activated colour is chosen again. Without one there is no
            // colour to report, and the item current before "More..." stays.
            if (m_lastColor.isValid())
                selectColor(m_lastColor);
            // The box is still on "More..." when there was no last colour or no item had it; then
            // it goes back to the remembered item.
            if (isMoreEntry(currentIndex()) && m_previousItem.isValid())
                setCurrentIndex(m_previousItem.row());
            update();
            if (m_lastColor.isValid())
                emit activated(m_lastColor);
            return;
        }
        // The counter rises only on an accepted pick and applyState does not reset it, so the
        // names keep numbering upward.
        ++m_userColorCounter;
        // The new item goes just before "More...", at the position colorItemCount() returns.
        const int position = colorItemCount();
        insertColorItem(position, chosen, tr("User color %1").arg(m_userColorCounter));
        setCurrentIndex(position);
        result = chosen;
    } else {
        result = colorAt(index);
    }
    update();
    // The colour reported on a later cancel.
    m_lastColor = result;
    emit activated(result);
}

void QtColorComboBox::emitHighlightedColor(int index)
{
    if (isMoreEntry(index))
        return;
    emit highlighted(colorAt(index));
}

void QtColorComboBox::rememberSelection(int index)
{
    if (index >= 0 && !isMoreEntry(index))
        m_previousItem = QPersistentModelIndex(model()->index(index, modelColumn(), rootModelIndex()));
}

void QtColorComboBox::captureState(ColorItemsState& state) const
{
    state.currentIndex = currentIndex();
    state.items.clear();
    // "More..." is left out, since it has no colour and is added back by applyState.
    for (int index = 0; index < colorItemCount(); ++index)
        state.items.append(ColorItemsState::Item { colorAt(index), itemText(index) });
}

void QtColorComboBox::applyState(const ColorItemsState& state)
{
    clear();
    // clear() has also removed "More...", so this only resets the flag (count() is 0, nothing is
    // removed).
    setMoreEntryShown(false);
    if (state.items.isEmpty()) {
        populateStandardColors(this);
        return;
    }
    for (int position = 0; position < state.items.size(); ++position)
        insertColorItem(position, state.items.at(position).color, state.items.at(position).text);
    // The current index is set before "More..." is appended, so it can only pick a colour item.
    setCurrentIndex(state.currentIndex);
    setMoreEntryShown(true);
}

void populateStandardColors(QtColorComboBox* box)
{
    struct StandardColor
    {
        const char* name;
        Qt::GlobalColor color;
    };
    // Marked for translation under the same context that translate uses below.
    static const StandardColor colors[] = {
        { QT_TRANSLATE_NOOP("Lumivane", "Black"), Qt::black },
        { QT_TRANSLATE_NOOP("Lumivane", "Red"), Qt::red },
        { QT_TRANSLATE_NOOP("Lumivane", "Dark red"), Qt::darkRed },
        { QT_TRANSLATE_NOOP("Lumivane", "Green"), Qt::green },
        { QT_TRANSLATE_NOOP("Lumivane", "Dark green"), Qt::darkGreen },
        { QT_TRANSLATE_NOOP("Lumivane", "Blue"), Qt::blue },
        { QT_TRANSLATE_NOOP("Lumivane", "Dark blue"), Qt::darkBlue },
        { QT_TRANSLATE_NOOP("Lumivane", "Cyan"), Qt::cyan },
        { QT_TRANSLATE_NOOP("Lumivane", "Dark cyan"), Qt::darkCyan },
        { QT_TRANSLATE_NOOP("Lumivane", "Magenta"), Qt::magenta },
        { QT_TRANSLATE_NOOP("Lumivane", "Dark magenta"), Qt::darkMagenta },
        { QT_TRANSLATE_NOOP("Lumivane", "Yellow"), Qt::yellow },
        { QT_TRANSLATE_NOOP("Lumivane", "Dark yellow"), Qt::darkYellow },
        { QT_TRANSLATE_NOOP("Lumivane", "Gray"), Qt::gray },
        { QT_TRANSLATE_NOOP("Lumivane", "Dark gray"), Qt::darkGray },
        { QT_TRANSLATE_NOOP("Lumivane", "Light gray"), Qt::lightGray },
        { QT_TRANSLATE_NOOP("Lumivane", "White"), Qt::white },
    };
    // Appended after any existing colour items, before "More..." if it is shown;
    // setMoreEntryShown(true) then does nothing.
    for (const StandardColor& entry : colors)
        box->insertColorItem(box->colorItemCount(), QColor(entry.color),
            QCoreApplication::translate("Lumivane", entry.name));
    box->setMoreEntryShown(true);
}
