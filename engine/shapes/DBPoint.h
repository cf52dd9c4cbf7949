#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/LongRatio.h"
#include "engine/stream/DDBPoint.h"

#include <cstdint>

class CQLShape;
class FlipAction;
class IS;
class LinkedPoint;
struct DuplicateParams;

// A shape's vertex: flags (bit 0 datum vertex, bit 1 linked), type, the stored position and
// the linked point it follows when linked.
struct DBPoint {
    uint8_t fFlags = 0;
    uint8_t fType = 0;
    CoordPoint fPoint;
    LinkedPoint* fLinkedPoint = nullptr;

    DBPoint() = default;
    // Keeps the low 8 bits of the type and the datum bit of datum.
    DBPoint(const CoordPoint& point, unsigned short type, char datum)
        : fFlags(uint8_t(datum & 1))
        , fType(uint8_t(type))
        , fPoint(point)
    {
    }

    // A linked source makes the copy another follower of the same linked point.
    DBPoint(const DBPoint& other);
    DBPoint& operator=(const DBPoint& other);
    ~DBPoint();

    enum : uint8_t {
        kDatumFlag = 0x01,
        kLinkedFlag = 0x02,
    };
    // Vertices of this type bit are left alone by geometry scaling.
    static constexpr uint8_t kNoScaleType = 0x08;

    uint8_t GetFlags() const { return fFlags; }
    void SetFlags(uint8_t flags) { fFlags = flags; }
    uint8_t GetType() const { return fType; }
    void SetType(int type) { fType = uint8_t(type); }
    // The position as stored, without following a link.
    CoordPoint GetStoredPoint() const { return fPoint; }

    // Through the linked point when linked.
    CoordPoint GetCoordPoint() const { return Follows() ? LinkedCoordPoint() : fPoint; }
    void SetCoordPoint(const CoordPoint& p);
    void SetCoordPointAndType(const CoordPoint& p, int type);
    CoordPoint GetLatestPoint() const;
    // The position, passed through the imaging system's output scaling when one is given.
    CoordPoint GetScaledPoint(IS* is) const;
    // Stores the position and drops the linked flag without telling the linked point.
    void SetPlainPoint(const CoordPoint& p);
    void Offset(const CoordPoint& delta);
    void OffsetBy(const CoordPoint& p);

    bool IsDatumVertex() const { return fFlags & kDatumFlag; }
    void SetDatumVertex(bool datum);
    // The linked flag alone.
    bool IsLinked() const { return fFlags & kLinkedFlag; }
    // Follows a linked point: the flag is set and there is a link.
    bool Follows() const { return (fFlags & kLinkedFlag) && fLinkedPoint; }
    void SetLinkedFlag(bool linked);
    LinkedPoint* GetLinkedPoint() const { return (fFlags & kLinkedFlag) ? fLinkedPoint : nullptr; }
    LinkedPoint* GetLinkPointer() const { return fLinkedPoint; }
    // Sets the linked flag exactly when the link is not null.
    void SetLinkedPoint(LinkedPoint* link);
    // Keeps the current position and leaves the linked point.
    void Unlink();
    void AttachToLinkedPoint(LinkedPoint* link, CQLShape* shape, int vertex);
    // The same type, flags without the linked bit, the current position, no link.
    DBPoint CopyUnlinked() const;

    CQLShape* GetFollowerShape() const;
    int GetFollowerVertexIndex() const;
    bool HasLockedFollower() const;

private:
    CoordPoint LinkedCoordPoint() const;
    void LeaveLinkedPoint();
    void FollowLinkOf(const DBPoint& other);
};

// Records a at b's linked point as an indirect follower, making that point first when b has
// none.
void LinkDBPointTo(
    DBPoint* a, CQLShape* shapeA, int vertexA, DBPoint* b, CQLShape* shapeB, int vertexB);
// Makes both vertices direct followers of one linked point.
void ShareLinkWith(DBPoint* self, CQLShape* shape, int vertex, DBPoint* other, CQLShape* otherShape,
    int otherVertex);
void MergeLinks(DBPoint* self, DBPoint* other, CQLShape* shape);

// A new unlinked vertex: the resolved position scaled by the parameters' ratio and factor,
// then offset; type and datum mark as the source's.
DBPoint ScaleAndOffsetDBPoint(
    const DBPoint& source, const CoordPoint& offset, const DuplicateParams& params);
// A copy (linked as the copy constructor links) mirrored by the action's command and sums.
DBPoint MakeFlippedDBPoint(const DBPoint& source, const FlipAction* action);
float ScaleLength(float value, const LongRatio& ratio, double factor);
CoordPoint ScaleCoordPoint(const CoordPoint& p, const LongRatio& ratio, double factor);
void ScaleDBPoint(DBPoint* point, const LongRatio& ratio, double factor);

// A copy of the vertex mirrored across the line through a and b; a linked vertex moves its
// linked point.
DBPoint ReflectDBPoint(const DBPoint& vertex, const CoordPoint& a, const CoordPoint& b);

// The process-wide empty vertex, for code that must hand one out when there is none.
DBPoint* GetEmptyDBPoint();
