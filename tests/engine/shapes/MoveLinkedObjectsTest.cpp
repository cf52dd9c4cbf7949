/*
 * Tests the two questions asked before a selection moves: whether it is a lone dimension tied to
 * another shape, and whether the user accepts that linked shapes may change. In both, true means
 * the move must not go ahead. Glue links the dimension to the rectangle, and the scripted
 * presenter in the fixture supplies the button presses and records what was shown.
 */
#include "engine/shapes/MoveLinkedObjects.h"
#include "engine/core/CScriptedAlertPresenter.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/TidyUpTask.h"
#include "platform/foundation/UserDefaults.h"

#include "engine/shapes/ShapeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using shape_test::PointsShape;

class AssociativeShape : public PointsShape {
public:
    AssociativeShape()
        : PointsShape({CoordPoint(0, 0), CoordPoint(0, 10)})
    {
    }
    bool IsAssociative() override { return true; }
};

class MoveLinkedObjectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Fresh defaults for each test keep a suppression stored by one test from silencing the
        // alert in another.
        UserDefaults::setStandardUserDefaults(std::make_unique<UserDefaults>());
        // The first corner lies at (0, 10), exactly where the dimension's second point is, so
        // gluing them joins points that already coincide.
        fRectangle.fPoints.emplace_back(CoordPoint(0, 10), 129, 0);
        fRectangle.fPoints.emplace_back(CoordPoint(5, 10), 129, 0);
    }
    void TearDown() override
    {
        DiscardTidyUpTasks();
        UserDefaults::setStandardUserDefaults(nullptr);
    }

    // The dimension's end glued to the rectangle's first corner.
    void Glue()
    {
        ShareLinkWith(
            &fDimension.fPoints[1], &fDimension, 1, &fRectangle.fPoints[0], &fRectangle, 0);
    }

    static TDynamicArray<CQLShape*> Selection(std::initializer_list<CQLShape*> shapes)
    {
        TDynamicArray<CQLShape*> selection;
        for (CQLShape* s : shapes)
            selection.Append(s);
        return selection;
    }

    AssociativeShape fDimension;
    PointsShape fRectangle;
    PointsShape fOther {{CoordPoint(1, 1)}};
    CScriptedAlertPresenter fAlerts;
};

TEST_F(MoveLinkedObjectsTest, LoneGluedDimensionMustNotMove)
{
    EXPECT_FALSE(CheckLinkedAssocDimSelection(Selection({&fDimension}))); // not glued yet
    Glue();
    EXPECT_TRUE(CheckLinkedAssocDimSelection(Selection({&fDimension})));
    ASSERT_EQ(fAlerts.Shown().size(), 1u);
    const CAlertRequest& alert = fAlerts.Shown()[0];
    EXPECT_EQ(alert.fMessageText, "Cannot perform the operation.");
    EXPECT_EQ(alert.fInformativeText,
        "This object is linked to another, if you wish to move it please break the links or move "
        "both objects.");
    EXPECT_TRUE(alert.fButtons.isEmpty());
    EXPECT_FALSE(alert.fShowsSuppressionButton);

    // Together with the rectangle, or as a plain shape, it may move.
    EXPECT_FALSE(CheckLinkedAssocDimSelection(Selection({&fDimension, &fRectangle})));
    EXPECT_FALSE(CheckLinkedAssocDimSelection(Selection({&fRectangle})));
    EXPECT_FALSE(CheckLinkedAssocDimSelection(Selection({})));
    // Still one alert: the three permitted selections above were let through without showing
    // anything.
    EXPECT_EQ(fAlerts.Shown().size(), 1u);
}

TEST_F(MoveLinkedObjectsTest, AskingBeforeMovingLinkedShapes)
{
    // Nothing linked, or one shape or none: no question.
    EXPECT_FALSE(ConfirmMoveLinkedObjects(Selection({&fRectangle, &fOther})));
    Glue();
    // The rectangle is glued now, but a single selected shape raises no question.
    EXPECT_FALSE(ConfirmMoveLinkedObjects(Selection({&fRectangle})));
    EXPECT_FALSE(ConfirmMoveLinkedObjects(Selection({})));
    EXPECT_TRUE(fAlerts.Shown().empty());

    fAlerts.QueueResult(0); // Continue
    // Only one end of the link is selected here; a linked shape among two selected ones is enough
    // to ask.
    EXPECT_FALSE(ConfirmMoveLinkedObjects(Selection({&fOther, &fRectangle})));
    ASSERT_EQ(fAlerts.Shown().size(), 1u);
    const CAlertRequest& alert = fAlerts.Shown()[0];
    EXPECT_EQ(alert.fMessageText, "Objects may change shape.");
    EXPECT_EQ(alert.fInformativeText,
        "Some objects are linked to each other. If you wish to move them unchanged please break "
        "the links or "
        "group the objects. If you continue, you can undo this later.");
    EXPECT_TRUE(alert.fShowsSuppressionButton);
    EXPECT_EQ(alert.fSuppressionButtonTitle, "Do not show this message again");
    EXPECT_EQ(alert.fButtons, (QStringList {"Continue", "Cancel"}));
    // Continuing without ticking the box must leave the stored setting off, or the second question
    // below would not appear.
    EXPECT_FALSE(
        UserDefaults::standardUserDefaults().boolForKey(kSuppressMoveLinkedObjectsAlertKey));

    fAlerts.QueueResult(1); // Cancel
    EXPECT_TRUE(ConfirmMoveLinkedObjects(Selection({&fOther, &fRectangle})));
}

TEST_F(MoveLinkedObjectsTest, CancellingWithTheBoxOnStoresTheSuppression)
{
    Glue();
    // Button 1 cancels this move, yet the ticked box is stored all the same.
    fAlerts.QueueResult(1, true);
    EXPECT_TRUE(ConfirmMoveLinkedObjects(Selection({&fDimension, &fRectangle})));
    EXPECT_TRUE(
        UserDefaults::standardUserDefaults().boolForKey(kSuppressMoveLinkedObjectsAlertKey));

    // From then on nothing is asked and the move goes ahead.
    EXPECT_FALSE(ConfirmMoveLinkedObjects(Selection({&fDimension, &fRectangle})));
    // The count is the real proof: an unanswered alert would press button 0, Continue, and return
    // false as well.
    EXPECT_EQ(fAlerts.Shown().size(), 1u);
}

} // namespace
