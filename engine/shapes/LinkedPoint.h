#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <vector>

class CQLShape;
struct DBPoint;

// Point types of linked points.
enum : int32_t {
    kComplexPointType = -1,
    kLinkedPointType = 0,
    kPerpDimPointType = 1,
    kArcDimPointType = 2,
    kOnLinePointType = 3,
    kAngularDimPointType = 4,
};

// The root of every linked point: while it lives it is in one process-wide list, newest first.
class ComplexPoint {
public:
    ComplexPoint();
    virtual ~ComplexPoint();

    virtual int32_t GetPointType() const { return kComplexPointType; }
    virtual bool IsLinkedPoint() const { return false; }

    void LinkIntoList();
    void UnlinkFromList();

    // The first point of the process-wide list, null when there is none; then follow fNext
    // until it comes back to null.
    static ComplexPoint* First();
    ComplexPoint* Next() const;

    ComplexPoint* fNext = nullptr;
    ComplexPoint* fPrev = nullptr;

    ComplexPoint(const ComplexPoint&) = delete;
    ComplexPoint& operator=(const ComplexPoint&) = delete;

private:
    struct SentinelTag { };
    explicit ComplexPoint(SentinelTag);
    static ComplexPoint& Sentinel();
};

// One vertex joined by a linked point.
struct LinkFollower {
    int32_t fVertex; // index of the vertex in its shape; a hint, -1 when not found again
    CQLShape* fShape; // may be null
    DBPoint* fPoint;
    bool fIndirect; // set: only recorded here, the vertex keeps its own link

    // The vertex's index in its shape, searched again when the hint no longer fits.
    int32_t ResolveVertexIndex();
};

// A position shared by the vertices that follow it. The settled position (index 0) changes
// only when the point is committed; moves go to the latest position (index 1).
class LinkedPoint : public ComplexPoint {
public:
    LinkedPoint(uint64_t capacity, const CoordPoint& position);
    ~LinkedPoint() override;

    int32_t GetPointType() const override { return kLinkedPointType; }
    bool IsLinkedPoint() const override { return true; }

    // The position chosen by the process-wide shape position mode.
    virtual CoordPoint GetPoint() const;
    // Moves the latest position and tells every follower other than the mover.
    virtual void SetPoint(const CoordPoint& p, DBPoint* mover);
    virtual CoordPoint GetLatestPoint() const { return fPosition[1]; }
    virtual void CommitPoint() { fPosition[0] = fPosition[1]; }

    virtual CQLShape* GetFollowerShape(const DBPoint* vertex);
    virtual int32_t GetFollowerVertexIndex(const DBPoint* vertex);
    virtual TDynamicArray<LinkFollower>* GetFollowers() { return &fFollowers; }
    virtual bool HasLockedFollower();

    // Answers the link the vertex is to use.
    virtual LinkedPoint* AddFollower(
        DBPoint* vertex, CQLShape* shape, int32_t index, bool indirect);
    // May delete this point and others that lose their followers.
    virtual void RemoveFollower(DBPoint* vertex);
    virtual void FollowerMoved(
        DBPoint* vertex, CQLShape* shape, int32_t index, const CoordPoint oldPositions[2]);
    virtual void TakeFollowersFrom(LinkedPoint* other);
    virtual bool DetachFollower(DBPoint* vertex, std::vector<LinkedPoint*>& visited);
    virtual void FollowersRemoved(const std::vector<LinkedPoint*>& dying);

    // On the common point of two vertices being merged: drops every entry of the shape.
    void DropShapeAndRetarget(DBPoint* newVertex, DBPoint* oldVertex, CQLShape* shape);

    CoordPoint fPosition[2];
    TDynamicArray<LinkFollower> fFollowers;

private:
    void RemoveEntriesOf(const DBPoint* vertex);
};

// Set only while the tidy-up run settles shapes; moves then change both positions at once.
bool IsTidyUpRunning();
void SetTidyUpRunning(bool running);
// Set when a move reached followers; cleared by the tidy-up passes.
bool GetLinkedPointsMoved();
void SetLinkedPointsMoved(bool moved);
