#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <optional>
#include <vector>

class CQLShape;
class LStream;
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

// One follower of a link record: the follower shape's write index, the vertex index and
// whether the vertex is only recorded (1) or driven (0).
struct LinkRecordEntry {
    int32_t fShapeIndex = 0;
    int32_t fVertexIndex = 0;
    int32_t fIndirect = 0;
};

// A linked point as files keep it: "QL60", version 944, 14 zero bytes, the point type, then
// 12 bytes per entry, all big-endian.
struct LinkRecord {
    static constexpr int kHeaderSize = 24;
    static constexpr int kEntrySize = 12;
    static constexpr int16_t kVersion = 944;

    int32_t fPointType = kLinkedPointType;
    std::vector<LinkRecordEntry> fEntries;

    int32_t GetSize() const { return kHeaderSize + kEntrySize * int32_t(fEntries.size()); }
    std::vector<uint8_t> ToBytes() const;
    // Nothing when the bytes are too short for the header; entries that do not fit whole are
    // left out.
    static std::optional<LinkRecord> FromBytes(const uint8_t* bytes, size_t size);
};

// The root of every linked point: while it lives it is in one process-wide list, newest first.
class ComplexPoint {
public:
    ComplexPoint();
    virtual ~ComplexPoint();

    virtual int32_t GetPointType() const { return kComplexPointType; }
    virtual bool IsLinkedPoint() const { return false; }
    virtual void CommitPoint() { }
    virtual void SuspendLinks() { }
    virtual void ResumeLinks() { }
    // copies: the new shapes, indexed by the write indices of the shapes they copy.
    virtual void RelinkCopies(const std::vector<CQLShape*>& copies) { (void)copies; }
    virtual std::optional<LinkRecord> BuildLinkRecord() { return std::nullopt; }
    // An int32 0, or 1 followed by the record's header, entry count and entries.
    virtual void WriteToStream(LStream* stream);

    void LinkIntoList();
    void UnlinkFromList();

    // The first point of the process-wide list, null when there is none; then follow Next
    // until it gives null.
    static ComplexPoint* First();
    ComplexPoint* Next() const;

    // Calls f with every point of the list, newest first. f may delete points, the one it is
    // given included; points made meanwhile are not visited.
    template <class F> static void ForEachPoint(F&& f)
    {
        ComplexPoint cursor {SentinelTag {}};
        cursor.fIsCursor = true;
        ComplexPoint& head = Sentinel();
        ComplexPoint* p = head.fNext;
        while (p != &head) {
            if (p->fIsCursor) {
                p = p->fNext;
                continue;
            }
            cursor.fPrev = p;
            cursor.fNext = p->fNext;
            p->fNext->fPrev = &cursor;
            p->fNext = &cursor;
            f(p);
            p = cursor.fNext;
            cursor.fPrev->fNext = cursor.fNext;
            cursor.fNext->fPrev = cursor.fPrev;
        }
        cursor.fNext = cursor.fPrev = nullptr;
    }

    ComplexPoint* fNext = nullptr;
    ComplexPoint* fPrev = nullptr;
    // The scope the point was made in (see ComplexPointScope); 0 outside any.
    uint64_t fScope = 0;

    ComplexPoint(const ComplexPoint&) = delete;
    ComplexPoint& operator=(const ComplexPoint&) = delete;

private:
    struct SentinelTag { };
    explicit ComplexPoint(SentinelTag);
    static ComplexPoint& Sentinel();

    bool fIsCursor = false; // a place holder of ForEachPoint, not a point
};

// The points made while a scope is the innermost one belong to it. A read or paste that
// fails frees its shapes and then discards the scope's points, so that none stays in the
// process-wide list naming a vertex that is gone, whatever the read stopped in. Points of a
// scope that ends without a discard pass to the scope around it.
class ComplexPointScope {
public:
    ComplexPointScope();
    ~ComplexPointScope();

    // Deletes every point of this scope that still lives. Their followers are not touched:
    // call it once the shapes those points list are freed.
    void DiscardPoints();

    ComplexPointScope(const ComplexPointScope&) = delete;
    ComplexPointScope& operator=(const ComplexPointScope&) = delete;

private:
    uint64_t fTag;
    uint64_t fOuter;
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
    void CommitPoint() override { fPosition[0] = fPosition[1]; }

    virtual CQLShape* GetFollowerShape(const DBPoint* vertex);
    // The write index of that shape; -1 when it has none.
    virtual int32_t GetFollowerShapeIndex(const DBPoint* vertex);
    virtual int32_t GetFollowerVertexIndex(const DBPoint* vertex);
    virtual TDynamicArray<LinkFollower>* GetFollowers() { return &fFollowers; }
    virtual bool HasLockedFollower();

    // Answers the link the vertex is to use. Indirect entries are made here (or moved by
    // TakeFollowersFrom), so that the vertex finds them again as it goes away.
    virtual LinkedPoint* AddFollower(
        DBPoint* vertex, CQLShape* shape, int32_t index, bool indirect);
    // May delete this point and others that lose their followers.
    virtual void RemoveFollower(DBPoint* vertex);
    virtual void FollowerMoved(
        DBPoint* vertex, CQLShape* shape, int32_t index, const CoordPoint oldPositions[2]);
    virtual void TakeFollowersFrom(LinkedPoint* other);
    virtual bool DetachFollower(DBPoint* vertex, std::vector<LinkedPoint*>& visited);
    virtual void FollowersRemoved(const std::vector<LinkedPoint*>& dying);

    // Writing, pasteboard copies and rescaling see linked vertices as plain coordinates
    // between SuspendLinks and ResumeLinks.
    void SuspendLinks() override;
    virtual void SuspendLink(DBPoint* vertex);
    void ResumeLinks() override;
    virtual void ResumeLink(DBPoint* vertex);
    void RelinkCopies(const std::vector<CQLShape*>& copies) override;
    std::optional<LinkRecord> BuildLinkRecord() override;
    void WriteToStream(LStream* stream) override;

    bool DrivesShape(const CQLShape* shape) const;
    bool HasUnselectedFollower(const CQLShape* except) const;
    // True when the array is empty or does not hold this point.
    bool IsNotIn(const std::vector<LinkedPoint*>& points) const;

    // On the common point of two vertices being merged: drops every entry of the shape.
    void DropShapeAndRetarget(DBPoint* newVertex, DBPoint* oldVertex, CQLShape* shape);

    CoordPoint fPosition[2];
    TDynamicArray<LinkFollower> fFollowers;

private:
    void RemoveEntriesOf(const DBPoint* vertex);
};

// Called as a vertex goes away, after it left the point it follows: every linked point that
// still lists it (one that records it as an indirect follower, or its own while the linked
// flag is clear) lets it go, as RemoveFollower does.
void ForgetFollower(DBPoint* vertex);
// Every vertex of the shapes chained from first (through fNext) lets go of every linked
// point, keeping the position it shows. Shapes discarded together (a drawing, paste or
// library item that failed to read) go through this first, so that no link outlives a
// vertex it lists while the others are freed.
void UnlinkShapeChain(CQLShape* first);
// Told first by ForgetFollower, for points that keep vertices they do not list (line ends).
using VertexGoneHook = void (*)(const DBPoint* vertex);
void SetVertexGoneHook(VertexGoneHook hook);

// The number of each shape in the writing order of the drawing and pasteboard writers,
// which number the shapes after SuspendAllLinks and clear the numbering when done; -1 for a
// shape without one. SuspendLinks takes the numbers of its followers' shapes away.
int32_t GetShapeWriteIndex(const CQLShape* shape);
void SetShapeWriteIndex(const CQLShape* shape, int32_t index);
// Room for the numbers of count more shapes, for a writer that knows how many it will number.
void ReserveShapeWriteIndices(uint64_t count);
// Starts fetching the place of a shape that is about to be numbered.
void PrefetchShapeWriteIndex(const CQLShape* shape);
void ClearShapeWriteIndices();

// Set only while the tidy-up run settles shapes; moves then change both positions at once.
bool IsTidyUpRunning();
void SetTidyUpRunning(bool running);
// Set when a move reached followers; cleared by the tidy-up passes.
bool GetLinkedPointsMoved();
void SetLinkedPointsMoved(bool moved);
