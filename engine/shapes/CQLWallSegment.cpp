/*
 * Computes the geometry of one straight wall piece and keeps the corner records of the nodes where
 * pieces meet. ComputeEdges offsets the line between both nodes into raw edge points, while joined
 * corners live in the nodes, found by position or by segment. JointBox and RefreshCornerVertices
 * read them through GetCornerAt, so they reflect the joins only once those are made.
 */
#include "engine/shapes/CQLWallSegment.h"

#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/ParallelGeometry.h"
#include "engine/shapes/ShapeHelpers.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint8_t kCornerType = 144;
}

// Sets this side only; the other corner needs its own call to link back.
bool WallCorner::LinkTo(WallCorner* other)
{
    for (WallCorner*& link : fLinks)
        if (!link) {
            link = other;
            return true;
        }
    return false;
}

void WallNode::AddSegment(CQLWallSegment* segment)
{
    if (std::find(fSegments.begin(), fSegments.end(), segment) == fSegments.end())
        fSegments.push_back(segment);
}

void WallNode::RemoveSegment(CQLWallSegment* segment)
{
    fSegments.erase(std::remove(fSegments.begin(), fSegments.end(), segment), fSegments.end());
    // The map is keyed by the segment's address, so its entry must go too; the corners in fCorners
    // stay.
    fSegmentCorners.erase(segment);
}

WallCorner* WallNode::CornerAt(const CoordPoint& p)
{
    // Map elements keep their address when others are inserted, so returned pointers can be stored
    // in links and in fSegmentCorners.
    auto [it, made] = fCorners.try_emplace(p);
    if (made) {
        it->second.fPoint = p;
        it->second.fNode = this;
    }
    return &it->second;
}

CQLWallSegment::CQLWallSegment(WallNode* start, WallNode* end, CQLWall* wall, float thickness)
    : fStart(start)
    , fEnd(end)
    , fWall(wall)
    , fThickness(thickness)
{
    for (DBPoint& vertex : fCornerVertices)
        vertex.SetType(kCornerType);
}

CQLWallSegment::~CQLWallSegment() = default;

float CQLWallSegment::EffectiveThickness() const
{
    if (fThickness == -1 && fWall)
        return float(fWall->fParallelAttr.fWidth);
    return fThickness;
}

void CQLWallSegment::ComputeEdges()
{
    if (!fStart || !fEnd || !fWall)
        return;
    CoordPoint q1, q2, r1, r2;
    OffsetSegment(fStart->Position(), fEnd->Position(),
        BandOffsetMode(fWall->fParallelAttr.fAlignment), EffectiveThickness(), &q1, &q2, &r1, &r2);
    fEdges[kStartA] = q1;
    fEdges[kEndA] = q2;
    fEdges[kStartB] = r1;
    fEdges[kEndB] = r2;
}

WallCorner* CQLWallSegment::GetCornerAt(int i)
{
    WallNode* node = i < 2 ? fStart : fEnd;
    if (!node)
        return nullptr;
    // A segment without an entry gets a pair of null pointers here, so an unjoined end yields
    // null.
    auto& pair = node->fSegmentCorners[this];
    return i % 2 == 0 ? pair.first : pair.second;
}

void CQLWallSegment::RefreshCornerVertices()
{
    for (int i = 0; i < 4; ++i)
        if (WallCorner* corner = GetCornerAt(i))
            fCornerVertices[i].SetCoordPoint(corner->fPoint);
}

CoordRect CQLWallSegment::JointBox()
{
    CoordRect r = kEmptyBounds;
    for (int i = 0; i < 4; ++i) {
        WallCorner* corner = GetCornerAt(i);
        // An end not joined yet counts with its raw edge point.
        r.Union(corner ? corner->fPoint : fEdges[i]);
    }
    return r;
}

LineEquation CQLWallSegment::CentreLine() const
{
    // With alignment 2 the nodes define the line; otherwise ComputeEdges must have run, since the
    // midpoints come from fEdges.
    if (fWall && fWall->fParallelAttr.fAlignment == 2)
        return LineEquation(fStart->Position(), fEnd->Position());
    return LineEquation(MidPoint(fEdges[kStartA], fEdges[kStartB]),
        MidPoint(fEdges[kEndA], fEdges[kEndB]));
}

float CQLWallSegment::AngleAt(const WallNode* node) const
{
    const CoordPoint from = node->Position();
    const CoordPoint to = FarNode(node)->Position();
    // Vertical coordinates grow downwards, hence the minus: a far node straight above gives 90,
    // one straight below gives -90 and then 270.
    double a = std::atan2(-(double(to.v) - from.v), double(to.h) - from.h) * 180 / M_PI;
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    return float(a);
}

MVector2D<float> CQLWallSegment::DirectionInto(const WallNode* node) const
{
    const CoordPoint n = node->Position();
    const CoordPoint far = FarNode(node)->Position();
    return MVector2D<float>(n.h - far.h, n.v - far.v);
}

double VectorAngle(const MVector2D<float>& a, const MVector2D<float>& b)
{
    const double la = std::hypot(double(a.fX), double(a.fY));
    const double lb = std::hypot(double(b.fX), double(b.fY));
    const double c = (double(a.fX) * b.fX + double(a.fY) * b.fY) / (la * lb);
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    return std::acos(std::clamp(c, -1.0, 1.0));
}
