#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LineEquation.h"
#include "engine/shapes/DBPoint.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class CQLWall;
class CQLWallSegment;
class IS;
struct WallNode;

// A two-component vector; for a segment at one of its nodes the direction into the node.
template <typename T>
class MVector2D {
public:
    MVector2D() = default;
    MVector2D(T x, T y)
        : fX(x)
        , fY(y)
    {
    }
    virtual ~MVector2D() = default;

    T fX = 0;
    T fY = 0;
};

// An outline corner at a node: its position, the walk's visited mark, its two neighbours along
// the outline and its node.
struct WallCorner {
    CoordPoint fPoint;
    bool fVisited = false;
    WallCorner* fLinks[2] = {nullptr, nullptr};
    WallNode* fNode = nullptr;

    bool HasEmptyLink() const { return !fLinks[0] || !fLinks[1]; }
    // Into the first empty link; false when both are taken.
    bool LinkTo(WallCorner* other);
};

// Corners by exact position: vertical, then horizontal coordinate.
struct CornerOrder {
    bool operator()(const CoordPoint& a, const CoordPoint& b) const
    {
        return a.v != b.v ? a.v < b.v : a.h < b.h;
    }
};

// Where segments meet: the position (which may be linked), the segments in the order they
// were added, and the joined outline corners.
struct WallNode {
    DBPoint fVertex;
    std::vector<CQLWallSegment*> fSegments;
    std::map<CoordPoint, WallCorner, CornerOrder> fCorners;
    bool fRebuild = true; // the joins must be recomputed
    WallNode* fParent = nullptr; // room search scratch
    // Side A and side B corner of each segment here.
    std::unordered_map<CQLWallSegment*, std::pair<WallCorner*, WallCorner*>> fSegmentCorners;

    WallNode() = default;
    explicit WallNode(const DBPoint& vertex)
        : fVertex(vertex)
    {
    }
    CoordPoint Position() const { return fVertex.GetCoordPoint(); }
    void AddSegment(CQLWallSegment* segment);
    void RemoveSegment(CQLWallSegment* segment);
    // Found or made by exact position.
    WallCorner* CornerAt(const CoordPoint& p);
};

// One straight piece of a wall from its start node to its end node: its thickness (-1 for the
// wall's), its computed edge points and the corner vertices other shapes may link to.
class CQLWallSegment {
public:
    CQLWallSegment(WallNode* start, WallNode* end, CQLWall* wall, float thickness = -1);
    virtual ~CQLWallSegment();

    // Side A start, side B start, side A end, side B end.
    enum { kStartA = 0, kStartB = 1, kEndA = 2, kEndB = 3 };

    float EffectiveThickness() const;
    WallNode* FarNode(const WallNode* node) const { return node == fStart ? fEnd : fStart; }
    bool IsStart(const WallNode* node) const { return node == fStart; }

    void ComputeEdges();
    WallCorner* GetCornerAt(int i);
    CoordPoint GetEdgePoint(int i) const { return fEdges[i]; }
    void RefreshCornerVertices();
    CoordRect JointBox();
    LineEquation SideA() const { return LineEquation(fEdges[kStartA], fEdges[kEndA]); }
    LineEquation SideB() const { return LineEquation(fEdges[kStartB], fEdges[kEndB]); }
    LineEquation CentreLine() const;
    // Degrees in [0, 360), counter-clockwise on screen, from the node to the far node.
    float AngleAt(const WallNode* node) const;
    MVector2D<float> DirectionInto(const WallNode* node) const;

    WallNode* fStart;
    WallNode* fEnd;
    CQLWall* fWall;
    float fThickness;
    CoordPoint fEdges[4];
    DBPoint fCornerVertices[4];
};

// The unsigned angle in radians between two vectors.
double VectorAngle(const MVector2D<float>& a, const MVector2D<float>& b);
