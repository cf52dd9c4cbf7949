/*
 * Checks angular dimensions from their stored record through layout, drawing and hit testing to
 * typed and dragged resizing, and the sketch feedback from which new ones are made. Points come
 * from At, in polar form around the origin. SetUpDimension writes the layout fields by hand, while
 * SetUpLaidOut sets the lines, anchor and format and lets RebuildGeometry work out the rest.
 * Drawing goes to a recording context, whose calls are then picked out by name. Tests that install
 * editing hooks put the saved ones back at the end.
 */
#include "engine/dimensions/DimensionTestSupport.h"

#include "engine/actions/DimensionEditingHooks.h"
#include "engine/actions/EditingSupport.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/core/CQLPObserver.h"
#include "engine/dimensions/AngDimSketchPB.h"
#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/CQLCenterDim.h"
#include "engine/dimensions/DimStd.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/DataWrapper.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/stream/QLMemoryStream.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace dim_test;

namespace {

CoordPoint At(float radius, float degrees)
{
    const double a = degrees * 3.14159265358979 / 180;
    // Degrees run counterclockwise from the positive h axis. Since v grows downwards, the sine is
    // negated: At(100, 90) is 100 above the origin, v -100 and h 0.
    return CoordPoint(float(-radius * std::sin(a)), float(radius * std::cos(a)));
}

// Lines at 10 and 50 degrees from the origin, arc of radius 20; the anchor lies at 50.
void SetUpDimension(CQLAngularDim& d)
{
    d.fLinePoint1.SetCoordPoint(At(100, 10));
    d.fLinePoint2.SetCoordPoint(At(100, 50));
    d.fArcEnd1.SetCoordPoint(At(20, 10));
    d.fArcEnd2.SetCoordPoint(At(20, 50));
    // The anchor's distance of 50 differs from the arc radius of 20, so a test can tell which of
    // the two circles the code uses.
    d.fAnchor.SetCoordPoint(At(50, 30));
    d.fRadius = 20;
    d.fArcStart = 10;
    // From 10 to 50 degrees is 40, the same as the value set below. Nothing is recomputed here, so
    // a test may spoil or change a single field afterwards.
    d.fArcSweep = 40;
    d.fArcKind = 4;
    d.fValue = 40;
}

std::vector<RecordedCall> CallsNamed(const RecordingGraphicsContext& context, const char* name)
{
    // Copies in the order of recording; the result is empty when there was no such call.
    std::vector<RecordedCall> out;
    for (const RecordedCall& call : context.Calls())
        if (call.name == name)
            out.push_back(call);
    return out;
}

TEST(AngularDimension, RecordIsByteExactAndReadsBack)
{
    DimServices services;
    CQLAngularDim d;
    // The fields get values that differ from each other, so two of them written in swapped order
    // would show in the bytes.
    d.fLinePoint1 = DBPoint(CoordPoint(1, 2), 129, 0);
    d.fLinePoint2 = DBPoint(CoordPoint(3, 4), 129, 0);
    d.fArcEnd1.SetCoordPoint(CoordPoint(5, 6));
    d.fAnchor = DBPoint(CoordPoint(-7.5f, 8), 129, 0);
    d.SetReflexMarked(true);
    d.fVertex = DBPoint(CoordPoint(9, 10), 145, 0);
    d.fWitness2End.SetCoordPoint(CoordPoint(11, 12));
    d.fRadius = 20;
    d.fArcStart = 50;
    d.fArcSweep = 180;
    d.fArcKind = 4;
    d.fArc2Start = 230;
    d.fArc2Sweep = -10.5f;
    d.fArc2Kind = 1;
    d.fAuxValue = 2.25;
    d.fFontName = "DejaVu Sans";
    d.fFontSize = 10;
    ShapeIdentityScope scope;
    QLMemoryStream out;
    d.WriteData(&out);
    std::vector<uint8_t> bytes = shape_test::StreamBytes(out);

    shape_test::Bytes expected;
    auto point = [&](double v, double h, int type, int flags) {
        // One point takes 32 bytes: three doubles, the third being zero, make 24, then a 4-byte
        // zero, a byte each for type and flags, and a 2-byte zero.
        expected.F64(v).F64(h).F64(0).I32(0).U8(uint8_t(type)).U8(uint8_t(flags)).I16(0);
    };
    point(1, 2, 129, 0);
    point(3, 4, 129, 0);
    point(5, 6, 0, 0);
    point(0, 0, 0, 0);
    point(-7.5, 8, 129, 0);
    // The reflex mark travels as the flag byte of this otherwise empty point.
    point(0, 0, 0, 1);
    point(9, 10, 145, 0);
    point(0, 0, 0, 0);
    point(0, 0, 0, 0);
    point(0, 0, 0, 0);
    point(11, 12, 0, 0);
    // Eleven points of 32 bytes make 352. The six doubles, two 2-byte kinds and the 8-byte
    // reserved word here add 60, giving 412.
    expected.F64(20).F64(50).F64(180).I16(4).F64(230).F64(-10.5).I16(1).F64(2.25).I64(0);
    ASSERT_EQ(expected.Size(), 412u);
    ASSERT_GE(bytes.size(), expected.Size());
    // The data compared is the end of the record; what WriteData puts before it is left out of the
    // comparison.
    const std::vector<uint8_t> tail(bytes.end() - long(expected.Size()), bytes.end());
    EXPECT_EQ(tail, expected.Data());

    // The reserved word is dropped.
    bytes[bytes.size() - 1] = 9;
    QLMemoryStream in = shape_test::StreamOf(bytes);
    in.SetMarker(12, kFromStart);
    std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 72, NoTextCallback()));
    auto* back = dynamic_cast<CQLAngularDim*>(read.get());
    ASSERT_NE(back, nullptr);
    // The reader has to stop exactly at the end; bytes left over or overrun would put whatever
    // follows in a stream out of step.
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(back->fShapeType, 72);
    EXPECT_EQ(back->fAnchor.GetCoordPoint(), CoordPoint(-7.5f, 8));
    EXPECT_EQ(back->fVertex.GetType(), 145);
    EXPECT_EQ(back->fLinePoint2.GetType(), 129);
    EXPECT_TRUE(back->IsReflexMarked());
    EXPECT_EQ(back->fWitness2End.GetCoordPoint(), CoordPoint(11, 12));
    EXPECT_EQ(back->fArcSweep, 180);
    EXPECT_EQ(back->fArc2Sweep, -10.5f);
    EXPECT_EQ(back->fArc2Kind, 1);
    EXPECT_EQ(back->fAuxValue, 2.25);
    EXPECT_EQ(back->fAngularReserved, 0);
    // Files of the older id read through the same class.
    EXPECT_EQ(StoredShapeClassForTypeId(88), StoredShapeClass::kAngularDim);
}

TEST(AngularDimension, ShapePointsAreTheTwoLinePoints)
{
    CQLAngularDim d;
    SetUpDimension(d);
    EXPECT_EQ(d.GetNumShapePoints(), 2);
    EXPECT_EQ(d.GetShapeDBPoint(1), &d.fLinePoint2);
    // An index out of range, 5 or -1, reads the first line point.
    EXPECT_EQ(d.GetShapeDBPoint(5), &d.fLinePoint1);
    EXPECT_EQ(d.GetShapeDBPointConst(-1), &d.fLinePoint1);
    // Writing is stricter than reading: index 5 changes neither point, rather than falling back to
    // the first.
    d.SetShapeDBPoint(5, DBPoint(CoordPoint(1, 1), 0, 0));
    EXPECT_EQ(d.fLinePoint1.GetCoordPoint(), At(100, 10));
    EXPECT_EQ(d.fLinePoint2.GetCoordPoint(), At(100, 50));
    EXPECT_EQ(d.GetRotationCenter(), CoordPoint(0, 0));

    // The datum flag may sit on the anchor, which is not a shape point; the reflex mark keeps
    // its own flag.
    d.SetReflexMarked(true);
    // The vertex is found by its position, here that of the anchor.
    EXPECT_TRUE(d.MarkDatumVertex(At(50, 30)));
    CoordPoint datum;
    ASSERT_TRUE(d.FindDatumVertex(&datum, nullptr));
    EXPECT_EQ(datum, At(50, 30));
    d.ClearDatumVertex();
    EXPECT_FALSE(d.FindDatumVertex(&datum, nullptr));
    // Clearing the datum must not wipe the other flag.
    EXPECT_TRUE(d.IsReflexMarked());
}

TEST(AngularDimension, ArcsTurnIntoWholeDegrees)
{
    struct Case {
        float start, end;
        bool drawn;
        int wholeStart, arc;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The sweep is the whole-degree difference, with 360 taken off when it is above zero: 40 - 80
    // = -40 stays, while 10.4 to 50.6 gives 40 - 360 = -320. A difference of 0.2 becomes 0 and
    // stays 0, not a full circle. NaN, infinity and 3.0e9 do not fit an int, so these are refused
    // before any conversion.
    for (const Case& c : {Case {80, 40, true, 80, -40}, Case {10.4f, 50.6f, true, 10, -320},
             Case {40, 40.2f, true, 40, 0}, Case {nan, 40, false, 0, 0},
             Case {10, inf, false, 0, 0}, Case {3.0e9f, 10, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.end);
        int start = 0, arc = 0;
        ASSERT_EQ(WholeDegreeArc(c.start, c.end, start, arc), c.drawn);
        // After a refusal the two results are not looked at.
        if (c.drawn) {
            EXPECT_EQ(start, c.wholeStart);
            EXPECT_EQ(arc, c.arc);
        }
    }
}

TEST(AngularDimensionDrawing, ArcPiecesAndDamagedSweeps)
{
    DimServices services;
    DimLayer layer;
    CQLAngularDim d;
    d.SetSurfaceManager(&layer);
    SetUpDimension(d);
    {
        RecordingGraphicsContext context;
        ScaledQuartzIS is(context, 1);
        d.Redraw(&is, nullptr, nullptr);
        const auto arcs = CallsNamed(context, "AddArc");
        ASSERT_EQ(arcs.size(), 1u);
        // 90 - 10 = 80 and 40 - 80 = -40: drawn from 80 - 40 - 90 to 80 - 90.
        EXPECT_NEAR(arcs[0].args[2], 20, 1e-3);
        EXPECT_NEAR(arcs[0].args[3] * 180 / 3.14159265358979, -50, 1e-3);
        EXPECT_NEAR(arcs[0].args[4] * 180 / 3.14159265358979, -10, 1e-3);
    }
    {
        // A kind other than 0 turns the second piece on, which adds an arc of its own from 50 over
        // 20 degrees.
        d.fArc2Kind = 1;
        d.fArc2Start = 50;
        d.fArc2Sweep = 20;
        RecordingGraphicsContext context;
        ScaledQuartzIS is(context, 1);
        d.Redraw(&is, nullptr, nullptr);
        EXPECT_EQ(CallsNamed(context, "AddArc").size(), 2u);
    }
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 1.0e30f}) {
        d.fArcSweep = bad;
        // With the second piece off again, any arc recorded could only come from the damaged
        // sweep.
        d.fArc2Kind = 0;
        RecordingGraphicsContext context;
        ScaledQuartzIS is(context, 1);
        d.Redraw(&is, nullptr, nullptr);
        EXPECT_TRUE(CallsNamed(context, "AddArc").empty());
    }
}

TEST(AngularDimension, HitOnTheCircleThroughTheAnchorWithinThePieces)
{
    DimServices services;
    DimLayer layer;
    CQLAngularDim d;
    d.SetSurfaceManager(&layer);
    SetUpDimension(d);
    // Puts the text rectangle far away, so that a hit can only come from the arc.
    d.fTextRect = CoordRect {-1000, -1000, -999, -999};
    // The hit circle has the anchor's radius of 50, and 30 and 12 degrees both lie in the piece
    // from 10 to 50.
    EXPECT_TRUE(d.HitTest(At(50, 30), nullptr));
    EXPECT_TRUE(d.HitTest(At(50, 12), nullptr));
    EXPECT_FALSE(d.HitTest(At(20, 30), nullptr)) << "fRadius is not the hit circle";
    EXPECT_FALSE(d.HitTest(At(50, 70), nullptr)) << "outside the piece";
    d.fArc2Kind = 1;
    d.fArc2Start = 50;
    d.fArc2Sweep = 20;
    // 65 degrees is outside the first piece but within the second, which runs from 50 to 70.
    EXPECT_TRUE(d.HitTest(At(50, 65), nullptr));
}

TEST(AngularDimension, RebuildLaysOutFromTheLinesAndTheAnchor)
{
    DimServices services;
    DimLayer layer;
    CQLAngularDim d;
    d.SetSurfaceManager(&layer);
    d.fLinePoint1.SetCoordPoint(At(100, 10));
    d.fLinePoint2.SetCoordPoint(At(100, 50));
    d.fAnchor.SetCoordPoint(At(30, 30));
    // With the arrows inside, the layout gives one arc piece, so the second kind stays 0.
    d.fFormat.fArrowsInside = true;
    CQLAngularDim::RebuildGeometry(&d);
    EXPECT_NEAR(d.fValue, 40, 1e-3);
    // The radius is the anchor's distance from the point where the lines meet. The anchor at 30
    // degrees lies between the lines, which makes the sweep 40 and not the 320 on the other side.
    EXPECT_NEAR(d.fRadius, 30, 1e-3);
    EXPECT_NEAR(d.fArcStart, 10, 1e-3);
    EXPECT_NEAR(d.fArcSweep, 40, 1e-3);
    EXPECT_EQ(d.fArcKind, 4);
    EXPECT_EQ(d.fArc2Kind, 0);
    // The arc end lies on the line at 50 degrees, at the new radius of 30 and not at the line
    // point's 100.
    EXPECT_NEAR(d.fArcEnd2.GetCoordPoint().v, At(30, 50).v, 1e-3);

    // Moving shifts the derived points too, with no rebuild in between: the vertex goes from the
    // origin to (5, -5).
    d.Offset(CoordPoint(5, -5));
    EXPECT_EQ(d.fVertex.GetCoordPoint(), CoordPoint(5, -5));
    EXPECT_NEAR(d.fArcEnd1.GetCoordPoint().h, At(30, 10).h - 5, 1e-3);
}

TEST(AngularDimension, HalfTurnKeepsItsSideThroughTheRecord)
{
    DimServices services;
    DimLayer layer;
    float sweeps[2] = {};
    for (bool reflex : {false, true}) {
        CQLAngularDim d;
        d.SetSurfaceManager(&layer);
        // The two line points lie opposite each other. Both arcs between them measure 180 degrees,
        // so the angle cannot tell the sides apart and the reflex mark has to.
        d.fLinePoint1.SetCoordPoint(At(100, 0));
        d.fLinePoint2.SetCoordPoint(At(100, 180));
        d.fAnchor.SetCoordPoint(At(30, 90));
        d.fValue = 180;
        d.fFormat.fArrowsInside = true;
        d.SetReflexMarked(reflex);
        CQLAngularDim::RebuildGeometry(&d);
        ASSERT_NEAR(d.fValue, 180, 1e-3);
        ShapeIdentityScope scope;
        QLMemoryStream out;
        d.WriteData(&out);
        QLMemoryStream in = shape_test::StreamOf(shape_test::StreamBytes(out));
        in.SetMarker(12, kFromStart);
        std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 72, NoTextCallback()));
        auto* back = dynamic_cast<CQLAngularDim*>(read.get());
        ASSERT_NE(back, nullptr);
        back->SetSurfaceManager(&layer);
        // The rebuild has only what the record kept to go on, so a lost mark would show as the
        // wrong side.
        CQLAngularDim::RebuildGeometry(back);
        EXPECT_EQ(back->IsReflexMarked(), reflex);
        EXPECT_NEAR(back->fArcSweep, d.fArcSweep, 1e-3);
        // The bool serves as index: 0 without the mark, 1 with it.
        sweeps[reflex] = back->fArcSweep;
    }
    EXPECT_NE(sweeps[0], sweeps[1]) << "the two choices lie on opposite sides";
}

TEST(AngularSketchFeedback, DrawsOnlyTheFlaggedParts)
{
    DimServices services;
    DimLayer layer;
    AngDimSketchPB block;
    block.fFormat.fArrowsInside = true;
    block.fFormat.fWitnessLines = true;
    block.fPenModel = PenModel(1, 2, 0.0f, 1.0f);
    block.SetupFromPoints(At(100, 10), At(100, 50), At(150, 30), CoordPoint(0, 0), &layer);
    struct Case {
        int16_t flags;
        size_t arcs, strokes;
    };
    // The step is read as bits. With 1 there is one stroke; 3 has a second bit set and gives two;
    // 4 brings the arc, and two strokes in all, without the other bits.
    for (const Case& c : {Case {0, 0, 0}, Case {1, 0, 1}, Case {3, 0, 2}, Case {4, 1, 2}}) {
        SCOPED_TRACE(c.flags);
        block.fToolStep = c.flags;
        RecordingGraphicsContext context;
        ScaledQuartzIS is(context, 1);
        block.DrawFeedback(&is, &layer);
        const auto arcs = CallsNamed(context, "AddArc");
        ASSERT_EQ(arcs.size(), c.arcs);
        EXPECT_EQ(CallsNamed(context, "StrokePath").size(), c.strokes);
        if (!arcs.empty()) {
            // The radius follows the third point given to the setup, which is 150 from the vertex.
            EXPECT_NEAR(arcs[0].args[2], 150, 1e-2);
            EXPECT_EQ(arcs[0].args[5], 1) << "a positive sweep runs clockwise";
        }
    }
}

TEST(AngularSketchFeedback, NewDimensionTakesTheLayout)
{
    DimServices services;
    DimLayer layer;
    AngDimSketchPB block;
    block.fFormat.fArrowsInside = true;
    block.fFillModel.fFillType = 1;
    block.SetupFromPoints(At(100, 10), At(100, 50), At(30, 30), CoordPoint(0, 0), &layer);
    // The dimension is given the layer as its surface manager but still belongs to the caller,
    // hence the smart pointer.
    std::unique_ptr<CQLAngularDim> d(NewAngularDimension(block, &layer));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->fShapeType, 72);
    EXPECT_EQ(d->GetSurfaceManager(), &layer);
    // The block's fill type of 1 is not taken over; a new dimension starts with 0.
    EXPECT_EQ(d->GetFillModel().fFillType, 0);
    EXPECT_NEAR(d->fValue, 40, 1e-4);
    EXPECT_NEAR(d->fRadius, 30, 1e-3);
    EXPECT_EQ(d->fArcKind, 4);
    EXPECT_EQ(d->fVertex.GetType(), 145);
    EXPECT_EQ(d->fLinePoint1.GetCoordPoint(), At(100, 10));
}

TEST(AngularDimension, UnitAndScaleChangesRebuildTheLayout)
{
    DimServices services;
    DimLayer layer;
    // Saved before the install, because the table is global and other tests use it.
    const EditingHooks saved = GetEditingHooks();
    InstallDimensionEditingHooks();
    const EditingHooks hooks = GetEditingHooks();
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        CQLAngularDim d;
        d.SetSurfaceManager(&layer);
        d.fLinePoint1.SetCoordPoint(At(100, 10));
        d.fLinePoint2.SetCoordPoint(At(100, 50));
        d.fAnchor.SetCoordPoint(At(30, 30));
        d.fFormat.fArrowsInside = true;
        // Does not fit the lines, which are 40 degrees apart, so the checks below hold only if the
        // hook really rebuilds the layout. A new object in each step keeps the first hook's result
        // from hiding a failure of the second.
        d.fValue = 7;
        if (step == 0)
            EXPECT_EQ(hooks.fChangeDimUnits(&d, nullptr, 1027), 0);
        else
            hooks.fChangeScale(&d, nullptr, 2);
        EXPECT_NEAR(d.fValue, 40, 1e-3);
        EXPECT_NEAR(d.fArcSweep, 40, 1e-3);
    }
    SetEditingHooks(saved);
}

// Counts the posts of one notification for as long as it lives. The destructor takes it off the
// center again, so the center is not left with a pointer to a dead observer.
class PostCounter : public CQLPObserver {
public:
    explicit PostCounter(const char* name) { SubscribeToNotification(this, name, nullptr); }
    ~PostCounter() override { UnsubscribeFromNotification(this, nullptr, nullptr); }
    void ProcessNotification(const char*, void*, NotificationUserInfo*) override { ++fCount; }
    int fCount = 0;
};

TEST(AngularDimension, AngleUnitChangeReformatsEveryLayerAndPostsOnce)
{
    InstallDimensionLayerServices();
    CDocument document;
    Layer* first = document.AddNewLayer("a", false);
    Layer* second = document.AddNewLayer("b", false);
    std::vector<CQLAngularDim*> dims;
    // One dimension on the first layer and two on the second. A single post then shows that it is
    // sent once for the document, not once for each layer or dimension.
    for (Layer* layer : {first, second, second}) {
        auto* d = new CQLAngularDim;
        d->fLinePoint1.SetCoordPoint(At(100, 10));
        d->fLinePoint2.SetCoordPoint(At(100, 50));
        d->fAnchor.SetCoordPoint(At(30, 30));
        d->fValue = 7;
        layer->AppendShape(d);
        dims.push_back(d);
    }
    // Created after the layers are filled and before the call, so posts made during the setup do
    // not count.
    PostCounter posts("DBDocumentAngDimUnitsDidChange");
    ReformatAngularDimensions(&document);
    EXPECT_EQ(posts.fCount, 1);
    for (CQLAngularDim* d : dims)
        EXPECT_NEAR(d->fValue, 40, 1e-3);
    // Closed last: the dimensions went to the layers, and the pointers in dims are read before
    // that.
    document.Close();
}

TEST(AngularDimension, TypedAnglesAndRadiusBecomeHandleMoves)
{
    CQLAngularDim d;
    SetUpDimension(d);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Moves = std::vector<std::pair<int, CoordPoint>>;
    // The values are first angle, second angle and radius, and each move pairs a handle with an
    // offset: 1 and 2 are the line points, 3 an arc end. A relative 5 turns the first line from 10
    // to 15 degrees at its own distance of 100. Changes as small as 1/64, 0.02 or 0.03 give no
    // move, and NaN is skipped while the other values still count.
    struct Case {
        bool absolute;
        double vals[3];
        int capacity;
        Moves moves;
    };
    // Current values: lines at 10 and 50 degrees, radius 20.
    const Case cases[] = {
        {false, {5, 0, 0}, 3, {{1, At(100, 15) - At(100, 10)}}},
        {false, {1.0 / 64, -1.0 / 64, 0.03}, 3, {}},
        {false, {nan, -20, 0}, 3, {{2, At(100, 30) - At(100, 50)}}},
        // A relative radius is taken as the new radius all the same.
        {false, {0, 0, 30}, 3, {{3, At(30, 10) - At(20, 10)}}},
        {true, {10.02, 80, 30}, 3, {{2, At(100, 80) - At(100, 50)}, {3, At(30, 10) - At(20, 10)}}},
        {true, {10, 50, 20}, 3, {}},
        {true, {40, 80, 30}, 1, {{1, At(100, 40) - At(100, 10)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.absolute << " " << c.vals[0] << " " << c.vals[1] << " "
                                        << c.vals[2] << " cap " << c.capacity);
        ResizeParams records[3];
        // Every handle starts at 7, so a record that was not written can be told from one that
        // was.
        for (ResizeParams& r : records)
            r.fHandle = 7;
        // Set in the first record only; finding it in a later one proves that it was copied there.
        records[0].fConstrain = 1;
        TypedResizeValueSet set;
        set.fAbsolute = c.absolute;
        for (int k = 0; k < 3; ++k) {
            set.fVals[k] = c.vals[k];
            set.fCurrent[k] = k == 0 ? 10 : k == 1 ? 50 : 20;
        }
        // The return value is the number of records written. With a capacity of 1, three changed
        // values still give only the first move.
        ASSERT_EQ(d.ApplyResizeValues(records, c.capacity, set), int(c.moves.size()));
        // No move at all is still reported in the first record, whose handle goes from 7 to -1.
        if (c.moves.empty()) {
            EXPECT_EQ(records[0].fHandle, -1);
        }
        for (size_t i = 0; i < c.moves.size(); ++i) {
            EXPECT_EQ(records[i].fHandle, c.moves[i].first) << i;
            EXPECT_NEAR(records[i].fOffset.v, c.moves[i].second.v, 1e-3) << i;
            EXPECT_NEAR(records[i].fOffset.h, c.moves[i].second.h, 1e-3) << i;
            EXPECT_EQ(records[i].fConstrain, 1) << "later records start from the first";
        }
        if (c.capacity < 3) {
            EXPECT_EQ(records[1].fHandle, 7) << "nothing beyond the capacity";
        }
    }

    // The panel's form: the two angles.
    ResizeParams record;
    TypedResizeValues values;
    // The point carries the change of the two angles, x for the first and y for the second, so 5
    // in y moves handle 2.
    values.fPoint.y = 5;
    ASSERT_TRUE(d.ApplyResizeParams(&record, DoublePoint {10, 50}, values));
    EXPECT_EQ(record.fHandle, 2);
    values.fPoint.y = 0;
    // With no change there is no move, and the result is false; a null record gives false as well.
    EXPECT_FALSE(d.ApplyResizeParams(&record, DoublePoint {10, 50}, values));
    EXPECT_FALSE(d.ApplyResizeParams(nullptr, DoublePoint {10, 50}, values));
}

// Lines at 10 and 50 degrees, anchor at 30 on radius 30, laid out on the layer.
void SetUpLaidOut(CQLAngularDim& d, DimLayer& layer)
{
    d.SetSurfaceManager(&layer);
    d.fLinePoint1.SetCoordPoint(At(100, 10));
    d.fLinePoint2.SetCoordPoint(At(100, 50));
    d.fAnchor.SetCoordPoint(At(30, 30));
    d.fFormat.fArrowsInside = true;
    d.fFormat.fWitnessLines = true;
    d.fFontName = "DejaVu Sans";
    d.fFontSize = 10;
    // The bitwise or gives an int, so the result is cast back to the field's 16 bits.
    d.fDimFlags = int16_t(d.fDimFlags | 0x0002);
    // Runs after the points, format and font are set, because the layout is worked out from them.
    // The extents come last, as they have to cover the new layout.
    CQLAngularDim::RebuildGeometry(&d);
    d.RecalcExtents();
}

// Target of the report callback: the count shows that it ran exactly once, and the last report is
// kept for the checks.
struct Reported {
    int calls = 0;
    ResizeFeedbackReport report;
};

TEST(AngularDimensionFeedback, HandleMovesDrawOnTheRecordingContext)
{
    DimServices services;
    DimLayer layer;
    CQLAngularDim d;
    SetUpLaidOut(d, layer);
    // Copy of the state before any feedback, compared at the end.
    const CQLAngularDim before(d);
    const double toDegrees = 180 / 3.14159265358979;
    // Moving the arc end 10 outwards takes the radius from 30 to 40 and leaves the sweep. Moving
    // the text to 70 degrees, past the line at 50, leaves both. The option flips to the other
    // side, 360 - 40 = 320.
    struct Case {
        int16_t handle;
        CoordPoint offset;
        bool option;
        float radius, sweep;
    };
    // The arc end moved out by 10 along its ray; the text moved along the arc; the other side.
    for (const Case& c :
        {Case {3, At(10, 10), false, 40, 40}, Case {10, At(30, 70) - At(30, 30), false, 30, 40},
            Case {5, CoordPoint(1, 1), true, 30, 320}}) {
        SCOPED_TRACE(c.handle);
        RecordingGraphicsContext context;
        ScaledQuartzIS is(context, 1);
        ResizeFeedbackParams feedback;
        feedback.fShape = &d;
        feedback.fHandle = c.handle;
        feedback.fOffset = c.offset;
        feedback.fOption = c.option;
        feedback.fImagingSystem = &is;
        d.DrawResizeFeedback(&feedback);
        EXPECT_EQ(feedback.fDrawn, 1);
        const auto arcs = CallsNamed(context, "AddArc");
        ASSERT_FALSE(arcs.empty());
        EXPECT_NEAR(arcs[0].args[2], c.radius, 1e-2);
        // The absolute difference of the two end angles, so the direction of drawing does not
        // matter.
        EXPECT_NEAR(std::fabs(arcs[0].args[4] - arcs[0].args[3]) * toDegrees, c.sweep, 1e-2);
    }
    // Only drawn: the dimension keeps its layout.
    EXPECT_EQ(d.fRadius, before.fRadius);
    EXPECT_EQ(d.fAnchor.GetCoordPoint(), before.fAnchor.GetCoordPoint());

    // The size palette's form reports the angle and the radius instead of drawing.
    Reported got;
    ResizeFeedbackParams feedback;
    feedback.fHandle = 4;
    // Along the ray at 50 degrees by 5, where the second arc end lies: the angle stays 40 and the
    // radius becomes 30 + 5 = 35.
    feedback.fOffset = At(5, 50);
    feedback.fCallbackMode = 1;
    // Comes back as the callback's first argument, so the lambda needs no capture.
    feedback.fUserData = &got;
    feedback.fCallback = [](void* user, const ResizeFeedbackReport& r) {
        auto* out = static_cast<Reported*>(user);
        ++out->calls;
        out->report = r;
    };
    d.DrawResizeFeedback(&feedback);
    EXPECT_EQ(got.calls, 1);
    EXPECT_EQ(got.report.fKind, 72);
    ASSERT_EQ(got.report.fValueCount, 2u);
    EXPECT_NEAR(got.report.fValues[0], 40, 1e-3);
    EXPECT_NEAR(got.report.fValues[1], 35, 1e-3);
    // Nowhere to draw: nothing.
    ResizeFeedbackParams nowhere;
    // With neither an imaging system nor a callback, the call returns without drawing and the
    // drawn mark stays 0.
    nowhere.fHandle = 3;
    d.DrawResizeFeedback(&nowhere);
    EXPECT_EQ(nowhere.fDrawn, 0);
}

TEST(AngularDimension, FontChangesRefitTheTextRectangle)
{
    DimServices services;
    DimLayer layer;
    CQLAngularDim d;
    SetUpLaidOut(d, layer);
    // Reads the rectangle anew at each call, so the same expression serves before and after the
    // font changes.
    const auto height = [&] { return d.fTextRect.bottom - d.fTextRect.top; };
    const float small = height();
    ASSERT_GT(small, 0);
    // No rebuild is called here: setting the size has to refit the rectangle by itself.
    d.SetFontSizes({20});
    const float big = height();
    EXPECT_GT(big, small * 1.5f);
    // The rectangle grows about the anchor, not from its top edge.
    EXPECT_NEAR((d.fTextRect.top + d.fTextRect.bottom) / 2, d.fAnchor.GetCoordPoint().v, 1e-3);
    // Smaller v is higher up, so the extents must reach at least as high as the enlarged text.
    EXPECT_LE(d.GetExtents().top, d.fTextRect.top);

    CQLAngularDim other;
    other.fFontName = "DejaVu Sans";
    other.fFontSize = 10;
    std::unique_ptr<DataWrapper> font = other.CopyStyledText();
    // Takes over the size of 10 from the other dimension, which brings the height back to the
    // first one. The wrapper is only lent and is freed by the smart pointer.
    d.ReplaceStyledText(font.get(), false);
    EXPECT_NEAR(height(), small, 1e-3);
}

TEST(AngularDimension, UnitChangeConvertsTheStandardsOfAngularAndCentreMarks)
{
    DimServices services;
    DimLayer layer;
    const EditingHooks saved = GetEditingHooks();
    InstallDimensionEditingHooks();
    CQLAngularDim angular;
    SetUpLaidOut(angular, layer);
    InitDimStd(angular.fStandard, true);
    CQLCenterDim mark;
    mark.SetSurfaceManager(&layer);
    InitDimStd(mark.fStandard, true);
    // The casts give both elements one type, without which the braced list could not be used in
    // the loop.
    for (CQLAssocDim* d : {static_cast<CQLAssocDim*>(&angular), static_cast<CQLAssocDim*>(&mark)}) {
        SCOPED_TRACE(d->fShapeType);
        EXPECT_EQ(GetEditingHooks().fChangeDimUnits(d, nullptr, 0), 0);
        EXPECT_EQ(d->fStandard.dsType, DimStd::kMetric);
        EXPECT_EQ(d->fStandard.dsWitnessExt, 3);
    }
    // The layer's own unit is changed first, so that layer and argument agree when the hook runs.
    layer.fUnitCode = 1027;
    for (CQLAssocDim* d : {static_cast<CQLAssocDim*>(&angular), static_cast<CQLAssocDim*>(&mark)}) {
        SCOPED_TRACE(d->fShapeType);
        EXPECT_EQ(GetEditingHooks().fChangeDimUnits(d, nullptr, 1027), 0);
        EXPECT_EQ(d->fStandard.dsType, DimStd::kEnglish);
        // The lengths in the standard are converted along with its type: 3 millimetres become 3 /
        // 25.4, about 0.118 inch.
        EXPECT_NEAR(d->fStandard.dsWitnessExt, 3 / 25.4, 1e-9);
    }
    SetEditingHooks(saved);
}
} // namespace
