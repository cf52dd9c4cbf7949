/*
 * Draws area, perimeter and dimension string labels into a recording graphics context and checks
 * the glyph runs that come out, on screen and on a printed page. The labels take their scale from
 * a shared layer when they are drawn, so tests change the layer and redraw the same objects. Other
 * tests cover label boxes, hit testing, flags and the stream record, including an older record
 * type. A label needs its surface manager set before its extents are calculated.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/dimensions/ValueFormatting.h"
#include "engine/dimensions/ValueLabelInfo.h"
#include "engine/imaging/PrintingIS.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/imaging/ZoomedTransformedScaledQuartzIS.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace dim_test;

namespace {

// Sets the four corners first and recalculates the extents last, since the extents follow from the
// points. The shape gets a plain pointer to the surface manager, so callers declare the layer
// first and it is destroyed after the shape.
std::unique_ptr<CQLRectangle> Rect(CSurfaceManager* surface, const CoordRect& r)
{
    auto rect = std::make_unique<CQLRectangle>(10);
    for (int i = 0; i < 4; ++i)
        rect->SetShapePoint(i, GetRectCorner(r, i));
    rect->SetSurfaceManager(surface);
    rect->RecalcExtents();
    return rect;
}

// Redraws at scale 1 and returns the text of each glyph run in drawing order, so a raised exponent
// shows up as an entry of its own. A shape that draws no text gives an empty list.
std::vector<std::string> DrawnTexts(CQLShape* shape)
{
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    shape->Redraw(&is, nullptr, nullptr);
    std::vector<std::string> texts;
    for (const RecordedCall& call : context.Calls()) {
        if (call.name == "DrawGlyphRun")
            texts.push_back(call.text);
    }
    return texts;
}

struct DrawnRun {
    std::string text;
    GRect box; // the glyphs' outline bounds, device space
};

// The glyph runs the shape draws through the imaging system.
std::vector<DrawnRun> DrawnRuns(CQLShape* shape, IS& is, RecordingGraphicsContext& context)
{
    // The context is reused for several drawings, so old calls must go first or their runs would
    // be counted again.
    context.ClearLog();
    shape->Redraw(&is, nullptr, nullptr);
    std::vector<DrawnRun> runs;
    for (const RecordedCall& call : context.Calls()) {
        if (call.name != "DrawGlyphRun")
            continue;
        // The limits start inside out so that the first point replaces them all. A run without
        // outline points would keep them and get a width of -2e9.
        double top = 1e9, left = 1e9, bottom = -1e9, right = -1e9;
        // The box comes from path points, control points of curves included, so it can be slightly
        // larger than the visible ink.
        for (const PathElement& e : call.elements)
            for (int i = 0; i < e.PointCount(); ++i) {
                left = std::min(left, double(e.points[i].x));
                right = std::max(right, double(e.points[i].x));
                top = std::min(top, double(e.points[i].y));
                bottom = std::max(bottom, double(e.points[i].y));
            }
        runs.push_back({call.text, GRect {left, top, right - left, bottom - top}});
    }
    return runs;
}

// The area and perimeter labels of rect, placed at (200, 300) in 12-point DejaVu Sans.
struct MiddleLabels {
    // One info record serves both labels. The area computation fills it before the label point is
    // set, and the perimeter computation then refills it without the point being set again.
    MiddleLabels(CQLShape* rect, CSurfaceManager& layer)
    {
        ValueLabelInfo info;
        ComputeAreaValue(rect, &info);
        info.fLabelPoint = CoordPoint(200, 300);
        // CreateFromInfo returns a plain pointer that the unique_ptr takes over and deletes.
        area.reset(CQLArea::CreateFromInfo(rect, info, "DejaVu Sans", 12));
        area->SetSurfaceManager(&layer);
        area->RecalcExtents();
        ComputePerimeterValue(rect, &info);
        perimeter.reset(CQLPerimeter::CreateFromInfo(rect, info, "DejaVu Sans", 12));
        perimeter->SetSurfaceManager(&layer);
        perimeter->RecalcExtents();
    }
    std::unique_ptr<CQLArea> area;
    std::unique_ptr<CQLPerimeter> perimeter;
};

// A printed page shows a label as the screen does, taken from screen units to points: at a
// screen of 101.6 dots an inch the 12-point text is 16.9 screen units and 12 points high.
TEST(ValueLabelShape, PrintedLabelIsTheScreenLabelInPoints)
{
    DimServices services;
    DimLayer layer;
    // This is screen units per point, about 1.411, which makes 12 points 16.93 units.
    layer.fUnitConversion = 101.6 / 72;
    const double f = 72 / 101.6; // points a screen unit
    auto rect = Rect(&layer, CoordRect(0, 0, 400, 600));
    const MiddleLabels labels(rect.get(), layer);
    CQLArea* area = labels.area.get();
    CQLPerimeter* perimeter = labels.perimeter.get();

    // The list type is spelled out because the two pointers have different classes and a plain
    // braced list could not settle on one.
    for (CQLShape* label : std::initializer_list<CQLShape*> {area, perimeter}) {
        RecordingGraphicsContext screenContext, pageContext;
        ScaledQuartzIS screen(screenContext, 1);
        PrintingIS page(false, false, pageContext, 1, f);
        const std::vector<DrawnRun> shown = DrawnRuns(label, screen, screenContext);
        const std::vector<DrawnRun> printed = DrawnRuns(label, page, pageContext);
        // This must stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(printed.size(), shown.size());
        ASSERT_FALSE(shown.empty());
        // On screen the value's capitals and digits stand about 0.73 of 16.9 units.
        EXPECT_NEAR(shown[0].box.height, 0.73 * 12 / f, 1.5) << shown[0].text;
        for (size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(shown[i].text);
            EXPECT_EQ(printed[i].text, shown[i].text);
            const GRect& s = shown[i].box;
            const GRect& p = printed[i].box;
            // The value stands about 12.4 units high on screen, which times 72 / 101.6 gives about
            // 8.8 points on the page.
            EXPECT_NEAR(p.height, s.height * f, 1);
            EXPECT_NEAR(p.width, s.width * f, 1.5);
            EXPECT_NEAR(p.x, s.x * f, 1.5);
            EXPECT_NEAR(p.y, s.y * f, 1.5);
        }
    }
}

// A stand-in for the dimension line a string labels.
class DimensionLineTarget : public shape_test::PointsShape {
public:
    DimensionLineTarget() { fShapeType = 90; }
};

// The view's zoom changes only what the screen shows: a page draws the labels, and the raised
// "2" of square units, as at 100 %, while the screen takes them at the zoom.
TEST(ValueLabelShape, PrintedLabelsIgnoreTheViewsZoom)
{
    DimServices services;
    DimLayer layer;
    layer.fUnitConversion = 101.6 / 72;
    const double f = 72 / 101.6;
    auto rect = Rect(&layer, CoordRect(0, 0, 400, 600));
    const MiddleLabels labels(rect.get(), layer);
    CQLArea* area = labels.area.get();
    CQLPerimeter* perimeter = labels.perimeter.get();
    // The string below keeps a plain pointer to this line, so the line is declared first and
    // outlives it.
    DimensionLineTarget line;
    CQLDimStr string;
    string.SetSurfaceManager(&layer);
    string.fFontName = "DejaVu Sans";
    string.fFontSize = 12;
    string.fTarget = &line;
    string.fAnchor.SetCoordPoint(CoordPoint {100, 200});
    // The squared flag makes the string draw a raised "2" as a second run after its text.
    string.fDimFlags = CQLDimensionShape::kShownFlag | CQLDimensionShape::kSquaredFlag;
    string.SetDimText("12.50 mm");
    // Placement is worked out after font, target, anchor and text are set, as it depends on them.
    string.UpdatePlacement(false);

    // Zoom and scale change together because this layer draws one screen unit to a unit; with
    // another ratio the scale would be zoom * ratio.
    const auto at = [&](float zoom) {
        layer.fZoom = zoom;
        layer.fScale = zoom;
    };
    for (CQLShape* label : std::initializer_list<CQLShape*> {area, perimeter, &string}) {
        SCOPED_TRACE(label->fShapeType);
        RecordingGraphicsContext context;
        // The previous label's loop leaves the layer at zoom 2, so each label must go back to 1
        // before its reference drawings are made.
        at(1);
        PrintingIS page(false, false, context, 1, f);
        // The runs are returned by value, so these references stay intact when later drawings
        // clear the shared context.
        const std::vector<DrawnRun> printed = DrawnRuns(label, page, context);
        ZoomedTransformedScaledQuartzIS screen(context, 1, 1);
        const std::vector<DrawnRun> shown = DrawnRuns(label, screen, context);
        ASSERT_FALSE(printed.empty());
        ASSERT_EQ(shown.size(), printed.size());
        for (float zoom : {0.5f, 2.0f}) {
            SCOPED_TRACE(zoom);
            at(zoom);
            // The page gets the same arguments as at zoom 1; only the layer differs, so any change
            // in the output would come from the layer's zoom.
            PrintingIS zoomedPage(false, false, context, 1, f);
            const std::vector<DrawnRun> again = DrawnRuns(label, zoomedPage, context);
            ZoomedTransformedScaledQuartzIS zoomedScreen(context, zoom, zoom);
            const std::vector<DrawnRun> zoomed = DrawnRuns(label, zoomedScreen, context);
            ASSERT_EQ(again.size(), printed.size());
            ASSERT_EQ(zoomed.size(), shown.size());
            for (size_t i = 0; i < printed.size(); ++i) {
                SCOPED_TRACE(printed[i].text);
                EXPECT_EQ(again[i].text, printed[i].text);
                EXPECT_NEAR(again[i].box.height, printed[i].box.height, 0.5);
                EXPECT_NEAR(again[i].box.width, printed[i].box.width, 0.5);
                EXPECT_NEAR(again[i].box.x, printed[i].box.x, 1);
                EXPECT_NEAR(again[i].box.y, printed[i].box.y, 1);
                // On screen the label grows with the zoom, about the same place: the value
                // stays centred and the raised "2" stays at its right.
                EXPECT_NEAR(zoomed[i].box.height, shown[i].box.height * zoom, 1.5);
                // The allowance grows with the zoom but never falls below 3: it is 3 at zoom 0.5
                // and 4 at zoom 2.
                EXPECT_NEAR(zoomed[i].box.x, shown[i].box.x * zoom, std::max(3.0f, 2 * zoom));
                EXPECT_NEAR(zoomed[i].box.y, shown[i].box.y * zoom, std::max(3.0f, 2 * zoom));
            }
        }
    }
}

// The value stands in the middle of the label's box, which its handles and hit test use: its
// digits are as far above the middle as below it and as far left as right, on the screen at
// any zoom and on a page, on a layer of one screen unit a unit and on one of a 254th of an inch
// at 96 screen units an inch.
TEST(ValueLabelShape, ValueIsCentredInItsBox)
{
    DimServices services;
    DimLayer layer;
    layer.fUnitConversion = 101.6 / 72;
    // 96 / 254 is about 0.378 screen units a unit, the layer of 254 units an inch.
    for (float ratio : {1.0f, 96.0f / 254}) {
        SCOPED_TRACE(ratio);
        layer.fDrawingScale = ratio;
        // Dividing by the ratio keeps the rectangle 400 by 600 on screen; at 0.378 it is about
        // 1058 by 1588 units.
        auto rect = Rect(&layer, CoordRect(0, 0, 400 / ratio, 600 / ratio));
        const MiddleLabels labels(rect.get(), layer);
        for (CQLShape* label :
            std::initializer_list<CQLShape*> {labels.area.get(), labels.perimeter.get()}) {
            SCOPED_TRACE(label->fShapeType);
            for (float zoom : {1.0f, 4.0f}) {
                SCOPED_TRACE(zoom);
                layer.fZoom = zoom;
                // The layer's scale combines both factors: zoom 4 at a ratio of 0.378 gives about
                // 1.51. The screen imaging system below is given the same product.
                layer.fScale = zoom * ratio;
                RecordingGraphicsContext screenContext, pageContext;
                // The scales the layer walk gives them.
                ZoomedTransformedScaledQuartzIS screen(screenContext, zoom, zoom * ratio);
                PrintingIS page(false, false, pageContext, ratio, 72 / 101.6);
                for (IS* is : std::initializer_list<IS*> {&screen, &page}) {
                    // Each imaging system records into its own context, so the runs must be read
                    // from the matching one.
                    RecordingGraphicsContext& context = is == &screen ? screenContext : pageContext;
                    const std::vector<DrawnRun> runs = DrawnRuns(label, *is, context);
                    ASSERT_FALSE(runs.empty());
                    // The value is drawn first. An area label's raised "2" comes after it and is
                    // left out of the centring check.
                    const GRect& digits = runs[0].box;
                    // The box is converted with the same imaging system that drew the digits, so
                    // both are in the same device space.
                    const CRect box = LabelSurfaceRect(is, &layer, label->GetExtents());
                    // Converting before the division keeps halves: edges at 5 and 8 give 6.5
                    // whatever type they are stored in.
                    const double middle = (double(box.top) + box.bottom) / 2;
                    const double centre = (double(box.left) + box.right) / 2;
                    EXPECT_NEAR(digits.y + digits.height / 2, middle, 0.1 * digits.height);
                    EXPECT_GT(digits.y, box.top);
                    EXPECT_LT(digits.y + digits.height, box.bottom);
                    // Across, the glyphs' side bearings stand beside the advances.
                    EXPECT_NEAR(digits.x + digits.width / 2, centre, 0.2 * digits.height);
                }
            }
        }
    }
}

TEST(ValueLabelShape, MetricAreaShowsMetresSquared)
{
    DimServices services;
    DimLayer layer;
    layer.fUnits = DimUnitDS {kDimDisplayMetres, 10, 1, 2};
    auto rect = Rect(&layer, CoordRect(0, 0, 10000, 20000)); // 1 m by 2 m
    ValueLabelInfo info;
    ComputeAreaValue(rect.get(), &info);
    // The text holds the plain unit only; the exponent is not part of it but comes from a flag and
    // is drawn as the separate run "2" checked below.
    EXPECT_EQ(info.fText, "2.00 m");
    std::unique_ptr<CQLArea> area(CQLArea::CreateFromInfo(rect.get(), info, "DejaVu Sans", 12));
    area->SetSurfaceManager(&layer);
    area->RecalcExtents();
    EXPECT_EQ(area->GetLabelFlags(), 0x7);
    EXPECT_EQ(DrawnTexts(area.get()), (std::vector<std::string> {"2.00 m", "2"}));

    ComputePerimeterValue(rect.get(), &info);
    std::unique_ptr<CQLPerimeter> perimeter(
        CQLPerimeter::CreateFromInfo(rect.get(), info, "DejaVu Sans", 12));
    perimeter->SetSurfaceManager(&layer);
    perimeter->RecalcExtents();
    // Twice 1 m plus 2 m is 6 m, and a length has no exponent, so there is a single run.
    EXPECT_EQ(DrawnTexts(perimeter.get()), (std::vector<std::string> {"6.00 m"}));

    // Hidden labels draw nothing and offer no handles.
    area->SetLabelFlags(uint16_t(area->GetLabelFlags() & ~CQLDependentValueShape::kLabelShownFlag));
    // Clearing the shown flag leaves the other flags as they were, so drawing and handles must
    // both test that flag.
    EXPECT_TRUE(DrawnTexts(area.get()).empty());
    EnumeratedHandle out;
    EXPECT_FALSE(area->EnumerateHandles(
        [](const CoordPoint&, int, void*, long) { return true; }, nullptr, &out, 0));
}

TEST(ValueLabelShape, HitsAndExtentsFollowTheText)
{
    DimServices services;
    DimLayer layer;
    auto rect = Rect(&layer, CoordRect(0, 0, 100, 100));
    ValueLabelInfo info;
    // Text and point are set by hand here, so the box depends only on the text and its font and
    // not on the rectangle's area.
    info.fText = "1234.00 mm";
    info.fLabelPoint = CoordPoint(50, 50);
    std::unique_ptr<CQLArea> area(CQLArea::CreateFromInfo(rect.get(), info, "DejaVu Sans", 12));
    area->SetSurfaceManager(&layer);
    area->RecalcExtents();
    // This is a copy, because the extents are recalculated for the turned label and compared with
    // these.
    const CoordRect e = area->GetExtents();
    EXPECT_NEAR((e.top + e.bottom) / 2, 50, 1e-3);
    EXPECT_NEAR((e.left + e.right) / 2, 50, 1e-3);
    EXPECT_GT(e.right - e.left, e.bottom - e.top);
    EXPECT_TRUE(area->HitTest(CoordPoint(50, 50), nullptr));
    EXPECT_TRUE(area->HitTest(CoordPoint(e.top, e.left), nullptr)); // edges count
    // One unit past the bottom edge is already a miss, so no extra margin is added around the box.
    EXPECT_FALSE(area->HitTest(CoordPoint(e.bottom + 1, 50), nullptr));

    // Turned a quarter, the long side stands upright.
    area->fAngle = 90;
    area->RecalcExtents();
    const CoordRect t = area->GetExtents();
    EXPECT_NEAR(t.bottom - t.top, e.right - e.left, 1e-2);
    EXPECT_TRUE(area->HitTest(CoordPoint(t.top + 1, 50), nullptr));
    // This point near the old left end lay inside the flat label; once turned, the label is only
    // as wide as its text is high.
    EXPECT_FALSE(area->HitTest(CoordPoint(50, e.left + 1), nullptr));
}

TEST(ValueLabelShape, RecordAfterTheDimensionPart)
{
    DimServices services;
    DimLayer layer;
    auto rect = Rect(&layer, CoordRect(0, 0, 10, 10));
    CQLArea area;
    area.SetSurfaceManager(&layer);
    area.fValue = 2.5;
    area.fText = "2.50 mm";
    area.SetMeasuredShape(rect.get());
    // The same 0x103 must come back from the record, so the pinned bit is stored with the other
    // flags.
    area.SetLabelFlags(0x103); // pinned: the point is stored as it is
    area.SetLabelPosition(CoordPoint(7, 9));
    area.fReserved2 = 99; // never written

    // The scope has to exist before writing: the measured shape is stored as an identity from it,
    // and the expected bytes ask for the same identity.
    ShapeIdentityScope scope;
    QLMemoryStream out;
    area.WriteData(&out);
    const std::vector<uint8_t> bytes = shape_test::StreamBytes(out);
    shape_test::Bytes tail;
    // The label's own part starts with the value and the measured shape's identity; the label
    // point 7, 9 follows, and the text is stored as its byte count and then its bytes.
    tail.F64(2.5).I64(int64_t(ShapeIdentityScope::IdentityOf(rect.get())));
    tail.F64(7).F64(9).F64(0).I32(0).U8(0).U8(0).I16(0);
    tail.I32(7).Raw({'2', '.', '5', '0', ' ', 'm', 'm'});
    // The reserved fields are written as zeros, although fReserved2 holds 99 in memory.
    tail.I16(0).I32(0).I64(0).I64(0);
    ASSERT_GT(bytes.size(), tail.Size());
    // Only the end of the record is compared, because the dimension part comes before it. The size
    // check above keeps the start of this range inside the buffer.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(tail.Size()), bytes.end()), tail.Data());

    QLMemoryStream in = shape_test::StreamOf(bytes);
    // Reading starts at byte 12, and the shape type is passed to the constructor instead of being
    // read there.
    in.SetMarker(12, kFromStart);
    CQLArea read(&in, 74);
    EXPECT_EQ(read.fShapeType, 74);
    EXPECT_DOUBLE_EQ(read.fValue, 2.5);
    EXPECT_EQ(read.fText, "2.50 mm");
    EXPECT_EQ(read.GetLabelFlags(), 0x103);
    EXPECT_EQ(read.fMeasuredIdentity, ShapeIdentityScope::IdentityOf(rect.get()));
    // Reading restores the identity only; the pointer stays null until something links the shapes
    // again.
    EXPECT_EQ(read.GetMeasuredShape(), nullptr);
    EXPECT_EQ(read.GetLabelPosition(), CoordPoint(7, 9));
    EXPECT_EQ(read.fReserved2, 0);
    // The reader must use up the record exactly, or whatever follows it in a stream would be read
    // from the wrong place.
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    // The link is dropped while both shapes are still alive.
    area.SetMeasuredShape(nullptr);
}

TEST(ValueLabelShape, OlderNativeRecordReadsAsArea)
{
    DimServices services;
    CQLDimensionShape header;
    header.fShapeType = 94;
    QLMemoryStream headerBytes;
    // The qualified name calls the CQLFillShape version directly, passing over any override, and
    // so writes just the header to which the older fields are added by hand.
    header.CQLFillShape::WriteHeader(&headerBytes);
    // The older dimension part names its font by number.
    shape_test::Bytes b;
    // After the header come the flags, the font number 22 and the size 14 as whole numbers;
    // reading turns them into a font name and a floating-point size.
    b.Raw(shape_test::StreamBytes(headerBytes)).I16(0x3).I32(22).I32(14);
    b.F64(12.5).I64(0).F64(1).F64(2).F64(0).I32(0).U8(0).U8(0).I16(0);
    // The reserved fields hold 5, 6 and 8 on purpose: the first and the last are checked below and
    // must read as 0, not as the stored numbers.
    b.I32(3).Raw({'a', 'b', 'c'}).I16(5).I32(6).I64(0).I64(8);
    QLMemoryStream in = shape_test::StreamOf(b.Data());
    in.SetMarker(12, kFromStart);
    CQLArea read(&in, 94);
    EXPECT_EQ(read.fShapeType, 74); // written back as 74
    EXPECT_EQ(read.fFontName, "DejaVu Sans");
    EXPECT_FLOAT_EQ(read.fFontSize, 14);
    EXPECT_DOUBLE_EQ(read.fValue, 12.5);
    EXPECT_EQ(read.fText, "abc");
    EXPECT_EQ(read.GetLabelPosition(), CoordPoint(1, 2));
    EXPECT_EQ(read.fReserved1, 0);
    EXPECT_EQ(read.fReserved4, 0);
    EXPECT_EQ(in.GetMarker(), in.GetLength());
}

} // namespace
