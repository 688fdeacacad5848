/*
 * Tests QtColorComboBox as filled by populateStandardColors: seventeen named colours followed by a
 * More... entry that must stay last. Selection is driven through key clicks, which change the item
 * and activate it, and QSignalSpy records the activated and highlighted signals carrying the
 * chosen QColor. ScriptedPrompts answers the colour requests opened by More... in order and
 * records each request, with an invalid colour standing for a cancelled dialog. Other tests check
 * the icon swatches, hiding and showing More..., inserting past the end, selecting by colour and
 * the size hint.
 */
#include <QSignalSpy>

#include "support/TestSupport.h"
#include "widgets/QtColorComboBox.h"

namespace {

// Only right while the More... entry is shown, as it is after populateStandardColors.
int moreIndex(const QtColorComboBox& box) { return box.count() - 1; }

// What the user does: arrow keys and End move the selection and activate the new item.
void activateByKeyboard(QtColorComboBox& box, int index)
{
    // End reaches the last item in one press, so More... opens without stepping through every
    // colour.
    if (index == box.count() - 1) {
        QTest::keyClick(&box, Qt::Key_End);
        return;
    }
    // Home returns to item 0, activating it only if it was not current, then each Down steps one
    // item further and activates it; activatingColorItem counts five signals for index 5.
    QTest::keyClick(&box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(&box, Qt::Key_Down);
}

QColor pixelOf(const QtColorComboBox& box, int index, int x, int y)
{
    // Draws the item's icon at 12 by 12 pixels, the size the swatch tests expect, and reads one
    // pixel of it.
    return box.itemIcon(index).pixmap(12, 12).toImage().pixelColor(x, y);
}

} // namespace

class TestCoreColorCombo : public QObject
{
    Q_OBJECT

private slots:
    void standardColors_data();
    void standardColors();
    void populatedBox();
    void swatches();
    void moreAddsUserColors();
    void cancelKeepsSelection_data();
    void cancelKeepsSelection();
    void activatingColorItem();
    void highlighted();
    void selectColor();
    void moreEntryShownOnce();
    void insertKeepsMoreLast();
    void sizeHintFitsUserColorText();
};

void TestCoreColorCombo::standardColors_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rgb");
    // Expected name and colour of each standard item, in the order they are inserted; the row tag
    // is the colour's name.
    const char* const rows[][2] = { { "Black", "#000000" }, { "Red", "#ff0000" },
        { "Dark red", "#800000" }, { "Green", "#00ff00" }, { "Dark green", "#008000" },
        { "Blue", "#0000ff" }, { "Dark blue", "#000080" }, { "Cyan", "#00ffff" },
        { "Dark cyan", "#008080" }, { "Magenta", "#ff00ff" }, { "Dark magenta", "#800080" },
        { "Yellow", "#ffff00" }, { "Dark yellow", "#808000" }, { "Gray", "#a0a0a4" },
        { "Dark gray", "#808080" }, { "Light gray", "#c0c0c0" }, { "White", "#ffffff" } };
    // The position in the table is the item index, as populateStandardColors adds the colours in
    // this order.
    int index = 0;
    for (const auto& row : rows) {
        QTest::newRow(row[0]) << index << QString(row[0]) << QString(row[1]);
        ++index;
    }
}

void TestCoreColorCombo::standardColors()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, rgb);
    QtColorComboBox box;
    populateStandardColors(&box);
    QCOMPARE(box.itemText(index), name);
    // QColor::name() gives lower-case #rrggbb, the form used in the table.
    QCOMPARE(box.colorAt(index).name(), rgb);
}

void TestCoreColorCombo::populatedBox()
{
    QtColorComboBox box;
    populateStandardColors(&box);
    // Seventeen colours plus More..., which carries neither icon nor data and does not count as a
    // colour item.
    QCOMPARE(box.count(), 18);
    QCOMPARE(box.colorItemCount(), 17);
    QCOMPARE(box.itemText(17), QString("More..."));
    QVERIFY(box.itemIcon(17).isNull());
    QVERIFY(!box.itemData(17).isValid());
    QCOMPARE(box.currentIndex(), 0);
    // The first colour is current, but lastColor stays invalid until something is activated.
    QCOMPARE(box.selectedColor(), QColor(Qt::black));
    QVERIFY(!box.lastColor().isValid());

    QCOMPARE(box.colorAt(0), QColor(Qt::black));
    // More... and indices outside the list all give an invalid colour.
    QVERIFY(!box.colorAt(17).isValid());
    QVERIFY(!box.colorAt(-1).isValid());
    QVERIFY(!box.colorAt(99).isValid());

    // Populating again appends and keeps the current item.
    box.setCurrentIndex(4);
    // The second fill adds seventeen more colours ahead of the single More... entry: 17 + 17 + 1 =
    // 35 items, with More... at 34.
    populateStandardColors(&box);
    QCOMPARE(box.count(), 35);
    QCOMPARE(box.currentIndex(), 4);
    QCOMPARE(box.itemText(34), QString("More..."));
}

void TestCoreColorCombo::swatches()
{
    QtColorComboBox box;
    box.insertColorItem(0, QColor(10, 200, 30), "Mine");
    // An invalid colour still becomes an item; its swatch is left empty.
    box.insertColorItem(1, QColor(), "None");
    QCOMPARE(box.itemIcon(0).pixmap(12, 12).size(), QSize(12, 12));
    QCOMPARE(pixelOf(box, 0, 5, 5), QColor(10, 200, 30));
    // The corners belong to a gray frame around the fill, which shows at the centre pixel (5, 5).
    QCOMPARE(pixelOf(box, 0, 0, 0), QColor(Qt::gray));
    QCOMPARE(pixelOf(box, 0, 11, 11), QColor(Qt::gray));
    QCOMPARE(pixelOf(box, 1, 5, 5).alpha(), 0); // nothing drawn for an invalid colour
    QVERIFY(!box.colorAt(1).isValid());
}

void TestCoreColorCombo::moreAddsUserColors()
{
    ScriptedPrompts prompts;
    // Two answers queued for the two More... activations below; the final unanswered check
    // confirms both are used.
    prompts.answerColor(QColor(0x12, 0x34, 0x56));
    prompts.answerColor(QColor(0xfe, 0xdc, 0xba));
    QtColorComboBox box;
    populateStandardColors(&box);
    QSignalSpy spy(&box, SIGNAL(activated(QColor)));

    // The chosen colour is inserted just before More..., named User color 1, made current, stored
    // as lastColor and emitted once through activated.
    activateByKeyboard(box, moreIndex(box));
    QCOMPARE(prompts.asked.size(), 1);
    QCOMPARE(prompts.asked[0].kind, QString("color"));
    // The request is expected to start from white, given as a #rrggbb string.
    QCOMPARE(prompts.asked[0].initial, QString("#ffffff"));
    QCOMPARE(box.count(), 19);
    QCOMPARE(box.itemText(17), QString("User color 1"));
    QCOMPARE(box.itemText(18), QString("More..."));
    QCOMPARE(box.currentIndex(), 17);
    QCOMPARE(box.selectedColor(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(box.lastColor(), QColor(0x12, 0x34, 0x56));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].value<QColor>(), QColor(0x12, 0x34, 0x56));

    // A second pick gets the next number and again lands just before More...
    activateByKeyboard(box, moreIndex(box));
    QCOMPARE(box.itemText(18), QString("User color 2"));
    QCOMPARE(box.itemText(19), QString("More..."));
    QCOMPARE(box.currentIndex(), 18);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy[1][0].value<QColor>(), QColor(0xfe, 0xdc, 0xba));
    QCOMPARE(prompts.unanswered, 0);
}

void TestCoreColorCombo::cancelKeepsSelection_data()
{
    QTest::addColumn<int>("activatedBefore"); // -1: the user has activated nothing yet
    QTest::addColumn<int>("setByProgram"); // -1: none; else made current without activation
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<bool>("emitsLastColor");
    // Without an earlier activation, cancelling returns to whatever item was current (0 or 5) and
    // emits nothing; after activating Dark red it returns to Dark red even when Blue was made
    // current by the program, and emits Dark red again.
    QTest::newRow("nothing activated yet") << -1 << -1 << 0 << false;
    QTest::newRow("nothing activated, Blue current") << -1 << 5 << 5 << false;
    QTest::newRow("after activating Dark red") << 2 << -1 << 2 << true;
    QTest::newRow("Dark red activated, Blue current") << 2 << 5 << 2 << true;
}

void TestCoreColorCombo::cancelKeepsSelection()
{
    QFETCH(int, activatedBefore);
    QFETCH(int, setByProgram);
    QFETCH(int, expectedIndex);
    QFETCH(bool, emitsLastColor);
    ScriptedPrompts prompts;
    prompts.answerColor(QColor()); // cancelled
    QtColorComboBox box;
    populateStandardColors(&box);
    if (activatedBefore >= 0)
        activateByKeyboard(box, activatedBefore);
    if (setByProgram >= 0)
        box.setCurrentIndex(setByProgram);
    // before is read and the spy attached only after the setup, so the key clicks that activated
    // Dark red are not counted.
    const QColor before = box.lastColor();
    QSignalSpy spy(&box, SIGNAL(activated(QColor)));

    activateByKeyboard(box, moreIndex(box));

    QCOMPARE(prompts.asked.size(), 1);
    // Nothing is added when the dialog is cancelled.
    QCOMPARE(box.count(), 18);
    QCOMPARE(box.currentIndex(), expectedIndex);
    QCOMPARE(box.lastColor(), before);
    // The last activated colour is reported again; an invalid colour never is.
    QCOMPARE(spy.count(), emitsLastColor ? 1 : 0);
    if (emitsLastColor)
        QCOMPARE(spy[0][0].value<QColor>(), before);
}

void TestCoreColorCombo::activatingColorItem()
{
    QtColorComboBox box;
    populateStandardColors(&box);
    QSignalSpy colors(&box, SIGNAL(activated(QColor)));
    activateByKeyboard(box, 5);
    QCOMPARE(colors.count(), 5); // Home stays on Black; each Down activates the next item
    QCOMPARE(colors.last()[0].value<QColor>(), QColor(Qt::blue));
    QCOMPARE(box.lastColor(), QColor(Qt::blue));
}

void TestCoreColorCombo::highlighted()
{
    QtColorComboBox box;
    populateStandardColors(&box);
    QSignalSpy spy(&box, SIGNAL(highlighted(QColor)));
    // Emitting the base class's int signal imitates a row being highlighted; the box turns it into
    // the colour signal and gives none for More...
    QComboBox* base = &box;
    emit base->highlighted(moreIndex(box));
    QCOMPARE(spy.count(), 0);
    emit base->highlighted(5);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy[0][0].value<QColor>(), QColor(Qt::blue));
}

void TestCoreColorCombo::selectColor()
{
    QtColorComboBox box;
    populateStandardColors(&box);
    box.setCurrentIndex(3);
    // A colour not in the list, or an invalid one, leaves the current item alone.
    box.selectColor(QColor(1, 2, 3));
    QCOMPARE(box.currentIndex(), 3);
    box.selectColor(QColor());
    QCOMPARE(box.currentIndex(), 3);
    box.selectColor(QColor(Qt::darkGray)); // #808080, after Dark yellow #808000
    QCOMPARE(box.currentIndex(), 14);
}

void TestCoreColorCombo::moreEntryShownOnce()
{
    QtColorComboBox box;
    populateStandardColors(&box);
    // Showing an entry already shown adds nothing.
    box.setMoreEntryShown(true);
    QCOMPARE(box.count(), 18);
    // Hiding removes only More..., so White is last again.
    box.setMoreEntryShown(false);
    QCOMPARE(box.count(), 17);
    QCOMPARE(box.colorItemCount(), 17);
    QCOMPARE(box.itemText(16), QString("White"));
    box.setMoreEntryShown(false);
    QCOMPARE(box.count(), 17);
    box.setMoreEntryShown(true);
    QCOMPARE(box.count(), 18);
    // Shown again, More... exists once and is last.
    QCOMPARE(box.findText("More..."), 17);
    QCOMPARE(box.itemText(17), QString("More..."));
}

void TestCoreColorCombo::insertKeepsMoreLast()
{
    QtColorComboBox box;
    populateStandardColors(&box);
    // An index beyond the end puts the colour after the last colour, still before More...
    box.insertColorItem(100, QColor(1, 2, 3), "Far");
    QCOMPARE(box.itemText(17), QString("Far"));
    QCOMPARE(box.itemText(18), QString("More..."));
    QCOMPARE(box.colorItemCount(), 18);
}

void TestCoreColorCombo::sizeHintFitsUserColorText()
{
    QtColorComboBox box;
    const QFontMetrics metrics(box.font());
    const QSize hint = box.sizeHint();
    // Width must fit the longest expected user-colour label plus 20 pixels and height one text
    // line plus 4, checked before any item exists.
    QVERIFY(hint.width() >= metrics.horizontalAdvance("User Color 99") + 20);
    QVERIFY(hint.height() >= metrics.height() + 4);
}

LV_TEST_MAIN(TestCoreColorCombo)
#include "test_core_colorcombo.moc"
