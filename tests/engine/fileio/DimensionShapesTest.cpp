/*
 * Drives dimension shapes through creation, editing, undo, streaming and linking, with the
 * dimension services installed for the length of each test. Shapes go into a layer, and dimensions
 * are laid out from a sketch block and linked to the points they measure. Edits are sent through
 * the undo bridge as resize records, so the linked dimension must refit both when a line moves and
 * when the move is undone. Other tests write shapes to a memory stream and read them back through
 * the shape factory, or rebuild links from records. Points are written as P(v, h), the vertical
 * coordinate first.
 */
#include "engine/actions/EditTestSupport.h"

#include "engine/actions/DragAction.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/core/CQLPObserver.h"
#include "engine/dimensions/AngDimSketchPB.h"
#include "engine/dimensions/ArcDimPoint.h"
#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/CQLDimShape.h"
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/CQLMeasureShape.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/LineDimSketchPB.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocSettings.h"
#include "engine/document/StdFrame.h"
#include "engine/fileio/ShapeFactory.h"
#include "engine/geometry/Angles.h"
#include "engine/imaging/ScaledQuartzIS.h"
#include "engine/shapes/AngularDimPoint.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/PerpDimPoint.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeTestSupport.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/ResizeUndoInfo.h"
#include "platform/foundation/RecordingUndoManager.h"
#include "platform/graphics/RecordingGraphicsContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace edit_test;

namespace {

// The dimension side installed as the program does, put back afterwards.
class DimensionShapes : public ::testing::Test {
protected:
    // The current services and hooks are saved in the initializer list, before the body replaces
    // them.
    DimensionShapes()
        : fSaved(GetDimensionLayerServices())
        , fSavedHooks(GetEditingHooks())
    {
        InstallDimensionLayerServices();
        // The tests run no event loop, so undo groups must not depend on one.
        fUndo->setGroupsByEvent(false);
    }
    // These settings are process-wide. The line text query has no saved value and is simply
    // cleared.
    ~DimensionShapes() override
    {
        SetDimensionLayerServices(fSaved);
        SetEditingHooks(fSavedHooks);
        SetDimensionLineTextQuery(nullptr);
    }

    // The extension is twice the gap; the witness line check further down relies on this
    // proportion.
    DimStd Standard()
    {
        DimStd s;
        s.dsType = DimStd::kMetric;
        s.dsWitnessExt = 2;
        s.dsWitnessLineGap = 1;
        s.dsDimDimTextGap = 1;
        s.dsLeaderLen = 5;
        s.dsOutsideLineLen = 4;
        return s;
    }

    // An aligned dimension of the line on the layer, linked to its ends.
    CQLLineDim* Measure(Layer& layer, CQLLineShape* line)
    {
        LineDimSketchPB block;
        block.fID = 67;
        block.fStandard = Standard();
        block.fFormat.fArrowsInside = 1;
        block.fFormat.fWitnessLines = 1;
        block.fFontName = "DejaVu Sans";
        block.fFontSize = 10;
        block.fFirstPoint = line->GetShapePoint(0);
        block.fSecondPoint = line->GetShapePoint(1);
        // The location lies 30 above a line drawn along v = 0, halfway along a length of 100.
        block.fLocation = CoordPoint(-30, 50);
        // The layout fills in the block from the points above, so it must run before the shape is
        // built from that block.
        LayoutAligned(block, &layer);
        CQLLineDim* d = NewLinearDimension(block, &layer, true);
        d->RecalcExtents();
        return d;
    }

    DimensionLayerServices fSaved;
    EditingHooks fSavedHooks;
    // Declared before the bridge, which is constructed from it and is destroyed first.
    std::shared_ptr<RecordingUndoManager> fUndo = std::make_shared<RecordingUndoManager>();
    std::unique_ptr<CUndoManager> fBridge = std::make_unique<CUndoManager>(fUndo);
};

TEST_F(DimensionShapes, PlainLineKindIsWrittenAsALine)
{
    CQLDimShape line;
    line.fShapeType = 1;
    line.fPoints[0] = DBPoint(P(1, 2), 129, 0);
    line.fPoints[1] = DBPoint(P(3, 4), 129, 0);
    line.fLength = 7;
    ShapeIdentityScope scope;
    QLMemoryStream out;
    line.WriteToStream(&out);
    // Writing may use another type in the record but must leave the shape itself at type 1.
    EXPECT_EQ(line.fShapeType, 1);
    const CoordPoint a = P(1, 2), b = P(3, 4);
    CQLLineShape plain(&a, &b, nullptr, 0);
    plain.fShapeType = 257;
    plain.fPoints[0].SetType(129);
    plain.fPoints[1].SetType(129);
    QLMemoryStream expected;
    plain.WriteToStream(&expected);
    // Equal record sizes show that the length of 7 adds nothing to the stream.
    EXPECT_EQ(shape_test::StreamBytes(out).size(), shape_test::StreamBytes(expected).size());

    QLMemoryStream in = shape_test::StreamOf(shape_test::StreamBytes(out));
    in.SetMarker(12, kFromStart);
    // The type is passed as an argument and reading starts at offset 12. The record comes back as
    // a plain line of type 1, no longer a dimension line.
    std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 257, NoTextCallback()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(dynamic_cast<CQLDimShape*>(read.get()), nullptr);
    EXPECT_EQ(read->fShapeType, 1);
    EXPECT_EQ(read->GetShapePoint(1), P(3, 4));
}

TEST_F(DimensionShapes, DimensionLineRecordKeepsItsFieldsAndText)
{
    EditLayer layer;
    auto* line = new CQLDimShape();
    line->fPoints[0] = DBPoint(P(0, 0), 129, 0);
    line->fPoints[1] = DBPoint(P(0, 300), 129, 0);
    line->fFlags = CQLDimShape::kKeepTextAtMidpoint;
    auto* text = new CQLDimStr();
    text->fFontName = "DejaVu Sans";
    text->fFontSize = 10;
    // Line and text point at each other; both directions have to be set before UpdateDimStr can
    // measure and place the text.
    text->fTarget = line;
    line->fDimStr = text;
    layer.Add(line);
    layer.Add(text);
    CQLDimShape::UpdateDimStr(&layer, line);
    EXPECT_EQ(line->fLength, 300);
    // The line runs from h = 0 to 300 and the flag holds the text at its midpoint, 150.
    EXPECT_EQ(text->fAnchor.GetCoordPoint(), P(0, 150));
    EXPECT_FALSE(text->fText.empty());
    EXPECT_EQ(QueryDimensionLineText(line), text);

    ShapeIdentityScope scope;
    QLMemoryStream out;
    line->WriteData(&out);
    QLMemoryStream in = shape_test::StreamOf(shape_test::StreamBytes(out));
    in.SetMarker(12, kFromStart);
    std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 90, NoTextCallback()));
    auto* back = dynamic_cast<CQLDimShape*>(read.get());
    ASSERT_NE(back, nullptr);
    // The reader must consume the whole record, or a shape stored after it would be read from the
    // wrong place.
    EXPECT_EQ(in.GetMarker(), in.GetLength());
    EXPECT_EQ(back->fFlags, 1);
    EXPECT_EQ(back->fLength, 300);
    EXPECT_EQ(back->fDimStr, nullptr); // only the identity until the reader resolves it
    // Identities are valid inside the scope opened before writing, so the comparison is made while
    // it is still open.
    EXPECT_EQ(uint64_t(back->fTextIdentity), ShapeIdentityScope::IdentityOf(text));

    // Without a text every edit leaves the length alone.
    CQLDimShape bare;
    bare.fPoints[1] = DBPoint(P(0, 10), 129, 0);
    bare.fLength = 5;
    CQLDimShape::UpdateDimStr(&layer, &bare);
    bare.MirrorAcrossLine(P(0, 0), P(10, 0));
    EXPECT_EQ(bare.fLength, 5);
}

TEST_F(DimensionShapes, CloningAGroupRetargetsTheNewText)
{
    EditLayer layer;
    auto* line = new CQLDimShape();
    line->fPoints[0] = DBPoint(P(0, 0), 129, 0);
    line->fPoints[1] = DBPoint(P(0, 100), 129, 0);
    auto* text = new CQLDimStr();
    text->fFontName = "DejaVu Sans";
    text->fFontSize = 10;
    text->fTarget = line;
    line->fDimStr = text;
    auto* group = new CQLGroupShape();
    group->AddShape(line);
    group->AddShape(text);
    layer.Add(group);
    // Both orders of the children are tried: whichever is copied first has a partner that does not
    // exist yet, so the link can be completed only with the second copy.
    for (bool textFirst : {false, true}) {
        if (textFirst) {
            group->SetShape(0, text);
            group->SetShape(1, line);
        }
        DuplicateParams params;
        params.fOffset = P(10, 10);
        // The copy stays out of the layer, so the test owns it and has to free its children.
        params.fDoNotAdd = 1;
        DuplicateAction duplicate(&layer, &layer, params);
        std::unique_ptr<CQLShape> copy(group->Clone(&duplicate));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetShapeCount(), 2);
        CQLDimShape* newLine = nullptr;
        CQLDimStr* newText = nullptr;
        for (long i = 0; i < 2; ++i) {
            if (auto* l = dynamic_cast<CQLDimShape*>(copy->GetShape(i)))
                newLine = l;
            if (auto* t = dynamic_cast<CQLDimStr*>(copy->GetShape(i)))
                newText = t;
        }
        ASSERT_NE(newLine, nullptr) << textFirst;
        ASSERT_NE(newText, nullptr) << textFirst;
        EXPECT_NE(newLine, line);
        EXPECT_NE(newText, text);
        EXPECT_EQ(newLine->fDimStr, newText);
        EXPECT_EQ(newText->fTarget, newLine);
        EXPECT_EQ(newText->GetOwner(), copy.get());
        // The end at (0, 100) moves by the duplicate offset of (10, 10).
        EXPECT_EQ(newLine->GetShapePoint(1), P(10, 110));
        // Retargeting must change the copies only; the source line still points at its own text.
        EXPECT_EQ(line->fDimStr, text);
        // The children are deleted by hand, and the count is then set to zero so the group keeps
        // no pointers to them.
        for (long i = 0; i < 2; ++i)
            delete copy->GetShape(i);
        copy->SetShapeCount(0);
    }
    // The source group stays in the layer, so it is emptied before its two children are deleted.
    group->SetShapeCount(0);
    delete line;
    delete text;
}

TEST_F(DimensionShapes, DraggingALineTextMovesTheRightAnchor)
{
    EditLayer layer;
    auto* line = new CQLDimShape();
    line->fPoints[0] = DBPoint(P(0, 0), 129, 0);
    line->fPoints[1] = DBPoint(P(0, 100), 129, 0);
    auto* text = new CQLDimStr();
    text->fFontName = "DejaVu Sans";
    text->fFontSize = 10;
    text->fTarget = line;
    text->fAnchor.SetCoordPoint(P(0, 50));
    line->fDimStr = text;
    layer.Add(line);
    layer.Add(text);
    // Not tied: the anchor moves.
    DragAction drag(&layer, P(5, 7));
    // Without the tie flag the drag is added straight to the anchor: (0, 50) + (5, 7) = (5, 57).
    drag.ApplyToShape(text);
    EXPECT_EQ(text->fAnchor.GetCoordPoint(), P(5, 57));
    // Tied, the line not selected: the offset moves; a label drag of the line moves both.
    text->fDimFlags = int16_t(text->fDimFlags | 0x0001);
    drag.ApplyToShape(text);
    EXPECT_EQ(text->fAnchor.GetCoordPoint(), P(5, 57));
    EXPECT_EQ(text->fOffset.GetCoordPoint(), P(5, 7));
    drag.fLabelDrag = 1;
    drag.ApplyToShape(line);
    // The anchor gains the drag and the offset loses it: (5, 57) becomes (10, 64) while (5, 7)
    // returns to zero. The line's own points stay where they are.
    EXPECT_EQ(text->fAnchor.GetCoordPoint(), P(10, 64));
    EXPECT_EQ(text->fOffset.GetCoordPoint(), P(0, 0));
    EXPECT_EQ(line->GetShapePoint(1), P(0, 100));
}

TEST_F(DimensionShapes, MeasureLineDrawsItsArrowAtPlainSize)
{
    LongLineSkPBlock block;
    block.fStart = P(0, 0);
    block.fEnd = P(0, 200);
    block.fPenModel = PenModel(1, 2, 0.0f, 1.0f);
    block.fPenModel.SetEndCap2(1);
    RecordingGraphicsContext plainContext, bigContext;
    ScaledQuartzIS plainIs(plainContext, 1), bigIs(bigContext, 1);
    CQLMeasureShape plain(&block);
    plain.Redraw(&plainIs, nullptr, nullptr);
    // Doubling the cap ratio must not show in the drawing, so the two recordings are compared call
    // by call.
    block.fPenModel.SetEndCap2Ratio(2.0f);
    CQLMeasureShape big(&block);
    EXPECT_EQ(big.fLength, 0);
    EXPECT_EQ(big.fDimStr, nullptr);
    big.Redraw(&bigIs, nullptr, nullptr);
    // A fatal check, as the loop below uses one index for both recordings.
    ASSERT_EQ(plainContext.Calls().size(), bigContext.Calls().size());
    for (size_t i = 0; i < plainContext.Calls().size(); ++i)
        EXPECT_EQ(plainContext.Calls()[i].elements, bigContext.Calls()[i].elements) << i;
    // The stroke reaches the very end point.
    bool reachesEnd = false;
    // Looks for a stroke of two path elements whose second point is within 1 of h = 200; a line
    // cut short to make room for the arrow would fail.
    for (const RecordedCall& call : plainContext.Calls())
        if (call.name == "StrokePath" && call.elements.size() == 2
            && std::fabs(call.elements[1].points[0].x - 200) < 1)
            reachesEnd = true;
    EXPECT_TRUE(reachesEnd);
    // A null block is allowed and gives a line with its points at the origin.
    CQLMeasureShape none(nullptr);
    EXPECT_EQ(none.GetShapePoint(1), P(0, 0));
}

TEST_F(DimensionShapes, MovedLineRefitsItsDimensionAndUndoPutsItBack)
{
    EditLayer layer;
    CQLLineShape* line = NewLine(0, 0, 0, 100);
    layer.Add(line);
    CQLLineDim* d = Measure(layer, line);
    layer.Add(d);
    const std::string before = d->fText;
    EXPECT_EQ(d->fValue, 100);
    // Moves the line's point by handle 2, not the dimension. The dimension changes only because
    // its second point is linked to that end.
    fBridge->PerformUndoInfo(new ResizeUndoInfo(&layer, line, 2, P(0, 50), 0, 1, 1, 0, nullptr));
    EXPECT_EQ(line->GetShapePoint(1), P(0, 150));
    EXPECT_EQ(d->fPoints[1].GetCoordPoint(), P(0, 150));
    EXPECT_EQ(d->fValue, 150);
    // Point 8 belongs to the laid out dimension, so this shows that the geometry was refitted
    // along with the value.
    EXPECT_NEAR(d->fPoints[8].GetCoordPoint().h, 150, 0.01);
    EXPECT_NE(d->fText, before);
    fUndo->undo();
    EXPECT_EQ(d->fPoints[1].GetCoordPoint(), P(0, 100));
    EXPECT_EQ(d->fValue, 100);
    EXPECT_NEAR(d->fPoints[8].GetCoordPoint().h, 100, 0.01);
    // The text has to return exactly, not merely the number behind it.
    EXPECT_EQ(d->fText, before);
}

TEST_F(DimensionShapes, PerpendicularDimensionStandsOnItsReferenceSegment)
{
    EditLayer layer;
    CQLLineShape* line = NewLine(0, 0, 0, 100);
    layer.Add(line);
    CQLLineShape* other = NewLine(40, 50, 80, 50);
    layer.Add(other);
    LineDimSketchPB block;
    block.fID = 68;
    block.fStandard = Standard();
    block.fFormat.fWitnessLines = 1;
    block.fFontName = "DejaVu Sans";
    block.fFontSize = 10;
    // The first point lies on the reference line, between its ends at h = 0 and h = 100.
    block.fFirstPoint = P(0, 30);
    block.fSecondPoint = other->GetShapePoint(0);
    block.fLocation = P(20, 60);
    block.fRefShape = line;
    // No end index: the closing segment, from the last vertex back to the first.
    block.fRefIndex = 0;
    LayoutAligned(block, &layer);
    CQLLineDim* d = NewLinearDimension(block, &layer, true);
    layer.Add(d);
    // The foot of the perpendicular has its own kind of linked point, hosted by the dimension and
    // resting on both ends of the reference segment.
    auto* foot = dynamic_cast<PerpDimPoint*>(d->fPoints[0].GetLinkedPoint());
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->GetHost(), d);
    // With index 0 the segment runs from vertex 1 back to vertex 0, so the two ends appear in
    // reverse order.
    EXPECT_EQ(foot->GetFirstLineDBPoint(), line->GetShapeDBPoint(1));
    EXPECT_EQ(foot->GetSecondLineDBPoint(), line->GetShapeDBPoint(0));
    // The measured end shares its link with the vertex it stands on.
    ASSERT_NE(d->fPoints[1].GetLinkedPoint(), nullptr);
    EXPECT_EQ(d->fPoints[1].GetLinkedPoint(), other->GetShapeDBPoint(0)->GetLinkedPoint());
}

TEST_F(DimensionShapes, AngularDimensionFollowsTheLinesItMeasures)
{
    EditLayer layer;
    CQLLineShape* first = NewLine(0, 0, 0, 100);
    CQLLineShape* second = NewLine(0, 0, -100, 0);
    layer.Add(first);
    layer.Add(second);
    AngDimSketchPB block;
    block.fStandard = Standard();
    block.fFormat.fArrowsInside = true;
    block.SetupFromPoints(P(0, 100), P(-100, 0), P(-30, 30), P(0, 0), &layer);
    block.fLineShape1 = first;
    block.fLineShape2 = second;
    // Each measured side is named by two vertex numbers, here from point 0 to point 1 of its line.
    block.fLineVertexA[0] = block.fLineVertexA[1] = 0;
    block.fLineVertexB[0] = block.fLineVertexB[1] = 1;
    CQLAngularDim* d = NewAngularDimension(block, &layer, true);
    layer.Add(d);
    // Both line points need a link of the angular kind, or the dimension would not follow the
    // lines.
    ASSERT_NE(dynamic_cast<AngularDimPoint*>(d->fLinePoint1.GetLinkedPoint()), nullptr);
    ASSERT_NE(dynamic_cast<AngularDimPoint*>(d->fLinePoint2.GetLinkedPoint()), nullptr);
    EXPECT_NEAR(d->fValue, 90, 1e-3);

    // The second line turns to 45 degrees from the first: the dimension refits, and undo
    // puts it back.
    fBridge->PerformUndoInfo(new ResizeUndoInfo(&layer, second, 2, P(0, 100), 0, 1, 1, 0, nullptr));
    EXPECT_EQ(second->GetShapePoint(1), P(-100, 100));
    EXPECT_NEAR(d->fValue, 45, 1e-3);
    EXPECT_EQ(d->fVertex.GetCoordPoint(), P(0, 0));
    fUndo->undo();
    EXPECT_NEAR(d->fValue, 90, 1e-3);
}

// Lines from the origin along +h and -v, anchor on the bisector at radius 30 * sqrt(2).
CQLAngularDim* RightAngle(
    Layer& layer, const DimStd& standard, CQLShape* first = nullptr, CQLShape* second = nullptr)
{
    AngDimSketchPB block;
    block.fStandard = standard;
    block.fFormat.fArrowsInside = true;
    block.fFormat.fWitnessLines = true;
    block.fFontName = "DejaVu Sans";
    block.fFontSize = 10;
    // The arguments are a point on each line, the text location and the vertex.
    block.SetupFromPoints(P(0, 100), P(-100, 0), P(-30, 30), P(0, 0), &layer);
    block.fLineShape1 = first;
    block.fLineShape2 = second;
    block.fLineVertexA[0] = block.fLineVertexA[1] = 0;
    block.fLineVertexB[0] = block.fLineVertexB[1] = 1;
    // Links are made only when both shapes are given; otherwise the dimension stands free and its
    // line points can be dragged.
    return NewAngularDimension(block, &layer, first && second);
}

float Distance(const CoordPoint& a, const CoordPoint& b)
{
    return float(std::hypot(a.v - b.v, a.h - b.h));
}

TEST_F(DimensionShapes, AngularHandlesResizeAndUndoPutsThemBack)
{
    EditLayer layer;
    CQLAngularDim* d = RightAngle(layer, Standard());
    layer.Add(d);
    const float radius = d->fRadius;
    const CoordPoint anchor = d->fAnchor.GetCoordPoint();
    ASSERT_NEAR(radius, 30 * std::sqrt(2.0f), 1e-3);

    // The arc end dragged off its ray: the radius becomes its distance from the vertex and the
    // anchor keeps its direction.
    fBridge->PerformUndoInfo(new ResizeUndoInfo(&layer, d, 3, P(-10, 20), 0, 1, 1, 0, nullptr));
    const float wanted = std::hypot(10.0f, radius + 20);
    EXPECT_NEAR(d->fRadius, wanted, 1e-3);
    EXPECT_NEAR(d->fArcEnd1.GetCoordPoint().h, wanted, 1e-3);
    // The arc end takes the new distance but goes back to its ray, where v is 0.
    EXPECT_NEAR(d->fArcEnd1.GetCoordPoint().v, 0, 1e-3);
    EXPECT_NEAR(Distance(d->fAnchor.GetCoordPoint(), P(0, 0)), wanted, 1e-3);
    // On the bisector v and h have equal size and opposite signs.
    EXPECT_NEAR(d->fAnchor.GetCoordPoint().v, -d->fAnchor.GetCoordPoint().h, 1e-3);
    EXPECT_NEAR(d->fValue, 90, 1e-4);
    EXPECT_GE(d->GetExtents().right, wanted);

    // The record keeps the new radius and anchor.
    {
        ShapeIdentityScope scope;
        QLMemoryStream out;
        d->WriteToStream(&out);
        QLMemoryStream in = shape_test::StreamOf(shape_test::StreamBytes(out));
        in.SetMarker(12, kFromStart);
        std::unique_ptr<CQLShape> read(CreateShapeObjectFromStream(&in, 72, NoTextCallback()));
        auto* back = dynamic_cast<CQLAngularDim*>(read.get());
        ASSERT_NE(back, nullptr);
        // The record holds no finished geometry: the layer has to be set first and the arc rebuilt
        // before its values are compared.
        back->SetSurfaceManager(&layer);
        CQLAngularDim::RebuildGeometry(back);
        EXPECT_NEAR(back->fRadius, wanted, 1e-3);
        EXPECT_EQ(back->fAnchor.GetCoordPoint(), d->fAnchor.GetCoordPoint());
        EXPECT_NEAR(back->fValue, 90, 1e-4);
    }

    // Undo and redo come back to the same places, though the drag was not along the ray.
    fUndo->undo();
    EXPECT_NEAR(d->fRadius, radius, 1e-3);
    EXPECT_NEAR(d->fAnchor.GetCoordPoint().v, anchor.v, 1e-3);
    EXPECT_NEAR(d->fAnchor.GetCoordPoint().h, anchor.h, 1e-3);
    // Redo starts from the restored state and must reach the same radius as the first drag.
    fUndo->redo();
    EXPECT_NEAR(d->fRadius, wanted, 1e-3);

    // The text slides along the arc at the radius, and its box goes with it.
    const CoordPoint before = d->fAnchor.GetCoordPoint();
    const CoordPoint target = before + P(-20, -40);
    // Handle 10 is the text. Only the direction of the drop point counts: the anchor takes its
    // angle and stays at the radius.
    fBridge->PerformUndoInfo(new ResizeUndoInfo(&layer, d, 10, P(-20, -40), 0, 1, 1, 0, nullptr));
    const CoordPoint moved = d->fAnchor.GetCoordPoint();
    EXPECT_NEAR(Distance(moved, P(0, 0)), wanted, 1e-3);
    EXPECT_NEAR(PointAngle(moved), PointAngle(target), 1e-3);
    EXPECT_NEAR(d->fRadius, wanted, 1e-3);
    EXPECT_NEAR((d->fTextRect.left + d->fTextRect.right) / 2, moved.h, 1e-3);
    EXPECT_NEAR(d->fValue, 90, 1e-4);
    fUndo->undo();
    EXPECT_NEAR(d->fAnchor.GetCoordPoint().v, before.v, 1e-3);
    EXPECT_NEAR(d->fAnchor.GetCoordPoint().h, before.h, 1e-3);

    // A line point handle turns the line: the value follows.
    fBridge->PerformUndoInfo(new ResizeUndoInfo(&layer, d, 2, P(0, 100), 0, 1, 1, 0, nullptr));
    EXPECT_EQ(d->fLinePoint2.GetCoordPoint(), P(-100, 100));
    EXPECT_NEAR(d->fValue, 45, 1e-4);
    fUndo->undo();
    EXPECT_EQ(d->fLinePoint2.GetCoordPoint(), P(-100, 0));
    EXPECT_NEAR(d->fValue, 90, 1e-4);
}

TEST_F(DimensionShapes, LinkedAngularKeepsItsLinePointsAndOptionTakesTheOtherSide)
{
    EditLayer layer;
    CQLLineShape* first = NewLine(0, 0, 0, 100);
    CQLLineShape* second = NewLine(0, 0, -100, 0);
    layer.Add(first);
    layer.Add(second);
    CQLAngularDim* d = RightAngle(layer, Standard(), first, second);
    layer.Add(d);
    ASSERT_NE(d->fLinePoint1.GetLinkedPoint(), nullptr);
    const CoordPoint linePoint = d->fLinePoint1.GetCoordPoint();

    // The handles of linked line points neither draw nor resize.
    ResizeAction action(&layer);
    action.fParams.fHandle = 1;
    action.fParams.fOffset = P(5, 5);
    // A refused resize returns false and must leave the point alone, since its position belongs to
    // the line it is linked to.
    EXPECT_FALSE(d->Resize(&action));
    EXPECT_EQ(d->fLinePoint1.GetCoordPoint(), linePoint);
    RecordingGraphicsContext context;
    ScaledQuartzIS is(context, 1);
    ResizeFeedbackParams feedback;
    feedback.fHandle = 2;
    feedback.fOffset = P(5, 5);
    feedback.fImagingSystem = &is;
    d->DrawResizeFeedback(&feedback);
    // The feedback count stays at zero as well, so the caller can tell that nothing was drawn.
    EXPECT_EQ(feedback.fDrawn, 0);
    EXPECT_TRUE(context.Calls().empty());

    // With Option the text handle measures the other side; undo takes it back.
    fBridge->PerformUndoInfo(new ResizeUndoInfo(&layer, d, 10, P(-1, 1), 0, 1, 1, 1, nullptr));
    EXPECT_NEAR(d->fValue, 270, 1e-3);
    // Only the size of the sweep is checked here, as its sign gives the direction of the arc.
    EXPECT_NEAR(std::fabs(d->fArcSweep), 270, 1e-3);
    EXPECT_EQ(d->fLinePoint1.GetCoordPoint().v, 0) << "still on the first line";
    EXPECT_EQ(d->fLinePoint2.GetCoordPoint().h, 0) << "still on the second line";
    fUndo->undo();
    EXPECT_NEAR(d->fValue, 90, 1e-3);
    EXPECT_NEAR(d->fArcSweep, 90, 1e-3);

    // The arc end handle lays the witness lines out from the lines' ends.
    fBridge->PerformUndoInfo(new ResizeUndoInfo(&layer, d, 3, P(0, 100), 0, 1, 1, 0, nullptr));
    const float r = d->fRadius;
    EXPECT_NEAR(r, 30 * std::sqrt(2.0f) + 100, 1e-3);
    // The line ends at 100, inside the arc: the witness line runs from one gap past it to one
    // extension past the arc.
    const float gap = d->fWitness1Start.GetCoordPoint().h - 100;
    EXPECT_GT(gap, 0);
    EXPECT_NEAR(d->fWitness1End.GetCoordPoint().h - r, 2 * gap, 1e-2) << "extension 2, gap 1";
    EXPECT_NEAR(d->fWitness1Start.GetCoordPoint().v, 0, 1e-3);
}

class UnitPosts : public CQLPObserver {
public:
    // The watched dimensions are held as plain pointers and have to outlive the observer.
    explicit UnitPosts(std::vector<CQLLineDim*> watched)
        : fWatched(std::move(watched))
    {
        CQLPNotificationCenter::GetInstance()->AddObserver(
            this, "DBDocumentDimUnitsDidChange", nullptr);
    }
    ~UnitPosts() override
    {
        // Unregisters before the object goes away, or a later post would call a destroyed
        // observer.
        CQLPNotificationCenter::GetInstance()->RemoveObserver(this, nullptr, nullptr);
    }
    void ProcessNotification(const char*, void*, NotificationUserInfo*) override
    {
        ++fPosts;
        // The texts are copied during the post itself: a layer reformatted afterwards would leave
        // its old text here.
        for (CQLLineDim* d : fWatched)
            fTextsAtPost.push_back(d->fText);
    }
    std::vector<CQLLineDim*> fWatched;
    int fPosts = 0;
    std::vector<std::string> fTextsAtPost;
};

TEST_F(DimensionShapes, UnitChangeReformatsEveryLayerThenPostsOnce)
{
    DocSettings settings;
    InitDocumentSettings(settings, nullptr);
    DrawingSize size;
    size.fUnitResolution = 28;
    CDocument document(settings, size, false, false);
    Layer* first = document.GetFirstLayer();
    ASSERT_NE(first, nullptr);
    Layer* second = document.AddNewLayer("Second", false);
    std::vector<CQLLineDim*> dims;
    for (Layer* layer : {first, second}) {
        CQLLineShape* line = NewLine(0, 0, 0, 1000);
        // The line is added before it is measured, and the layer takes both shapes, so the test
        // deletes neither.
        layer->AddShape(line, nullptr, Layer::kAddInFront, true);
        CQLLineDim* d = Measure(*layer, line);
        // Sets format bits on the dimension itself; changing the document's units has to clear
        // them.
        d->fDimFlags = int16_t(d->fDimFlags | 0x0300);
        layer->AddShape(d, nullptr, Layer::kAddInFront, true);
        dims.push_back(d);
    }
    // Puts the document on a known unit first, so that the later change must give a different
    // text.
    CDocument::SetDimensionUnits(&document, 0, 2, false);
    const std::string millimetres = dims[0]->fText;
    // The observer is created after the first change, so only the second one is counted.
    UnitPosts posts(dims);
    CDocument::SetDimensionUnits(&document, 3, 2, false);
    // One post for the whole document, not one for each layer or dimension.
    EXPECT_EQ(posts.fPosts, 1);
    ASSERT_EQ(posts.fTextsAtPost.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(posts.fTextsAtPost[i], millimetres) << i;
        EXPECT_EQ(posts.fTextsAtPost[i], dims[i]->fText);
        // The whole field 0x0F00 has to be zero, not just the two bits set above.
        EXPECT_EQ(dims[i]->fDimFlags & 0x0F00, 0);
    }
    document.Close();
}

TEST_F(DimensionShapes, ArcPointRefusesMovesAndQueuesATidyUp)
{
    EditLayer layer;
    auto* circle = new CQLCircle();
    circle->fPoints[0].SetCoordPoint(P(0, 0));
    layer.Add(circle);
    CQLLineDim* d = new CQLLineDim(69);
    layer.Add(d);
    // The constructor links the new point to the dimension's point 0, so no separate link call is
    // needed.
    auto* point = new ArcDimPoint(d, 0, circle);
    EXPECT_EQ(d->fPoints[0].GetLinkedPoint(), point);
    EXPECT_EQ(point->GetPointType(), kArcDimPointType);
    const CoordPoint at = point->GetPoint();
    // The queue is shared, so the check compares with the count before the move and does not
    // expect an exact total.
    const long queued = CountTidyUpTasks();
    // The position follows from the circle, so a move from outside is refused; the tidy-up task is
    // queued all the same.
    point->SetPoint(P(40, 40), nullptr);
    EXPECT_EQ(point->GetPoint(), at);
    EXPECT_EQ(CountTidyUpTasks(), queued + 1);
    // Queued tasks must not survive the layer and its shapes.
    DiscardTidyUpTasks();
}

TEST_F(DimensionShapes, ArcLinkRecordsAreBuiltInACopyAndReadBack)
{
    EditLayer layer;
    auto* circle = new CQLCircle();
    layer.Add(circle);
    CQLLineDim* d = new CQLLineDim(70);
    layer.Add(d);
    auto* point = new ArcDimPoint(d, 0, circle);
    // A link record names shapes by write index, so the indices are assigned before it is built.
    SetShapeWriteIndex(circle, 0);
    SetShapeWriteIndex(d, 1);
    const uint64_t followers = point->fFollowers.GetCount();
    // Building twice shows that the work is done on a copy: a second pass would otherwise find
    // extra entries or a changed follower count.
    for (int pass = 0; pass < 2; ++pass) {
        std::optional<LinkRecord> record = point->BuildLinkRecord();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->fPointType, kArcDimPointType);
        ASSERT_EQ(record->fEntries.size(), 2u) << pass;
        // The followed shape comes first and the dimension second, the order the reader expects.
        EXPECT_EQ(record->fEntries[0].fShapeIndex, 0);
        EXPECT_EQ(record->fEntries[1].fShapeIndex, 1);
        EXPECT_EQ(point->fFollowers.GetCount(), followers);
    }
    ClearShapeWriteIndices();

    // Records too short to name both shapes, or naming shapes outside the list, are ignored.
    const std::vector<CQLShape*> shapes {circle, d};
    // Removes the link made above, so the null checks that follow really test the ignored records.
    d->fPoints[0].Unlink();
    for (const LinkRecord& bad :
        {LinkRecord {kArcDimPointType, {}}, LinkRecord {kArcDimPointType, {{1, 0, 1}}},
            LinkRecord {kArcDimPointType, {{0, 0, 1}, {5, 0, 1}}}}) {
        ReadArcDimLink(bad, shapes, 7);
        EXPECT_EQ(d->fPoints[0].GetLinkedPoint(), nullptr);
    }
    // The smallest valid record: the circle at index 0, then the dimension at index 1 with its
    // point 0.
    ReadArcDimLink(LinkRecord {kArcDimPointType, {{0, 0, 1}, {1, 0, 1}}}, shapes, 7);
    auto* read = dynamic_cast<ArcDimPoint*>(d->fPoints[0].GetLinkedPoint());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFollowedShape(), circle);
    EXPECT_EQ(read->GetDimension(), d);
    // The one follower is the dimension's own point.
    EXPECT_EQ(read->fFollowers.GetCount(), 1u);
}

TEST_F(DimensionShapes, ArcLinkRecordLinksTheLeadingEntriesAsFollowers)
{
    EditLayer layer;
    auto* circle = new CQLCircle();
    layer.Add(circle);
    CQLLineShape* a = NewLine(0, 0, 0, 10);
    CQLLineShape* b = NewLine(5, 5, 5, 15);
    layer.Add(a);
    layer.Add(b);
    CQLLineDim* d = new CQLLineDim(69);
    layer.Add(d);
    const std::vector<CQLShape*> shapes {circle, d, a, b};
    // Two followers, then the followed circle and the dimension's point 0.
    ReadArcDimLink(
        LinkRecord {kArcDimPointType, {{2, 1, 0}, {3, 0, 0}, {0, 0, 1}, {1, 0, 1}}}, shapes, 7);
    auto* read = dynamic_cast<ArcDimPoint*>(d->fPoints[0].GetLinkedPoint());
    ASSERT_NE(read, nullptr);
    // The two line points and the dimension's own point 0.
    EXPECT_EQ(read->fFollowers.GetCount(), 3u);
    EXPECT_EQ(a->GetShapeDBPoint(1)->GetLinkedPoint(), read);
    EXPECT_EQ(b->GetShapeDBPoint(0)->GetLinkedPoint(), read);
}

TEST_F(DimensionShapes, RadiusArcPointSnapsToTheCircleCentreOnAFollowerMove)
{
    EditLayer layer;
    auto* circle = new CQLCircle();
    circle->fPoints[0].SetCoordPoint(P(20, 30));
    layer.Add(circle);
    CQLLineDim* d = new CQLLineDim(69);
    layer.Add(d);
    auto* point = new ArcDimPoint(d, 0, circle);
    // The old positions differ from the centre at (20, 30), so a result left at them would be
    // noticed.
    const CoordPoint old[2] = {P(0, 0), P(0, 0)};
    point->FollowerMoved(circle->GetShapeDBPoint(0), circle, 0, old);
    // Both stored positions take the circle's centre.
    EXPECT_EQ(point->fPosition[0], P(20, 30));
    EXPECT_EQ(point->fPosition[1], P(20, 30));
    // Discards the queue before the layer's shapes go away.
    DiscardTidyUpTasks();
}

} // namespace
