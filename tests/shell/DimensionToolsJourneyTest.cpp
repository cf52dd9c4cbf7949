// The dimension tools in the assembled program: their palette buttons, clicks on a shape's
// corners in a scrolled view, the read-out beside the pointer, and dimensions that follow the
// shapes they measure.

#include "tests/shell/JourneySupport.h"

#include "app/tools/framework/QLOverlayView.h"
#include "app/view/QLDocumentScrollView.h"
#include "app/view/QLTool.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/document/Preferences.h"
#include "engine/fileio/PreferencesStorage.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ShapeHelpers.h"
#include "ui/controls/QLPToggleButton.h"
#include "ui/panels/QLPPalettesManager.h"
#include "ui/panels/QLShowSizeFloatingPalette.h"

#include <QAbstractButton>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <array>
#include <cmath>

using namespace shell_test;

namespace {

class DimensionToolsJourneyTest : public WindowJourneyTest {
protected:
    void SetUp() override
    {
        WindowJourneyTest::SetUp();
        QLPPalettesManager::shared().setPalettesDisplay(false);
    }

    QAbstractButton* Button(const QString& name) const
    {
        auto* panel = fWindow->findChild<QWidget*>(QStringLiteral("leftPanelView"));
        return panel ? panel->findChild<QAbstractButton*>(name) : nullptr;
    }
    void Click(QWidget* w)
    {
        const QPoint centre = w->rect().center();
        Play({Move(w, centre), Press(w, centre), Release(w, centre)});
    }
    // Where a point of the drawing lies in the drawing view.
    QPoint ViewPoint(CoordPoint p) const
    {
        const CPoint s = fLayer->ModelToSurfacePoint(p);
        return QPoint(s.h, s.v) - fView->viewOrigin().toPoint();
    }
    // A click as the dimension tools take it: the press starts the pick, the release ends it.
    static std::vector<Step> ClickAt(QWidget* w, QPoint at)
    {
        return {Move(w, at), Press(w, at), Release(w, at)};
    }
    // The view scrolled down and right by the wheel.
    void ScrollBy(int notches)
    {
        auto* scroll = fWindow->findChild<QLDocumentScrollView*>();
        ASSERT_NE(scroll, nullptr);
        const int before = scroll->verticalScrollBar()->value();
        QWidget* port = scroll->viewport();
        const QPoint at = port->rect().center();
        Play({[port, at, notches] {
            QWheelEvent wheel(at, port->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &wheel);
        }});
        ASSERT_GT(scroll->verticalScrollBar()->value(), before);
    }
    CQLRectangle* Rectangle() const
    {
        for (CQLShape* s : TopLevelShapes())
            if (auto* r = dynamic_cast<CQLRectangle*>(s))
                return r;
        return nullptr;
    }
    // The dimension measures the rectangle's right edge, from corner to corner.
    bool OnRightEdge(CQLLineDim* d) const
    {
        const auto c = Corners(Rectangle());
        const CoordPoint a = d->fPoints[0].GetCoordPoint();
        const CoordPoint b = d->fPoints[1].GetCoordPoint();
        const bool corners = (a == c[1] && b == c[2]) || (a == c[2] && b == c[1]);
        EXPECT_TRUE(corners) << a.v << "," << a.h << " " << b.v << "," << b.h << " for " << c[1].v
                             << "," << c[1].h << " " << c[2].v << "," << c[2].h;
        EXPECT_EQ(d->GetValue(), double(c[2].v) - double(c[1].v));
        return corners && d->GetValue() == double(c[2].v) - double(c[1].v);
    }
    std::vector<CQLLineDim*> Dimensions() const
    {
        std::vector<CQLLineDim*> found;
        for (CQLShape* s : TopLevelShapes())
            if (auto* d = dynamic_cast<CQLLineDim*>(s))
                found.push_back(d);
        return found;
    }
    // The rectangle's corners by position: top left, top right, bottom right, bottom left.
    static std::array<CoordPoint, 4> Corners(CQLRectangle* r)
    {
        float top = 1e9f, left = 1e9f, bottom = -1e9f, right = -1e9f;
        for (int i = 0; i < 4; ++i) {
            const CoordPoint p = r->GetShapePoint(i);
            top = std::min(top, p.v);
            left = std::min(left, p.h);
            bottom = std::max(bottom, p.v);
            right = std::max(right, p.h);
        }
        return {CoordPoint(top, left), CoordPoint(top, right), CoordPoint(bottom, right),
            CoordPoint(bottom, left)};
    }
    // A vertical dimension of the rectangle's right edge, clicked at its corners with the
    // palette's button; the anchor to the right.
    // check, when given, runs after each move with the pointer's point in the view.
    CQLLineDim* DimensionRightEdge(std::function<void(QPoint)> check = {})
    {
        CQLRectangle* rect = Rectangle();
        if (!rect)
            return nullptr;
        Click(Button(QStringLiteral("dimensionVerticalButton")));
        const auto c = Corners(rect);
        const QPoint first = ViewPoint(c[1]);
        const QPoint second = ViewPoint(c[2]);
        const QPoint anchor = second + QPoint(40, -20);
        std::vector<Step> steps = ClickAt(fView, first);
        const auto moveTo = [&](QPoint at) {
            steps.push_back(Move(fView, at));
            if (check)
                steps.push_back([check, at] { check(at); });
        };
        for (int i = 1; i <= 4; ++i)
            moveTo(first + (second - first) * i / 4);
        Append(steps, ClickAt(fView, second));
        for (int i = 1; i <= 2; ++i)
            moveTo(second + (anchor - second) * i / 2);
        Append(steps, ClickAt(fView, anchor));
        const size_t before = Dimensions().size();
        Play(std::move(steps));
        const std::vector<CQLLineDim*> dims = Dimensions();
        return dims.size() == before + 1 ? dims.back() : nullptr;
    }
};

// Each dimension button lights up alone when its tool is chosen.
TEST_F(DimensionToolsJourneyTest, EachDimensionButtonLightsUpForItsOwnTool)
{
    const char* const names[]
        = {"dimensionHorizontalButton", "dimensionVerticalButton", "dimensionSlopeButton",
            "dimensionPerpendicularButton", "dimensionDiameterButton", "dimensionRadiusButton",
            "dimensionCircleMarkButton", "dimensionAngularButton", "measureButton"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QAbstractButton* button = Button(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        Click(button);
        for (const char* other : names) {
            auto* toggle = qobject_cast<QLPToggleButton*>(Button(QString::fromLatin1(other)));
            ASSERT_NE(toggle, nullptr);
            EXPECT_EQ(toggle->isToggled(), other == name) << other;
        }
    }
}

// In a scrolled view, a rectangle's right edge dimensioned at its corners: each click is
// taken where it was made, the read-out stays beside the pointer and never under it, and the
// value is the rectangle's height exactly.
TEST_F(DimensionToolsJourneyTest, TheVerticalToolTakesBothCornersInAScrolledView)
{
    ScrollBy(3);
    Play(DrawRectangle(fView, QPoint(120, 100), QPoint(240, 220)));
    CQLRectangle* rect = Rectangle();
    ASSERT_NE(rect, nullptr);
    auto* palette = dynamic_cast<QLShowSizeFloatingPalette*>(&QLShowSizePalette::sharedPalette());
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->isActive());
    int seen = 0;
    const auto check = [&](QPoint at) {
        if (!palette->isVisible())
            return;
        ++seen;
        const QRect box = palette->window()->frameGeometry();
        const QPoint pointer = fView->mapToGlobal(at);
        EXPECT_FALSE(box.contains(pointer));
        EXPECT_LE((box.center() - pointer).manhattanLength(), 250);
        if (QScreen* screen = fWindow->screen()) {
            EXPECT_TRUE(screen->availableGeometry().contains(box));
        }
    };
    CQLLineDim* d = DimensionRightEdge(check);
    ASSERT_NE(d, nullptr);
    EXPECT_GT(seen, 0);
    EXPECT_EQ(d->fShapeType, 66);
    // Its points are the corners clicked, exactly: the value is the rectangle's height.
    EXPECT_TRUE(OnRightEdge(d));
    ASSERT_NE(fView->currentTool(), nullptr);
    EXPECT_EQ(fView->currentTool()->toolId(), 541);
}

// The dimension being placed is drawn under the pointer: the tool's options bar, which slides in
// over the top of the drawing as the tool is chosen, does not shift its feedback.
TEST_F(DimensionToolsJourneyTest, TheDimensionBeingPlacedIsDrawnUnderThePointer)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(240, 220)));
    Click(Button(QStringLiteral("dimensionHorizontalButton")));
    auto* bar = fWindow->findChild<QWidget*>(QStringLiteral("topToolOptionsView"));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(WaitFor([&] { return bar->isVisible(); })) << "no options bar";
    const auto c = Corners(Rectangle());
    const QPoint first = ViewPoint(c[3]), second = ViewPoint(c[2]);
    const QPoint anchor = (first + second) / 2 + QPoint(0, 60);
    // Where the overlay shows the dimension line while the anchor is being picked: its row with
    // the most pixels drawn, on the screen.
    int lineY = -1, drawn = 0, overlayBottom = -1;
    const auto look = [&] {
        auto* overlay = fWindow->findChild<QLOverlayView*>();
        if (!overlay)
            return;
        const QImage picture = overlay->grab().toImage();
        for (int y = 0; y < picture.height(); ++y) {
            int n = 0;
            for (int x = 0; x < picture.width(); ++x)
                n += qAlpha(picture.pixel(x, y)) > 128;
            if (n > drawn) {
                drawn = n;
                lineY = overlay->mapToGlobal(QPoint(0, y)).y();
            }
        }
        overlayBottom = overlay->mapToGlobal(overlay->rect().bottomLeft()).y();
    };
    std::vector<Step> steps = ClickAt(fView, first);
    Append(steps, {Move(fView, (first + second) / 2)});
    Append(steps, ClickAt(fView, second));
    Append(steps, {Move(fView, anchor - QPoint(0, 30)), Move(fView, anchor), look});
    Append(steps, ClickAt(fView, anchor));
    Play(std::move(steps));
    ASSERT_GE(drawn, (second.x() - first.x()) / 2) << "no dimension line drawn";
    // The dimension placed lies under the pointer, and its feedback lay where it lies.
    ASSERT_EQ(Dimensions().size(), 1u);
    const int placed
        = fView->mapToGlobal(ViewPoint(Dimensions().front()->fPoints[7].GetCoordPoint())).y();
    EXPECT_NEAR(placed, fView->mapToGlobal(anchor).y(), 3);
    EXPECT_NEAR(lineY, placed, 1.5);
    // The overlay reaches down to the bottom of the visible drawing.
    auto* scroll = fWindow->findChild<QLDocumentScrollView*>();
    ASSERT_NE(scroll, nullptr);
    QWidget* port = scroll->viewport();
    EXPECT_EQ(overlayBottom, port->mapToGlobal(port->rect().bottomLeft()).y());
}

class DimensionLinkingJourneyTest : public DimensionToolsJourneyTest {
protected:
    QPoint Middle()
    {
        const auto c = Corners(Rectangle());
        return (ViewPoint(c[0]) + ViewPoint(c[2])) / 2;
    }
    void SelectTheRectangle()
    {
        Click(Button(QStringLiteral("arrow")));
        Play(ClickAt(fView, Middle()));
        ASSERT_TRUE(WaitFor([&] { return Rectangle() && Rectangle()->IsSelected(); }));
    }
    // A horizontal dimension of the rectangle's top edge, clicked at its corners with the
    // palette's button; the anchor above the second corner, or above the middle of the edge.
    CQLLineDim* DimensionTopEdge(bool anchorAboveMiddle = false)
    {
        Click(Button(QStringLiteral("dimensionHorizontalButton")));
        const auto c = Corners(Rectangle());
        const QPoint first = ViewPoint(c[0]);
        const QPoint second = ViewPoint(c[1]);
        const QPoint above = anchorAboveMiddle ? (first + second) / 2 : second;
        std::vector<Step> steps = ClickAt(fView, first);
        Append(steps, {Move(fView, (first + second) / 2)});
        Append(steps, ClickAt(fView, second));
        Append(steps, {Move(fView, above + QPoint(0, -20))});
        Append(steps, ClickAt(fView, above + QPoint(0, -40)));
        const size_t before = Dimensions().size();
        Play(std::move(steps));
        const std::vector<CQLLineDim*> dims = Dimensions();
        return dims.size() == before + 1 ? dims.back() : nullptr;
    }
    // The dimension's ends are the rectangle's top corners and it measures the top edge.
    static void ExpectOnTopEdge(CQLLineDim* d, CQLRectangle* r)
    {
        const auto c = Corners(r);
        const CoordPoint a = d->fPoints[0].GetCoordPoint();
        const CoordPoint b = d->fPoints[1].GetCoordPoint();
        EXPECT_TRUE((a == c[0] && b == c[1]) || (a == c[1] && b == c[0]))
            << a.v << "," << a.h << " " << b.v << "," << b.h << " for " << c[0].v << ","
            << c[0].h << " " << c[1].v << "," << c[1].h;
        EXPECT_EQ(d->GetValue(), double(c[1].h) - double(c[0].h));
        // Laid out again where its ends are.
        const CoordRect e = d->GetExtents();
        for (const CoordPoint& p : {a, b}) {
            EXPECT_TRUE(p.h >= e.left && p.h <= e.right) << p.h;
        }
    }
};

// With the preference at its default, a dimension placed on a rectangle's corners is linked to
// them and follows the rectangle as it is dragged and resized by a handle; Undo and Redo put
// both back and forth together.
TEST_F(DimensionLinkingJourneyTest, ADimensionOnCornersFollowsItsRectangle)
{
    ASSERT_EQ(GetPreferences().GetNotLinking(), 0);
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(240, 220)));
    CQLLineDim* d = DimensionTopEdge();
    ASSERT_NE(d, nullptr);
    CQLRectangle* rect = Rectangle();
    ExpectOnTopEdge(d, rect);
    for (int i = 0; i < 2; ++i) {
        LinkedPoint* link = d->fPoints[i].GetLinkedPoint();
        ASSERT_NE(link, nullptr) << i;
        bool shared = false;
        for (int k = 0; k < 4; ++k)
            shared = shared || rect->GetShapeDBPointConst(k)->GetLinkedPoint() == link;
        EXPECT_TRUE(shared) << i;
    }
    const auto placed = Corners(rect);
    const double width = d->GetValue();

    SelectTheRectangle();
    Play(Drag(fView, Middle(), Middle() + QPoint(30, 20), 6));
    ASSERT_TRUE(WaitFor([&] { return Corners(rect)[0] != placed[0]; })) << "not moved";
    const auto moved = Corners(rect);
    EXPECT_GT(moved[0].h, placed[0].h);
    EXPECT_GT(moved[0].v, placed[0].v);
    ExpectOnTopEdge(d, rect);
    EXPECT_EQ(d->GetValue(), width);

    // The bottom right handle, dragged to the right: the top edge, and its value, grow.
    const QPoint handle = ViewPoint(moved[2]);
    Play(Drag(fView, handle, handle + QPoint(40, 0), 6));
    ASSERT_TRUE(WaitFor([&] { return Corners(rect)[2] != moved[2]; })) << "not resized";
    const auto resized = Corners(rect);
    EXPECT_GT(resized[1].h, moved[1].h);
    EXPECT_EQ(resized[0], moved[0]);
    ExpectOnTopEdge(d, rect);
    EXPECT_GT(d->GetValue(), width);
    const double wider = d->GetValue();

    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(Corners(rect), moved);
    ExpectOnTopEdge(d, rect);
    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(Corners(rect), placed);
    ExpectOnTopEdge(d, rect);
    EXPECT_EQ(d->GetValue(), width);
    ASSERT_TRUE(Choose("redo:"));
    EXPECT_EQ(Corners(rect), moved);
    ExpectOnTopEdge(d, rect);
    ASSERT_TRUE(Choose("redo:"));
    EXPECT_EQ(Corners(rect), resized);
    ExpectOnTopEdge(d, rect);
    EXPECT_EQ(d->GetValue(), wider);
}

// What a person sees of a dimension: its line, where it stands from the corners it measures,
// and its text, where it stands from the line's middle.
struct DimensionPlace {
    CoordPoint start, end, location;
    CoordRect text;
};

DimensionPlace PlaceOf(CQLLineDim* d)
{
    return {d->fPoints[7].GetCoordPoint(), d->fPoints[8].GetCoordPoint(),
        d->fPoints[2].GetCoordPoint(), d->fTextRect};
}

void ExpectNear(const CoordPoint& a, const CoordPoint& b, const char* what)
{
    EXPECT_NEAR(a.v, b.v, 1e-3) << what;
    EXPECT_NEAR(a.h, b.h, 1e-3) << what;
}

// Exactly where it was.
void ExpectSamePlace(const DimensionPlace& a, const DimensionPlace& b)
{
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.location, b.location);
    EXPECT_EQ(a.text.top, b.text.top);
    EXPECT_EQ(a.text.left, b.text.left);
    EXPECT_EQ(a.text.bottom, b.text.bottom);
    EXPECT_EQ(a.text.right, b.text.right);
}

// The line's ends from the dimension's ends; the text's centre across the line from its middle
// and its share of the way along it.
struct DimensionLayout {
    CoordPoint startFromEnd, endFromEnd;
    double textAcross, textShare;
};

DimensionLayout LayoutOf(CQLLineDim* d)
{
    const DimensionPlace p = PlaceOf(d);
    const CoordPoint text = BoxCentre(p.text);
    return {p.start - d->fPoints[0].GetCoordPoint(), p.end - d->fPoints[1].GetCoordPoint(),
        text.v - MidPoint(p.start, p.end).v,
        (double(text.h) - p.start.h) / (double(p.end.h) - p.start.h)};
}

void ExpectSameLayout(CQLLineDim* d, const DimensionLayout& was)
{
    const DimensionLayout now = LayoutOf(d);
    ExpectNear(now.startFromEnd, was.startFromEnd, "line start from its end");
    ExpectNear(now.endFromEnd, was.endFromEnd, "line end from its end");
    EXPECT_NEAR(now.textAcross, was.textAcross, 1e-3) << "text across the line";
    EXPECT_NEAR(now.textShare, was.textShare, 1e-3) << "text along the line";
}

// The line and the text of a linked dimension follow its rectangle: dragged, the line keeps its
// distance from the corners and the text its place on the line; resized by a handle, the line
// grows with the edge and the text keeps its share of it, in the middle. Undo and Redo put line and
// text back.
TEST_F(DimensionLinkingJourneyTest, ALinkedDimensionsLineAndTextFollowItsRectangle)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(240, 220)));
    CQLLineDim* d = DimensionTopEdge(true);
    ASSERT_NE(d, nullptr);
    CQLRectangle* rect = Rectangle();
    const DimensionLayout layout = LayoutOf(d);
    // Placed above the edge, with the text in the middle of the line.
    EXPECT_LT(layout.startFromEnd.v, 0);
    EXPECT_NEAR(layout.textShare, 0.5, 0.05);
    const DimensionPlace placed = PlaceOf(d);

    SelectTheRectangle();
    const auto corners = Corners(rect);
    Play(Drag(fView, Middle(), Middle() + QPoint(30, 20), 6));
    ASSERT_TRUE(WaitFor([&] { return Corners(rect)[0] != corners[0]; })) << "not moved";
    ExpectOnTopEdge(d, rect);
    ExpectSameLayout(d, layout);
    const DimensionPlace moved = PlaceOf(d);
    const CoordPoint by = Corners(rect)[0] - corners[0];
    ExpectNear(moved.location, placed.location + by, "location");

    const QPoint handle = ViewPoint(Corners(rect)[2]);
    const auto before = Corners(rect);
    Play(Drag(fView, handle, handle + QPoint(40, 0), 6));
    ASSERT_TRUE(WaitFor([&] { return Corners(rect)[2] != before[2]; })) << "not resized";
    ExpectOnTopEdge(d, rect);
    ExpectSameLayout(d, layout);
    const DimensionPlace resized = PlaceOf(d);
    EXPECT_GT(resized.end.h - resized.start.h, moved.end.h - moved.start.h);

    ASSERT_TRUE(Choose("undo:"));
    ExpectSamePlace(PlaceOf(d), moved);
    ASSERT_TRUE(Choose("undo:"));
    ExpectSamePlace(PlaceOf(d), placed);
    ASSERT_TRUE(Choose("redo:"));
    ExpectSamePlace(PlaceOf(d), moved);
    ASSERT_TRUE(Choose("redo:"));
    ExpectSamePlace(PlaceOf(d), resized);
    ExpectSameLayout(d, layout);
}

// The linked dimension alone does not move: dragging it leaves it, and its rectangle, as they
// were.
TEST_F(DimensionLinkingJourneyTest, ALinkedDimensionAloneIsNotDragged)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(240, 220)));
    CQLLineDim* d = DimensionTopEdge();
    ASSERT_NE(d, nullptr);
    CQLRectangle* rect = Rectangle();
    const auto placed = Corners(rect);
    const CoordPoint ends[2] = {d->fPoints[0].GetCoordPoint(), d->fPoints[1].GetCoordPoint()};
    Click(Button(QStringLiteral("arrow")));
    const QPoint line
        = (ViewPoint(d->fPoints[7].GetCoordPoint()) + ViewPoint(d->fPoints[8].GetCoordPoint())) / 2;
    Play(ClickAt(fView, line));
    ASSERT_TRUE(WaitFor([&] { return d->IsSelected() && !rect->IsSelected(); }));
    Play(Drag(fView, line, line + QPoint(30, 40), 6));
    EXPECT_EQ(d->fPoints[0].GetCoordPoint(), ends[0]);
    EXPECT_EQ(d->fPoints[1].GetCoordPoint(), ends[1]);
    EXPECT_EQ(Corners(rect), placed);
}

// Selected together and dragged, the rectangle and its dimension move as one: the dimension
// line moves with the corners, once.
TEST_F(DimensionLinkingJourneyTest, ARectangleAndItsDimensionDraggedTogetherMoveAsOne)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(240, 220)));
    CQLLineDim* d = DimensionTopEdge();
    ASSERT_NE(d, nullptr);
    CQLRectangle* rect = Rectangle();
    const auto placed = Corners(rect);
    const CoordPoint line = d->fPoints[7].GetCoordPoint();
    const double width = d->GetValue();
    Click(Button(QStringLiteral("arrow")));
    ASSERT_TRUE(Choose("selectAll:"));
    ASSERT_TRUE(d->IsSelected() && rect->IsSelected());
    Play(Drag(fView, Middle(), Middle() + QPoint(30, 20), 6));
    ASSERT_TRUE(WaitFor([&] { return Corners(rect)[0] != placed[0]; })) << "not moved";
    const CoordPoint by = Corners(rect)[0] - placed[0];
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Corners(rect)[i], placed[i] + by) << i;
    ExpectOnTopEdge(d, rect);
    EXPECT_EQ(d->GetValue(), width);
    EXPECT_EQ(d->fPoints[7].GetCoordPoint(), line + by);
}

// Turned with the rotate tool, the rectangle keeps its dimension on the two corners it was
// placed on, which now measures their horizontal distance; Undo turns both back.
TEST_F(DimensionLinkingJourneyTest, ADimensionOnCornersTurnsWithItsRectangle)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(240, 220)));
    CQLLineDim* d = DimensionTopEdge();
    ASSERT_NE(d, nullptr);
    CQLRectangle* rect = Rectangle();
    // The corners the dimension's ends are linked to.
    int corner[2] = {-1, -1};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k)
            if (rect->GetShapeDBPointConst(k)->GetLinkedPoint() == d->fPoints[i].GetLinkedPoint())
                corner[i] = k;
    ASSERT_GE(corner[0], 0);
    ASSERT_GE(corner[1], 0);
    const auto placed = Corners(rect);
    const double width = d->GetValue();
    const auto expectOnCorners = [&] {
        const CoordPoint a = rect->GetShapePoint(corner[0]);
        const CoordPoint b = rect->GetShapePoint(corner[1]);
        EXPECT_EQ(d->fPoints[0].GetCoordPoint(), a);
        EXPECT_EQ(d->fPoints[1].GetCoordPoint(), b);
        EXPECT_NEAR(d->GetValue(), std::fabs(double(b.h) - double(a.h)), 1e-3);
    };

    SelectTheRectangle();
    Click(Button(QStringLiteral("rotate")));
    const QPoint from = Middle() + QPoint(80, 0);
    Play(Drag(fView, from, from + QPoint(0, -60), 8));
    ASSERT_TRUE(WaitFor([&] { return rect->fAngle != 0; })) << "not turned";
    EXPECT_NE(Corners(rect), placed);
    expectOnCorners();
    EXPECT_LT(d->GetValue(), width);

    ASSERT_TRUE(Choose("undo:"));
    EXPECT_EQ(rect->fAngle, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(Corners(rect)[i].v, placed[i].v, 1e-3);
        EXPECT_NEAR(Corners(rect)[i].h, placed[i].h, 1e-3);
    }
    expectOnCorners();
    EXPECT_NEAR(d->GetValue(), width, 1e-3);
}

// Saved and read back, the dimension is still linked to the corners it was placed on.
TEST_F(DimensionLinkingJourneyTest, TheLinksSurviveSavingAndReading)
{
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(240, 220)));
    CQLLineDim* placed = DimensionTopEdge();
    ASSERT_NE(placed, nullptr);
    const QString path = Temp(QStringLiteral("linked.ql70"));
    bool saved = false;
    fDocument->saveToURL(QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"),
        SaveAsOperation, [&saved](const PlatformDocumentError& error) {
            EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
            saved = error.isNull();
        });
    ASSERT_TRUE(saved);

    std::shared_ptr<QLDocument> read = QLDocument::make();
    PlatformDocumentError error;
    ASSERT_TRUE(
        read->readFromURL(QUrl::fromLocalFile(path), QStringLiteral("Quillon Document"), &error));
    Layer* layer = read->cDocument()->activeLayer();
    ASSERT_NE(layer, nullptr);
    CQLRectangle* rect = nullptr;
    CQLLineDim* d = nullptr;
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext) {
        if (auto* r = dynamic_cast<CQLRectangle*>(s))
            rect = r;
        if (auto* l = dynamic_cast<CQLLineDim*>(s))
            d = l;
    }
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(d, nullptr);
    for (int i = 0; i < 2; ++i) {
        LinkedPoint* link = d->fPoints[i].GetLinkedPoint();
        ASSERT_NE(link, nullptr) << i;
        int shared = -1;
        for (int k = 0; k < 4; ++k)
            if (rect->GetShapeDBPointConst(k)->GetLinkedPoint() == link)
                shared = k;
        ASSERT_GE(shared, 0) << i;
        EXPECT_EQ(d->fPoints[i].GetCoordPoint(), rect->GetShapePoint(shared)) << i;
        EXPECT_EQ(d->fPoints[i].GetCoordPoint(), placed->fPoints[i].GetCoordPoint()) << i;
    }
    read->close();
}

// With the preference's byte set, a dimension placed on the corners stays where it was put.
TEST_F(DimensionLinkingJourneyTest, WithTheByteSetADimensionStaysWhenItsShapeMoves)
{
    GetPreferences().fNotLinking = 1;
    Play(DrawRectangle(fView, QPoint(120, 120), QPoint(240, 220)));
    CQLLineDim* d = DimensionTopEdge();
    GetPreferences().fNotLinking = 0;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->fPoints[0].GetLinkedPoint(), nullptr);
    EXPECT_EQ(d->fPoints[1].GetLinkedPoint(), nullptr);
    const CoordPoint ends[2] = {d->fPoints[0].GetCoordPoint(), d->fPoints[1].GetCoordPoint()};
    const double width = d->GetValue();
    SelectTheRectangle();
    const CoordPoint was = Corners(Rectangle())[0];
    Play(Drag(fView, Middle(), Middle() + QPoint(30, 20), 6));
    ASSERT_TRUE(WaitFor([&] { return Corners(Rectangle())[0] != was; })) << "not moved";
    EXPECT_EQ(d->fPoints[0].GetCoordPoint(), ends[0]);
    EXPECT_EQ(d->fPoints[1].GetCoordPoint(), ends[1]);
    EXPECT_EQ(d->GetValue(), width);
}

// A stray dimension put in the grey beyond the page and taken back by Undo: the view's
// scrollable area stays the page's throughout, and the view comes back to where it was.
TEST_F(DimensionToolsJourneyTest, UndoingAStrayDimensionLeavesTheScrollableAreaAsItWas)
{
    auto* scroll = fWindow->findChild<QLDocumentScrollView*>();
    ASSERT_NE(scroll, nullptr);
    struct Area {
        HostRect frame;
        QPointF origin;
        int h[2];
        int v[2];
        bool operator==(const Area& o) const
        {
            return frame.x == o.frame.x && frame.y == o.frame.y && frame.width == o.frame.width
                && frame.height == o.frame.height && origin == o.origin && h[0] == o.h[0]
                && h[1] == o.h[1] && v[0] == o.v[0] && v[1] == o.v[1];
        }
    };
    const auto area = [&] {
        return Area {fView->GetFrame(), fView->boundsOrigin(),
            {scroll->horizontalScrollBar()->minimum(), scroll->horizontalScrollBar()->maximum()},
            {scroll->verticalScrollBar()->minimum(), scroll->verticalScrollBar()->maximum()}};
    };
    const Area page = area();
    // Up and to the left by the wheel, into the grey before the page's top left corner.
    QWidget* port = scroll->viewport();
    const QPoint at = port->rect().center();
    const auto wheel = [port, at](QPoint delta) -> Step {
        return [port, at, delta] {
            QWheelEvent event(at, port->mapToGlobal(at), QPoint(), delta, Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(port, &event);
        };
    };
    Play({wheel(QPoint(120 * 10, 0)), wheel(QPoint(0, 120 * 10))});
    ASSERT_TRUE(WaitFor([&] { return ViewPoint(CoordPoint(0, 0)).x() > 200; }));
    const QPointF scrolled = fView->viewOrigin();
    const QPoint corner = ViewPoint(CoordPoint(0, 0));

    const QImage before = fView->grab().toImage();
    Click(Button(QStringLiteral("dimensionVerticalButton")));
    const QPoint first = corner - QPoint(120, -20);
    const QPoint second = first + QPoint(0, 100);
    std::vector<Step> steps = ClickAt(fView, first);
    Append(steps, {Move(fView, (first + second) / 2)});
    Append(steps, ClickAt(fView, second));
    Append(steps, {Move(fView, second + QPoint(-20, 0))});
    Append(steps, ClickAt(fView, second + QPoint(-40, 0)));
    Play(std::move(steps));
    const std::vector<CQLLineDim*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 1u);
    EXPECT_LT(dims[0]->GetExtents().right, 0); // wholly left of the page
    EXPECT_TRUE(area() == page);
    const QRect where = QRect(first, second).adjusted(-60, -30, 30, 30);
    ASSERT_NE(fView->grab().toImage().copy(where), before.copy(where)) << "not drawn";

    ASSERT_TRUE(Choose("undo:"));
    ASSERT_TRUE(WaitFor([&] { return Dimensions().empty(); }));
    EXPECT_TRUE(area() == page);
    EXPECT_EQ(fView->viewOrigin(), scrolled);
    // Nothing of it is left on the screen.
    const QImage after = fView->grab().toImage();
    EXPECT_EQ(after.copy(where), before.copy(where));
}

} // namespace
