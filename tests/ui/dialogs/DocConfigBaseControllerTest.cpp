/*
 * Drives the unit, decimal places and scale controls without a dialog around them, and compares
 * menu rows, enabled states and field text with worked cases. The fixture builds the controls in a
 * plain widget first, since the other controller calls in its tests work on them. Each scale test
 * owns a CScaleTable and passes it in; applying an unlisted ratio stores it there as the custom
 * scale and shows it in both scale menus. Table indices run one ahead of menu rows, so index 1 is
 * row 0 and index 26 is row 25.
 */
#include "ui/dialogs/QLDocConfigBaseController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class DocConfigBaseTest : public ::testing::Test {
protected:
    void SetUp() override { fController.makeUnitControls(&fWindow); }

    // Declared before the controller, so the window and the controls it parents are destroyed
    // after the controller.
    QWidget fWindow;
    QLDocConfigBaseController fController;
};

// Returns the enabled rows in ascending order, so back() on the result is the highest number of
// places on offer.
std::vector<int> EnabledPlaces(const QComboBox* popUp)
{
    std::vector<int> out;
    for (int i = 0; i < popUp->count(); ++i)
        if (QLDocConfigBaseController::isItemEnabled(popUp, i))
            out.push_back(i);
    return out;
}

TEST(DocConfigUnitTable, ItemsAndCodesConvertBothWays)
{
    // The position in this array is the menu row: row 3 is code 1027 and row 4 is code 1028.
    const uint16_t codes[] = {16384, 16385, 16386, 1027, 1028};
    for (int p = 0; p < 5; ++p) {
        EXPECT_EQ(EnglishUnitCodeForItem(p), codes[p]);
        EXPECT_EQ(UnitItemForCode(codes[p]), p);
        EXPECT_TRUE(IsEnglishUnitCode(codes[p]));
    }
    // Metric codes are their own rows. Codes 0 and 16384 therefore both give row 0, and a row
    // alone does not tell the unit kind; IsEnglishUnitCode does.
    for (uint16_t m = 0; m < 4; ++m) {
        EXPECT_EQ(UnitItemForCode(m), m);
        EXPECT_FALSE(IsEnglishUnitCode(m));
    }
}

TEST_F(DocConfigBaseTest, ControlsAreNamedAndScaleMenusHaveTheirCounts)
{
    // The controls are looked up by object name, so renaming one breaks this lookup even if the
    // accessors still work.
    for (const char* name : {"unitTypePopUp", "englishUnitsPopUp", "metricUnitsPopUp",
             "hideMetricUnitsCheckbox", "placesPopUp", "englishScalePopUp", "metricScalePopUp",
             "custScale1TextField", "custScale2TextField", "applyCustomScaleButton"})
        EXPECT_NE(fWindow.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(fController.englishScalePopUp()->count(), 27);
    EXPECT_EQ(fController.metricScalePopUp()->count(), 25);
}

TEST_F(DocConfigBaseTest, PlacesFollowUnitAndScale)
{
    struct Case {
        uint16_t units;
        int32_t denom;
        std::vector<int> enabled;
    };
    // A smaller scale leaves fewer places, and a larger unit allows more of them: at 1:5000
    // millimeters keep only row 0, while meters keep rows 0 to 3. The denominator 1000000000 does
    // not follow that trend; it leaves all five rows enabled.
    const Case cases[] = {
        {0, 100, {0, 1, 2, 3}}, // mm at 1:100
        {3, 100, {0, 1, 2, 3, 4}}, // m at 1:100
        {0, 5000, {0}}, // mm at 1:5000
        {3, 5000, {0, 1, 2, 3}}, // m at 1:5000
        {16384, 1000000000, {0, 1, 2, 3, 4}}, // missing scale
        {16384, 1200, {0, 1}},
    };
    for (const Case& c : cases) {
        // Starting from the last row shows that a selection which becomes disabled moves down to
        // the highest enabled row, for example from 4 to 1 at 1:1200. Where row 4 stays enabled,
        // the selection stays too.
        fController.placesPopUp()->setCurrentIndex(4);
        fController.setPlacesPopUpItemsForUnits(c.units, c.denom);
        EXPECT_EQ(EnabledPlaces(fController.placesPopUp()), c.enabled) << c.units << " " << c.denom;
        EXPECT_EQ(fController.placesPopUp()->currentIndex(), c.enabled.back());
    }
}

TEST_F(DocConfigBaseTest, TenToOneDisablesTheFractionalUnits)
{
    CScaleTable table;
    table.SetEnglish();
    // Index 1 is 10:1; Feet & Fractional Inches becomes Decimal Inches.
    EXPECT_EQ(fController.updateUnitsMenus(0, 1028, table, 1, 2, true, true), 16384);
    // The return value is the unit code actually in effect, which can differ from the one passed
    // in. Rows 3 and 4 are the fractional codes 1027 and 1028, and the selection falls back to row
    // 0, code 16384.
    EXPECT_FALSE(QLDocConfigBaseController::isItemEnabled(fController.englishUnitsPopUp(), 3));
    EXPECT_FALSE(QLDocConfigBaseController::isItemEnabled(fController.englishUnitsPopUp(), 4));
    EXPECT_EQ(fController.englishUnitsPopUp()->currentIndex(), 0);
    EXPECT_EQ(fController.englishScalePopUp()->currentIndex(), 0);
    EXPECT_EQ(fController.unitTypePopUp()->currentIndex(), 0);
    // Decimal Feet as well; Feet & Decimal Inches stays.
    EXPECT_EQ(fController.updateUnitsMenus(1, 16386, table, 1, 2, true, true), 16384);
    // Code 16385 survives at the same scale where 16386 was replaced, so the replacement depends
    // on the unit and not on the scale alone.
    EXPECT_EQ(fController.updateUnitsMenus(0, 16385, table, 1, 2, true, true), 16385);
    // At 4:1 everything is back.
    EXPECT_EQ(fController.updateUnitsMenus(0, 1027, table, 2, 2, true, true), 1027);
    // The same controller is reused, so this also shows that rows disabled by an earlier call are
    // enabled again. In the last call below only the final argument changes to false, and 16384 is
    // then replaced by 1028 although the 1:1 scale would allow it.
    EXPECT_TRUE(QLDocConfigBaseController::isItemEnabled(fController.englishUnitsPopUp(), 3));
    // Switching kind resets to Feet & Fractional Inches.
    EXPECT_EQ(fController.updateUnitsMenus(0, 16384, table, 4, 2, true, false), 1028);
}

TEST_F(DocConfigBaseTest, MetricKeepsTheMetricItem)
{
    CScaleTable table;
    table.SetMetric();
    // Unit type 2 selects row 1 of the type menu, table index 14 selects row 13 of the metric
    // scales, and code 3 is already its own row.
    EXPECT_EQ(fController.updateUnitsMenus(2, 3, table, 14, 1, true, true), 3);
    EXPECT_EQ(fController.unitTypePopUp()->currentIndex(), 1);
    EXPECT_EQ(fController.metricUnitsPopUp()->currentIndex(), 3);
    EXPECT_EQ(fController.metricScalePopUp()->currentIndex(), 13);
    EXPECT_EQ(fController.placesPopUp()->currentIndex(), 1);
}

TEST_F(DocConfigBaseTest, ApplyingCustomScales)
{
    CScaleTable table;
    table.SetEnglish();
    uint16_t index = 0;
    // 2:96 reduces to 1:48, which the table already lists at index 12. That entry is chosen, no
    // custom scale is stored, and the fields are rewritten in reduced form.
    fController.custScale1TextField()->setText(QStringLiteral("2"));
    fController.custScale2TextField()->setText(QStringLiteral("96"));
    ASSERT_TRUE(fController.applyCustomScaleForScaleTable(table, 4, 1028, &index));
    EXPECT_EQ(index, 12); // 1:48
    EXPECT_FALSE(table.HasCustomScale());
    EXPECT_EQ(fController.englishScalePopUp()->count(), 27);
    EXPECT_EQ(fController.custScale1TextField()->text(), QStringLiteral("1"));
    EXPECT_EQ(fController.custScale2TextField()->text(), QStringLiteral("48"));

    // The same ratio again changes nothing.
    fController.custScale1TextField()->setText(QStringLiteral("3"));
    // 3:144 is 1:48 once more and index 12 is already current, so the call returns false and
    // leaves the typed text unreduced.
    fController.custScale2TextField()->setText(QStringLiteral("144"));
    EXPECT_FALSE(fController.applyCustomScaleForScaleTable(table, 12, 1028, &index));
    EXPECT_EQ(fController.custScale1TextField()->text(), QStringLiteral("3"));

    // 1:30 is not listed, so it becomes the custom scale at index 26. Each menu grows by one row;
    // in the English menu the new row is 25, with two rows after it.
    fController.custScale1TextField()->setText(QStringLiteral("1"));
    fController.custScale2TextField()->setText(QStringLiteral("30"));
    ASSERT_TRUE(fController.applyCustomScaleForScaleTable(table, 12, 1028, &index));
    EXPECT_EQ(index, 26);
    EXPECT_EQ(fController.englishScalePopUp()->count(), 28);
    EXPECT_EQ(fController.englishScalePopUp()->itemText(25), QStringLiteral("1 : 30 (custom)"));
    EXPECT_EQ(fController.metricScalePopUp()->itemText(23), QStringLiteral("1 : 30 (custom)"));

    // A second custom scale replaces the item; a listed one removes it.
    fController.custScale2TextField()->setText(QStringLiteral("70"));
    // The first field still holds 1, so this applies 1:70. Index 26 is passed as current and is
    // reused, which is why the count stays at 28.
    ASSERT_TRUE(fController.applyCustomScaleForScaleTable(table, 26, 1028, &index));
    EXPECT_EQ(fController.englishScalePopUp()->count(), 28);
    EXPECT_EQ(fController.englishScalePopUp()->itemText(25), QStringLiteral("1 : 70 (custom)"));
    // 1:8 is listed at index 7, so the custom row is no longer needed and both menus return to
    // their starting counts.
    fController.custScale2TextField()->setText(QStringLiteral("8"));
    ASSERT_TRUE(fController.applyCustomScaleForScaleTable(table, 26, 1028, &index));
    EXPECT_EQ(index, 7);
    EXPECT_EQ(fController.englishScalePopUp()->count(), 27);
    EXPECT_EQ(fController.metricScalePopUp()->count(), 25);

    // A term below 1 does nothing.
    fController.custScale1TextField()->setText(QStringLiteral("0"));
    EXPECT_FALSE(fController.applyCustomScaleForScaleTable(table, 7, 1028, &index));
}

TEST_F(DocConfigBaseTest, CustomFieldsTurnRedAndAreCorrectedWhenEditingEnds)
{
    QLineEdit* first = fController.custScale1TextField();
    QLineEdit* second = fController.custScale2TextField();
    QPushButton* apply = fController.applyCustomScaleButton();
    // Read before any field is changed, as the color a corrected field has to return to.
    const QColor normal = fController.textColor();
    // The first term may be at most 1000. A change only marks the field red and disables the
    // button; the text is left alone until editing ends, when 1200 becomes 1000.
    first->setText(QStringLiteral("1200"));
    fController.controlTextDidChange(first);
    EXPECT_EQ(QLDocConfigBaseController::fieldTextColor(first), QColor(Qt::red));
    EXPECT_FALSE(apply->isEnabled());
    fController.controlTextDidEndEditing(first);
    EXPECT_EQ(first->text(), QStringLiteral("1000"));
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(QLDocConfigBaseController::fieldTextColor(first), normal);

    first->setText(QStringLiteral("2"));
    // The second term has its own limit: 200000 is still accepted and 200001 is the first value
    // refused.
    second->setText(QStringLiteral("200000"));
    fController.controlTextDidChange(second);
    EXPECT_TRUE(apply->isEnabled());
    second->setText(QStringLiteral("200001"));
    fController.controlTextDidChange(second);
    EXPECT_FALSE(apply->isEnabled());
    fController.controlTextDidEndEditing(second);
    EXPECT_EQ(second->text(), QStringLiteral("200000"));
    EXPECT_TRUE(apply->isEnabled());
}

} // namespace
