/*
 * Moves the shared crosshair in and out of the visible part of the drawing and checks its two
 * lines and the cursor set on the scroll view. The crosshair needs both activate and a scroll view
 * before updateWithPoint shows it.
 */
#include "tests/app/view/ViewTestSupport.h"

#include "app/tools/framework/QLCrossHair.h"
#include "platform/appkit/CursorService.h"

using namespace view_test;

namespace {

class CrossHairTest : public ViewFixture {
protected:
    // The crosshair is shared between tests, so it is switched off and let go of this test's
    // scroll view before the base fixture is torn down.
    void TearDown() override
    {
        QLCrossHair& cross = QLCrossHair::sharedCrossHair();
        cross.deactivate();
        cross.setCrossCursor(false);
        cross.setScrollView(nullptr);
        ViewFixture::TearDown();
    }
    RecordingCursorService fCursors;
    // Declared after fCursors and so destroyed before it, while the recorder it was given still
    // exists.
    ScopedService<CursorService> fCursorsGuard {&AppKitServices::setCursors, &fCursors};
};

} // namespace

TEST_F(CrossHairTest, HiddenOutsideTheVisibleAreaAndShownAgainInside)
{
    QLCrossHair& cross = QLCrossHair::sharedCrossHair();
    const QRectF visible = fScroll->visibleDocumentRect();
    const QPointF inside = visible.center();

    // An inactive crosshair follows nothing.
    cross.setScrollView(fScroll.get());
    cross.updateWithPoint(inside);
    EXPECT_FALSE(cross.visible());
    cross.deactivate();
    EXPECT_FALSE(cross.active());

    cross.activate();
    QLCrossHairLine* horizontal = cross.horizontalLine();
    ASSERT_TRUE(horizontal);
    cross.setScrollView(fScroll.get());
    // Setting the scroll view again keeps the line objects, so the pointer taken above stays
    // usable.
    EXPECT_EQ(cross.horizontalLine(), horizontal);
    cross.updateWithPoint(inside);
    EXPECT_TRUE(cross.visible());
    EXPECT_EQ(horizontal->size(), QSize(9, 1));
    EXPECT_EQ(cross.verticalLine()->size(), QSize(1, 9));
    EXPECT_EQ(fCursors.viewCursor(fScroll.get()).name(), QLCrossHair::pointingCursor().name());

    // Five units left of and above the corner lies just outside, which hides the lines and also
    // takes back the view's cursor.
    cross.updateWithPoint(visible.topLeft() - QPointF(5, 5));
    EXPECT_FALSE(cross.visible());
    EXPECT_TRUE(fCursors.viewCursor(fScroll.get()).isNull());
    cross.updateWithPoint(inside);
    EXPECT_TRUE(cross.visible());

    // The big cross spans the visible drawing.
    cross.setCrossCursor(true);
    cross.updateWithPoint(inside);
    EXPECT_TRUE(horizontal->isDashedValue());
    EXPECT_EQ(horizontal->height(), 1);
    EXPECT_GT(horizontal->width(), 9);
    cross.deactivate();
    EXPECT_FALSE(cross.visible());
}
