#include "engine/shapes/CQLParallelPolygon.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/FixedPoint.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/BandRows.h"
#include "engine/shapes/CQLParallelLine.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ParallelGeometry.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <utility>

namespace {
// The attributes and the reserved value after the points.
constexpr int64_t kRecordTrailer = 44 + 8;
constexpr int64_t kLegacyVertexBytes = 10;
} // namespace

CQLParallelPolygon::CQLParallelPolygon(long n)
    : CQLPolygonShape(kTypeId, 0)
{
    fParallelAttr = DefaultBandAttributes();
    SetPrincipalVertexCount(n);
}

CQLParallelPolygon::CQLParallelPolygon(const CQLParallelPolygon& other)
    : CQLPolygonShape(other)
    , CParallelMixIn(other)
{
}

CQLParallelPolygon::CQLParallelPolygon(LStream* stream, int type)
    : CQLPolygonShape(stream, type)
{
    ReadRecord(stream);
}

void CQLParallelPolygon::ReadRecord(LStream* stream)
{
    uint8_t closed = 0;
    int64_t n = 0;
    *stream >> closed >> n;
    // 3n points must fit before the trailer.
    const int64_t left = int64_t(stream->GetLength()) - stream->GetMarker();
    if (n < 0 || left < kRecordTrailer || n > (left - kRecordTrailer) / (3 * kVertexRecordSize))
        LException::Throw(kErrReadError);
    fClosed = closed;
    SetPrincipalVertexCount(long(n));
    ReadPointRecords(stream);
    *stream >> fParallelAttr >> fBandReserved;
    fParallelAttr.fReserved = 0;
}

CQLParallelPolygon::CQLParallelPolygon(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLPolygonShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    int16_t kind = 0, index = 0;
    LegacyParallelAttr legacy;
    *stream >> kind >> index >> legacy.fWidth >> legacy.fFlags;
    legacy.fFillCode = int32_t(uint32_t(uint16_t(index)) << 16 | uint16_t(kind));
    fParallelAttr = ParallelAttr(legacy, colorTable, colorCount);
    fParallelAttr.fWidth *= GetLegacyCoordinateFactor();
    uint8_t closed = 0, skipped = 0;
    int16_t n = 0;
    *stream >> closed >> skipped >> n;
    if (n < 0 || 3 * int64_t(n) * kLegacyVertexBytes > stream->GetLength() - stream->GetMarker())
        LException::Throw(kErrReadError);
    fClosed = closed ? 1 : 0;
    SetPrincipalVertexCount(n);
    for (auto& vertex : fPoints) {
        DBPoint read;
        *stream >> read;
        *vertex = DBPoint(read.GetStoredPoint(), read.GetType(), 0);
        vertex->SetFlags(0);
    }
}

CQLParallelPolygon::~CQLParallelPolygon() = default;

void CQLParallelPolygon::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << fClosed << int64_t(GetPrincipalVertexCount());
    WritePointRecords(stream);
    const ParallelAttr attr(fParallelAttr);
    *stream << attr << fBandReserved;
}

// --- Vertices and attributes

void CQLParallelPolygon::SetPrincipalVertexCount(long n)
{
    SetNumShapePoints(3 * std::max(0L, n));
}

long CQLParallelPolygon::GetPrincipalVertexCount()
{
    return GetNumShapePoints() / 3;
}

bool CQLParallelPolygon::IsEditableVertex(long i)
{
    return i >= 0 && i < GetPrincipalVertexCount();
}

bool CQLParallelPolygon::IsClosed()
{
    return fClosed != 0;
}

void CQLParallelPolygon::SetClosed(bool closed)
{
    CQLPolygonShape::SetClosed(closed);
}

void CQLParallelPolygon::CopyFrom(CQLShape* other)
{
    CQLPolygonShape::CopyFrom(other);
    CopyBandFrom(other);
}

void CQLParallelPolygon::GetAttributes(ShapeAttributes* attributes)
{
    CQLPolygonShape::GetAttributes(attributes);
    GetBandAttributes(attributes);
}

void CQLParallelPolygon::SetAttributes(const ShapeAttributes& attributes, Layer* layer)
{
    SetBandAttributes(attributes);
    CQLPolygonShape::SetAttributes(attributes, layer);
}

// --- Geometry

void CQLParallelPolygon::RecomputePolygonEdges()
{
    const long n = GetPrincipalVertexCount();
    if (n < 2)
        return;
    const bool closed = IsClosed();
    const int mode = BandOffsetMode(fParallelAttr.fAlignment);
    const float w = float(fParallelAttr.fWidth);
    // The offset lines of segment i: first edge (row 1) and second edge (row 2).
    struct Lines {
        CoordPoint a1, a2, b1, b2;
    };
    const auto offset = [&](long i) {
        CoordPoint q1, q2, r1, r2;
        OffsetSegment(GetShapePoint(i), GetShapePoint((i + 1) % n), mode, w, &q1, &q2, &r1, &r2);
        if (fParallelAttr.fAlignment == 1)
            return Lines {q1, q2, r1, r2};
        return Lines {r1, r2, q1, q2};
    };
    const auto joint = [](const CoordPoint& p1, const CoordPoint& p2, const CoordPoint& q1,
                           const CoordPoint& q2) {
        CoordPoint x;
        if (!IntersectLines(p1, p2, q1, q2, x))
            x = p2;
        return x;
    };
    const long segments = closed ? n : n - 1;
    const Lines first = offset(0);
    Lines previous = first;
    SetShapePoint(n, first.a1);
    SetShapePoint(2 * n, first.b1);
    for (long i = 1; i < segments; ++i) {
        const Lines next = offset(i);
        SetShapePoint(n + i, joint(previous.a1, previous.a2, next.a1, next.a2));
        SetShapePoint(2 * n + i, joint(previous.b1, previous.b2, next.b1, next.b2));
        previous = next;
    }
    if (closed) {
        SetShapePoint(n, joint(previous.a1, previous.a2, first.a1, first.a2));
        SetShapePoint(2 * n, joint(previous.b1, previous.b2, first.b1, first.b2));
    } else {
        SetShapePoint(2 * n - 1, previous.a2);
        SetShapePoint(3 * n - 1, previous.b2);
    }
}

void CQLParallelPolygon::RecalcExtents()
{
    LinkedPointModeSaver mode;
    const long n = GetPrincipalVertexCount();
    CoordRect r = kEmptyBounds;
    for (long i = n; i < 3 * n; ++i)
        r.Union(fPoints[size_t(i)]->GetCoordPoint());
    SetExtents(GrowForHalfPen(this, r));
}

CoordPoint CQLParallelPolygon::GetRotationCenter()
{
    return BandRows {this, GetPrincipalVertexCount(), 3, 1, 2}.MeanPoint(GetPrincipalVertexCount());
}

double CQLParallelPolygon::GetArea()
{
    return BandRows {this, GetPrincipalVertexCount(), 3, 1, 2}.ShoelaceArea(
        GetPrincipalVertexCount());
}

bool CQLParallelPolygon::HasArea()
{
    return true;
}

// --- Drawing

void CQLParallelPolygon::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    const long n = GetPrincipalVertexCount();
    if (!is || n < 2)
        return;
    const bool closed = IsClosed();
    const bool outline = !PaintsFills(params);
    CSurfaceManager* surface = GetSurfaceManager();
    CGlobalsManager* layer = GlobalsOf(surface);
    const auto point = [&](long row, long i) { return GetScaledShapePoint(row * n + i, is); };
    const auto move = [is](const CoordPoint& p) { is->MoveTo(p.h, p.v); };
    const auto line = [is](const CoordPoint& p) { is->LineTo(p.h, p.v); };

    if (fFillModel.fFillType != 0 && !outline) {
        is->BeginDrawing();
        is->BeginPath();
        move(point(0, 0));
        for (long i = 1; i < n; ++i)
            line(point(0, i));
        is->ClosePath();
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, layer, nullptr, true);
        is->EndDrawing();
    }
    const long segments = closed ? n : n - 1;
    if (fParallelAttr.fFillModel.fFillType != 0 && !outline) {
        const FillModel fill = fParallelAttr.fFillModel;
        for (long k = 0; k < segments; ++k) {
            const long k1 = (k + 1) % n;
            is->BeginDrawing();
            is->BeginPath();
            move(point(1, k));
            line(point(1, k1));
            line(point(2, k1));
            line(point(2, k));
            is->ClosePath();
            ApplyFillModel(is, &fill, this, layer, nullptr, true);
            is->EndDrawing();
        }
    }

    // The edges, their ends adjusted for the pen on an open band.
    std::vector<CoordPoint> row1(static_cast<size_t>(n)), row2(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        row1[size_t(i)] = point(1, i);
        row2[size_t(i)] = point(2, i);
    }
    const int caps = fParallelAttr.fEndCaps;
    if (!closed && fPenModel.fAlignment != 2) {
        const bool startClosed = caps == 1 || caps == 3;
        const bool endClosed = caps == 2 || caps == 3;
        for (auto* row : {&row1, &row2}) {
            CoordPoint& a = (*row)[0];
            CoordPoint& b = (*row)[1];
            AdjustLineEndsForPen(fPenModel, 0x1000, startClosed, &a, &b, &a, &b, surface, layer);
            CoordPoint& y = (*row)[size_t(n - 2)];
            CoordPoint& z = (*row)[size_t(n - 1)];
            AdjustLineEndsForPen(fPenModel, 0x2000, endClosed, &y, &z, &y, &z, surface, layer);
        }
    }
    const PenModel pen = fPenModel;
    const auto stroke = [&](int style) {
        ApplyPenModel(is, &pen, style, layer, outline, false);
        is->EndDrawing();
    };
    const auto polyline = [&](const std::vector<CoordPoint>& row, bool reverse, bool start) {
        for (long k = 0; k < n; ++k) {
            const CoordPoint& p = row[size_t(reverse ? n - 1 - k : k)];
            if (k == 0 && start)
                move(p);
            else
                line(p);
        }
    };
    if (closed || caps < 1 || caps > 3) {
        for (const auto* row : {&row1, &row2}) {
            is->BeginDrawing();
            is->BeginPath();
            polyline(*row, false, true);
            if (closed)
                is->ClosePath();
            stroke(GetPenStyle());
        }
    } else {
        is->BeginDrawing();
        is->BeginPath();
        if (caps == 3) {
            polyline(row1, false, true);
            polyline(row2, true, false);
            is->ClosePath();
        } else if (caps == 2) {
            polyline(row1, false, true);
            polyline(row2, true, false);
        } else {
            polyline(row1, true, true);
            polyline(row2, false, false);
        }
        stroke(GetPenStyle());
    }
    if (fParallelAttr.fCorner == 1) {
        for (long i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
            is->BeginDrawing();
            is->BeginPath();
            move(point(1, i));
            line(point(2, i));
            stroke(1);
        }
    }
}

// --- Hits and handles

bool CQLParallelPolygon::HitTest(const CoordPoint& p, ApplyParams*)
{
    return BandRows {this, GetPrincipalVertexCount(), 3, 1, 2}.HitTest(p, fParallelAttr);
}

bool CQLParallelPolygon::FindBandEdge(const CoordPoint& p, CoordPoint* a, CoordPoint* b, long* index)
{
    return BandRows {this, GetPrincipalVertexCount(), 3, 1, 2}.FindEdge(p, a, b, index, nullptr);
}

bool CQLParallelPolygon::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode == 0)
        return HitStoredVertex(r, hit);
    return SnapHandleToEdge(hit, mode, [this](const CoordPoint& p, CoordPoint* a, CoordPoint* b) {
        return FindBandEdge(p, a, b, nullptr);
    });
}

bool CQLParallelPolygon::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    return BandRows {this, GetPrincipalVertexCount(), 3, 1, 2}.EnumerateHandles(
        callback, context, out, extra);
}

// --- Geometric edits

CQLShape* CQLParallelPolygon::Clone(DuplicateAction* action)
{
    auto* copy = new CQLParallelPolygon(*this);
    ClonePointsInto(copy, action, &copy->fParallelAttr);
    return copy;
}

bool CQLParallelPolygon::Flip(FlipAction* action)
{
    if (!action)
        return false;
    BeginFlip(this, action);
    const long n = GetPrincipalVertexCount();
    for (long i = 0; i < n; ++i)
        *fPoints[size_t(i)] = MakeFlippedDBPoint(*fPoints[size_t(i)], action);
    // A linked edge vertex keeps following the same point, now on the other row.
    for (long i = 0; i < n; ++i)
        std::swap(fPoints[size_t(n + i)], fPoints[size_t(2 * n + i)]);
    fParallelAttr.fAlignment = FlippedBandAlignment(fParallelAttr.fAlignment);
    RecomputePolygonEdges();
    RecalcExtents();
    return true;
}

bool CQLParallelPolygon::Resize(ResizeAction* action)
{
    const bool done = CQLPolygonShape::Resize(action);
    RecomputePolygonEdges();
    RecalcExtents();
    return done;
}

void CQLParallelPolygon::Rotate(RotateAction* action)
{
    if (!action)
        return;
    RotateStoredPoints(action);
}

void CQLParallelPolygon::ScaleGeometry(const LongRatio& ratio, double factor)
{
    ScaleStoredPoints(ratio, factor);
    ScaleBandWidth(ratio);
}

// Vertex edits would need rows kept in step; the band becomes a wall as it is read.
void CQLParallelPolygon::InsertVertex(std::vector<CQLShape*>&, const CoordPoint&, bool) { }

void CQLParallelPolygon::DeleteVertex(std::vector<CQLShape*>&, const CoordPoint&) { }

// --- Tidy-up

TidyUpTask* CQLParallelPolygon::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    return RefreshAndQueueTidyUp(this, vertex, data, value);
}

void CQLParallelPolygon::TidyUp(DBPoint*, void*, long)
{
    RecomputePolygonEdges();
    Invalidate();
}
