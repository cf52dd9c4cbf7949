/*
 * Keeps a straight band as six points: 0 and 3 are the ends of the reference line, 1 and 4 one
 * edge, 2 and 5 the other, so adding 3 leads from a point to its partner at the far end. The width
 * and alignment in fParallelAttr tie the edges to the reference line. Flipping and rotating settle
 * the reference line first and call RecomputeEdges to rebuild the edges, whereas TidyUp works the
 * other way, from a moved edge point back to the reference. Bounds are recalculated after the
 * points are settled.
 */
#include "engine/shapes/CQLParallelLine.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/FixedPoint.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ParallelGeometry.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <cmath>

ParallelAttr DefaultBandAttributes()
{
    ParallelAttr attr;
    attr.fFillModel = FillModel(1, 1, 1.0f, 1.0f);
    attr.fWidth = 31.75;
    // Alignment 2 puts the reference line midway between the edges, and cap code 3 means a cap at
    // both ends, as TidyUp and HitTest read them.
    attr.fAlignment = 2;
    attr.fEndCaps = 3;
    attr.fCorner = 0;
    return attr;
}

// Takes an array of six points, reads 0 and 3 and overwrites the other four. The alignment decides
// both the offset mode and which edge receives which offset line: for 1 the q pair goes to points
// 1 and 4, otherwise to 2 and 5. Set the alignment and width before calling.
void RecomputeEdges(DBPoint* v, const ParallelAttr& attr)
{
    CoordPoint q1, q2, r1, r2;
    OffsetSegment(v[0].GetCoordPoint(), v[3].GetCoordPoint(), BandOffsetMode(attr.fAlignment),
        float(attr.fWidth), &q1, &q2, &r1, &r2);
    if (attr.fAlignment == 1) {
        v[1].SetCoordPoint(q1);
        v[4].SetCoordPoint(q2);
        v[2].SetCoordPoint(r1);
        v[5].SetCoordPoint(r2);
    } else {
        v[2].SetCoordPoint(q1);
        v[5].SetCoordPoint(q2);
        v[1].SetCoordPoint(r1);
        v[4].SetCoordPoint(r2);
    }
}

// --- Construction

CQLParallelLine::CQLParallelLine()
{
    fShapeType = kTypeId;
    fParallelAttr = DefaultBandAttributes();
}

CQLParallelLine::CQLParallelLine(const CQLParallelLine& other, bool unlinked)
    : CQLShape(other)
    , CParallelMixIn(other)
    , fAngleStep(other.fAngleStep)
{
    // With unlinked set each point goes through CopyUnlinked; otherwise it is copied as it stands,
    // which is what Clone asks for.
    for (int i = 0; i < 6; ++i)
        fPoints[i] = unlinked ? other.fPoints[i].CopyUnlinked() : other.fPoints[i];
}

CQLParallelLine::CQLParallelLine(LStream* stream, int type)
    : CQLShape(stream, type)
{
    *stream >> fParallelAttr >> fReserved64 >> fAngleStep;
    for (DBPoint& vertex : fPoints) {
        // Points are stored as DDBPoint records and converted one by one; WriteData converts them
        // back in the same order.
        DDBPoint record;
        *stream >> record;
        vertex = FromVertexRecord(record);
    }
    *stream >> fReserved32 >> fReserved16;
    // Both values are read to keep the stream in step and then cleared, so a later write puts out
    // zeros. fReserved64 is kept as read.
    fReserved32 = 0;
    fReserved16 = 0;
    fParallelAttr.fReserved = 0;
}

CQLParallelLine::CQLParallelLine(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    int16_t kind = 0, index = 0;
    LegacyParallelAttr legacy;
    *stream >> kind >> index >> legacy.fWidth >> legacy.fFlags;
    // Packs the two 16-bit values into one code, index in the high half and kind in the low: index
    // 5 and kind 1 give 0x00050001. Going through uint16_t stops a negative kind from spreading
    // its sign bits over the index.
    legacy.fFillCode = int32_t(uint32_t(uint16_t(index)) << 16 | uint16_t(kind));
    fParallelAttr = ParallelAttr(legacy, colorTable, colorCount);
    // The stored width is in legacy units. It can be scaled only after fParallelAttr has been
    // built from the legacy record.
    fParallelAttr.fWidth *= GetLegacyCoordinateFactor();
    *stream >> fAngleStep;
    for (DBPoint& vertex : fPoints)
        *stream >> vertex;
}

CQLParallelLine::~CQLParallelLine() = default;

// Field order must stay that of the stream constructor taking (stream, type), including the two
// reserved values after the points.
void CQLParallelLine::WriteData(LStream* stream)
{
    WriteHeader(stream);
    const ParallelAttr attr(fParallelAttr);
    *stream << attr << fReserved64 << fAngleStep;
    for (const DBPoint& vertex : fPoints)
        *stream << ToVertexRecord(vertex);
    *stream << fReserved32 << fReserved16;
}

// --- Vertices

long CQLParallelLine::GetNumShapePoints()
{
    return 6;
}

// An index outside 0 to 5 falls back to point 0, so the result is never null. The setters ignore
// such an index instead: GetShapePoint(6) reads point 0, while SetShapePoint(6, p) changes
// nothing.
DBPoint* CQLParallelLine::GetShapeDBPoint(long i)
{
    return &fPoints[i < 0 || i >= 6 ? 0 : i];
}

const DBPoint* CQLParallelLine::GetShapeDBPointConst(long i)
{
    return &fPoints[i < 0 || i >= 6 ? 0 : i];
}

void CQLParallelLine::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i >= 0 && i < 6)
        fPoints[i] = point;
}

CoordPoint CQLParallelLine::GetShapePoint(long i)
{
    return GetShapeDBPoint(i)->GetCoordPoint();
}

void CQLParallelLine::SetShapePoint(long i, const CoordPoint& p)
{
    if (i >= 0 && i < 6)
        fPoints[i].SetCoordPoint(p);
}

DBPoint* CQLParallelLine::GetDatumVertex(int*)
{
    return &fPoints[0];
}

CoordPoint CQLParallelLine::GetDatumCenter(int*)
{
    // The middle of the reference line, which is the middle of the band only for alignment 2.
    return MidPoint(fPoints[0].GetCoordPoint(), fPoints[3].GetCoordPoint());
}

bool CQLParallelLine::SupportsAttribute(int kind)
{
    return kind != kFillAttribute && kind != kEndMarkAttribute && kind != kTextAttribute;
}

void CQLParallelLine::GetAttributes(ShapeAttributes* attributes)
{
    CQLShape::GetAttributes(attributes);
    GetBandAttributes(attributes);
}

void CQLParallelLine::SetAttributes(const ShapeAttributes& attributes, Layer* layer)
{
    SetBandAttributes(attributes);
    CQLShape::SetAttributes(attributes, layer);
}

// --- Extents

CoordRect CQLParallelLine::ComputeExtents()
{
    CoordRect r = kEmptyBounds;
    for (const DBPoint& vertex : fPoints)
        r.Union(vertex.GetCoordPoint());
    return r;
}

void CQLParallelLine::RecalcExtents()
{
    LinkedPointModeSaver mode;
    CoordRect r = kEmptyBounds;
    // The edges are enough, because the alignments place the reference line on one of them or
    // midway between.
    for (int i : {1, 4, 2, 5})
        r.Union(fPoints[i].GetCoordPoint());
    SetExtents(GrowForHalfPen(this, r));
}

CoordPoint CQLParallelLine::GetRotationCenter()
{
    return BoxCentre(ComputeExtents());
}

// --- Drawing and hits

void CQLParallelLine::Redraw(IS*, ApplyParams*, RedrawParams*) { }

bool CQLParallelLine::HitTest(const CoordPoint& p, ApplyParams*)
{
    CSurfaceManager* surface = GetSurfaceManager();
    const CoordPoint v[6] = {fPoints[0].GetCoordPoint(), fPoints[1].GetCoordPoint(),
        fPoints[2].GetCoordPoint(), fPoints[3].GetCoordPoint(), fPoints[4].GetCoordPoint(),
        fPoints[5].GetCoordPoint()};
    // A filled band is hit anywhere across its width, measured from the reference line on the side
    // the alignment gives. An unfilled one goes on to be tested by its strokes alone.
    if (fParallelAttr.fFillModel.fFillType != 0
        && PointNearSegment(p, v[0], v[3], BandSurfaceWidth(surface, fParallelAttr.fWidth),
            fParallelAttr.fAlignment, surface))
        return true;
    int16_t width = 1;
    fPenModel.GetEffectiveWidth(&width);
    // Keeps at least one unit of width, so that a thinner pen can still be hit.
    if (width < 1)
        width = 1;
    if (PointNearSegment(p, v[1], v[4], width, 2, surface)
        || PointNearSegment(p, v[2], v[5], width, 2, surface))
        return true;
    // Code 1 has a cap at the start, between points 1 and 2, code 2 one at the end, between 4 and
    // 5, and code 3 has both. With other codes the open ends are not hit.
    switch (fParallelAttr.fEndCaps) {
    case 3:
        return PointNearSegment(p, v[1], v[2], width, 2, surface)
            || PointNearSegment(p, v[4], v[5], width, 2, surface);
    case 2:
        return PointNearSegment(p, v[4], v[5], width, 2, surface);
    case 1:
        return PointNearSegment(p, v[1], v[2], width, 2, surface);
    default:
        return false;
    }
}

// Tries edge 1-4 before 2-5, so the first wins where both are in reach. The output pointers may be
// null, and on a miss none of them is written.
bool CQLParallelLine::HitEdge(const CoordPoint& p, CoordPoint* start, CoordPoint* end, bool* found)
{
    const int16_t width = BandPenWidth(this, fPenModel);
    for (const auto& [a, b] : {std::pair {1, 4}, std::pair {2, 5}}) {
        const CoordPoint from = fPoints[a].GetCoordPoint(), to = fPoints[b].GetCoordPoint();
        if (PointNearSegment(p, from, to, width, 2, GetSurfaceManager())) {
            if (start)
                *start = from;
            if (end)
                *end = to;
            if (found)
                *found = true;
            return true;
        }
    }
    return false;
}

bool CQLParallelLine::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode == 0) {
        // The lowest index wins when several points lie in r, so a reference point is found before
        // an edge point at the same place.
        for (int i = 0; i < 6; ++i)
            if (HitVertex(&fPoints[i], r, hit, i))
                return true;
        return false;
    }
    return SnapHandleToEdge(hit, mode, [this](const CoordPoint& p, CoordPoint* s, CoordPoint* e) {
        return HitEdge(p, s, e, nullptr);
    });
}

bool CQLParallelLine::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (out)
        out->fConstraint = fAngleStep != 0 ? 2 : 1;
    if (!callback)
        return false;
    // Visits the points as 0, 3, 1, 4, 2, 5 and numbers them 1 to 6: pair 1 with end 1 is point 4,
    // handle 2 * 1 + 1 + 1 = 4. The walk stops at the first point the callback accepts, and false
    // means it accepted none.
    for (int pair = 0; pair < 3; ++pair) {
        for (int end = 0; end < 2; ++end) {
            const DBPoint& vertex = fPoints[pair + 3 * end];
            int type = vertex.GetType();
            // Changes only the type reported to the callback; the stored point keeps 16.
            if (type == 16 && !GetOwner())
                type = 144;
            const CoordPoint p = vertex.GetCoordPoint();
            if (!callback(p, type, context, extra))
                continue;
            if (out) {
                out->fIsVertex = 1;
                out->fHandle = int16_t(2 * pair + 1 + end);
                out->fPoint = p;
                out->fOtherPoint = fPoints[pair + 3 * (1 - end)].GetCoordPoint();
            }
            return true;
        }
    }
    return false;
}

// --- Geometric edits

CQLShape* CQLParallelLine::Clone(DuplicateAction* action)
{
    auto* copy = new CQLParallelLine(*this, false);
    if (action) {
        // Replaces the copied points with ones made for this action, and the width takes the same
        // action's ratio. Without an action the copy keeps the original points and width.
        DuplicateDBPoints(copy->fPoints, fPoints, 6, action);
        copy->fParallelAttr.fWidth *= RatioValue(action->fParams.fRatio);
    }
    copy->RecalcExtents();
    // The copy starts with an empty link table of its own.
    copy->ClearLinkTable();
    return copy;
}

bool CQLParallelLine::Flip(FlipAction* action)
{
    if (!action)
        return false;
    BeginFlip(this, action);
    for (DBPoint& vertex : fPoints)
        vertex = MakeFlippedDBPoint(vertex, action);
    // Must come before RecomputeEdges, which uses the alignment to choose the side and slots of
    // each edge. The edges are then rebuilt from the flipped reference line, replacing their
    // individually flipped positions.
    fParallelAttr.fAlignment = FlippedBandAlignment(fParallelAttr.fAlignment);
    RecomputeEdges(fPoints, fParallelAttr);
    RecalcExtents();
    return true;
}

void CQLParallelLine::Rotate(RotateAction* action)
{
    if (!action)
        return;
    // Only the reference line is turned; rebuilding the edges from it keeps them exactly fWidth
    // apart instead of gathering rounding errors over repeated rotations.
    for (int i : {0, 3}) {
        CoordPoint p;
        RotatePoint(p, fPoints[i].GetCoordPoint(), action->fSinCos, action->fRefLongPoint);
        fPoints[i].SetCoordPoint(p);
    }
    RecomputeEdges(fPoints, fParallelAttr);
    RecalcExtents();
}

void CQLParallelLine::ScaleGeometry(const LongRatio& ratio, double factor)
{
    for (DBPoint& vertex : fPoints)
        ScaleDBPoint(&vertex, ratio, factor);
    // All six points are scaled directly, so the width must change with them or the next
    // RecomputeEdges would move the edges.
    ScaleBandWidth(ratio);
}

// Turns a typed length (x) and angle (y) into a handle and an offset in the record. The points
// themselves are not moved here.
bool CQLParallelLine::ApplyResizeParams(
    ResizeParams* record, const DoublePoint&, const TypedResizeValues& values)
{
    if (!record)
        return false;
    int end = record->fHandle;
    // With no handle given, the end that is not the datum moves: end 2 is point 3, end 1 is point
    // 0.
    if (end == -1)
        end = fPoints[0].IsDatumVertex() ? 2 : 1;
    const CoordPoint a = fPoints[0].GetCoordPoint();
    const CoordPoint b = fPoints[3].GetCoordPoint();
    float angle = float(values.fPoint.y);
    // Relative entries add to the present line: at length 100 and angle 30, typing 20 and 15 gives
    // length 120 at angle 45.
    if (!values.fAbsolute)
        angle += NormalizeAngle(PointAngle(b - a));
    // An angle other than the stored step clears the step, after which EnumerateHandles reports
    // constraint 1 instead of 2.
    if (fAngleStep != 0 && angle != float(fAngleStep))
        fAngleStep = 0;
    float length = float(values.fPoint.x);
    if (!values.fAbsolute)
        length += PointLength(b - a);
    // The offset that brings the moving end to its new place.
    CoordPoint offset;
    // The end that stays put is passed first. Seen from point 3 the line runs the opposite way, so
    // moving point 0 to an angle of 30 needs 210.
    if (end == 2)
        OffsetPointPolar(&offset, &a, &b, length, angle);
    else
        OffsetPointPolar(&offset, &b, &a, length, angle + 180);
    record->fHandle = int16_t(end);
    record->fOffset = offset;
    return true;
}

// --- Tidy-up

TidyUpTask* CQLParallelLine::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    return RefreshAndQueueTidyUp(this, vertex, data, value);
}

void CQLParallelLine::TidyUp(DBPoint* vertex, void*, long)
{
    // The moved point is identified by its address; one that does not belong to this shape is
    // ignored.
    long k = -1;
    for (int i = 0; i < 6; ++i)
        if (vertex == &fPoints[i])
            k = i;
    if (k < 0)
        return;
    const float w = float(fParallelAttr.fWidth);
    // Direction from the partner at the other end to the moved point, so it reverses with the end
    // that moved. If the two coincide it stays zero, which makes r zero and puts both edge points
    // of that end in one place.
    const CoordPoint d0 = fPoints[k].GetCoordPoint() - fPoints[(k + 3) % 6].GetCoordPoint();
    const float len = PointLength(d0);
    const CoordPoint d = len > 0 ? CoordPoint(d0.v / len, d0.h / len) : CoordPoint();
    // The unit direction turned a quarter and scaled to the width, giving the step across the
    // band.
    const CoordPoint r(-d.h * w, d.v * w);
    // Puts a reference point back where the alignment wants it: on the second edge for 1, midway
    // for 2, otherwise on the first. It reads both edge points, so the partner has to be moved
    // before it is called.
    const auto rederive = [this](int ref, int first, int second) {
        CoordPoint p;
        if (fParallelAttr.fAlignment == 1)
            p = fPoints[second].GetCoordPoint();
        else if (fParallelAttr.fAlignment == 2)
            p = MidPoint(fPoints[first].GetCoordPoint(), fPoints[second].GetCoordPoint());
        else
            p = fPoints[first].GetCoordPoint();
        fPoints[ref].SetCoordPoint(p);
    };
    switch (k) {
    // The signs differ between the ends because the direction does. With edge 1-4 running along h
    // and a width of 10, moving point 1 gives r = +10 in v and adds it, while moving point 4 gives
    // -10 and subtracts it; both place the other edge at v + 10.
    case 1:
        fPoints[2].SetCoordPoint(fPoints[1].GetCoordPoint() + r);
        rederive(0, 1, 2);
        break;
    case 2:
        fPoints[1].SetCoordPoint(fPoints[2].GetCoordPoint() - r);
        rederive(0, 1, 2);
        break;
    case 4:
        fPoints[5].SetCoordPoint(fPoints[4].GetCoordPoint() - r);
        rederive(3, 4, 5);
        break;
    case 5:
        fPoints[4].SetCoordPoint(fPoints[5].GetCoordPoint() + r);
        rederive(3, 4, 5);
        break;
    // A moved reference point does not drag the edges along; it is set again from the two edge
    // points at its end, as is point 3 below.
    case 0:
        rederive(0, 1, 2);
        break;
    default:
        rederive(3, 4, 5);
        break;
    }
    RecalcExtents();
    Invalidate();
}
