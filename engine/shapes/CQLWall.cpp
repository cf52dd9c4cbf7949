/*
 * Holds a wall as a graph of nodes joined by segments, and derives its edges, corners and rooms
 * from that graph. The wall owns its nodes and segments, which point at one another, while rooms
 * point at vertices inside the nodes. The geometric edits move nodes or change the band
 * attributes, then call Rebuild to renew the derived parts and RecalcExtents to renew the bounds.
 * To callers a point is a plain number, nodes first and then four corners per segment; a drag
 * handle is a node index or the complement of a segment index.
 */
#include "engine/shapes/CQLWall.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/CQLParallelLine.h"
#include "engine/shapes/CQLParallelPolygon.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/ParallelGeometry.h"
#include "engine/shapes/PenExtents.h"
#include "engine/shapes/PointEdits.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeAttributes.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/TidyUpTask.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {
constexpr const char* kWallFillModelDidChange = "WallFillModelDidChange";
constexpr const char* kWallOpacityDidChange = "WallOpacityDidChange";
constexpr float kFeedbackOpacity = 0.375f;
constexpr int64_t kNodePairBytes = 16;
constexpr int64_t kAttributeBytes = 44;

// The count without corner vertices, which GetNumShapePoints of a wall includes; a shape that is
// no wall falls back on its full point count.
long WallNodeCount(CQLShape* shape)
{
    auto* wall = dynamic_cast<CQLWall*>(shape);
    return wall ? wall->GetNodeCount() : shape->GetNumShapePoints();
}

int64_t Left(LStream* stream)
{
    return int64_t(stream->GetLength()) - stream->GetMarker();
}
} // namespace

void InstallWallNodeCountQuery()
{
    SetWallNodeCountQuery(WallNodeCount);
}

// --- Construction

CQLWall::CQLWall()
{
    fShapeType = kTypeId;
    InstallWallNodeCountQuery();
}

CQLWall::CQLWall(const CQLWall& other)
    : CQLFillShape(other)
    , CParallelMixIn(other)
{
    std::vector<CQLWallSegment*> segments;
    std::vector<WallNode*> nodes;
    for (const auto& s : other.fSegments)
        segments.push_back(s.get());
    for (const auto& n : other.fNodes)
        nodes.push_back(n.get());
    AppendCopy(segments, nodes);
    Rebuild(false);
    // The rooms follow the source's, node for node.
    std::unordered_map<const DBPoint*, DBPoint*> vertexOf;
    // A room holds addresses of vertices inside nodes, so copying the lists would tie the new wall
    // to the source's nodes. Pairing works by index, which needs AppendCopy to keep the node
    // order; a vertex without a partner is left out of the room.
    for (size_t i = 0; i < fNodes.size() && i < other.fNodes.size(); ++i)
        vertexOf[&other.fNodes[i]->fVertex] = &fNodes[i]->fVertex;
    for (const PolygonLoops& room : other.fRooms) {
        PolygonLoops input, built;
        for (const DBPoint* vertex : room.GetVertices())
            if (auto it = vertexOf.find(vertex); it != vertexOf.end())
                input.GetVertices().push_back(it->second);
        PolygonLoops::Build(built, input);
        fRooms.push_back(std::move(built));
    }
}

CQLWall::CQLWall(const ParallelLineSketchBlock& sketch)
{
    fShapeType = kTypeId;
    InstallWallNodeCountQuery();
    fFillModel = sketch.fFillModel;
    fPenModel = sketch.fPenModel;
    SetPenStyle(sketch.fPenShape);
    fParallelAttr = sketch.fParallelAttr;
    std::vector<CoordPoint> points(sketch.fCentreLine.begin(), sketch.fCentreLine.end());
    AppendFromSketch(points, sketch.fClosed != 0, sketch.fParallelAttr.fWidth, nullptr);
    if (!sketch.fClosed) {
        fFillModel.fFillType = 0;
        fFillModel.fFillIndex = 0;
    }
    Rebuild(true);
    RecalcExtents();
}

CQLWall::CQLWall(LStream* stream, int type)
    : CQLFillShape(stream, type)
{
    InstallWallNodeCountQuery();
    ReadRecord(stream);
}

void CQLWall::ReadRecord(LStream* stream)
{
    int64_t s = 0;
    *stream >> s;
    // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
    // overflowing the test: with 160 bytes left at most 10 pairs pass. The check must come before
    // the vector is sized from s.
    if (s < 0 || s > Left(stream) / kNodePairBytes)
        LException::Throw(kErrReadError);
    std::vector<std::pair<int64_t, int64_t>> pairs(static_cast<size_t>(s));
    for (auto& [start, end] : pairs)
        *stream >> start >> end;
    int64_t n = 0;
    *stream >> n;
    // Behind the nodes there must still be room for the attributes and the 8-byte block length.
    // That part is tested first, so the subtraction in the last condition cannot go negative
    // before it is divided.
    const int64_t left = Left(stream);
    if (n < 0 || left < kAttributeBytes + 8
        || n > (left - kAttributeBytes - 8) / CQLPolygonShape::kVertexRecordSize)
        LException::Throw(kErrReadError);
    // The indices later pick nodes without a bounds check, so each pair is verified here, before a
    // node is built. With n at 0 a single pair is enough to throw.
    for (const auto& [start, end] : pairs)
        if (start < 0 || start >= n || end < 0 || end >= n)
            LException::Throw(kErrParam);
    fNodes.reserve(size_t(n));
    for (int64_t i = 0; i < n; ++i) {
        DDBPoint record;
        *stream >> record;
        fNodes.push_back(std::make_unique<WallNode>(FromVertexRecord(record)));
    }
    int64_t length = 0;
    *stream >> fParallelAttr >> length;
    fParallelAttr.fReserved = 0;
    if (length < 0 || length > Left(stream))
        LException::Throw(kErrReadError);
    // -1 stands for a segment without a thickness of its own; WriteData tests for the same value.
    std::vector<float> thickness(size_t(s), -1.0f);
    if (length != 0 && fParallelAttr.fExtraFlags != 0) {
        const int32_t at = stream->GetMarker();
        if ((fParallelAttr.fExtraFlags & 1) && s > 0) {
            if (length < 4 * s)
                LException::Throw(kErrReadError);
            for (float& t : thickness)
                *stream >> t;
        }
        // The marker is set from the block's stated length, not from what was read. With 3
        // segments and a length of 20, 12 bytes are thicknesses and the other 8 are skipped.
        stream->SetMarker(at + int32_t(length), kFromStart);
    } else if (length != 0) {
        // A block without a flag to say what it holds is passed over.
        stream->SetMarker(stream->GetMarker() + int32_t(length), kFromStart);
    }
    fSegments.reserve(pairs.size());
    for (size_t i = 0; i < pairs.size(); ++i)
        AddSegment(fNodes[size_t(pairs[i].first)].get(), fNodes[size_t(pairs[i].second)].get(),
            thickness[i]);
    Rebuild(true);
}

CQLWall::~CQLWall()
{
    // Rooms refer to vertices in the nodes and segments refer to the nodes, so the nodes go last
    // and no pointer is left dangling in between.
    fRooms.clear();
    fSegments.clear();
    fNodes.clear();
}

CQLWall* CQLWall::CreateWall(LStream* stream, int type)
{
    if (!stream)
        return nullptr;
    switch (type) {
    case kTypeId:
        return new CQLWall(stream, type);
    case CQLParallelPolygon::kTypeId: {
        CQLParallelPolygon band(stream, type);
        return CreateFromParallelShape(&band);
    }
    case CQLParallelLine::kTypeId: {
        CQLParallelLine line(stream, type);
        return CreateFromParallelShape(&line);
    }
    default:
        return nullptr;
    }
}

CQLWall* CQLWall::CreateWallFromLegacyStream(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
{
    if (!stream)
        return nullptr;
    switch (type) {
    case CQLParallelPolygon::kTypeId: {
        CQLParallelPolygon band(type, stream, colorTable, colorCount, dashTable, dashCount);
        return CreateFromParallelShape(&band);
    }
    case CQLParallelLine::kTypeId: {
        CQLParallelLine line(type, stream, colorTable, colorCount, dashTable, dashCount);
        return CreateFromParallelShape(&line);
    }
    default:
        return nullptr;
    }
}

CQLWall* CQLWall::CreateFromParallelShape(CQLShape* shape)
{
    if (!shape)
        return nullptr;
    // fShapeType picks the branch and must agree with the real class, or the dynamic_cast throws.
    // The unique_ptr frees a half-built wall if a later step throws; after release the caller owns
    // it. A type other than the two parallel shapes gives null.
    if (shape->fShapeType == CQLParallelLine::kTypeId) {
        auto& line = dynamic_cast<CQLParallelLine&>(*shape);
        auto wall = std::make_unique<CQLWall>();
        wall->CQLShape::CopyFrom(&line);
        wall->fShapeType = kTypeId;
        wall->fParallelAttr = line.fParallelAttr;
        WallNode* a = wall->AddNode(line.fPoints[0]);
        WallNode* b = wall->AddNode(line.fPoints[3]);
        wall->AddSegment(a, b, -1);
        wall->Rebuild(true);
        return wall.release();
    }
    if (shape->fShapeType == CQLParallelPolygon::kTypeId) {
        auto& band = dynamic_cast<CQLParallelPolygon&>(*shape);
        auto wall = std::make_unique<CQLWall>();
        wall->CQLFillShape::CopyFrom(&band);
        wall->fShapeType = kTypeId;
        wall->fParallelAttr = band.fParallelAttr;
        const long n = band.GetPrincipalVertexCount();
        for (long i = 0; i < n; ++i)
            wall->AddNode(*band.GetShapeDBPoint(i));
        for (long i = 0; i + 1 < n; ++i)
            wall->AddSegment(wall->fNodes[size_t(i)].get(), wall->fNodes[size_t(i + 1)].get(), -1);
        // A closed band of 4 points gets 0-1, 1-2 and 2-3 above and 3-0 here. With only 2 points
        // the closing segment would lie on top of the first, hence n > 2.
        if (band.IsClosed() && n > 2)
            wall->AddSegment(wall->fNodes[size_t(n - 1)].get(), wall->fNodes[0].get(), -1);
        wall->Rebuild(true);
        return wall.release();
    }
    return nullptr;
}

// The pointer stays valid as fNodes grows, because the vector moves unique_ptrs and not the nodes;
// segments and rooms rely on that.
WallNode* CQLWall::AddNode(const DBPoint& vertex)
{
    fNodes.push_back(std::make_unique<WallNode>(vertex));
    return fNodes.back().get();
}

// Links both ways: the segment is given its nodes, and each node lists the segment, which the
// neighbour search in DrawResizeFeedback reads. A thickness of -1 leaves the segment without an
// override.
CQLWallSegment* CQLWall::AddSegment(WallNode* start, WallNode* end, float thickness)
{
    fSegments.push_back(std::make_unique<CQLWallSegment>(start, end, this, thickness));
    CQLWallSegment* s = fSegments.back().get();
    if (start)
        start->AddSegment(s);
    if (end)
        end->AddSegment(s);
    return s;
}

long CQLWall::NodeIndex(const WallNode* node) const
{
    for (size_t i = 0; i < fNodes.size(); ++i)
        if (fNodes[i].get() == node)
            return long(i);
    return -1;
}

long CQLWall::SegmentIndex(const CQLWallSegment* segment) const
{
    for (size_t i = 0; i < fSegments.size(); ++i)
        if (fSegments[i].get() == segment)
            return long(i);
    return -1;
}

// --- Stream

void CQLWall::WriteData(LStream* stream)
{
    if (!stream)
        return;
    bool overrides = false;
    for (const auto& s : fSegments)
        overrides = overrides || s->fThickness != -1;
    // The flag, the block length and the thicknesses must agree, since ReadRecord takes
    // thicknesses only when the length is non-zero and bit 0 is set. One override among 3 segments
    // writes 12 bytes, with -1 for the two others. The remaining flag bits are kept.
    if (overrides)
        fParallelAttr.fExtraFlags |= 1;
    else
        fParallelAttr.fExtraFlags &= ~1;
    WriteHeader(stream);
    std::unordered_map<const WallNode*, int64_t> number;
    for (size_t i = 0; i < fNodes.size(); ++i)
        number[fNodes[i].get()] = int64_t(i);
    *stream << int64_t(fSegments.size());
    for (const auto& s : fSegments)
        *stream << number[s->fStart] << number[s->fEnd];
    *stream << int64_t(fNodes.size());
    for (const auto& node : fNodes)
        *stream << ToVertexRecord(node->fVertex);
    const ParallelAttr attr(fParallelAttr);
    *stream << attr << int64_t(overrides ? 4 * fSegments.size() : 0);
    if (overrides)
        for (const auto& s : fSegments)
            *stream << s->fThickness;
}

// --- Points

long CQLWall::GetNodeCount()
{
    return long(fNodes.size());
}

// Three nodes and two segments make 11 points: 0 to 2 are nodes, 3 to 6 the corners of segment 0,
// 7 to 10 those of segment 1.
long CQLWall::GetNumShapePoints()
{
    return long(fNodes.size() + 4 * fSegments.size());
}

// An index out of range falls back on node 0, or on the empty point when there are no nodes. A
// write through the result would then reach node 0, so check the index before writing, as
// SetShapePoint does. With 3 nodes, index 8 gives k = 5, which is corner 1 of segment 1.
DBPoint* CQLWall::GetShapeDBPoint(long i)
{
    const long nodes = long(fNodes.size());
    if (i >= 0 && i < nodes)
        return &fNodes[size_t(i)]->fVertex;
    const long k = i - nodes;
    if (k >= 0 && k < long(4 * fSegments.size()))
        return &fSegments[size_t(k / 4)]->fCornerVertices[k % 4];
    if (nodes > 0)
        return &fNodes[0]->fVertex;
    return GetEmptyDBPoint();
}

const DBPoint* CQLWall::GetShapeDBPointConst(long i)
{
    return GetShapeDBPoint(i);
}

// A node takes over only the position and keeps the rest of its vertex data, whereas a corner
// vertex is replaced whole. An index out of range changes nothing.
void CQLWall::SetShapeDBPoint(long i, const DBPoint& point)
{
    const long nodes = long(fNodes.size());
    if (i >= 0 && i < nodes)
        fNodes[size_t(i)]->fVertex.SetCoordPoint(point.GetCoordPoint());
    else if (i >= nodes && i - nodes < long(4 * fSegments.size()))
        fSegments[size_t((i - nodes) / 4)]->fCornerVertices[(i - nodes) % 4] = point;
}

CoordPoint CQLWall::GetShapePoint(long i)
{
    return GetShapeDBPoint(i)->GetCoordPoint();
}

void CQLWall::SetShapePoint(long i, const CoordPoint& p)
{
    if (i >= 0 && i < GetNumShapePoints())
        GetShapeDBPoint(i)->SetCoordPoint(p);
}

DBPoint* CQLWall::GetDatumVertex(int* kind)
{
    if (fSegments.size() == 1 && !fNodes.empty())
        return &fNodes[0]->fVertex;
    return CQLFillShape::GetDatumVertex(kind);
}

CoordPoint CQLWall::GetDatumCenter(int* kind)
{
    if (fSegments.size() == 1 && fNodes.size() >= 2)
        return MidPoint(fNodes[0]->Position(), fNodes[1]->Position());
    return CQLFillShape::GetDatumCenter(kind);
}

// --- Attributes

void CQLWall::SetPenEndCap1(int) { }

// Ignored like cap 1; for a wall SegmentHit takes the closed ends from fParallelAttr.fEndCaps.
void CQLWall::SetPenEndCap2(int) { }

void CQLWall::EnumerateFillModels(const FillModelCallback& callback)
{
    CQLFillShape::EnumerateFillModels(callback);
    EnumerateBandFillModel(callback);
}

void CQLWall::GetAttributes(ShapeAttributes* attributes)
{
    CQLFillShape::GetAttributes(attributes);
    GetBandAttributes(attributes);
}

void CQLWall::SetAttributes(const ShapeAttributes& attributes, Layer* layer)
{
    SetBandAttributes(attributes);
    CQLFillShape::SetAttributes(attributes, layer);
    Rebuild(true);
    RecalcExtents();
}

bool CQLWall::SupportsAttribute(int kind)
{
    if (kind == kEndMarkAttribute || kind == kTextAttribute)
        return false;
    // Without a room there is no enclosed area to fill, so fill is offered only once there is one.
    if (kind == kFillAttribute)
        return !fRooms.empty();
    return true;
}

void CQLWall::CopyFrom(CQLShape* other)
{
    CQLFillShape::CopyFrom(other);
    CopyBandFrom(other);
}

void CQLWall::SetWallFillModel(const FillModel& fill)
{
    if (fParallelAttr.fFillModel == fill)
        return;
    fParallelAttr.fFillModel = fill;
    CQLPNotificationCenter::GetInstance()->PostNotification(kWallFillModelDidChange, this, nullptr);
}

void CQLWall::SetWallOpacity(float opacity)
{
    if (fParallelAttr.fFillModel.fOpacity == opacity)
        return;
    fParallelAttr.fFillModel.fOpacity = opacity;
    CQLPNotificationCenter::GetInstance()->PostNotification(kWallOpacityDidChange, this, nullptr);
}

// --- Extents and measures

CoordRect CQLWall::ComputeExtents()
{
    CoordRect r = kEmptyBounds;
    for (auto& s : fSegments)
        r.Union(s->JointBox());
    return r;
}

// Unlike ComputeExtents, each joint box is grown for the pen before it joins the union, so the
// stroke counts towards the stored extents. A wall without segments stores the empty bounds.
void CQLWall::RecalcExtents()
{
    LinkedPointModeSaver mode;
    CoordRect r = kEmptyBounds;
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    for (auto& s : fSegments) {
        CoordRect grown;
        InflateRectForPen(&grown, fPenModel, s->JointBox(), surface->GetScale());
        r.Union(grown);
    }
    SetExtents(r);
}

bool CQLWall::IsClosed()
{
    return !fRooms.empty();
}

// Sums signed trapezoids between neighbouring nodes in stored order and closes the last node to
// the first, whether or not a segment does. For (h, v) nodes (0,0), (4,0), (4,3), (0,3) the only
// non-zero term is -4 * 6 = -24, so the area is 12. The absolute value makes the direction of
// travel irrelevant.
double CQLWall::GetArea()
{
    const size_t n = fNodes.size();
    if (n < 2)
        return 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const CoordPoint a = fNodes[i]->Position();
        const CoordPoint b = fNodes[(i + 1) % n]->Position();
        sum += (double(b.h) - a.h) * (double(b.v) + a.v);
    }
    return std::fabs(sum) * 0.5;
}

bool CQLWall::HasArea()
{
    return fSegments.size() > 1;
}

double CQLWall::GetPerimeter()
{
    double sum = 0;
    for (const auto& s : fSegments)
        sum += CoordPointDistance(s->fStart->Position(), s->fEnd->Position());
    return sum;
}

bool CQLWall::HasPerimeter()
{
    return fSegments.size() > 1;
}

// The mean of the nodes, not the middle of their box: nodes at h 0, 0 and 9 give 3, where the box
// would give 4.5. The early return for an empty wall avoids dividing by zero.
CoordPoint CQLWall::GetRotationCenter()
{
    if (fNodes.empty())
        return CoordPoint();
    double v = 0, h = 0;
    for (const auto& node : fNodes) {
        v += node->Position().v;
        h += node->Position().h;
    }
    return CoordPoint(float(v / double(fNodes.size())), float(h / double(fNodes.size())));
}

// --- Geometric edits

void CQLWall::Offset(const CoordPoint& delta)
{
    for (auto& node : fNodes)
        node->fVertex.Offset(delta);
    Rebuild(true);
    RecalcExtents();
}

CQLShape* CQLWall::Clone(DuplicateAction* action)
{
    auto* copy = new CQLWall(*this);
    if (action) {
        for (size_t i = 0; i < fNodes.size(); ++i)
            copy->fNodes[i]->fVertex = ScaleAndOffsetDBPoint(
                fNodes[i]->fVertex, action->fParams.fOffset, action->fParams);
        copy->fParallelAttr.fWidth *= RatioValue(action->fParams.fRatio);
    }
    copy->Rebuild(true);
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

bool CQLWall::Flip(FlipAction* action)
{
    if (!action)
        return false;
    BeginFlip(this, action, [this] {
        CoordRect box = kEmptyBounds;
        for (const auto& node : fNodes)
            box.Union(node->Position());
        return box;
    });
    for (auto& node : fNodes)
        node->fVertex = MakeFlippedDBPoint(node->fVertex, action);
    // Flipping keeps each segment's start and end but reverses left and right, so the alignment is
    // swapped to keep the band on its own side of the nodes.
    fParallelAttr.fAlignment = SwappedBandSides(fParallelAttr.fAlignment);
    Rebuild(true);
    RecalcExtents();
    return true;
}

void CQLWall::Rotate(RotateAction* action)
{
    if (!action)
        return;
    for (auto& node : fNodes) {
        CoordPoint p;
        RotatePoint(p, node->Position(), action->fSinCos, action->fRefLongPoint);
        node->fVertex.SetCoordPoint(p);
    }
    Rebuild(true);
    RecalcExtents();
}

void CQLWall::Map(MapAction* action)
{
    if (!action)
        return;
    for (auto& node : fNodes) {
        CoordPoint p = node->Position();
        MapPointBetweenRects(p, action->fSrcRect, action->fDstRect);
        node->fVertex.SetCoordPoint(p);
    }
    const double kh = double(action->fDstRect.right - action->fDstRect.left)
        / double(action->fSrcRect.right - action->fSrcRect.left);
    const double kv = double(action->fDstRect.bottom - action->fDstRect.top)
        / double(action->fSrcRect.bottom - action->fSrcRect.top);
    // The width follows the smaller factor, and only if both directions change: 2 and 3 double it,
    // 2 and 1 leave it alone. A source rectangle with no width or height gives an infinite or NaN
    // factor, which is turned away here.
    if (kh != 1 && kv != 1 && std::isfinite(kh) && std::isfinite(kv))
        fParallelAttr.fWidth *= std::min(kh, kv);
    Rebuild(true);
    RecalcExtents();
}

void CQLWall::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLFillShape::MirrorAcrossLine(a, b);
    for (auto& node : fNodes)
        node->fVertex = ReflectDBPoint(node->fVertex, a, b);
    Rebuild(true);
    RecalcExtents();
}

bool CQLWall::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (!record)
        return false;
    if (fSegments.size() == 1 && fNodes.size() >= 2) {
        const CoordPoint a = fNodes[0]->Position();
        const CoordPoint b = fNodes[1]->Position();
        // x is the length and y the angle; unless absolute, both are added to the current values.
        // A wall 100 long with a typed 20 becomes 120 long.
        float angle = float(values.fPoint.y);
        if (!values.fAbsolute)
            angle += NormalizeAngle(PointAngle(b - a));
        float length = float(values.fPoint.x);
        if (!values.fAbsolute)
            length += PointLength(b - a);
        // The handle names the node that moves; left to the wall, node 0 stays when it is the
        // datum vertex.
        int moving = record->fHandle;
        if (moving == -1)
            moving = fNodes[0]->fVertex.IsDatumVertex() ? 1 : 0;
        else if (moving != 0)
            moving = 1;
        CoordPoint offset;
        // The angle runs from node 0 to node 1, so when node 0 moves it is placed from node 1 in
        // the opposite direction, hence the 180.
        if (moving == 0)
            OffsetPointPolar(&offset, &b, &a, length, angle + 180);
        else
            OffsetPointPolar(&offset, &a, &b, length, angle);
        record->fHandle = int16_t(moving);
        record->fOffset = offset;
        return true;
    }
    if (record->fHandle == -1)
        return false;
    record->fOffset = TypedResizeOffset(values, current);
    return true;
}

void CQLWall::MoveNodesForHandle(int handle, const CoordPoint& offset)
{
    // Handles with the top bit of their 16-bit form set name segments.
    if (int16_t(handle) < 0) {
        // The complement undoes what EnumerateHandles stored: segment 2 is offered as -3, and
        // ~(-3) is 2. Both of its nodes shift equally, so the segment keeps its length and
        // direction while its neighbours adapt. Callers run Rebuild afterwards.
        const long k = ~long(int16_t(handle));
        if (k >= 0 && k < long(fSegments.size())) {
            fSegments[size_t(k)]->fStart->fVertex.Offset(offset);
            fSegments[size_t(k)]->fEnd->fVertex.Offset(offset);
        }
    } else if (handle < long(fNodes.size())) {
        fNodes[size_t(handle)]->fVertex.Offset(offset);
    }
}

bool CQLWall::Resize(ResizeAction* action)
{
    if (!action)
        return false;
    CoordPoint offset = action->fParams.fOffset;
    if (action->fParams.fConstrain)
        ConstrainToDominantAxis(offset);
    MoveNodesForHandle(action->fParams.fHandle, offset);
    Rebuild(true);
    RecalcExtents();
    RefreshDependents(true);
    return true;
}

void CQLWall::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    // Constrained on a local copy in the same way as in Resize, so the preview matches the final
    // move and the caller's offset stays unchanged.
    CoordPoint offset = feedback->fOffset;
    if (feedback->fConstrain)
        ConstrainToDominantAxis(offset);
    const int handle = feedback->fHandle;
    if (feedback->ReportsThroughCallback()) {
        std::vector<WallNode*> moved;
        if (handle < 0) {
            const long k = ~long(handle);
            if (k >= 0 && k < long(fSegments.size()))
                moved = {fSegments[size_t(k)]->fStart, fSegments[size_t(k)]->fEnd};
        } else if (handle < long(fNodes.size())) {
            moved = {fNodes[size_t(handle)].get()};
        }
        std::vector<CoordPoint> points;
        // Reports the fixed ends of the segments that will stretch: dragging the middle node of a
        // three-node run gives its two outer nodes. For a dragged segment the other end moves too
        // and is left out. A node with more than two segments ends the method without a report.
        for (WallNode* node : moved) {
            if (node->fSegments.size() > 2)
                return;
            for (CQLWallSegment* s : node->fSegments) {
                WallNode* far = s->FarNode(node);
                if (std::find(moved.begin(), moved.end(), far) == moved.end())
                    points.push_back(far->Position());
            }
        }
        feedback->ReportPoints(fShapeType, points.data(), uint32_t(points.size()));
        return;
    }
    CQLWall copy(*this);
    copy.fPenModel.fOpacity *= kFeedbackOpacity;
    copy.MoveNodesForHandle(handle, offset);
    copy.Rebuild(false);
    if (feedback->fImagingSystem) {
        copy.Redraw(feedback->fImagingSystem, nullptr, nullptr);
        feedback->fDrawn = 1;
    }
}

// --- Hits and handles

bool CQLWall::SegmentHit(CQLWallSegment* s, const CoordPoint& p)
{
    CSurfaceManager* surface = GetSurfaceManager();
    // A filled band counts as hit across its whole width; without a fill only its outline can be
    // hit, in the tests below.
    if (fParallelAttr.fFillModel.fFillType != 0
        && PointNearSegment(p, s->fStart->Position(), s->fEnd->Position(),
            BandSurfaceWidth(surface, s->EffectiveThickness()), fParallelAttr.fAlignment, surface))
        return true;
    int16_t width = 1;
    fPenModel.GetEffectiveWidth(&width);
    if (width < 1)
        width = 1;
    CoordPoint c[4];
    // Points 0-2 and 1-3 are the long sides, 0-1 and 2-3 the ends. Where there is no corner, the
    // segment's own edge point stands in.
    for (int i = 0; i < 4; ++i) {
        WallCorner* corner = s->GetCornerAt(i);
        c[i] = corner ? corner->fPoint : s->GetEdgePoint(i);
    }
    const auto near = [&](int i, int j) { return PointNearSegment(p, c[i], c[j], width, 2, surface); };
    if (near(0, 2) || near(1, 3))
        return true;
    // An end line counts only if the caps ask for it: 1 for 0-1, 2 for 2-3, 3 for both.
    switch (fParallelAttr.fEndCaps) {
    case 3:
        return near(0, 1) || near(2, 3);
    case 2:
        return near(2, 3);
    case 1:
        return near(0, 1);
    default:
        return false;
    }
}

bool CQLWall::HitTest(const CoordPoint& p, ApplyParams*)
{
    for (auto& s : fSegments)
        if (SegmentHit(s.get(), p))
            return true;
    // Room interiors count only if the wall's own fill is on; without it a point in the middle of
    // a room is a miss.
    if (fFillModel.fFillType == 0)
        return false;
    for (const PolygonLoops& room : fRooms) {
        const LoopPoints points = CollectLoopPoints(room.GetVertices());
        if (points.size() > 1 && PointInOutline(p, points.data(), long(points.size())))
            return true;
    }
    return false;
}

bool CQLWall::FindEdgeAtPoint(
    const CoordPoint& p, CoordPoint* start, CoordPoint* end, long* startIndex, long* endIndex)
{
    const int16_t width = BandPenWidth(this, fPenModel);
    static constexpr int kPairs[4][2] = {{0, 2}, {1, 3}, {0, 1}, {2, 3}};
    for (auto& s : fSegments) {
        for (const auto& pair : kPairs) {
            // Here both corners must exist, with no fallback to edge points, and the ends are
            // tried whatever the caps say. The first match wins, sides before ends.
            WallCorner* a = s->GetCornerAt(pair[0]);
            WallCorner* b = s->GetCornerAt(pair[1]);
            if (!a || !b || !PointNearSegment(p, a->fPoint, b->fPoint, width, 2, GetSurfaceManager()))
                continue;
            const long i = NodeIndex(s->fStart), j = NodeIndex(s->fEnd);
            return ReportEdge(a->fPoint, b->fPoint, std::max(i, j), std::min(i, j), start, end,
                startIndex, endIndex);
        }
    }
    return false;
}

bool CQLWall::HitEdge(const CoordPoint& p, CoordPoint* start, CoordPoint* end, bool* found)
{
    if (FindEdgeAtPoint(p, start, end, nullptr, nullptr)) {
        if (found)
            *found = true;
        return true;
    }
    // No edge line was near enough, so a hit anywhere on a segment is answered with whichever side
    // lies closer. On a miss found is not written, so callers have to initialise it.
    for (auto& s : fSegments) {
        if (!SegmentHit(s.get(), p))
            continue;
        const LineEquation a = s->SideA(), b = s->SideB();
        const bool useA = a.DistanceToPoint(p) < b.DistanceToPoint(p);
        if (start)
            *start = s->GetEdgePoint(useA ? CQLWallSegment::kStartA : CQLWallSegment::kStartB);
        if (end)
            *end = s->GetEdgePoint(useA ? CQLWallSegment::kEndA : CQLWallSegment::kEndB);
        if (found)
            *found = true;
        return true;
    }
    return false;
}

bool CQLWall::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode == 0) {
        for (size_t i = 0; i < fNodes.size(); ++i) {
            WallNode* node = fNodes[i].get();
            if (HitVertex(&node->fVertex, r, hit, long(i)))
                return true;
            // A corner hit is reported under its node's index, with the corner's own position
            // written to fPoint. The borders of the rectangle count as inside.
            for (auto& [position, corner] : node->fCorners) {
                if (r.left <= position.h && position.h <= r.right && r.top <= position.v
                    && position.v <= r.bottom) {
                    if (hit) {
                        hit->fShape = this;
                        hit->fIndex = long(i);
                        if (hit->fPoint)
                            hit->fPoint->SetCoordPoint(position);
                    }
                    return true;
                }
            }
        }
        return false;
    }
    return SnapHandleToEdge(this, hit, mode);
}

bool CQLWall::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    std::unordered_map<const WallNode*, long> number;
    for (size_t i = 0; i < fNodes.size(); ++i)
        number[fNodes[i].get()] = long(i);
    std::unordered_set<const WallNode*> offered;
    for (size_t k = 0; k < fSegments.size(); ++k) {
        // An empty selection means every segment is offered; otherwise just the selected ones.
        if (!fSelectedSegments.empty() && !fSelectedSegments.count(int32_t(k)))
            continue;
        CQLWallSegment* s = fSegments[k].get();
        for (WallNode* node : {s->fStart, s->fEnd}) {
            // A node shared by several segments is offered once, through the first segment that
            // reaches it.
            if (!offered.insert(node).second)
                continue;
            int type = node->fVertex.GetType();
            if (type == 16)
                type = 144;
            const CoordPoint p = node->Position();
            if (callback(p, type, context, extra)) {
                if (out) {
                    out->fHandle = int16_t(number[node]);
                    out->fIsVertex = 1;
                    out->fPoint = p;
                }
                return true;
            }
        }
        // A lone segment has no middle handle, just its two nodes. Middle handles are stored as
        // the complement, so segment 4 becomes -5 and cannot be mistaken for a node index.
        if (fSegments.size() > 1) {
            const CoordPoint mid = MidPoint(s->fStart->Position(), s->fEnd->Position());
            if (callback(mid, 0, context, extra)) {
                if (out) {
                    out->fHandle = int16_t(~long(k));
                    out->fIsVertex = 0;
                    out->fPoint = mid;
                }
                return true;
            }
        }
    }
    return false;
}

TidyUpTask* CQLWall::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    return RefreshAndQueueTidyUp(this, vertex, data, value);
}

void CQLWall::TidyUp(DBPoint*, void*, long)
{
    // The bounds come after the rebuild and before Invalidate, so the repaint is asked for with
    // the new extents in place.
    Rebuild(true, true);
    RecalcExtents();
    Invalidate();
}
