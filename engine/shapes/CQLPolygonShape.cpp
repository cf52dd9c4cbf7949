/*
 * Implements a polygon shape as a list of separately owned vertices plus a closed flag, and uses
 * that list for storage, drawing, measuring, hit testing and editing. Edges are not stored: edge k
 * joins vertex k to the next one, and the edge from the last vertex back to the first counts only
 * when the flag is set, except in the area code, which treats the outline as closed. Handle
 * numbers are worked out from vertex indices, so the methods that list, drag and preview handles
 * must agree on that numbering. Edits that move vertices usually finish by recalculating the
 * extents, which include the pen width. Inserting or deleting a vertex leaves this shape alone and
 * returns a newly allocated replacement. The functions at the end plug polygons into the shared
 * editing hooks and pass other curve types on to the spline code.
 */
#include "engine/shapes/CQLPolygonShape.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/EditingSupport.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/actions/TestPtInHandleAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/imaging/VectorizingImagingSystem.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/CurveEditingHooks.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/OutlineArea.h"
#include "engine/shapes/ParallelGeometry.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/LStream.h"
#include "engine/stream/ParallelAttr.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {
// Given to vertices built from bare coordinates, as in sketch blocks, inserted vertices and shapes
// made through the hooks. Vertices read from a stream keep the type stored with them.
constexpr uint8_t kAnchorType = 129;
constexpr float kEndMarkSize = 12;
constexpr float kFeedbackOpacity = 0.375f;
// The closed flag, the count and the reserved values around the points.
constexpr int64_t kRecordTrailer = 8 + 1 + 2 + 4;

// Guards both reading and writing, so a type added here must be able to do both with the same
// record layout.
bool IsPolygonRecordType(int type)
{
    return type == 3 || type == 4 || type == 61;
}

// An edge from one vertex to the next, with what IntersectLines and PointInSegmentBounds
// compute from it alone.
struct EdgeLine {
    CoordPoint from, to;
    CoordRect bounds;
    double slope = 0, intercept = 0;
    bool vertical = false;

    EdgeLine(const CoordPoint& a, const CoordPoint& b)
        : from(a)
        , to(b)
        , bounds(a, b)
        , vertical(a.h == b.h)
    {
        // A horizontal or vertical edge has a box with no thickness, and the box is widened by
        // 2^-16 on each side so that a computed point that is slightly off through rounding can
        // still fall inside it.
        constexpr float kWiden = 1.52587890625e-05f;
        if (bounds.IsEmpty()) {
            if (bounds.right <= bounds.left) {
                bounds.left -= kWiden;
                bounds.right += kWiden;
            } else {
                bounds.top -= kWiden;
                bounds.bottom += kWiden;
            }
        }
        // Slope is the change in v per unit of h, so a vertical edge has none. Its slope and
        // intercept stay 0, and EdgesCross must not read them for such an edge.
        if (!vertical) {
            slope = (double(b.v) - a.v) / (double(b.h) - a.h);
            intercept = a.v - slope * a.h;
        }
    }
};

// Whether edges a and b cross at a point that is none of their ends: the point IntersectLines
// finds lies within PointInSegmentBounds of both. The same arithmetic, leaving as soon as the
// point falls outside the bounds of either edge.
bool EdgesCross(const EdgeLine& a, const EdgeLine& b)
{
    // Parallel edges leave here, whether both are vertical or both have the same slope, which
    // keeps the division below away from a zero divisor. Overlapping edges on one line therefore
    // do not count as crossing.
    if (a.vertical ? b.vertical : (!b.vertical && a.slope == b.slope))
        return false;
    // For example, an edge from h 0, v 0 to h 2, v 2 has slope 1 and intercept 0, and one from h
    // 0, v 2 to h 2, v 0 has slope -1 and intercept 2. This gives h = (0 - 2) / (-1 - 1) = 1, and
    // below v = 1 * -1 + 2 = 1.
    double h;
    if (a.vertical)
        h = a.from.h;
    else if (b.vertical)
        h = b.from.h;
    else
        h = (a.intercept - b.intercept) / (b.slope - a.slope);
    // The comparison uses the float value, the precision the vertices are stored in, while v below
    // is still computed from the double.
    const float xh = float(h);
    if (!(a.bounds.left <= xh && xh <= a.bounds.right && b.bounds.left <= xh
            && xh <= b.bounds.right))
        return false;
    double v;
    if (a.vertical)
        v = b.slope * h + b.intercept;
    else if (b.vertical)
        v = a.slope * h + a.intercept;
    else
        v = h * b.slope + b.intercept;
    // CoordPoint takes v first and h second.
    const CoordPoint x(float(v), xh);
    if (!(a.bounds.top <= x.v && x.v <= a.bounds.bottom && b.bounds.top <= x.v
            && x.v <= b.bounds.bottom))
        return false;
    // Neighbouring edges meet at their common vertex, and that must not count as a crossing. The
    // test is exact equality after rounding to float.
    return x != a.from && x != a.to && x != b.from && x != b.to;
}

// The box of one edge. The index keeps the edge's place in the polygon, which sorting the boxes
// would otherwise lose.
struct EdgeBox {
    float top, left, bottom, right;
    long index;
};
} // namespace

// The probe is converted to surface coordinates, while the vertex is handed over in model
// coordinates together with the surface. The shape may be null, in which case SurfaceOrDefault is
// given a null surface.
bool ProbeHitsVertexHandle(CQLShape* shape, const CoordPoint& probe, const DBPoint& vertex)
{
    CSurfaceManager* surface = SurfaceOrDefault(shape ? shape->GetSurfaceManager() : nullptr);
    return TestPtInHandle(surface->ModelToSurfacePoint(probe), vertex.GetType(),
        vertex.GetCoordPoint(), surface, 0, 16);
}

// --- Construction

CQLPolygonShape::CQLPolygonShape(int type, long n)
{
    // A type below 1 is replaced by the class's own type. A count of zero or less leaves the
    // polygon without vertices.
    fShapeType = type < 1 ? kTypeId : type;
    if (n > 0)
        SetNumShapePoints(n);
}

// Each vertex is copied into a new DBPoint, so the two polygons share none and can be edited
// independently. The cast is needed only because IsClosed is not a const method.
CQLPolygonShape::CQLPolygonShape(const CQLPolygonShape& other)
    : CQLFillShape(other)
    , fClosed(const_cast<CQLPolygonShape&>(other).IsClosed() ? 1 : 0)
{
    fPoints.reserve(other.fPoints.size());
    for (const auto& vertex : other.fPoints)
        fPoints.push_back(std::make_unique<DBPoint>(*vertex));
}

CQLPolygonShape::CQLPolygonShape(const LongBezSketchParamBlock& block)
{
    fShapeType = block.fID;
    fPenModel = block.fPenModel;
    fFillModel = block.fFillModel;
    SetPenStyle(block.fPenShape);
    fClosed = block.fClosed ? 1 : 0;
    // The extent built here is the bare box around the vertices. RecalcExtents, by contrast, adds
    // a margin for the pen and end marks.
    CoordRect bounds = kEmptyBounds;
    fPoints.reserve(block.fPoints.GetCount());
    for (const CoordPoint& p : block.fPoints) {
        fPoints.push_back(std::make_unique<DBPoint>(p, kAnchorType, 0));
        bounds.Union(p);
    }
    fExtent = bounds;
}

CQLPolygonShape::CQLPolygonShape(const PolySketchBlock& block)
{
    // Unlike the constructor for the other sketch block, this one replaces an ID below 1 with the
    // class's own type.
    fShapeType = block.fID < 1 ? kTypeId : block.fID;
    fPenModel = block.fPenModel;
    fFillModel = block.fFillModel;
    SetPenStyle(block.fPenShape);
    fClosed = block.fClosed ? 1 : 0;
    CoordRect bounds = kEmptyBounds;
    fPoints.reserve(block.fVertices.GetCount());
    for (const CoordPoint& p : block.fVertices) {
        fPoints.push_back(std::make_unique<DBPoint>(p, kAnchorType, 0));
        bounds.Union(p);
    }
    fExtent = bounds;
}

CQLPolygonShape::CQLPolygonShape(LStream* stream, int type)
    : CQLFillShape(stream, type)
{
    // For any other type the base class has read all that is read here, and the polygon stays
    // without vertices.
    if (IsPolygonRecordType(type))
        ReadPolygonRecord(stream);
}

CQLPolygonShape::CQLPolygonShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLFillShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    if (type != 3 && type != 4)
        return;
    // The older record has a closed byte, a byte that is skipped, a 16-bit count and then the
    // vertices from first to last. The newer record has a wider count and stores its vertices from
    // last to first.
    uint8_t closed = 0, ignored = 0;
    int16_t count = 0;
    *stream >> closed >> ignored >> count;
    constexpr int64_t kLegacyVertexBytes = 10;
    // The count is checked before memory is set aside for it. It is widened to 64 bits first, so
    // the product cannot overflow: the largest count, 32767, needs 327670 bytes.
    if (count < 0 || int64_t(count) * kLegacyVertexBytes > stream->GetLength() - stream->GetMarker())
        LException::Throw(kErrReadError);
    fClosed = closed ? 1 : 0;
    SetPrincipalVertexCount(count);
    for (auto& vertex : fPoints) {
        // The record is read into a temporary, and only its stored point and type are carried
        // over; the flags are set to 0.
        DBPoint read;
        *stream >> read;
        *vertex = DBPoint(read.GetStoredPoint(), read.GetType(), 0);
        vertex->SetFlags(0);
    }
}

CQLPolygonShape::~CQLPolygonShape() = default;

// Throws a read error unless n vertex records and the trailing bytes fit in what is left of the
// stream. Dividing the room by the record size, instead of multiplying n by it, keeps a huge n
// from overflowing.
void CQLPolygonShape::CheckPointCount(LStream* stream, int64_t n, int64_t trailing)
{
    const int64_t left = int64_t(stream->GetLength()) - stream->GetMarker();
    if (n < 0 || left < trailing || n > (left - trailing) / kVertexRecordSize)
        LException::Throw(kErrReadError);
}

void CQLPolygonShape::ReadPolygonRecord(LStream* stream)
{
    uint8_t closed = 0;
    int64_t count = 0;
    *stream >> closed >> count;
    // The flag and the count have already been read, so what must still follow the points is 8 + 1
    // + 2 + 4 = 15 bytes of reserved values. Checking first means a bad count is refused before
    // vertices are allocated for it.
    CheckPointCount(stream, count, kRecordTrailer);
    fClosed = closed;
    SetPrincipalVertexCount(long(count));
    // Checked again with the number of points really held, since that is the number
    // ReadPointRecords will read.
    CheckPointCount(stream, GetNumShapePoints(), kRecordTrailer);
    ReadPointRecords(stream);
    *stream >> fPolyReserved64 >> fPolyReserved8 >> fPolyReserved16 >> fPolyReserved32;
    // The reserved values are read to move the stream past them and then dropped. WriteData writes
    // zeros in their place.
    fPolyReserved64 = 0;
    fPolyReserved8 = 0;
    fPolyReserved16 = 0;
    fPolyReserved32 = 0;
}

void CQLPolygonShape::ReadPointRecords(LStream* stream)
{
    // Records run from the last vertex to the first. WritePointRecords uses the same order, and
    // changing only one of the two would reverse polygons on reading.
    for (long i = long(fPoints.size()) - 1; i >= 0; --i) {
        DDBPoint record;
        *stream >> record;
        *fPoints[size_t(i)] = FromVertexRecord(record);
    }
}

void CQLPolygonShape::WritePointRecords(LStream* stream)
{
    for (long i = long(fPoints.size()) - 1; i >= 0; --i)
        *stream << ToVertexRecord(*fPoints[size_t(i)]);
}

void CQLPolygonShape::WriteData(LStream* stream)
{
    // A type that has no polygon record writes nothing at all, not even the header.
    if (!stream || !IsPolygonRecordType(fShapeType))
        return;
    WriteHeader(stream);
    *stream << fClosed << int64_t(GetPrincipalVertexCount());
    WritePointRecords(stream);
    *stream << int64_t(0) << uint8_t(0) << int16_t(0) << int32_t(0);
}

// --- Vertices

void CQLPolygonShape::SetClosed(bool closed)
{
    fClosed = closed ? 1 : 0;
}

// Shrinking destroys the vertices at the end, so pointers to them from GetShapeDBPoint become
// invalid. Growing adds default vertices and leaves the existing ones at their addresses, because
// the list holds pointers. A negative count is taken as 0.
void CQLPolygonShape::SetNumShapePoints(long n)
{
    if (n < 0)
        n = 0;
    const size_t count = size_t(n);
    if (count < fPoints.size()) {
        fPoints.resize(count);
        return;
    }
    fPoints.reserve(count);
    while (fPoints.size() < count)
        fPoints.push_back(std::make_unique<DBPoint>());
}

void CQLPolygonShape::SetPrincipalVertexCount(long n)
{
    SetNumShapePoints(n);
}

// In this class the principal vertices are all the stored points, so this equals
// GetNumShapePoints.
long CQLPolygonShape::GetPrincipalVertexCount()
{
    return long(fPoints.size());
}

// The range is cut off at the end of the list: with 5 vertices, asking for 10 from index 3 removes
// vertices 3 and 4. A first index outside the list removes nothing.
void CQLPolygonShape::RemovePoints(long first, long n)
{
    if (n <= 0 || first < 0 || first >= long(fPoints.size()))
        return;
    const long last = std::min(long(fPoints.size()), first + n);
    fPoints.erase(fPoints.begin() + first, fPoints.begin() + last);
}

long CQLPolygonShape::GetNumShapePoints()
{
    return long(fPoints.size());
}

// An index out of range gives a default point here, while GetShapeDBPoint falls back to vertex 0
// and SetShapeDBPoint does nothing.
CoordPoint CQLPolygonShape::GetShapePoint(long i)
{
    if (i < 0 || i >= long(fPoints.size()))
        return CoordPoint();
    return fPoints[size_t(i)]->GetCoordPoint();
}

void CQLPolygonShape::SetShapePoint(long i, const CoordPoint& p)
{
    if (DBPoint* vertex = GetShapeDBPoint(i))
        vertex->SetCoordPoint(p);
}

// Returns null only when there are no vertices. An index out of range selects vertex 0, and
// SetShapePoint writes through this pointer, so callers must check the index themselves if that
// matters. The polygon keeps ownership of the vertex.
DBPoint* CQLPolygonShape::GetShapeDBPoint(long i)
{
    if (fPoints.empty())
        return nullptr;
    if (i < 0 || i >= long(fPoints.size()))
        i = 0;
    return fPoints[size_t(i)].get();
}

// Throws on an empty polygon, so a caller gets a usable vertex or an exception.
const DBPoint* CQLPolygonShape::GetShapeDBPointConst(long i)
{
    if (fPoints.empty())
        LException::Throw(kErrParam);
    return GetShapeDBPoint(i);
}

void CQLPolygonShape::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (i >= 0 && i < long(fPoints.size()))
        *fPoints[size_t(i)] = point;
}

DBPoint* CQLPolygonShape::GetDatumVertex(int*)
{
    return GetShapeDBPoint(0);
}

// The mean of the vertices, not the centroid of the area: vertices at h 0, 4, 4 and 4 give h 3. An
// empty polygon gives a default point.
CoordPoint CQLPolygonShape::GetDatumCenter(int*)
{
    const long n = GetPrincipalVertexCount();
    if (n <= 0)
        return CoordPoint();
    double v = 0, h = 0;
    for (long i = 0; i < n; ++i) {
        const CoordPoint p = GetShapePoint(i);
        v += p.v;
        h += p.h;
    }
    return CoordPoint(float(v / double(n)), float(h / double(n)));
}

CoordPoint CQLPolygonShape::GetRotationCenter()
{
    const long n = GetPrincipalVertexCount();
    if (n <= 0)
        return CoordPoint();
    // The same mean as GetDatumCenter, but summed in float, so the two results can differ in their
    // last digits.
    float v = 0, h = 0;
    for (long i = 0; i < n; ++i) {
        const CoordPoint p = GetShapePoint(i);
        v += p.v;
        h += p.h;
    }
    return CoordPoint(v / float(n), h / float(n));
}

bool CQLPolygonShape::IsClosed()
{
    return fClosed != 0;
}

// A closed outline has no ends, so setting a cap on it is silently ignored. SupportsAttribute
// follows the same rule for end marks.
void CQLPolygonShape::SetPenEndCap1(int code)
{
    if (!IsClosed())
        CQLShape::SetPenEndCap1(code);
}

void CQLPolygonShape::SetPenEndCap2(int code)
{
    if (!IsClosed())
        CQLShape::SetPenEndCap2(code);
}

bool CQLPolygonShape::SupportsAttribute(int kind)
{
    if (kind == kEndMarkAttribute)
        return !IsClosed();
    return CQLFillShape::SupportsAttribute(kind);
}

void CQLPolygonShape::CopyFrom(CQLShape* other)
{
    CQLFillShape::CopyFrom(other);
    // The base class has copied its part by now. With a null source there are no vertices to take,
    // and with the shape itself they are already in place.
    if (!other || other == this)
        return;
    fClosed = other->IsClosed() ? 1 : 0;
    // The vertices are fetched through the CQLShape interface, so the source need not be a
    // polygon.
    const long n = other->GetNumShapePoints();
    SetNumShapePoints(n);
    for (long i = 0; i < n; ++i)
        if (const DBPoint* vertex = other->GetShapeDBPointConst(i))
            SetShapeDBPoint(i, *vertex);
}

// --- Extents

CoordRect CQLPolygonShape::ComputeExtents()
{
    // The box of the vertices alone, without pen width. With no vertices it stays kEmptyBounds.
    CoordRect r = kEmptyBounds;
    for (const auto& vertex : fPoints)
        r.Union(vertex->GetCoordPoint());
    return r;
}

void CQLPolygonShape::RecalcExtents()
{
    LinkedPointModeSaver mode;
    CoordRect r = kEmptyBounds;
    for (const auto& vertex : fPoints)
        r.Union(vertex->GetCoordPoint());
    // An empty polygon keeps kEmptyBounds unchanged, because adding a margin would make that
    // marker value unrecognisable.
    if (!(r == kEmptyBounds)) {
        int16_t width = 0;
        fPenModel.GetEffectiveWidth(&width);
        // Half the pen width lies on either side of the outline, and a width below 1 is taken as
        // 1. A width of 5 adds 2.5 and a width of 0 adds 0.5, plus the reach of the end marks. The
        // negative inset below enlarges the box.
        const float margin = std::max<int16_t>(width, 1) * 0.5f + GetEndMarksExtent(fPenModel);
        r = InsetCoordRect(r, -margin);
    }
    SetExtents(r);
}

// --- Drawing

void CQLPolygonShape::BuildOutlinePath(IS* is, const RedrawParams* params)
{
    const PenModel& pen = fPenModel;
    const bool hasEnd1 = pen.GetEndCap1() != 0;
    const bool hasEnd2 = pen.GetEndCap2() != 0;
    // When continuing a path, only LineTo calls are made. BeginPath, MoveTo and ClosePath are then
    // left to whoever started the path.
    const bool continuing = params && params->fContinuePath;
    CSurfaceManager* surface = GetSurfaceManager();
    CGlobalsManager* layer = GlobalsOf(surface);
    if (!continuing)
        is->BeginPath();
    const long n = GetPrincipalVertexCount();
    if (n <= 0)
        return;
    const bool open = !IsClosed();
    CoordPoint first = GetScaledShapePoint(0, is);
    // Only an open outline has ends to adjust. The first point is shortened to make room for the
    // end mark and then corrected for the pen, in that order, because the second step works on the
    // result of the first. The adjusted second point is used for direction only, since the loop
    // below fetches it afresh.
    if (n > 1 && open) {
        CoordPoint second = GetScaledShapePoint(1, is);
        if (hasEnd1)
            ComputeLineEndTrim(first, second, pen, kFirstEnd, &first, &second, is, surface);
        if (pen.fAlignment != 2)
            AdjustLineEndsForPen(
                pen, kFirstEnd, false, &first, &second, &first, &second, surface, layer);
    }
    if (!continuing)
        is->MoveTo(first.h, first.v);
    for (long i = 1; i < n; ++i) {
        CoordPoint p = GetScaledShapePoint(i, is);
        if (open && i == n - 1) {
            // With just two vertices the segment before the last point starts at the first point
            // as already adjusted, so the second end is worked out from the line really drawn.
            // Otherwise the neighbour is an inner vertex and is taken as it is.
            CoordPoint before = i == 1 ? first : GetScaledShapePoint(i - 1, is);
            if (hasEnd2)
                ComputeLineEndTrim(before, p, pen, kSecondEnd, &before, &p, is, surface);
            if (pen.fAlignment != 2)
                AdjustLineEndsForPen(pen, kSecondEnd, false, &before, &p, &before, &p, surface, layer);
        }
        is->LineTo(p.h, p.v);
    }
    if (!continuing && !open)
        is->ClosePath();
}

void CQLPolygonShape::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const PenModel pen = fPenModel;
    const int code1 = pen.GetEndCap1();
    const int code2 = pen.GetEndCap2();
    const bool outline = params && (params->fMode & RedrawParams::kOutlineMode);
    CGlobalsManager* layer = GlobalsOf(GetSurfaceManager());
    is->BeginDrawing();
    BuildOutlinePath(is, params);
    if (!outline) {
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, layer, nullptr, false);
    }
    if (is->DrawsEndMarks())
        BuildOutlinePath(is, params);
    ApplyPenModel(is, &pen, GetPenStyle(), layer, outline, false);
    is->EndDrawing();

    // End marks are drawn last, outside the drawing bracket above. They are placed at the original
    // vertices, not at the shortened points used for the outline, and each takes its direction
    // from the segment at its end.
    const long n = GetPrincipalVertexCount();
    if (IsClosed() || n < 2)
        return;
    if (code1 != 0)
        DrawLineEnd(GetScaledShapePoint(0, is), GetScaledShapePoint(1, is), code1, kFirstEnd, pen,
            false, pen.GetEndCap1Ratio(), kEndMarkSize, false, is, this, params);
    if (code2 != 0)
        DrawLineEnd(GetScaledShapePoint(n - 2, is), GetScaledShapePoint(n - 1, is), code2,
            kSecondEnd, pen, false, pen.GetEndCap2Ratio(), kEndMarkSize, false, is, this, params);
}

// Adds the vertices to a path that is being joined from several shapes. fLastPoint and
// fHaveLastPoint carry the position from one shape to the next. No closing edge is added, even for
// a closed polygon.
void CQLPolygonShape::AppendToPath(IS* is, BezierPathOptions* options)
{
    if (!is || !options)
        return;
    const long n = GetPrincipalVertexCount();
    if (n <= 0)
        return;
    for (long k = 0; k < n; ++k) {
        // With 3 vertices, reversing visits 2, 1, 0.
        const long i = options->fReverse ? n - 1 - k : k;
        const CoordPoint p = GetScaledShapePoint(i, is);
        if (k == 0) {
            // A new subpath starts with a move. Otherwise the shape is joined to the previous one
            // by a line, which is left out when the previous shape ended exactly at this point, as
            // the line would have no length.
            if (options->fNewSubpath)
                is->MoveTo(p.h, p.v);
            else if (!(options->fHaveLastPoint && options->fLastPoint == p))
                is->LineTo(p.h, p.v);
        } else {
            is->LineTo(p.h, p.v);
        }
        options->fLastPoint = p;
    }
    if (n == 1)
        options->fLastPoint = CoordPoint();
    options->fHaveLastPoint = true;
}

// --- Measures

double CQLPolygonShape::GetPerimeter()
{
    // For vertices 3 apart and then 4 apart at a right angle, an open polygon gives 3 + 4 = 7, and
    // a closed one adds the return edge of 5 for 12. A closed polygon of two vertices counts its
    // single line twice.
    const long n = GetPrincipalVertexCount();
    double sum = 0;
    for (long i = 1; i < n; ++i)
        sum += PointDistance(GetShapePoint(i - 1), GetShapePoint(i));
    if (IsClosed() && n > 1)
        sum += PointDistance(GetShapePoint(0), GetShapePoint(n - 1));
    return sum;
}

bool CQLPolygonShape::HasPerimeter()
{
    return true;
}

bool CQLPolygonShape::HasArea()
{
    return true;
}

// Tells GetArea which method to use. The closing edge is tested whether or not the polygon is
// closed, since the area is that of the closed outline. For the vertices (h, v) 0,0, 2,2, 2,0 and
// 0,2, edges 0 and 2 cross at 1,1 and the result is true.
bool CQLPolygonShape::CrossesItself()
{
    const long n = GetPrincipalVertexCount();
    if (n < 3)
        return false;
    std::vector<CoordPoint> v(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        v[size_t(i)] = GetShapePoint(i);
    // Edge k runs from vertex k to k + 1; edge n - 1 is the closing edge. The pairs tested are
    // those of the quadratic walk: open edges two or more apart, and each of edges 1 .. n - 2
    // against the closing edge. Pairs whose widened boxes miss cannot cross, so a sweep over
    // the boxes in order of their left sides finds the same crossings.
    constexpr float kWiden = 1.52587890625e-05f;
    std::vector<EdgeBox> boxes(static_cast<size_t>(n));
    for (long k = 0; k < n; ++k) {
        const CoordPoint& a = v[size_t(k)];
        const CoordPoint& b = v[size_t((k + 1) % n)];
        // These boxes must be at least as large as the bounds in EdgeLine, which may be widened by
        // the same amount. Smaller ones would let the sweep drop pairs that EdgesCross accepts.
        boxes[size_t(k)] = EdgeBox {std::min(a.v, b.v) - kWiden, std::min(a.h, b.h) - kWiden,
            std::max(a.v, b.v) + kWiden, std::max(a.h, b.h) + kWiden, k};
    }
    std::sort(boxes.begin(), boxes.end(),
        [](const EdgeBox& x, const EdgeBox& y) { return x.left < y.left; });
    // With 5 vertices, edge 4 is the closing edge and is paired with edges 1 to 3, but not with
    // edge 0, with which it shares vertex 0. Edges 3 and 4 also share a vertex, and EdgesCross
    // discards that meeting point.
    const auto tested = [n](long a, long b) {
        if (a > b)
            std::swap(a, b);
        if (b == n - 1)
            return a >= 1 && a <= n - 2;
        return b - a >= 2;
    };
    // The sorted boxes column by column, so that the scan reads only what it compares.
    std::vector<float> lefts(boxes.size()), tops(boxes.size()), bottoms(boxes.size());
    // Filled in sorted order, so lines[i] belongs to boxes[i]. The original edge number, which the
    // pair test needs, is found only in the box's index.
    std::vector<EdgeLine> lines;
    lines.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        lefts[i] = boxes[i].left;
        tops[i] = boxes[i].top;
        bottoms[i] = boxes[i].bottom;
        const long k = boxes[i].index;
        lines.emplace_back(v[size_t(k)], v[size_t((k + 1) % n)]);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        const float right = boxes[i].right, top = boxes[i].top, bottom = boxes[i].bottom;
        // The boxes are sorted by left side, so the first one that starts beyond this box's right
        // side ends the scan: all later ones start there or further on. Starting at i + 1 visits
        // each pair once.
        for (size_t j = i + 1; j < boxes.size() && lefts[j] <= right; ++j) {
            if (tops[j] > bottom || bottoms[j] < top || !tested(boxes[i].index, boxes[j].index))
                continue;
            if (EdgesCross(lines[i], lines[j]))
                return true;
        }
    }
    return false;
}

double CQLPolygonShape::GetArea()
{
    // A crossing outline has loops that run in opposite directions and would cancel in a signed
    // area, so it is measured separately.
    if (CrossesItself())
        return ComputeOutlineArea(this);
    VectorizingImagingSystem measure;
    BuildOutlinePath(&measure, nullptr);
    // Closing here makes an open polygon count as though its ends were joined. Dropping the sign
    // afterwards makes the result independent of the direction in which the vertices run.
    measure.ClosePath();
    return std::fabs(double(measure.GetArea()));
}

// --- Hits and handles

bool CQLPolygonShape::HitsEdge(const CoordPoint& p, long a, long b)
{
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    CoordPoint from = GetShapePoint(a);
    CoordPoint to = GetShapePoint(b);
    // The tolerance takes account of the pen's width on the device, so a thick outline can be hit
    // further from its centre line.
    const int16_t width = GetDevicePenWidth(&fPenModel, GlobalsOf(surface), surface);
    return PointNearLine(p, from, to, width, 2, surface);
}

// Tests the outline alone. HitTest also accepts points in the filled interior.
bool CQLPolygonShape::HitTestOutline(const CoordPoint& p, ApplyParams*)
{
    const long n = GetNumShapePoints();
    for (long i = 1; i < n; ++i)
        if (HitsEdge(p, i - 1, i))
            return true;
    return IsClosed() && n > 1 && HitsEdge(p, n - 1, 0);
}

bool CQLPolygonShape::HitTest(const CoordPoint& p, ApplyParams*)
{
    const long stored = GetNumShapePoints();
    // The interior counts only if there is a fill and at least three vertices. The closed flag is
    // not consulted, so an open filled polygon can be hit inside too.
    if (fFillModel.fFillType != 0 && stored >= 3) {
        // The crossings are counted over a series of calls that must run in this order, and only
        // the last one gives the answer. With 5 vertices the start call takes edge 0-1, the loop
        // takes 1-2 and 2-3, and the closing call takes 3-4.
        CountRayCrossings(kRayStart, p, GetShapePoint(0), GetShapePoint(1));
        for (long i = 1; i + 2 < stored; ++i)
            CountRayCrossings(kRaySegment, p, GetShapePoint(i), GetShapePoint(i + 1));
        if (CountRayCrossings(kRayClose, p, GetShapePoint(stored - 2), GetShapePoint(stored - 1)))
            return true;
    }
    const long n = GetPrincipalVertexCount();
    for (long i = 1; i < n; ++i)
        if (HitsEdge(p, i - 1, i))
            return true;
    return IsClosed() && n > 1 && HitsEdge(p, n - 1, 0);
}

bool CQLPolygonShape::FindEdgeAtPoint(
    const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex, long* endIndex)
{
    // The search stops at the first edge hit, so where edges overlap the lowest index wins. The
    // closing edge is tried last and is reported as running from n - 1 to 0.
    const long n = GetPrincipalVertexCount();
    long from = -1, to = -1;
    for (long i = 1; i < n && from < 0; ++i)
        if (HitsEdge(p, i - 1, i)) {
            from = i - 1;
            to = i;
        }
    if (from < 0 && IsClosed() && n > 1 && HitsEdge(p, n - 1, 0)) {
        from = n - 1;
        to = 0;
    }
    if (from < 0)
        return false;
    return ReportEdge(
        GetShapePoint(from), GetShapePoint(to), from, to, start, end, startIndex, endIndex);
}

bool CQLPolygonShape::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode == 0) {
        const long n = GetPrincipalVertexCount();
        for (long i = 0; i < n; ++i)
            if (HitVertex(GetShapeDBPoint(i), r, hit, i))
                return true;
        return false;
    }
    return SnapHandleToEdge(this, hit, mode);
}

// Vertex i has handle 2i + 1, and the middle of the edge that ends at vertex i has handle 2i. The
// middle of the closing edge has 2n. A closed polygon with 4 vertices thus has handles 1 to 8,
// visited in that order. Resize and DrawResizeFeedback decode the same numbers.
bool CQLPolygonShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    const long n = GetNumShapePoints();
    // Edge middles are offered only for the class's own type. Other types show vertices only, but
    // their numbers stay odd.
    const bool edges = fShapeType == kTypeId;
    // A callback that returns true ends the walk, and only then is the output filled in.
    const auto stop = [out](int handle, bool vertex, const CoordPoint& p) {
        if (out) {
            out->fHandle = int16_t(handle);
            out->fIsVertex = vertex ? 1 : 0;
            out->fPoint = p;
        }
        return true;
    };
    for (long i = 0; i < n; ++i) {
        const CoordPoint p = GetShapePoint(i);
        if (i > 0 && edges) {
            const CoordPoint mid = MidPoint(GetShapePoint(i - 1), p);
            if (callback(mid, 0, context, extra))
                return stop(int(2 * i), false, mid);
        }
        if (callback(p, fPoints[size_t(i)]->GetType(), context, extra))
            return stop(int(2 * i + 1), true, p);
    }
    if (edges && IsClosed() && n > 1) {
        const CoordPoint mid = MidPoint(GetShapePoint(n - 1), GetShapePoint(0));
        if (callback(mid, 0, context, extra))
            return stop(int(2 * n), false, mid);
    }
    return false;
}

// --- Geometric edits

CQLShape* CQLPolygonShape::Clone(DuplicateAction* action)
{
    // The caller receives a raw pointer and owns the copy.
    auto* copy = new CQLPolygonShape(*this);
    ClonePointsInto(copy, action);
    return copy;
}

void CQLPolygonShape::ClonePointsInto(
    CQLPolygonShape* copy, DuplicateAction* action, ParallelAttr* band)
{
    // Without an action the copy keeps the vertices it was constructed with. Otherwise they are
    // computed afresh from this polygon's vertices, and the width of the band, if one is given, is
    // scaled along with them.
    if (action) {
        for (size_t i = 0; i < fPoints.size() && i < copy->fPoints.size(); ++i)
            *copy->fPoints[i]
                = ScaleAndOffsetDBPoint(*fPoints[i], action->fParams.fOffset, action->fParams);
        if (band)
            band->fWidth *= RatioValue(action->fParams.fRatio);
    }
    // Must follow the changes to the vertices, as the extents are computed from them.
    copy->RecalcExtents();
    copy->ClearLinkTable();
}

bool CQLPolygonShape::HitStoredVertex(const CoordRect& r, HandleHitRecord* hit)
{
    for (size_t i = 0; i < fPoints.size(); ++i)
        if (HitVertex(fPoints[i].get(), r, hit, long(i)))
            return true;
    return false;
}

// The action must not be null here; Rotate is the variant that accepts null.
void CQLPolygonShape::RotateStoredPoints(RotateAction* action)
{
    for (auto& vertex : fPoints) {
        CoordPoint p;
        RotatePoint(p, vertex->GetCoordPoint(), action->fSinCos, action->fRefLongPoint);
        vertex->SetCoordPoint(p);
    }
    RecalcExtents();
}

// The extents are not updated here, so they have to be recalculated once scaling is finished.
void CQLPolygonShape::ScaleStoredPoints(const LongRatio& ratio, double factor)
{
    for (auto& vertex : fPoints)
        ScaleDBPoint(vertex.get(), ratio, factor);
}

bool CQLPolygonShape::Flip(FlipAction* action)
{
    if (!action)
        return false;
    BeginFlip(this, action);
    for (auto& vertex : fPoints)
        *vertex = MakeFlippedDBPoint(*vertex, action);
    RecalcExtents();
    return true;
}

void CQLPolygonShape::Map(MapAction* action)
{
    if (!action)
        return;
    for (auto& vertex : fPoints) {
        CoordPoint p = vertex->GetCoordPoint();
        MapPointBetweenRects(p, action->fSrcRect, action->fDstRect);
        vertex->SetCoordPoint(p);
    }
}

void CQLPolygonShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    for (auto& vertex : fPoints)
        *vertex = ReflectDBPoint(*vertex, a, b);
    RecalcExtents();
}

void CQLPolygonShape::Rotate(RotateAction* action)
{
    if (!action)
        return;
    const long n = GetPrincipalVertexCount();
    for (long i = 0; i < n; ++i) {
        CoordPoint p;
        RotatePoint(p, GetShapePoint(i), action->fSinCos, action->fRefLongPoint);
        SetShapePoint(i, p);
    }
    RecalcExtents();
}

// Turns typed values into a drag offset. Without a chosen handle, marked by -1, the listed types
// have nothing to move and return false. The remaining types ignore the typed values, use a zero
// offset and choose handle 1, the first vertex, if none is set.
bool CQLPolygonShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    switch (fShapeType) {
    case 3:
    case 4:
    case 12:
    case 14:
    case 31:
    case 101:
    case 102:
        if (record->fHandle == -1) {
            record->fOffset = CoordPoint();
            return false;
        }
        record->fOffset = TypedResizeOffset(values, current);
        return true;
    default:
        record->fOffset = CoordPoint();
        if (record->fHandle == -1)
            record->fHandle = 1;
        return true;
    }
}

bool CQLPolygonShape::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    const ResizeParams& params = action->fParams;
    // A copy, so that constraining the drag to one axis does not change the action's own
    // parameters.
    CoordPoint offset = params.fOffset;
    if ((fShapeType == 3 || fShapeType == 4) && params.fConstrain)
        ConstrainToDominantAxis(offset);
    const long n = GetNumShapePoints();
    const int handle = params.fHandle;
    if (handle >= 1 && n > 0) {
        // An odd handle moves one vertex and an even one moves both ends of an edge. In a closed
        // polygon with 4 vertices, handle 5 moves vertex 2, handle 4 moves vertices 1 and 2, and
        // handle 8 moves vertices 3 and 0.
        const long k = handle / 2;
        if (handle % 2 == 1) {
            if (k < n)
                SetShapePoint(k, GetShapePoint(k) + offset);
        } else if (k >= 1 && k < n) {
            SetShapePoint(k - 1, GetShapePoint(k - 1) + offset);
            SetShapePoint(k, GetShapePoint(k) + offset);
        } else if (k == n && IsClosed()) {
            SetShapePoint(n - 1, GetShapePoint(n - 1) + offset);
            // With a single vertex both ends of the closing edge are the same point, which would
            // otherwise be moved twice.
            if (n > 1)
                SetShapePoint(0, GetShapePoint(0) + offset);
        }
    }
    RefreshDependents(true);
    return true;
}

// Previews what Resize would do without changing any vertex. Only the moved part and the edges
// that join it to its neighbours are shown.
void CQLPolygonShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const long n = GetNumShapePoints();
    const int handle = feedback->fHandle;
    if (n <= 0 || handle < 1)
        return;
    CoordPoint offset = feedback->fOffset;
    if ((fShapeType == 3 || fShapeType == 4) && feedback->fConstrain)
        ConstrainToDominantAxis(offset);
    const bool closed = IsClosed();
    // Wraps an index round the ends of a closed polygon and gives -1 for no neighbour in an open
    // one. Dragging vertex 0 of 5 gives neighbours 4 and 1 when closed, but only 1 when open.
    const auto index = [n, closed](long i) -> long {
        if (i < 0)
            return closed ? n - 1 : -1;
        if (i >= n)
            return closed ? 0 : -1;
        return i;
    };
    // The moved points and the neighbours that stay.
    long firstMoved, lastMoved;
    const long k = handle / 2;
    if (handle % 2 == 1) {
        if (k >= n)
            return;
        firstMoved = lastMoved = k;
    } else if (k >= 1 && k < n) {
        firstMoved = k - 1;
        lastMoved = k;
    } else if (k == n && closed && n > 1) {
        // The closing edge runs from the last vertex to the first, so firstMoved is the larger
        // index here, and the neighbours become n - 2 and 1.
        firstMoved = n - 1;
        lastMoved = 0;
    } else {
        return;
    }
    const long before = index(firstMoved - 1);
    const long after = index(lastMoved + 1);
    const CoordPoint movedA = GetShapePoint(firstMoved) + offset;
    const CoordPoint movedB = GetShapePoint(lastMoved) + offset;

    if (feedback->ReportsThroughCallback()) {
        // The points are reported in pairs, one pair for each edge leading to a neighbour that
        // stays, so there are at most four. This comes before the test for a zero offset, so the
        // callback is told of that case too.
        CoordPoint segments[4];
        uint32_t count = 0;
        if (before >= 0) {
            segments[count++] = GetShapePoint(before);
            segments[count++] = movedA;
        }
        if (after >= 0) {
            segments[count++] = movedB;
            segments[count++] = GetShapePoint(after);
        }
        feedback->ReportPoints(fShapeType, segments, count);
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (offset == CoordPoint(0, 0) || !is)
        return;
    std::vector<CoordPoint> path;
    if (before >= 0)
        path.push_back(GetShapePoint(before));
    path.push_back(movedA);
    if (lastMoved != firstMoved)
        path.push_back(movedB);
    if (after >= 0)
        path.push_back(GetShapePoint(after));
    const auto build = [&]() {
        is->BeginPath();
        AddScaledPolyline(is, path);
    };
    CGlobalsManager* layer = GlobalsOf(GetSurfaceManager());
    // Pen and fill are changed in copies, so the shape keeps its own opacity. An opacity of 0.8 is
    // previewed at 0.8 * 0.375 = 0.3.
    PenModel pen = fPenModel;
    pen.fOpacity *= kFeedbackOpacity;
    is->BeginDrawing();
    build();
    ApplyPenModel(is, &pen, GetPenStyle(), layer, false, false);
    is->EndDrawing();
    FillModel fill = fFillModel;
    fill.fOpacity *= kFeedbackOpacity;
    is->BeginDrawing();
    build();
    ApplyFillModel(is, &fill, this, layer, nullptr, false);
    is->EndDrawing();
    feedback->fDrawn = 1;
}

// --- Intersections

void CQLPolygonShape::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    const long n = GetNumShapePoints();
    // A closed polygon with 4 vertices has 4 edges and an open one has 3; the modulo below takes
    // the last edge back to vertex 0. The n > 1 condition in the loop keeps a single closed point
    // from forming an edge with itself.
    const long edges = IsClosed() ? n : n - 1;
    for (long i = 0; i < edges && n > 1; ++i) {
        const CoordPoint p = GetShapePoint(i);
        const CoordPoint q = GetShapePoint((i + 1) % n);
        CoordPoint x;
        // Only the polygon's edge limits the result, so crossings beyond a and b are reported as
        // well. A line through a vertex can yield that point once for each of its two edges.
        if (IntersectLines(a, b, p, q, x) && PointInSegmentBounds(p, q, x))
            result.push_back(x);
    }
}

void CQLPolygonShape::IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
    float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    const long n = GetNumShapePoints();
    const long edges = IsClosed() ? n : n - 1;
    for (long i = 0; i < edges && n > 1; ++i) {
        CoordPoint p, q;
        // Turning the edge back by the ellipse's angle, and then taking the centre as origin,
        // lines the ellipse up with the axes, which allows it to be described by its radii alone.
        RotatePointByAngle(-angle, p, GetShapePoint(i), centre);
        RotatePointByAngle(-angle, q, GetShapePoint((i + 1) % n), centre);
        const CoordPoint line[2] = {p - centre, q - centre};
        CoordPoint points[2];
        const int found = IntersectLineWithEllipse(radii, line, points);
        for (int j = 0; j < found && j < 2; ++j) {
            const CoordPoint x = points[j] + centre;
            // The bounds test has to come before the point is rotated back, because p and q are
            // still in the rotated position.
            if (!PointInSegmentBounds(p, q, x))
                continue;
            CoordPoint back;
            RotatePointByAngle(angle, back, x, centre);
            result.push_back(back);
        }
    }
}

// --- Vertex editing

void CQLPolygonShape::InsertVertex(
    std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint)
{
    // Finds the first edge under the point and puts the new vertex after that edge's start. If no
    // edge is hit, nothing is added to the result.
    const long n = GetNumShapePoints();
    long k = -1;
    for (long i = 1; i < n && k < 0; ++i)
        if (HitsEdge(p, i - 1, i))
            k = i - 1;
    if (k < 0 && IsClosed() && n > 1 && HitsEdge(p, n - 1, 0))
        k = n - 1;
    if (k < 0)
        return;
    auto* made = new CQLPolygonShape(fShapeType, n);
    {
        KeepObjectInfo keep(this);
        made->CopyFrom(this);
    }
    // The new shape is not part of a list yet, so it must not keep any neighbours taken over in
    // the copy.
    made->fNext = made->fPrev = nullptr;
    // Must follow CopyFrom, which sets the vertex count to that of the source.
    made->SetNumShapePoints(n + 1);
    // Working down from the end moves each vertex before its slot is overwritten. With 4 vertices
    // and k = 1, vertex 3 goes to 4 and 2 goes to 3, which frees slot 2. On the closing edge
    // nothing moves and the new vertex goes at the end.
    for (long i = n; i > k + 1; --i)
        *made->fPoints[size_t(i)] = *made->fPoints[size_t(i - 1)];
    const CoordPoint at = atMidpoint ? MidPoint(GetShapePoint(k), GetShapePoint((k + 1) % n)) : p;
    *made->fPoints[size_t(k + 1)] = DBPoint(at, kAnchorType, 0);
    CopyObjectInfoTo(made);
    made->RecalcExtents();
    made->UpdateDatum();
    result.push_back(made);
}

// Where handles overlap, the vertex with the lowest index is returned; -1 means none was hit.
long CQLPolygonShape::ProbedVertex(const CoordPoint& p)
{
    const long n = GetPrincipalVertexCount();
    for (long i = 0; i < n; ++i)
        if (ProbeHitsVertexHandle(this, p, *fPoints[size_t(i)]))
            return i;
    return -1;
}

void CQLPolygonShape::DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p)
{
    const long n = GetPrincipalVertexCount();
    const long hit = ProbedVertex(p);
    if (hit < 0)
        return;
    // Held by a smart pointer because this polygon is discarded when a line takes its place.
    auto made = std::make_unique<CQLPolygonShape>(fShapeType, 0);
    {
        KeepObjectInfo keep(this);
        made->CopyFrom(this);
    }
    made->fNext = made->fPrev = nullptr;
    made->fPoints.erase(made->fPoints.begin() + hit);
    made->SetPrincipalVertexCount(n - 1);
    made->RecalcExtents();
    // Saved now because it includes the pen margin. It is applied to whichever shape is returned,
    // after the object info has been copied.
    const CoordRect shortened = made->GetExtents();
    const long left = made->GetPrincipalVertexCount();
    CQLShape* replacement;
    // Two remaining vertices make a line, so deleting one from a triangle gives a line, while
    // deleting one from a square leaves a polygon of three. A closed polygon left with fewer than
    // two also becomes a line, and an open one stays a polygon.
    if (left == 2 || (left <= 2 && made->IsClosed())) {
        auto* line = new CQLLineShape();
        // The call is limited to the base class part, and the vertices are copied by hand below.
        // The line's type is set after the copy so that it is the one that remains.
        line->CQLShape::CopyFrom(made.get());
        line->fShapeType = CQLLineShape::kTypeId;
        line->ClearLinkTable();
        for (long i = 0; i < 2 && i < left; ++i)
            line->fPoints[i] = *made->fPoints[size_t(i)];
        line->fExtent = CoordRect(line->GetShapePoint(0), line->GetShapePoint(1));
        replacement = line;
    } else {
        replacement = made.release();
    }
    CopyObjectInfoTo(replacement);
    replacement->SetExtents(shortened);
    replacement->UpdateDatum();
    result.push_back(replacement);
}

// --- Editing hooks

namespace {
// Spline shapes are tried first, and then polygons of type 3 or 4. Either output may be null if
// the caller does not need it.
bool PolygonVertices(CQLShape* shape, std::vector<CoordPoint>* vertices, bool* closed)
{
    if (FreeSplineOnCurveVertices(shape, vertices, closed))
        return true;
    auto* polygon = dynamic_cast<CQLPolygonShape*>(shape);
    if (!polygon || (shape->fShapeType != 3 && shape->fShapeType != 4))
        return false;
    const long n = polygon->GetPrincipalVertexCount();
    if (vertices) {
        vertices->clear();
        for (long i = 0; i < n; ++i)
            vertices->push_back(polygon->GetShapePoint(i));
    }
    if (closed)
        *closed = polygon->IsClosed();
    return true;
}

CQLShape* MakePolygonShape(CQLShape* source, int32_t type, bool closed,
    const std::vector<CoordPoint>& points, const std::vector<CoordPoint>& vertices)
{
    // The vertices argument is used only for splines. A polygon is built from the points alone.
    if (type != 3 && type != 4)
        return MakeSplineShape(source, type, closed, points, vertices);
    auto* made = new CQLPolygonShape(type, long(points.size()));
    if (source) {
        {
            KeepObjectInfo keep(source);
            // Calling the fill shape's version takes over its attributes but not the source's
            // vertices, so the count set by the constructor stands. The type is assigned again
            // afterwards, since the source may be of another kind.
            made->CQLFillShape::CopyFrom(source);
        }
        made->fNext = made->fPrev = nullptr;
        made->fShapeType = type;
        made->ClearLinkTable();
    }
    made->SetClosed(closed);
    for (size_t i = 0; i < points.size(); ++i)
        made->SetShapeDBPoint(long(i), DBPoint(points[i], kAnchorType, 0));
    made->RecalcExtents();
    return made;
}
} // namespace

void InstallPolygonEditingHooks()
{
    // Starts from the hooks now in place and replaces three of them, so the others stay as they
    // are. Splines still work, because the polygon functions pass them on.
    EditingHooks hooks = GetEditingHooks();
    hooks.fPolygonVertices = PolygonVertices;
    hooks.fMakeCurveShape = MakePolygonShape;
    hooks.fCurveVertices = SplineStoredVertices;
    SetEditingHooks(hooks);
}
