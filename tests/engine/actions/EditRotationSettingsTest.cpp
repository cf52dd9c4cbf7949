/*
 * Checks how the rotate dialog's starting values are read from a selection. The function under
 * test fills a settings structure, may remove shapes from the array it is given, and returns
 * whether the selection can be used. The second test reuses one settings object, so a later call
 * has to overwrite what an earlier one left.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/actions/RotationSettings.h"

#include <memory>

using namespace edit_test;

namespace {

TEST(EditRotationSettings, OneShapeGivesItsAngleInDegreesMinutesAndSeconds)
{
    std::unique_ptr<CQLShape> a(NewLine(0, 0, 1, 1));
    // 0.5125 of a degree is 30.75 minutes, and 0.75 of a minute is 45 seconds.
    a->fAngle = 30.5125f; // 30° 30' 45"
    ShapeArray shapes = ArrayOf({a.get()});
    RotateDialogSettings settings;
    ASSERT_TRUE(GetSelectionRotationSettings(&shapes, &settings));
    EXPECT_EQ(settings.fDegrees, 30);
    EXPECT_EQ(settings.fMinutes, 30);
    EXPECT_EQ(settings.fSeconds, 45);
    EXPECT_EQ(settings.fOneObject, 1);

    a->fAngle = 359.99999f; // rounds up to a whole turn
    ASSERT_TRUE(GetSelectionRotationSettings(&shapes, &settings));
    EXPECT_EQ(settings.fDegrees, 0);
    EXPECT_EQ(settings.fSeconds, 0);
}

TEST(EditRotationSettings, TextsValuesAndLargerSelections)
{
    std::unique_ptr<CQLShape> a(NewLine(0, 0, 1, 1));
    std::unique_ptr<CQLShape> b(NewLine(0, 0, 2, 2));
    std::unique_ptr<CQLShape> text(NewLine(0, 0, 3, 3));
    std::unique_ptr<CQLShape> value(NewLine(0, 0, 4, 4));
    text->fShapeType = 79;
    value->fShapeType = 74;
    a->fAngle = 10;
    b->fAngle = 20;
    RotateDialogSettings settings;

    ShapeArray lone = ArrayOf({text.get()});
    EXPECT_FALSE(GetSelectionRotationSettings(&lone, &settings));

    // The type 79 shape stays in the array but is not counted: b alone supplies the 20 degrees and
    // sets fOneObject.
    ShapeArray withText = ArrayOf({text.get(), b.get(), value.get()});
    ASSERT_TRUE(GetSelectionRotationSettings(&withText, &settings));
    EXPECT_EQ(withText.GetCount(), 2u); // the value was dropped
    EXPECT_EQ(settings.fDegrees, 20);
    EXPECT_EQ(settings.fOneObject, 1);

    ShapeArray two = ArrayOf({a.get(), b.get()});
    ASSERT_TRUE(GetSelectionRotationSettings(&two, &settings));
    EXPECT_EQ(settings.fAngle, 0);
    EXPECT_EQ(settings.fOneObject, 0);

    // A type 79 shape is accepted beside one other shape, but not beside two.
    ShapeArray three = ArrayOf({a.get(), b.get(), text.get()});
    EXPECT_FALSE(GetSelectionRotationSettings(&three, &settings));
    EXPECT_EQ(settings.fAngle, 0);
}

} // namespace
