/*
 * Holds an angular dimension as four defining points (two line points, the anchor and the vertex)
 * plus the arc pieces, witness lines and texts derived from them. Most edits change the defining
 * points and then run RebuildGeometry, which loads an AngDimSketchPB, lays it out and writes it
 * back; RecalcExtents follows to refresh the text and the bounds. TidyUp takes another path: it
 * refits the dimension to two linked lines without the block's full layout. Resizing and its
 * feedback share MoveBlockHandle, so both move a handle by the same code. Angles are in degrees
 * and grow towards smaller v.
 */
#include "engine/dimensions/CQLAngularDim.h"

#include "engine/dimensions/AngDimSketchPB.h"
#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionEditServices.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/CGlobalsManager.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/AngularDimPoint.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/PenExtents.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPointCount = 11;
// Larger sweeps come only from damaged records.
constexpr float kLargestDrawnAngle = 1.0e6f;
constexpr int16_t kTextShownFlag = 0x0002;
// Typed sizes closer than this to the current ones change nothing.
constexpr double kTypedThreshold = 1.0 / 32;
// Typed values beyond this are refused rather than turned into unusable floats.
constexpr double kLargestTypedValue = 1.0e9;

// Halves go up on both sides of zero, so a negative sweep is not cut short by a degree.
int RoundHalfUp(float x)
{
    // For example 90.5 gives 91 and -90.5 gives -90.
    return int(std::floor(x + 0.5f));
}

DBPoint ReadRecordPoint(LStream* stream)
{
    DDBPoint record;
    *stream >> record;
    DBPoint p = FromVertexRecord(record);
    // The linked flag is cleared because the stored bit says nothing about a link object in
    // memory; a point read here starts without it.
    p.SetFlags(record.fFlags & ~DBPoint::kLinkedFlag);
    return p;
}

float ReadFixed(LStream* stream)
{
    return float(stream->ReadFixedAsDouble());
}

void Include(CoordRect& r, const CoordPoint& p)
{
    r.top = std::min(r.top, p.v);
    r.left = std::min(r.left, p.h);
    r.bottom = std::max(r.bottom, p.v);
    r.right = std::max(r.right, p.h);
}

// The piece's end point and the circle's extreme points at the multiples of 90 inside it.
void IncludePiece(
    CoordRect& r, const CoordPoint& vertex, float radius, float circle, float start, float sweep)
{
    Include(r, PointAlong(vertex, radius, start + sweep));
    if (!std::isfinite(start) || !std::isfinite(sweep))
        return;
    // A negative sweep is turned round so that from is the smaller angle: start 100 with sweep -60
    // covers 40 to 100 and takes in the top at 90.
    float from = sweep < 0 ? start + sweep : start;
    float to = sweep < 0 ? start : start + sweep;
    // The steps go beyond 360 because a piece may run over the zero direction: start 300 with
    // sweep 120 ends at 420, and 360 inside it extends the right side.
    for (int a = 0; a <= 630; a += 90) {
        if (a < from || a > to)
            continue;
        switch (a % 360) {
        case 0:
            r.right = std::max(r.right, vertex.h + circle);
            break;
        case 90:
            r.top = std::min(r.top, vertex.v - circle);
            break;
        case 180:
            r.left = std::min(r.left, vertex.h - circle);
            break;
        default:
            r.bottom = std::max(r.bottom, vertex.v + circle);
            break;
        }
    }
}

// m lies within the piece from start over sweep (degrees).
bool AngleInPiece(float m, float start, float sweep)
{
    // m is first brought to the far side of start by one turn if needed. With start 300 and sweep
    // 120, m = 30 becomes 390 and lies within 420, while m = 100 becomes 460 and does not.
    if (sweep > 0)
        return start + sweep >= (m < start ? m + 360 : m);
    // The mirror case: with start 30 and sweep -60, m = 350 becomes -10, which is not below -30
    // and so is inside. A zero sweep accepts only m equal to start.
    return start + sweep <= (m > start ? m - 360 : m);
}

} // namespace

bool WholeDegreeArc(float startAngle, float endAngle, int& start, int& arc)
{
    // The limits also keep the conversion to int in range; start and arc are left unset when the
    // result is false.
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle)
        || std::fabs(startAngle) > kLargestDrawnAngle || std::fabs(endAngle) > kLargestDrawnAngle)
        return false;
    start = RoundHalfUp(startAngle);
    // The difference is rounded, not the two ends, so the length is not off by a degree: 10.4 to
    // 100.6 gives 90, where rounded ends would give 91.
    arc = RoundHalfUp(endAngle - startAngle);
    // Positive arcs are replaced by the one that runs the other way to the same end, so 270
    // becomes -90. A zero arc stays zero.
    if (arc >= 1)
        arc -= 360;
    return true;
}

CQLAngularDim::CQLAngularDim()
{
    fShapeType = 72;
    SetPointTypes();
}

CQLAngularDim::CQLAngularDim(const CQLAngularDim& other)
    : CQLAssocDim(other)
    , fLinePoint1(other.fLinePoint1)
    , fLinePoint2(other.fLinePoint2)
    , fArcEnd1(other.fArcEnd1)
    , fArcEnd2(other.fArcEnd2)
    , fAnchor(other.fAnchor)
    , fReflexMark(other.fReflexMark)
    , fVertex(other.fVertex)
    , fWitness1Start(other.fWitness1Start)
    , fWitness1End(other.fWitness1End)
    , fWitness2Start(other.fWitness2Start)
    , fWitness2End(other.fWitness2End)
    , fRadius(other.fRadius)
    , fArcStart(other.fArcStart)
    , fArcSweep(other.fArcSweep)
    , fArcKind(other.fArcKind)
    , fArc2Start(other.fArc2Start)
    , fArc2Sweep(other.fArc2Sweep)
    , fArc2Kind(other.fArc2Kind)
{
    fAuxValue = other.fAuxValue;
}

CQLAngularDim::CQLAngularDim(LStream* stream, int type)
    : CQLAssocDim(stream, type)
{
    // The points, and then the values below, must be read in the order in which WriteData writes
    // them.
    for (int i = 0; i < kPointCount; ++i)
        *PointAt(i) = ReadRecordPoint(stream);
    double radius = 0, start = 0, sweep = 0, start2 = 0, sweep2 = 0, aux = 0;
    int16_t kind = 0, kind2 = 0;
    // The last value is read only to move the stream past it; WriteData puts a zero there.
    int64_t reserved = 0;
    *stream >> radius >> start >> sweep >> kind >> start2 >> sweep2 >> kind2 >> aux >> reserved;
    fRadius = float(radius);
    fArcStart = StoredAngle(start);
    fArcSweep = StoredAngle(sweep);
    fArcKind = kind;
    fArc2Start = StoredAngle(start2);
    fArc2Sweep = StoredAngle(sweep2);
    fArc2Kind = kind2;
    fAuxValue = aux;
    fShapeType = 72;
}

CQLAngularDim::CQLAngularDim(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLAssocDim(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    for (int i = 0; i < kPointCount; ++i)
        *stream >> *PointAt(i);
    // This form keeps its numbers as fixed-point values and has neither the auxiliary value nor
    // the reserved one, so the former is set to zero.
    fRadius = ReadFixed(stream);
    fArcStart = ReadFixed(stream);
    fArcSweep = ReadFixed(stream);
    *stream >> fArcKind;
    fArc2Start = ReadFixed(stream);
    fArc2Sweep = ReadFixed(stream);
    *stream >> fArc2Kind;
    fAuxValue = 0;
    fShapeType = 72;
}

CQLAngularDim::~CQLAngularDim() = default;

// The order of this table is the order of the points in the stream, so moving an entry changes how
// stored records are read. i must be 0 to 10, as it is not checked.
DBPoint* CQLAngularDim::PointAt(int i)
{
    DBPoint* points[kPointCount] = {&fLinePoint1, &fLinePoint2, &fArcEnd1, &fArcEnd2, &fAnchor,
        &fReflexMark, &fVertex, &fWitness1Start, &fWitness1End, &fWitness2Start, &fWitness2End};
    return points[i];
}

// EnumerateHandles passes these types to its callback along with the points.
void CQLAngularDim::SetPointTypes()
{
    fLinePoint1.SetType(kDefiningPointType);
    fLinePoint2.SetType(kDefiningPointType);
    fAnchor.SetType(kDefiningPointType);
    fVertex.SetType(kVertexPointType);
}

// The reflex choice is kept in the datum flag of a point that takes no part in the datum search
// below, so marking or clearing the datum vertex does not disturb it.
void CQLAngularDim::SetReflexMarked(bool reflex)
{
    const uint8_t flags = fReflexMark.GetFlags();
    fReflexMark.SetFlags(reflex ? flags | DBPoint::kDatumFlag : flags & ~DBPoint::kDatumFlag);
}

// Constructing the block loads the shape and lays it out, and applying it replaces the derived
// points and values. The extents are not updated here, so a caller has to run RecalcExtents
// afterwards. A null dimension is ignored.
void CQLAngularDim::RebuildGeometry(CQLAngularDim* d)
{
    if (!d)
        return;
    AngDimSketchPB block(d);
    block.ApplyToDimension(d);
    d->UpdateToleranceTexts(d->GetSurfaceManager());
}

// --- Points

long CQLAngularDim::GetNumShapePoints()
{
    // Only the two line points are offered as shape points; the vertex and the anchor are reached
    // through handles and the datum methods.
    return 2;
}

DBPoint* CQLAngularDim::GetShapeDBPoint(long i)
{
    // Any index other than 1 gives the first line point, while SetShapeDBPoint ignores indices
    // other than 0 and 1.
    return i == 1 ? &fLinePoint2 : &fLinePoint1;
}

const DBPoint* CQLAngularDim::GetShapeDBPointConst(long i)
{
    return i == 1 ? &fLinePoint2 : &fLinePoint1;
}

void CQLAngularDim::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i == 0)
        fLinePoint1 = point;
    else if (i == 1)
        fLinePoint2 = point;
}

CoordPoint CQLAngularDim::GetRotationCenter()
{
    return fVertex.GetCoordPoint();
}

DBPoint* CQLAngularDim::GetDatumVertex(int*)
{
    return &fLinePoint1;
}

CoordPoint CQLAngularDim::GetDatumCenter(int*)
{
    return fVertex.GetCoordPoint();
}

bool CQLAngularDim::FindDatumVertex(CoordPoint* point, int* kind)
{
    // The kind is filled in even when no datum vertex is found and the result is false.
    if (kind)
        *kind = GetDatumKind();
    for (const DBPoint* p : {&fLinePoint1, &fLinePoint2, &fAnchor, &fVertex}) {
        if (!p->IsDatumVertex())
            continue;
        if (point)
            *point = p->GetCoordPoint();
        return true;
    }
    return false;
}

bool CQLAngularDim::MarkDatumVertex(const CoordPoint& position)
{
    for (DBPoint* p : {&fLinePoint1, &fLinePoint2, &fAnchor, &fVertex}) {
        // The position must match exactly. If several points share it, the first in this order is
        // marked, and marks already set on other points stay.
        if (p->GetCoordPoint() == position) {
            p->SetDatumVertex(true);
            return true;
        }
    }
    return false;
}

void CQLAngularDim::ClearDatumVertex()
{
    for (DBPoint* p : {&fLinePoint1, &fLinePoint2, &fAnchor, &fVertex})
        p->SetDatumVertex(false);
}

void CQLAngularDim::Offset(const CoordPoint& delta)
{
    // A plain shift keeps all lengths and angles, so every point and both text rectangles are
    // moved together and no new layout is needed.
    for (int i = 0; i < kPointCount; ++i)
        PointAt(i)->Offset(delta);
    for (CoordRect* r : {&fTextRect, &fValueRect}) {
        r->top += delta.v;
        r->bottom += delta.v;
        r->left += delta.h;
        r->right += delta.h;
    }
    RecalcExtents();
}

void CQLAngularDim::ScaleGeometry(const LongRatio& ratio, double factor)
{
    // Only the defining points are scaled; the arc ends, witness lines and radius are not touched
    // in this call.
    for (DBPoint* p : {&fLinePoint1, &fLinePoint2, &fAnchor, &fVertex})
        ScaleDBPoint(p, ratio, factor);
}

// Tells whether a mirrored dimension of exactly 180 degrees came out with a different split of its
// arc. Sizes are compared without sign, since mirroring can reverse the direction: 180 with a
// second piece of 40 turning into -180 and -40 is no change, but a second piece of 140 is. Any
// other angle before the move gives false.
bool CQLAngularDim::HalfTurnChanged(const Sweeps& before) const
{
    if (std::fabs(before.sweep) != 180)
        return false;
    const bool had = before.kind2 != 0, has = fArc2Kind != 0;
    if (had != has)
        return true;
    return had
        && (std::fabs(fArcSweep) != 180 || std::fabs(fArc2Sweep) != std::fabs(before.sweep2));
}

void CQLAngularDim::Map(MapAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    if (!action || !services.fMapRects)
        return;
    CoordRect source, destination;
    services.fMapRects(action, &source, &destination);
    // All four points go through the same pair of rectangles before the rebuild, which derives the
    // rest from them.
    for (DBPoint* p : {&fLinePoint1, &fLinePoint2, &fAnchor, &fVertex}) {
        CoordPoint q = p->GetCoordPoint();
        MapPointBetweenRects(q, source, destination);
        p->SetCoordPoint(q);
    }
    RebuildGeometry(this);
    RecalcExtents();
}

bool CQLAngularDim::Flip(FlipAction* action)
{
    // Invalidated before the change and again after it, so that both the old and the new place are
    // redrawn. Without an action the dimension is still rebuilt.
    Invalidate();
    if (action)
        for (DBPoint* p : {&fLinePoint1, &fLinePoint2, &fAnchor, &fVertex})
            *p = MakeFlippedDBPoint(*p, action);
    RebuildGeometry(this);
    RecalcExtents();
    Invalidate();
    return true;
}

void CQLAngularDim::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    // The sweeps have to be saved first, because RebuildGeometry overwrites them.
    const Sweeps before {fArcSweep, fArc2Sweep, fArc2Kind};
    CQLShape::MirrorAcrossLine(a, b);
    for (DBPoint* p : {&fLinePoint1, &fLinePoint2, &fAnchor, &fVertex})
        *p = ReflectDBPoint(*p, a, b);
    RebuildGeometry(this);
    // The first rebuild shows whether the half turn ended up laid out differently; if so, the
    // reflex choice is switched and the layout repeated.
    if (HalfTurnChanged(before)) {
        SetReflexMarked(!IsReflexMarked());
        RebuildGeometry(this);
    }
    RecalcExtents();
}

void CQLAngularDim::Rotate(RotateAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    if (!action || !services.fRotation)
        return;
    TSinCos turn;
    CoordPoint centre;
    int32_t about = 0;
    CSurfaceManager* layer = nullptr;
    services.fRotation(action, &turn, &centre, &about, &layer);
    // The points are turned in the block and not in the shape, so the shape changes only once,
    // when the finished layout is applied.
    AngDimSketchPB block(this);
    auto turned = [&](const CoordPoint& p) {
        CoordPoint out;
        RotatePoint(out, p, turn, centre);
        return out;
    };
    block.fFirstPoint = turned(block.fFirstPoint);
    block.fSecondPoint = turned(block.fSecondPoint);
    block.fLocation = turned(block.fLocation);
    // A vertex at the centre of rotation stays where it is; leaving it out keeps its coordinates
    // exact.
    if (block.fVertex != centre)
        block.fVertex = turned(block.fVertex);
    // The block was laid out for the old directions, so lengths and angles are measured again from
    // the turned points.
    block.Measure(GetSurfaceManager());
    block.ApplyToDimension(this);
    RecalcExtents();
}

CQLShape* CQLAngularDim::Clone(DuplicateAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    const DuplicateParams* params
        = action && services.fCloneParams ? services.fCloneParams(action) : nullptr;
    const CoordPoint offset
        = params && services.fCloneOffset ? services.fCloneOffset(action) : CoordPoint();
    auto* copy = new CQLAngularDim(*this);
    // The copy constructor brought over all points; these four are replaced by scaled and shifted
    // ones, or by plain unlinked ones without parameters. The derived points follow from the
    // rebuild.
    for (DBPoint* p : {&copy->fLinePoint1, &copy->fLinePoint2, &copy->fAnchor, &copy->fVertex})
        *p = params ? ScaleAndOffsetDBPoint(*p, offset, *params) : p->CopyUnlinked();
    CSurfaceManager* layer
        = action && services.fCloneLayer ? services.fCloneLayer(action) : GetSurfaceManager();
    // The layer is set before the rebuild, because the tolerance texts are made with the copy's
    // surface manager.
    if (layer)
        copy->SetSurfaceManager(layer);
    RebuildGeometry(copy);
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

void CQLAngularDim::SetPenWidth(float width)
{
    CQLAssocDim::SetPenWidth(width);
    // The pen width enters the extents, so they are computed again after the layout.
    RebuildGeometry(this);
    RecalcExtents();
}

bool CQLAngularDim::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode)
        return false;
    // The line points are tried before the vertex, so they win where handles lie on top of each
    // other. Modes other than 0 find nothing.
    for (DBPoint* p : {&fLinePoint1, &fLinePoint2, &fVertex})
        if (HitVertex(p, r, hit, -1))
            return true;
    return false;
}

TidyUpTask* CQLAngularDim::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    // The new object is not handed back: the result is null in every case, so a caller cannot use
    // it to reach the task.
    new TidyUpShape(this, vertex, data, value);
    return nullptr;
}

// Refits the dimension to the two lines it is linked to: finds where they meet, picks a direction
// for each, carries the anchor along and lays out both witness lines at the unchanged radius.
// Nothing happens unless both line points are linked through an AngularDimPoint.
void CQLAngularDim::TidyUp(DBPoint*, void*, long)
{
    auto* link1 = dynamic_cast<AngularDimPoint*>(fLinePoint1.GetLinkedPoint());
    auto* link2 = dynamic_cast<AngularDimPoint*>(fLinePoint2.GetLinkedPoint());
    if (!link1 || !link2)
        return;
    CoordPoint ends[2][2];
    {
        // All four line ends are read while the mode saver is alive, before the dimension is
        // changed, so a missing end leaves it as it was.
        LinkedPointModeSaver mode;
        AngularDimPoint* links[2] = {link1, link2};
        for (int i = 0; i < 2; ++i) {
            const DBPoint* a = links[i]->GetFirstLineDBPoint();
            const DBPoint* b = links[i]->GetSecondLineDBPoint();
            if (!a || !b)
                return;
            ends[i][0] = a->GetCoordPoint();
            ends[i][1] = b->GetCoordPoint();
        }
    }
    CoordPoint x;
    const bool met = IntersectLines(ends[0][0], ends[0][1], ends[1][0], ends[1][1], x);
    // Lines that do not meet have no vertex, so the mean of their four ends stands in for it and
    // the sweep is set to zero below.
    if (!met)
        x = CoordPoint((ends[0][0].v + ends[0][1].v + ends[1][0].v + ends[1][1].v) / 4,
            (ends[0][0].h + ends[0][1].h + ends[1][0].h + ends[1][1].h) / 4);
    // Each line points from the new vertex to its farther end (the second on a tie).
    float directions[2];
    for (int i = 0; i < 2; ++i) {
        const bool first = CoordPointDistance(ends[i][0], x) > CoordPointDistance(ends[i][1], x);
        directions[i] = PointAngle((first ? ends[i][0] : ends[i][1]) - x);
    }
    const float a1 = directions[0];
    float g = NormalizeAngle(directions[1] - a1);
    // The dimension stays on its side of 180 degrees. With directions 10 and 300, g is 290; if the
    // old sweep was 50, it becomes -70, and if the old sweep was 270, it stays 290.
    if ((std::fabs(g) < 180) != (std::fabs(fArcSweep) < 180))
        g -= 360;
    const CoordPoint oldVertex = fVertex.GetCoordPoint();
    const CoordPoint anchor = fAnchor.GetCoordPoint();
    const float distance = float(CoordPointDistance(anchor, oldVertex));
    // The anchor keeps its distance from the vertex and its angle from the start of the arc: at 50
    // with the start at 20, a new start of 35 puts it at 65. This has to be worked out before
    // fArcStart and fVertex are replaced.
    const float anchorAngle = PointAngle(anchor - oldVertex) - fArcStart + a1;
    fArcSweep = met ? g : 0;
    fArcStart = a1;
    fVertex.SetCoordPoint(x);
    fAnchor.SetCoordPoint(PointAlong(x, distance, anchorAngle));

    CSurfaceManager* layer = GetSurfaceManager();
    // The standard's gap and extension are converted with the layer's units and divided by the
    // drawing scale; no layer or a scale that is not positive counts as 1.
    const float scale = layer && layer->GetDrawingScale() > 0 ? layer->GetDrawingScale() : 1.0f;
    const int units = DimLayerUnitCode(layer);
    const float gap = DimLengthToScreen(units, float(fStandard.dsWitnessLineGap)) / scale;
    const float ext = DimLengthToScreen(units, float(fStandard.dsWitnessExt)) / scale;
    DBPoint* linePoints[2] = {&fLinePoint1, &fLinePoint2};
    DBPoint* arcEnds[2] = {&fArcEnd1, &fArcEnd2};
    DBPoint* witnessStarts[2] = {&fWitness1Start, &fWitness2Start};
    DBPoint* witnessEnds[2] = {&fWitness1End, &fWitness2End};
    for (int i = 0; i < 2; ++i) {
        CoordPoint arcEnd, reference, start, end;
        AngDimSketchPB::ComputeSegmentWitnessLine(x, fRadius, directions[i], ends[i][0], ends[i][1],
            gap, ext, arcEnd, reference, start, end);
        arcEnds[i]->SetCoordPoint(arcEnd);
        if (LinkedPoint* link = linePoints[i]->GetLinkedPoint())
            link->fPosition[0] = link->fPosition[1] = reference;
        else
            linePoints[i]->SetCoordPoint(reference);
        witnessStarts[i]->SetCoordPoint(start);
        witnessEnds[i]->SetCoordPoint(end);
    }
    // The value is set before the texts and extents are refreshed, because RecalcExtents lays out
    // the text from it.
    fValue = std::fabs(fArcSweep);
    UpdateToleranceTexts(layer);
    RecalcExtents();
    Invalidate();
}

// --- Extents and drawing

void CQLAngularDim::RecalcExtents()
{
    // Besides the bounds, this refreshes the value text, its rectangles and the tolerance texts,
    // so callers run it after every change of the geometry.
    LinkedPointModeSaver mode;
    const float w = fPenModel.GetEffectiveWidth();
    const CoordPoint v = fVertex.GetCoordPoint();
    // The circle that is hit-tested and bounded goes through the anchor; its radius is measured
    // here and not taken from fRadius.
    const float circle = float(CoordPointDistance(fAnchor.GetCoordPoint(), v));
    const CoordPoint end = PointAlong(v, fRadius, fArcStart + fArcSweep);
    // Starting from a point of the arc, and not from a zero rectangle, keeps the origin out of the
    // bounds.
    CoordRect r {end.v, end.h, end.v, end.h};
    IncludePiece(r, v, fRadius, circle, fArcStart, fArcSweep);
    if (fArc2Kind != 0)
        IncludePiece(r, v, fRadius, circle, fArc2Start, fArc2Sweep);
    for (const DBPoint* p : {&fArcEnd1, &fArcEnd2, &fLinePoint1, &fLinePoint2, &fWitness1Start,
             &fWitness1End, &fWitness2Start, &fWitness2End})
        Include(r, p->GetCoordPoint());

    CSurfaceManager* layer = GetSurfaceManager();
    // A default block filled with just what the text needs avoids a new layout of the arcs and
    // witness lines.
    AngDimSketchPB block;
    block.fFormat = fFormat;
    block.fStandard = fStandard;
    block.fFontName = fFontName;
    block.fFontSize = fFontSize;
    // The block's rounding index counts from one, the dimension's from zero.
    block.fRoundOff = int16_t(GetRoundOffIndex() + 1);
    block.fLocation = fAnchor.GetCoordPoint();
    block.fVertex = v;
    block.fValue = float(fValue);
    block.LayoutText(layer);
    fTextRect = block.fTextRect;
    fValueRect = block.fValueRect;
    // An empty result leaves the text the dimension already has.
    if (!block.fText.empty())
        SetDimText(block.fText);
    SetToleranceText1(block.fTolerance1Text);
    SetToleranceText2(block.fTolerance2Text);
    // A rectangle with no height and no width is left out, because its corner would stretch the
    // bounds towards a place where nothing is drawn.
    if (fTextRect.bottom > fTextRect.top || fTextRect.right > fTextRect.left)
        Include(r, CoordPoint(fTextRect.top, fTextRect.left)),
            Include(r, CoordPoint(fTextRect.bottom, fTextRect.right));
    const float scale = layer ? layer->GetDrawingScale() : 1.0f;
    GetTextRectForSurface(1.0f, scale != 0 ? scale : 1.0f);

    // The pen gets half its width at the top and left but the full width at the bottom and right:
    // a width of 4 moves the top by -2 and the bottom by 4.
    r.top -= w / 2;
    r.left -= w / 2;
    r.bottom += w;
    r.right += w;
    CoordRect grown = r;
    InflateRectForPen(&grown, fPenModel, r, scale != 0 ? scale : 1.0f);
    SetExtents(grown);
}

void CQLAngularDim::DrawArcShape(CQLEArcShape* arc, IS* is, RedrawParams* params)
{
    if (!arc || !is)
        return;
    int start = 0, sweep = 0;
    if (!WholeDegreeArc(arc->fStartAngle, arc->fEndAngle, start, sweep))
        return;
    const float radius = arc->GetRadii().h;
    if (!std::isfinite(radius) || radius <= 0)
        return;
    const CoordPoint c = is->ScalePointForOutput(arc->GetCenter());
    // The radius in output units is the distance between two converted points, so it follows
    // whatever scaling the output applies.
    const CoordPoint edge = is->ScalePointForOutput(arc->GetCenter() + CoordPoint(0, radius));
    is->BeginDrawing();
    is->BeginPath();
    // The arc shape counts its angles from the top and AddArc from the right, hence the 90 taken
    // off. A start of 90 with a sweep of -90 is drawn from -90 to 0.
    is->AddArc(0, c.h, c.v, edge.h - c.h, float(start + sweep - 90), float(start - 90));
    const PenModel pen = arc->GetPenModel();
    ApplyPenModel(is, &pen, arc->GetPenStyle(), dynamic_cast<CGlobalsManager*>(GetSurfaceManager()),
        (DimRedrawMode(params) & 4) != 0, false);
    is->EndDrawing();
}

void CQLAngularDim::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const PenModel pen = GetPenModel();
    const int style = GetPenStyle();
    auto* globals = dynamic_cast<CGlobalsManager*>(GetSurfaceManager());
    const bool pattern = (DimRedrawMode(params) & 4) != 0;
    auto stroke = [&](const DBPoint& from, const DBPoint& to) {
        const CoordPoint a = is->ScalePointForOutput(from.GetCoordPoint());
        const CoordPoint b = is->ScalePointForOutput(to.GetCoordPoint());
        is->BeginDrawing();
        is->BeginPath();
        is->MoveTo(GPoint {a.h, a.v});
        is->LineTo(GPoint {b.h, b.v});
        ApplyPenModel(is, &pen, style, globals, pattern, false);
        is->EndDrawing();
    };
    if (fFormat.fWitnessLines) {
        // A witness line is left out when the line point lies exactly on the arc end, since there
        // is nothing to bridge between them.
        if (fArcEnd1.GetCoordPoint() != fLinePoint1.GetCoordPoint())
            stroke(fWitness1Start, fWitness1End);
        if (fArcEnd2.GetCoordPoint() != fLinePoint2.GetCoordPoint())
            stroke(fWitness2Start, fWitness2End);
    }

    CQLEArcShape arc;
    arc.SetSurfaceManager(GetSurfaceManager());
    arc.CopyFrom(this);
    // Set after CopyFrom, so that the temporary shape counts as an arc and not as a dimension
    // whatever was copied.
    arc.fShapeType = 21;
    // All of its points are put on the vertex first; SetRadii then gives the arc its size about
    // that centre.
    for (DBPoint& p : arc.fPoints)
        p = fVertex.CopyUnlinked();
    arc.CQLEllipticalShape::SetRadii(fRadius, fRadius);
    auto drawPiece = [&](float start, float sweep) {
        if (!std::isfinite(start) || !std::isfinite(sweep) || std::fabs(start) > kLargestDrawnAngle
            || std::fabs(sweep) > kLargestDrawnAngle)
            return;
        // The piece is turned from the dimension's angles into the arc shape's, which start at the
        // top and run the other way. Start 0 with sweep 90 and start 90 with sweep -90 both give a
        // = 90 and b = 0, so the direction of the sweep does not change the drawn arc.
        float a, b;
        if (sweep >= 0) {
            a = NormalizeAngle(90 - start);
            b = NormalizeAngle(a - sweep);
        } else {
            a = NormalizeAngle(90 - (start + sweep));
            b = NormalizeAngle(a + sweep);
        }
        arc.fStartAngle = a;
        arc.fEndAngle = b;
        DrawArcShape(&arc, is, params);
    };
    drawPiece(fArcStart, fArcSweep);
    if (fArc2Kind != 0)
        drawPiece(fArc2Start, fArc2Sweep);

    const CoordPoint v = fVertex.GetCoordPoint();
    // An end cap code of 0 draws nothing. The turn decides from which side the arrow reaches the
    // arc end, so it follows the sign of the sweep.
    auto arrow = [&](const DBPoint& at, float turn, int code, float ratio) {
        if (code == 0)
            return;
        CoordPoint from;
        RotatePointByAngle(turn, from, at.GetCoordPoint(), v);
        DrawLineEnd(is->ScalePointForOutput(from), is->ScalePointForOutput(at.GetCoordPoint()),
            code, kSecondEnd, pen, false, ratio, 0, pattern, is, this, params);
    };
    // For kind 5 the first end takes the pen's second cap.
    arrow(fArcEnd1, fArcSweep >= 0 ? -90.0f : 90.0f,
        fArcKind == 5 ? pen.GetEndCap2() : pen.GetEndCap1(), pen.GetEndCap1Ratio());
    // With kind 4 the first piece carries arrows at both ends, so the second one gets the opposite
    // turn. Otherwise the second arrow belongs to the second piece and is left out for kinds 0 and
    // 1.
    if (fArcKind == 4)
        arrow(fArcEnd2, fArcSweep >= 0 ? 90.0f : -90.0f, pen.GetEndCap2(), pen.GetEndCap2Ratio());
    else if (fArc2Kind != 0 && fArc2Kind != 1)
        arrow(fArcEnd2, fArc2Sweep >= 0 ? -90.0f : 90.0f,
            fArc2Kind == 5 ? pen.GetEndCap2() : pen.GetEndCap1(), pen.GetEndCap2Ratio());

    DrawAssocDimValueText(this, GetSurfaceManager(), is);
}

bool CQLAngularDim::HitTest(const CoordPoint& p, ApplyParams*)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    const CoordPoint v = fVertex.GetCoordPoint();
    const float circle = float(CoordPointDistance(fAnchor.GetCoordPoint(), v));
    // Nearness to the whole circle is tested first; only then does the direction from the vertex
    // decide whether the point is on one of the drawn pieces.
    if (PointNearCircle(p, v, width, 2, false, surface, circle)) {
        const float m = PointAngle(p - v);
        if (AngleInPiece(m, fArcStart, fArcSweep)
            || (fArc2Kind != 0 && AngleInPiece(m, fArc2Start, fArc2Sweep)))
            return true;
    }
    CoordPoint a = fWitness1Start.GetCoordPoint(), b = fWitness1End.GetCoordPoint();
    if (PointNearLine(p, a, b, width, 2, surface))
        return true;
    a = fWitness2Start.GetCoordPoint();
    b = fWitness2End.GetCoordPoint();
    if (PointNearLine(p, a, b, width, 2, surface))
        return true;
    // The edges of the text rectangle count as hits.
    return p.v >= fTextRect.top && p.v <= fTextRect.bottom && p.h >= fTextRect.left
        && p.h <= fTextRect.right;
}

bool CQLAngularDim::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    // Without this flag the call ends with true, the callback is not run and out is left
    // untouched.
    if (!(fDimFlags & kTextShownFlag))
        return true;
    if (!callback)
        return false;
    struct Offer {
        int handle;
        const DBPoint* point;
    };
    // The numbers are the handles that MoveHandle takes. Arc ends come first, so they are chosen
    // over a line point at the same place when the callback accepts both.
    const Offer offers[5]
        = {{3, &fArcEnd1}, {4, &fArcEnd2}, {1, &fLinePoint1}, {2, &fLinePoint2}, {5, &fVertex}};
    CoordPoint before;
    for (const Offer& o : offers) {
        const CoordPoint p = o.point->GetCoordPoint();
        if (callback(p, o.point->GetType(), context, extra)) {
            if (out) {
                out->fHandle = int16_t(o.handle);
                out->fPoint = p;
                // The other point is the one offered just before: for handle 4 it is the first arc
                // end, for handle 3 the default point. The vertex reports itself.
                out->fOtherPoint = o.handle == 5 ? p : before;
            }
            return true;
        }
        before = p;
    }
    const CoordRect& t = fTextRect;
    const CoordPoint corners[4] = {CoordPoint(t.top, t.left), CoordPoint(t.top, t.right),
        CoordPoint(t.bottom, t.right), CoordPoint(t.bottom, t.left)};
    // The four corners stand for one handle: whichever is accepted, handle 10 and the anchor's
    // position are reported, not the corner.
    for (int i = 3; i >= 0; --i) {
        if (!callback(corners[i], fAnchor.GetType(), context, extra))
            continue;
        if (out) {
            out->fHandle = 10;
            out->fPoint = out->fOtherPoint = fAnchor.GetCoordPoint();
        }
        return true;
    }
    return false;
}

// --- Resizing

bool CQLAngularDim::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    TypedResizeValueSet set;
    set.fVals[0] = values.fPoint.x;
    set.fVals[1] = values.fPoint.y;
    set.fCurrent[0] = current.x;
    set.fCurrent[1] = current.y;
    // Value and current value are made equal, or both zero for relative input, so the radius never
    // counts as changed on this path.
    set.fVals[2] = set.fCurrent[2] = values.fAbsolute ? fRadius : 0;
    set.fAbsolute = values.fAbsolute;
    // At most three records can be filled, one for each line point and one for the radius, so the
    // capacity is held between 1 and 3.
    return ApplyResizeValues(record, std::clamp(values.fRecordCapacity, 1, 3), set) > 0;
}

// Turns typed values into handle moves, one record for each value that changes something, and
// returns how many were filled. Values that do not fit into capacity are dropped in the order
// first line, second line, radius.
int CQLAngularDim::ApplyResizeValues(
    ResizeParams* records, int capacity, const TypedResizeValueSet& values)
{
    if (!records || capacity < 1)
        return 0;
    // The first record serves as both input and output, so it is copied before being overwritten.
    // Its handle of -1 remains if no value counts.
    const ResizeParams base = records[0];
    records[0].fHandle = -1;
    int filled = 0;
    const auto counts = [&](int k) {
        const double value = values.fVals[k];
        if (!std::isfinite(value) || std::fabs(value) > kLargestTypedValue)
            return false;
        // With absolute input the change is compared: 45.02 against 45 is below 1/32 and ignored,
        // 45.05 is not. Relative input is itself the change.
        return std::fabs(values.fAbsolute ? value - values.fCurrent[k] : value) > kTypedThreshold;
    };
    const auto add = [&](int handle, const CoordPoint& offset) {
        if (filled >= capacity || !std::isfinite(offset.v) || !std::isfinite(offset.h))
            return;
        ResizeParams& record = records[filled];
        // Later records take their other fields from the original first record, not from the one
        // already filled.
        if (filled > 0)
            record = base;
        record.fHandle = int16_t(handle);
        record.fOffset = offset;
        ++filled;
    };
    const CoordPoint v = fVertex.GetCoordPoint();
    const DBPoint* lines[2] = {&fLinePoint1, &fLinePoint2};
    for (int k = 0; k < 2; ++k) {
        if (!counts(k))
            continue;
        const CoordPoint p = lines[k]->GetCoordPoint();
        // An absolute value is the new direction of the line, a relative one is added to the
        // present direction. The point keeps its distance from the vertex, so at 30 degrees a
        // typed 15 moves it round to 45.
        const float angle = values.fAbsolute ? float(values.fVals[k])
                                             : PointAngle(p - v) + float(values.fVals[k]);
        add(k + 1, PointAlong(v, float(CoordPointDistance(p, v)), angle) - p);
    }
    // The typed radius is the new radius, absolute or not.
    if (counts(2)) {
        const CoordPoint end = fArcEnd1.GetCoordPoint();
        add(3, PointAlong(v, float(values.fVals[2]), PointAngle(end - v)) - end);
    }
    // The count is stored in the first record only.
    records[0].fEntryCount = int16_t(filled);
    return filled;
}

bool CQLAngularDim::MoveBlockHandle(AngDimSketchPB& block, int handle, const CoordPoint& offset,
    bool invertReflex, bool segmentsForEveryHandle)
{
    // A line point that follows a linked line cannot be dragged on its own; the move is refused
    // and the block stays as it was loaded.
    if ((handle == 1 && fLinePoint1.GetLinkedPoint())
        || (handle == 2 && fLinePoint2.GetLinkedPoint()))
        return false;
    CSurfaceManager* layer = GetSurfaceManager();
    // The rule must be on before MoveHandle lays the block out. Arc ends use it in every case,
    // other handles only when the caller asks for it.
    if (segmentsForEveryHandle || handle == 3 || handle == 4)
        block.UseSegmentRule(layer);
    if (invertReflex)
        block.fReflex = !block.fReflex;
    // The kind is taken from the dimension's value before the move: 1 up to and including 180
    // degrees, 2 above.
    block.fValueKind = int16_t(fValue <= 180 ? 1 : 2);
    block.MoveHandle(handle, offset, layer);
    return true;
}

bool CQLAngularDim::Resize(ResizeAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    ResizeParams* params
        = action && services.fResizeParams ? services.fResizeParams(action) : nullptr;
    if (!params)
        return false;
    const bool invert = services.fResizeFlag && services.fResizeFlag(action) != 0;
    AngDimSketchPB block(this);
    const int handle = params->fHandle;
    if (!MoveBlockHandle(block, handle, params->fOffset, invert, true))
        return false;
    // Radius and text moves are projected onto the circle and its rays; the record keeps the
    // move made, which reversed comes back to the same place.
    CoordPoint made = params->fOffset;
    switch (handle) {
    case 1:
        made = block.fFirstPoint - block.fStartA;
        break;
    case 2:
        made = block.fSecondPoint - block.fStartB;
        break;
    case 3:
        made = block.fArcEnd1 - block.fStartArcEnd1;
        break;
    case 4:
        made = block.fArcEnd2 - block.fStartArcEnd2;
        break;
    case 10:
        made = block.fLocation - block.fStartAnchor;
        break;
    default:
        break;
    }
    // A move that did not come out finite leaves the requested offset in the record; so do the
    // handles not listed above.
    if (std::isfinite(made.v) && std::isfinite(made.h))
        params->fOffset = made;
    // The dimension changes only here, after the move succeeded, and its dependents are refreshed
    // from the new geometry.
    block.ApplyToDimension(this);
    RefreshDependents(true);
    return true;
}

void CQLAngularDim::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const bool report = feedback->ReportsThroughCallback();
    // An imaging system is needed only for drawing; a report through the callback works without
    // one.
    if (!report && !feedback->fImagingSystem)
        return;
    // The move is tried on a temporary block that is never applied, so the dimension keeps its
    // geometry during the feedback.
    AngDimSketchPB block(this);
    if (!MoveBlockHandle(
            block, feedback->fHandle, feedback->fOffset, feedback->fOption != 0, false))
        return;
    block.fSnapToGrid = feedback->fSnap != 0;
    block.fGrid[0] = feedback->fGrid.fNumerator;
    block.fGrid[1] = feedback->fGrid.fDenominator;
    if (report) {
        // The report carries the angle and radius of the moved block. This path draws nothing and
        // leaves fDrawn alone.
        ResizeFeedbackReport values;
        values.fKind = fShapeType;
        values.fValues[0] = block.fValue;
        values.fValues[1] = block.fRadius;
        values.fValueCount = 2;
        feedback->fCallback(feedback->fUserData, values);
        return;
    }
    block.DrawFeedback(feedback->fImagingSystem, GetSurfaceManager());
    feedback->fDrawn = 1;
}

// --- Fonts: the text rectangle follows the new text

void CQLAngularDim::FontDidChange()
{
    RebuildGeometry(this);
    RecalcExtents();
}

// --- Stream

void CQLAngularDim::WriteData(LStream* stream)
{
    CQLAssocDim::WriteData(stream);
    // The stream constructor reads the same sequence back, ending with the zero it discards, so a
    // change here needs the matching change there.
    for (int i = 0; i < kPointCount; ++i)
        *stream << ToVertexRecord(*PointAt(i));
    *stream << double(fRadius) << double(fArcStart) << double(fArcSweep) << fArcKind
            << double(fArc2Start) << double(fArc2Sweep) << fArc2Kind << fAuxValue << int64_t(0);
}
