/*
 * Drives guide handling in a real document window by faking mouse drags, then checks the frame's
 * guide list, the guide views, the read-out and the document's edited flag against each other.
 * Drag and mouse-up events are queued first, because the drag calls track the mouse themselves and
 * return only when the drag is over. GuidesTest swaps in a recording read-out, and
 * GuidePaletteTest replaces that with the palette-backed one to check the displayed text. The
 * shared read-out and palette are global pointers to fixture members, so each TearDown clears what
 * its SetUp set. The guide list is also tested without a window.
 */
#include "tests/app/view/WindowTestSupport.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/QLShowSizePaletteGuideReadout.h"
#include "app/view/QLPGuideManager.h"
#include "engine/document/InterfaceColors.h"

#include <QLabel>

using namespace view_test;

namespace {

// Stands in for the on-screen read-out, so a test can count how often a drag prepared and hid it.
// Both counts should rise together: a drag that prepares the read-out must hide it however it
// ends.
class RecordingReadout : public GuideDragReadout {
public:
    void prepareToShowWithGlobalsManager(Layer*, QWidget*) override { ++fPrepared; }
    void showGuideInfoForLocation(CoordPoint, float position, bool) override
    {
        fPositions.push_back(position);
    }
    void hide() override { ++fHidden; }
    int fPrepared = 0;
    int fHidden = 0;
    std::vector<float> fPositions;
};

// Opens one window per test and keeps borrowed pointers to its controller, guide manager and
// frame. Expected values are read from fFrame, while the actions go through fGuides.
class GuidesTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        GuideDragReadout::setShared(&fReadout);
        fController = OpenWindow();
        fGuides = fController->guideManager();
        ASSERT_TRUE(fGuides);
        fFrame = fController->frame();
    }
    void TearDown() override
    {
        // The shared pointer refers to fReadout, a member of this fixture, so it is cleared before
        // the fixture is destroyed. Otherwise a later drag would call into a dead object.
        GuideDragReadout::setShared(nullptr);
        WindowFixture::TearDown();
    }
    // A drag from a ruler: one drag event at the drop point, then the button goes up.
    void DragNewGuideTo(bool vertical, double location)
    {
        const QPointF start = vertical ? QPointF(300, 100) : QPointF(100, 300);
        const QPointF drop = vertical ? QPointF(location, 120) : QPointF(120, location);
        // Both events have to be in the queue before dragNewGuide is called, since that call does
        // not return to the test until the drag has ended. Posting them afterwards would leave the
        // tracking with nothing to read.
        fEvents.postAfter(MouseAt(fController, EventType::LeftMouseDragged, drop), 0.01);
        fEvents.postAfter(MouseAt(fController, EventType::LeftMouseUp, drop), 0.01);
        fGuides->dragNewGuide(
            MouseAt(fController, EventType::LeftMouseDragged, start, ModifierFlag::Command),
            vertical);
    }
    uint64_t GuideCount() const { return fFrame->GetGuides().GetCount(); }
    // The top left of the visible area, in whole points.
    QPointF Origin() const
    {
        // Rounding keeps the guide positions built from this origin whole, so they can be compared
        // exactly after going through the guide's stored position.
        const QPointF p = fController->scrollView()->visibleDocumentRect().topLeft();
        return QPointF(std::round(p.x()), std::round(p.y()));
    }

    RecordingReadout fReadout;
    QLPDocumentViewController* fController = nullptr;
    QLPGuideManager* fGuides = nullptr;
    StdFrame* fFrame = nullptr;
};

} // namespace

TEST_F(GuidesTest, NewGuideDroppedOnOrBeyondTheDrawingEdgesIsDiscarded)
{
    // The extent across the drawing is the largest location for a vertical guide. Both edges, 0
    // and e, count as outside, just like e + 30 and -5, so a guide has to lie strictly between
    // them. The check that e exceeds 400 makes the later drop at 200 clearly inside.
    const double e = fGuides->drawingExtent(true);
    ASSERT_GT(e, 400);
    for (const double drop : {0.0, e, e + 30, -5.0}) {
        DragNewGuideTo(true, drop);
        EXPECT_EQ(GuideCount(), 0u) << drop;
        EXPECT_TRUE(fGuides->guideViews().isEmpty()) << drop;
    }
    // Four discarded drags must leave no trace, so the document still counts as unedited here. The
    // kept guide below is what marks it.
    EXPECT_FALSE(Document()->isDocumentEdited());

    DragNewGuideTo(true, 200);
    ASSERT_EQ(GuideCount(), 1u);
    // A flag value of 1 marks a vertical guide; the position is stored in another form, which
    // locationOfPosition turns back into the dropped 200.
    EXPECT_EQ(fFrame->GetGuides()[0].fFlags, 1);
    EXPECT_EQ(fGuides->cGuideManager().locationOfPosition(fFrame->GetGuides()[0].fPosition), 200);
    EXPECT_EQ(fGuides->guideViews().size(), 1);
    EXPECT_TRUE(fGuides->guidesShown());
    EXPECT_TRUE(fGuides->isObservingVisibleArea());
    EXPECT_TRUE(Document()->isDocumentEdited());
    // The read-out was prepared, fed and hidden for every drag.
    EXPECT_EQ(fReadout.fPrepared, 5);
    EXPECT_EQ(fReadout.fHidden, 5);
}

TEST_F(GuidesTest, ExistingGuideMovedInsideStaysUneditedAndDraggedOutIsRemoved)
{
    const QPointF o = Origin();
    fGuides->setShowGuides(true);
    // These calls change only the guide list, so rebuildGuideViews has to follow before there are
    // views to click. Views keep the list's order: index 0 is the horizontal guide, index 1 the
    // vertical one.
    fGuides->cGuideManager().appendGuideAt(o.y() + 150, false);
    fGuides->cGuideManager().appendGuideAt(o.x() + 300, true);
    fGuides->rebuildGuideViews();
    ASSERT_EQ(fGuides->guideViews().size(), 2);
    ASSERT_TRUE(fGuides->isInsideDrawing(o.x() + 340, true));
    // Clearing the change count here lets the edited checks below speak for the drags alone, not
    // for the setup.
    Document()->updateChangeCount(ChangeCleared);
    const quint64 gesture = ModifierFlag::Command | ModifierFlag::Option;

    QLGuideView* vertical = fGuides->guideViews()[1];
    const QPointF onGuide = o + QPointF(300, 100);
    const QPointF moved = o + QPointF(340, 100);
    fEvents.postAfter(MouseAt(fController, EventType::LeftMouseDragged, moved), 0.01);
    fEvents.postAfter(MouseAt(fController, EventType::LeftMouseUp, moved), 0.01);
    // The press lands exactly on the guide, 300 from the left of the visible area, and the queued
    // events carry it to 340. A move that stays inside the drawing changes the stored position but
    // does not mark the document as edited.
    vertical->mouseDown(MouseAt(fController, EventType::LeftMouseDown, onGuide, gesture));
    EXPECT_EQ(fGuides->cGuideManager().locationOfPosition(fFrame->GetGuides()[1].fPosition),
        std::round(moved.x()));
    EXPECT_FALSE(Document()->isDocumentEdited());

    // Without Option the click is not a guide move.
    const int drags = fReadout.fPrepared;
    vertical->mouseDown(
        MouseAt(fController, EventType::LeftMouseDown, moved, ModifierFlag::Command));
    EXPECT_EQ(fReadout.fPrepared, drags);

    QLGuideView* horizontal = fGuides->guideViews()[0];
    // The drop at -20 is an absolute document position above the drawing's top edge, so it is
    // outside wherever the window is scrolled.
    fEvents.postAfter(MouseAt(fController, EventType::LeftMouseDragged, {o.x() + 100, -20}), 0.01);
    fEvents.postAfter(MouseAt(fController, EventType::LeftMouseUp, {o.x() + 100, -20}), 0.01);
    horizontal->mouseDown(
        MouseAt(fController, EventType::LeftMouseDown, o + QPointF(100, 150), gesture));
    ASSERT_EQ(GuideCount(), 1u);
    // The vertical guide moves down from index 1 to 0 when the horizontal one goes, and its flag
    // shows that the right one survived. Unlike a move, a removal marks the document as edited.
    EXPECT_EQ(fFrame->GetGuides()[0].fFlags, 1);
    EXPECT_EQ(fGuides->guideViews().size(), 1);
    EXPECT_TRUE(Document()->isDocumentEdited());
}

TEST_F(GuidesTest, DragThatLosesTheButtonEndsRestoresTheCursorAndKeepsTheGuide)
{
    const QPointF o = Origin();
    fGuides->setShowGuides(true);
    fGuides->cGuideManager().appendGuideAt(o.x() + 300, true);
    fGuides->rebuildGuideViews();
    QLGuideView* view = fGuides->guideViews()[0];
    const QRect before = view->geometry();
    const Cursor current = Cursor::crosshair();
    // The current cursor and the document view's own cursor are given different shapes, so that a
    // drag restoring just one of them, or mixing them up, is caught.
    fCursors.set(current);
    fCursors.setViewCursor(fController->documentView(), Cursor::iBeam());

    // The button goes up where the window does not see it: no mouse-up ever comes.
    fEvents.postAfter(
        MouseAt(fController, EventType::LeftMouseDragged, o + QPointF(360, 100)), 0.01);
    view->mouseDown(MouseAt(fController, EventType::LeftMouseDown, o + QPointF(300, 100),
        ModifierFlag::Command | ModifierFlag::Option));
    // The drag had already reached 360 when the button was lost, yet the guide is back at 300 and
    // its view has the old geometry: a lost drag is undone, not completed.
    EXPECT_EQ(fGuides->cGuideManager().locationOfPosition(fFrame->GetGuides()[0].fPosition),
        std::round(o.x() + 300));
    EXPECT_EQ(view->geometry(), before);
    EXPECT_EQ(fCursors.current().name(), current.name());
    EXPECT_EQ(fCursors.viewCursor(fController->documentView()).name(), Cursor::iBeam().name());
    EXPECT_FALSE(Document()->isDocumentEdited());

    // A new guide whose drag is lost the same way is not added.
    fEvents.postAfter(MouseAt(fController, EventType::LeftMouseDragged, {220, 100}), 0.01);
    fGuides->dragNewGuide(MouseAt(fController, EventType::LeftMouseDragged, {200, 100}), true);
    EXPECT_EQ(GuideCount(), 1u);

    // While the button is held, pauses longer than the poll do not end the drag.
    fEvents.postAfter(MouseAt(fController, EventType::LeftMouseDown, {300, 100}), 0.01);
    fEvents.postAfter(MouseAt(fController, EventType::LeftMouseDragged, {250, 100}), 0.01);
    fEvents.postAfter(MouseAt(fController, EventType::LeftMouseUp, {250, 100}), 2.0);
    fGuides->dragNewGuide(MouseAt(fController, EventType::LeftMouseDragged, {200, 100}), true);
    EXPECT_EQ(GuideCount(), 2u);
}

// A show-size palette with one row field; it keeps the layer only while it is active.
class FieldPalette : public QLShowSizePalette {
public:
    bool isActive() const override { return fActive; }
    void prepareToShowWithGlobalsManager(Layer* layer, QWidget* view) override
    {
        // An inactive palette stores null here even when given a valid layer and view, so nothing
        // from an earlier drag stays behind.
        fLayer = fActive ? layer : nullptr;
        fView = fActive ? view : nullptr;
    }
    void showGuideInfoForLocation(CoordPoint, float position, bool isVertical) override
    {
        fField.setText(guideInfoText(fLayer, position, isVertical));
        // The text is recorded as well as shown, because hide() empties the field before a test
        // regains control.
        fShown.push_back(fField.text());
    }
    void hide() override { fField.clear(); }

    bool fActive = true;
    Layer* fLayer = nullptr;
    QWidget* fView = nullptr;
    QLabel fField;
    QStringList fShown;
};

class GuidePaletteTest : public GuidesTest {
protected:
    void SetUp() override
    {
        GuidesTest::SetUp();
        // The base SetUp makes fReadout the shared read-out, so the palette's read-out has to be
        // installed after it. In the other order the drags would reach fReadout and the palette
        // would record nothing.
        QLShowSizePaletteGuideReadout::install();
        QLShowSizePalette::setSharedPalette(&fPalette);
    }
    void TearDown() override
    {
        QLShowSizePalette::setSharedPalette(nullptr);
        GuidesTest::TearDown();
    }
    FieldPalette fPalette;
};

TEST_F(GuidePaletteTest, DragShowsThePositionFromTheRulerOriginAndClearsTheFieldAtTheEnd)
{
    Layer* layer = fFrame->GetDocument()->GetActiveLayer();
    // The drawing measures in fractional inches.
    const double inch = fFrame->GetDocument()->GetDimUnitDS().fUnitToWorld;
    ASSERT_GT(inch, 0);
    EXPECT_EQ(QLShowSizePalette::stringForDistance(layer, inch * 1.5), QStringLiteral("1-1/2\""));
    EXPECT_EQ(QLShowSizePalette::stringForDistance(layer, -inch / 2), QStringLiteral("-1/2\""));
    // Builds the expected row with the palette's own formatting, so the comparisons below test the
    // letter and the distance, not the number format, which the two literal checks above cover.
    const auto shownFor = [&](bool vertical, float value) {
        return QLShowSizePalette::rowText(vertical ? QStringLiteral("X") : QStringLiteral("Y"),
            QLShowSizePalette::stringForDistance(layer, value));
    };

    // CoordPoint takes the vertical value first, so this origin is shifted by 50 horizontally. A
    // vertical guide is measured across, which is why 50 is taken off its position; the second
    // drag shifts by 100 vertically and uses a horizontal guide.
    fFrame->SetRulerOrigin(CoordPoint {0, 50});
    DragNewGuideTo(true, 200);
    ASSERT_EQ(GuideCount(), 1u);
    // At the ruler, then at the drop point: the guide's position less the origin's h.
    ASSERT_EQ(fPalette.fShown.size(), 2);
    EXPECT_EQ(fPalette.fShown.last(), shownFor(true, fFrame->GetGuides()[0].fPosition - 50));
    EXPECT_TRUE(fPalette.fShown.last().startsWith(QStringLiteral("X = 1-")));
    EXPECT_EQ(fPalette.fLayer, layer);
    EXPECT_EQ(fPalette.fView, fController->documentView());
    EXPECT_TRUE(fPalette.fField.text().isEmpty());

    fFrame->SetRulerOrigin(CoordPoint {100, 0});
    DragNewGuideTo(false, 160);
    ASSERT_EQ(GuideCount(), 2u);
    EXPECT_EQ(fPalette.fShown.last(), shownFor(false, fFrame->GetGuides()[1].fPosition - 100));
    EXPECT_TRUE(fPalette.fField.text().isEmpty());

    // Switched off, the palette keeps no layer and shows nothing.
    fPalette.fActive = false;
    fPalette.fShown.clear();
    DragNewGuideTo(true, 300);
    EXPECT_TRUE(fPalette.fShown.isEmpty());
    EXPECT_EQ(fPalette.fLayer, nullptr);
    EXPECT_EQ(GuideCount(), 3u);
}

TEST_F(GuidesTest, MenuAddsAtTheVisibleCentreAndTurnsGuidesOn)
{
    // Guides start switched off, so that the check after the call proves that adding one turns
    // them on.
    fGuides->setShowGuides(false);
    ASSERT_TRUE(fGuides->canAddGuide(true));
    const QRectF visible = fController->scrollView()->visibleDocumentRect();
    fGuides->addGuideAtVisibleCentre(true);
    ASSERT_EQ(GuideCount(), 1u);
    EXPECT_TRUE(fGuides->guidesShown());
    EXPECT_EQ(fGuides->guideViews().size(), 1);
    // The centre of the visible area can fall between whole points, hence the tolerance of one
    // point.
    EXPECT_NEAR(fGuides->cGuideManager().locationOfPosition(fFrame->GetGuides()[0].fPosition),
        visible.center().x(), 1.0);
    EXPECT_TRUE(Document()->isDocumentEdited());

    // Scrolling keeps the view on its guide.
    QLGuideView* view = fGuides->guideViews()[0];
    const int x = view->x();
    QLDocumentScrollView* scroll = fController->scrollView();
    scroll->scrollDocumentPointToTopLeft(scroll->visibleDocumentRect().topLeft() + QPointF(40, 0));
    // The distance really scrolled is measured, not taken to be the requested 40, so the check
    // also holds if the scroll view stops earlier. Scrolling right moves the guide's view left by
    // that much.
    const double moved = scroll->visibleDocumentRect().left() - visible.left();
    EXPECT_EQ(view->x(), x - int(moved));
}

TEST(GuideListTest, EnumerationStopsWhenAskedAndRemovalShiftsTheRest)
{
    StdFrame frame(nullptr, DrawingSize(), false, false);
    QLCGuideManager guides(&frame);
    int calls = 0;
    // The callback's result says whether to go on: true continues, false stops. With no guides it
    // is not called at all, and with three guides a false on the first call leaves the count at 1.
    guides.enumerateGuides([&](bool, double, int64_t) { return ++calls, true; });
    EXPECT_EQ(calls, 0);
    // Gives guides at 10.7, 21.4 and 32.1, the first and third vertical. Removing index 0 leaves
    // 21.4, stored as 21, followed by the vertical 32.1.
    for (int i = 1; i <= 3; ++i)
        guides.appendGuideAt(i * 10.7, i % 2 == 1);
    guides.enumerateGuides([&](bool, double, int64_t) { return ++calls, false; });
    EXPECT_EQ(calls, 1);
    guides.removeGuideAt(0);
    guides.removeGuideAt(7); // out of range: nothing
    ASSERT_EQ(frame.GetGuides().GetCount(), 2u);
    // Without a layer the conversion truncates.
    EXPECT_EQ(frame.GetGuides()[0].fPosition, 21);
    EXPECT_EQ(frame.GetGuides()[1].fFlags, 1);
    // A move replaces the position, 55.9 becoming 55, and leaves the flag alone, so a vertical
    // guide stays vertical.
    guides.moveGuideAt(1, 55.9);
    EXPECT_EQ(frame.GetGuides()[1].fPosition, 55);
    EXPECT_EQ(frame.GetGuides()[1].fFlags, 1);
}

TEST_F(GuidesTest, GuideColourFollowsTheDocumentThenThePreferences)
{
    CDocument* document = fController->engineDocument();
    // With no flag set the document claims no colour of its own and the guides are red. Setting a
    // colour together with the guides flag makes the document's blue win.
    document->SetInterfaceColorFlags(0);
    EXPECT_EQ(fGuides->cGuideManager().guidesColor(), QColor::fromRgbF(1, 0, 0));
    document->SetGuidesColor(QColor::fromRgbF(0, 0, 1));
    document->SetInterfaceColorFlags(InterfaceColorFlag(kGuidesInterfaceColor));
    EXPECT_EQ(fGuides->cGuideManager().guidesColor(), QColor::fromRgbF(0, 0, 1));
}
