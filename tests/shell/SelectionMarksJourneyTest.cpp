// Selecting and deselecting with the keyboard, a click and a frame drawn with the mouse: the
// window shows the drawing and its selection as a full repaint draws them.

#include "tests/shell/JourneySupport.h"

#include "engine/document/Layer.h"
#include "tests/support/ViewPictures.h"

namespace {

using shell_test::WindowJourneyTest;

class SelectionMarksJourneyTest : public WindowJourneyTest {
protected:
    QImage Shown() const { return view_pictures::ShownOver(fView); }
    QImage FullRepaint() const { return view_pictures::FullRepaint(fView); }
    Step UntilShownAsDrawn(uint64_t selected, const char* what)
    {
        return Until(
            [this, selected] {
                return fLayer->GetSelectionCount() == selected && Shown() == FullRepaint();
            },
            what);
    }
};

TEST_F(SelectionMarksJourneyTest, TheWindowShowsEverySelectionChangeAsAFullRepaint)
{
    std::vector<Step> steps;
    for (int i = 0; i < 3; ++i)
        Append(steps, DrawRectangle(fView, QPoint(120 + 90 * i, 140), QPoint(180 + 90 * i, 200)));
    steps.push_back(Letter(fView, 'v'));
    steps.push_back(Until([this] { return TopLevelShapes().size() == 3; }, "three rectangles"));
    // Select All from the keyboard.
    steps.push_back(Key(fView, Qt::Key_A, Qt::ControlModifier));
    steps.push_back(UntilShownAsDrawn(3, "all selected and shown so"));
    // A click on the empty page takes the selection away.
    const QPoint empty(200, 320);
    steps.push_back(Move(fView, empty - QPoint(30, 20)));
    steps.push_back(Move(fView, empty));
    steps.push_back(Press(fView, empty));
    steps.push_back(Release(fView, empty));
    steps.push_back(UntilShownAsDrawn(0, "nothing selected and shown so"));
    // A frame round the first two selects them.
    Append(steps, Drag(fView, QPoint(100, 120), QPoint(280, 230)));
    steps.push_back(UntilShownAsDrawn(2, "two selected by a frame and shown so"));
    Play(steps);
    ASSERT_EQ(fLayer->GetSelectionCount(), 2u);

    // A click on the middle of the third rectangle's left side selects it alone.
    CQLShape* third = nullptr;
    for (CQLShape* shape : TopLevelShapes())
        if (!shape->IsSelected())
            third = shape;
    ASSERT_NE(third, nullptr);
    CoordRect e = third->GetExtents();
    e.Normalize();
    const CPoint s = fLayer->ModelToSurfacePoint(CoordPoint((e.top + e.bottom) / 2, e.left));
    const QPoint edge = (QPointF(s.h, s.v) - fView->viewOrigin()).toPoint() + QPoint(1, 0);
    steps.clear();
    steps.push_back(Move(fView, edge - QPoint(10, 30)));
    steps.push_back(Move(fView, edge));
    steps.push_back(Press(fView, edge));
    steps.push_back(Release(fView, edge));
    steps.push_back(UntilShownAsDrawn(1, "the third selected alone and shown so"));
    Play(steps);
    EXPECT_TRUE(third->IsSelected());
    EXPECT_EQ(Shown(), FullRepaint());
}

} // namespace
