/*
 * Checks how dimension text is placed, drawn, hit and stored, for the separate label strings of
 * CQLDimStr and for the value and tolerance text of CQLAssocDim. String tests get a label from
 * MakeString on a local DimLayer, have it placed, and then ask for its extents, handles, hits or
 * drawing. Drawing passes through a ScaledQuartzIS into a RecordingGraphicsContext, and the test
 * reads the logged calls instead of pixels. Points are written v first and then h, with v growing
 * downward, and rectangles as top, left, bottom, right.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/dimensions/DimensionTextLayout.h"
#include "engine/geometry/Angles.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dim_test;

namespace {

// Bytes at the head of a written record that the reading constructor does not take. The round trip
// sets the marker here first, and the constructor then has to end exactly at the stream's length.
constexpr int kPrefix = 12;

// A stand-in for the dimension line a string labels.
class LineTarget : public shape_test::PointsShape {
public:
    // UpdatePlacement gives a string on a type 90 target a box; on the same kind of point shape
    // with type 9 it leaves the extents empty.
    LineTarget() { fShapeType = 90; }
};

// Both pointers are handed over bare, so callers declare the layer and the target before the
// string and they are destroyed after it. The string comes back with its text set but not yet
// placed: a test that needs extents calls UpdatePlacement or UpdateValueText itself. The anchor is
// v 100, h 200, which becomes the centre of the box.
std::unique_ptr<CQLDimStr> MakeString(DimLayer* layer, CQLShape* target, const char* text)
{
    auto s = std::make_unique<CQLDimStr>();
    s->SetSurfaceManager(layer);
    s->fFontName = "DejaVu Sans";
    s->fFontSize = 12;
    s->fTarget = target;
    s->fAnchor.SetCoordPoint(CoordPoint {100, 200});
    s->fDimFlags = CQLDimensionShape::kShownFlag;
    s->SetDimText(text);
    return s;
}

bool Near(const CoordPoint& a, const CoordPoint& b)
{
    // Turning and clipping round their results, so points within a thousandth on both axes count
    // as equal.
    return std::fabs(a.v - b.v) < 1e-3 && std::fabs(a.h - b.h) < 1e-3;
}

TEST(DimensionText, ToleranceLineMetrics)
{
    float h = 0, g = 0;
    EXPECT_EQ(GetToleranceLineMetrics("DejaVu Sans", 1, 100, h, g, 12, 1), 2);
    EXPECT_EQ(h, GetFontLineHeight("DejaVu Sans", 12));
    EXPECT_EQ(g, 0);
    // 75 percent of size 12 gives 9, while the 1 percent above would be 0.12 and comes back as 2.
    // The line height is still taken at size 12, not 9, and is divided between the two lines.
    EXPECT_EQ(GetToleranceLineMetrics("DejaVu Sans", 75, 50, h, g, 12, 2), 9);
    EXPECT_FLOAT_EQ(h, GetFontLineHeight("DejaVu Sans", 12) / 2);
    EXPECT_FLOAT_EQ(g, h / 4); // each stacked box moves a quarter line towards the centre
}

TEST(DimensionText, ToleranceRectsStackAboutTheValueBox)
{
    CQLAssocDim dim;
    dim.fFontName = "DejaVu Sans";
    dim.fFontSize = 12;
    dim.fStandard.dsToleranceTextScale = 75;
    dim.fStandard.dsToleranceSpaceScale = 100;
    dim.fValueRect = CoordRect {0, 0, 20, 60};
    dim.SetToleranceText1("+0.10");
    dim.SetToleranceText2("-0.05");
    CoordRect r1, r2;
    dim.fFormat.fToleranceType = 0;
    ComputeToleranceRects(&dim, r1, r2, 1);
    EXPECT_EQ(r1, dim.fValueRect);
    // The value box spans v 0 to 20, so its centre line is at 10. The tolerance boxes start at h
    // 64, which is 4 past its right edge at 60.
    dim.fFormat.fToleranceType = 2;
    ComputeToleranceRects(&dim, r1, r2, 1);
    EXPECT_EQ(r1.bottom, 10);
    EXPECT_EQ(r2.top, 10); // gap 0: they meet at the centre line
    EXPECT_EQ(r1.left, 64);
    dim.fFormat.fToleranceType = 3;
    ComputeToleranceRects(&dim, r1, r2, 1);
    EXPECT_LT(r1.top, r2.top); // the upper limit above
    // The limits take the place of the value instead of standing beside it, so they are centred on
    // its box: (0 + 60) / 2 = 30.
    EXPECT_FLOAT_EQ((r1.left + r1.right) / 2, 30);
}

TEST(DimensionText, PlacementNeedsALineOrAreaTarget)
{
    DimLayer layer;
    shape_test::PointsShape rectangle;
    rectangle.fShapeType = 9;
    auto onRectangle = MakeString(&layer, &rectangle, "12.50 mm");
    onRectangle->UpdatePlacement(false);
    EXPECT_EQ(onRectangle->GetExtents(), kEmptyBounds);

    LineTarget line;
    auto s = MakeString(&layer, &line, "12.50 mm");
    s->UpdatePlacement(false);
    const CoordRect e = s->GetExtents();
    EXPECT_FALSE(e.IsEmpty());
    EXPECT_FLOAT_EQ((e.left + e.right) / 2, 200);
    EXPECT_FLOAT_EQ((e.top + e.bottom) / 2, 100);
    EXPECT_GT(e.Width(), s->GetTextWidth());

    // The offset flag moves the box off its line by one and a half descents and one.
    s->fDimFlags |= CQLDimensionShape::kOffsetFlag;
    s->UpdatePlacement(true);
    EXPECT_FLOAT_EQ(s->GetExtents().top, e.top - (1.5f * s->GetDescent() + 1));
}

TEST(DimensionText, ValueTextFormatsByTheLayer)
{
    DimServices services;
    DimLayer layer;
    LineTarget line;
    auto s = MakeString(&layer, &line, "old");
    // One call replaces the text and lays it out: 125 at ten units to the millimetre reads 12.50
    // mm, and the extents are filled without a separate UpdatePlacement.
    s->UpdateValueText(&layer, 125);
    EXPECT_EQ(s->fText, "12.50 mm");
    EXPECT_FALSE(s->GetExtents().IsEmpty());
}

// Accepts the third handle by returning true, which ends the enumeration and makes
// EnumerateHandles return true. The vector in context is both the log and the counter, so it has
// to start empty.
bool TakeThird(const CoordPoint&, int kind, void* context, long)
{
    auto* seen = static_cast<std::vector<int>*>(context);
    seen->push_back(kind);
    return seen->size() == 3;
}

TEST(DimensionText, HandlesAndHitsFollowTheTurnedBox)
{
    DimLayer layer;
    LineTarget line;
    auto s = MakeString(&layer, &line, "12.50 mm");
    s->UpdatePlacement(false);
    // Set after placement: GetTextBox still gives the level box, and the turn about its centre
    // shows up only in the handles and in hit testing.
    s->fAngle = 30;
    const CoordRect box = s->GetTextBox(&layer);
    const CoordPoint centre {(box.top + box.bottom) / 2, (box.left + box.right) / 2};
    CoordPoint corners[4];
    GetRotatedRectCorners(box, centre, corners, 30);
    std::vector<int> seen;
    EnumeratedHandle out;
    ASSERT_TRUE(s->EnumerateHandles(TakeThird, &seen, &out, 0));
    EXPECT_EQ(seen, (std::vector<int> {129, 129, 129}));
    // Handles count from 0, so the third one offered is 2 and sits on turned corner 2.
    EXPECT_EQ(out.fHandle, 2);
    EXPECT_TRUE(Near(out.fPoint, corners[2]));

    // A point just inside the turned box's far corner hits; its unturned twin does not.
    CoordPoint inside;
    RotatePoint(inside, CoordPoint {box.bottom - 1, box.right - 1}, TSinCos(30), centre);
    EXPECT_TRUE(s->HitTest(inside, nullptr));
    EXPECT_FALSE(s->HitTest(CoordPoint {box.bottom - 1, box.right - 1}, nullptr));

    // Without the shown flag no handle is offered, so the callback does not run at all.
    s->fDimFlags = 0;
    seen.clear();
    EXPECT_FALSE(s->EnumerateHandles(TakeThird, &seen, &out, 0));
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(s->SelectsByExtents());
    s->fDimFlags = CQLDimensionShape::kSquaredFlag;
    EXPECT_FALSE(s->SelectsByExtents());
}

TEST(DimensionText, StringRecordRoundTrip)
{
    DimLayer layer;
    LineTarget line;
    auto s = MakeString(&layer, &line, "3'4-1/2\"");
    s->fShapeType = 79;
    s->fOffset.SetCoordPoint(CoordPoint {-3, 0});
    // A nonzero value that must not survive the trip: the string read back holds 0.
    s->fReserved = 77;
    // Opened before writing because the target is read back as an identity with a null pointer,
    // and kept open so that IdentityOf can still be asked for the same shape afterwards.
    ShapeIdentityScope scope;
    QLMemoryStream out;
    s->WriteData(&out);
    QLMemoryStream in = shape_test::StreamOf(shape_test::StreamBytes(out));
    in.SetMarker(kPrefix, kFromStart);
    CQLDimStr read(&in, 79);
    EXPECT_EQ(read.fText, "3'4-1/2\"");
    EXPECT_TRUE(Near(read.fAnchor.GetCoordPoint(), CoordPoint {100, 200}));
    EXPECT_TRUE(Near(read.fOffset.GetCoordPoint(), CoordPoint {-3, 0}));
    EXPECT_EQ(read.fTargetIdentity, ShapeIdentityScope::IdentityOf(&line));
    EXPECT_EQ(read.fTarget, nullptr);
    EXPECT_EQ(read.fReserved, 0);
    EXPECT_EQ(read.fDimFlags, CQLDimensionShape::kShownFlag);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
}

TEST(DimensionText, ClipSegments)
{
    const CoordRect r {0, 0, 10, 10};
    // The ends are clipped in place: h -5 and 15 become 0 and 10 while v stays 5, so each case
    // needs points of its own.
    CoordPoint a {5, -5}, b {5, 15};
    ASSERT_TRUE(ClipSegmentToRect(a, b, r));
    EXPECT_TRUE(Near(a, CoordPoint {5, 0}));
    EXPECT_TRUE(Near(b, CoordPoint {5, 10}));
    CoordPoint c {-5, -5}, d {-5, 15}; // wholly above
    EXPECT_FALSE(ClipSegmentToRect(c, d, r));
    // The segment advances equally in v and h, so it reaches v 0 at h 15, past the right edge at
    // 10. Its bounding box does overlap the rectangle, so comparing bounds alone would not reject
    // it.
    CoordPoint e {-10, 5}, f {5, 20}; // passes beyond a corner
    EXPECT_FALSE(ClipSegmentToRect(e, f, r));

    // A square turned by 90 degrees about its centre covers itself, so the crossings match the
    // level case. They are expected in the caller's coordinates, not in those of the turned box.
    CoordPoint entry, exit;
    ASSERT_TRUE(
        ClipTurnedSegmentToRect(CoordPoint {5, -5}, CoordPoint {5, 15}, r, 90, entry, exit));
    EXPECT_TRUE(Near(entry, CoordPoint {5, 0}));
    EXPECT_TRUE(Near(exit, CoordPoint {5, 10}));

    CPoint q0, q1;
    ExtendSegmentEnds(10, CPoint {0, 0}, CPoint {0, 100}, q0, q1);
    // Half of the 10 is added at each end: 0 - 5 and 100 + 5.
    EXPECT_EQ(q0.h, -5);
    EXPECT_EQ(q1.h, 105);
    ExtendSegmentEnds(10, CPoint {0, 0}, CPoint {5, 100}, q0, q1); // short across: kept
    EXPECT_EQ(q0.h, 0);
    EXPECT_EQ(q1.h, 100);
}

TEST(DimensionText, DrawingUsesTheCachedLayoutInThePenColour)
{
    DimLayer layer;
    LineTarget line;
    auto s = MakeString(&layer, &line, "12.50 mm");
    PenModel pen = s->GetPenModel();
    pen.fRed = 1;
    pen.fGreen = 0;
    pen.fBlue = 0;
    s->SetPenModel(pen);
    s->UpdatePlacement(false);
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    s->Redraw(&is, nullptr, nullptr);
    const RecordedCall* run = context.Last("DrawGlyphRun");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->text, "12.50 mm");
    EXPECT_EQ(run->state.fill.color[0], 1);
    EXPECT_EQ(run->state.fill.color[1], 0);
    // Redrawing unchanged text records a second run but must not build the layout again. The
    // lookup below has to name the same text, font and colour as the drawing did, or it would
    // reach a different layout.
    s->Redraw(&is, nullptr, nullptr);
    EXPECT_EQ(context.Count("DrawGlyphRun"), 2u);
    EXPECT_EQ(s->TextLayouts()
                  .LayoutFor(QStringLiteral("12.50 mm"), Font(QStringLiteral("DejaVu Sans"), 12),
                      TextColor {1, 0, 0, 1})
                  .BuildCount(),
        1);

    // Hidden strings draw nothing.
    context.ClearLog();
    s->fDimFlags = 0;
    s->Redraw(&is, nullptr, nullptr);
    EXPECT_EQ(context.Count("DrawGlyphRun"), 0u);
}

TEST(DimensionText, LimitsDrawOnlyTheTwoLimits)
{
    DimLayer layer;
    CQLAssocDim dim;
    dim.SetSurfaceManager(&layer);
    dim.fFontName = "DejaVu Sans";
    dim.fFontSize = 12;
    dim.fStandard.dsToleranceTextScale = 75;
    dim.fStandard.dsToleranceSpaceScale = 100;
    dim.fValueRect = CoordRect {0, 0, 20, 60};
    dim.SetDimText("100.00 mm");
    dim.SetToleranceText1("100.28 mm");
    dim.SetToleranceText2("99.86 mm");
    dim.fFormat.fToleranceType = 3;
    dim.GetTextRectForSurface(1, 1);
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    // With type 3 the runs come in stacking order, text 1 and then text 2, and the value text is
    // left out.
    DrawAssocDimValueText(&dim, &layer, &is);
    std::vector<std::string> texts;
    for (const RecordedCall& call : context.Calls()) {
        if (call.name == "DrawGlyphRun")
            texts.push_back(call.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string> {"100.28 mm", "99.86 mm"}));
    context.ClearLog();
    dim.fFormat.fToleranceType = 0;
    DrawAssocDimValueText(&dim, &layer, &is);
    ASSERT_NE(context.Last("DrawGlyphRun"), nullptr);
    EXPECT_EQ(context.Last("DrawGlyphRun")->text, "100.00 mm");
}

} // namespace

namespace {

TEST(DimensionText, TurnedValueTextNeverReadsUpsideDown)
{
    DimLayer layer;
    CQLAssocDim dim;
    dim.SetSurfaceManager(&layer);
    dim.fFontName = "DejaVu Sans";
    dim.fFontSize = 12;
    dim.fValueRect = CoordRect {0, 0, 20, 60};
    dim.SetDimText("5.00 mm");
    // The context turns the opposite way to fAngle. 200 would read upside down, so half a turn is
    // taken off: 200 - 180 = 20, drawn as -20. -120 gains half a turn and is drawn as -60. 300 is
    // the same as -60, already upright, so it stays as it is.
    const std::pair<float, double> cases[] = {{30, -30}, {200, -20}, {-120, -60}, {300, -300}};
    for (const auto& [angle, drawn] : cases) {
        dim.fAngle = angle;
        RecordingGraphicsContext context;
        ScaledQuartzIS is(context, 1);
        DrawTurnedValueText(&dim, &is);
        const RecordedCall* rotate = context.Last("RotateCTM");
        ASSERT_NE(rotate, nullptr) << angle;
        // The same turn modulo a full circle.
        const double turn = std::remainder(rotate->args.at(0) * 180 / M_PI - drawn, 360.0);
        // The remainder folds whole circles away, so a turn of 60 and the listed -300 agree, while
        // a missing half turn would still show up as 180.
        EXPECT_NEAR(turn, 0, 1e-3) << angle;
        EXPECT_EQ(context.Count("DrawGlyphRun"), 1u);
    }
}

} // namespace
