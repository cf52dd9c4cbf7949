// The structural edits of a wall: sketched segments, splits, connections, removals and
// per-segment thicknesses.
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/ParallelGeometry.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace {
constexpr uint8_t kAnchorType = 129;
// Widths closer than this count as equal. With a wall width of 10, a sketch of width 10.000001 is
// stored as -1, which makes the segment follow fParallelAttr.fWidth, while one of width 6 is
// stored as 6.
constexpr double kSameWidth = 1e-5;
} // namespace

// Unhooks the segment from its end nodes before the erase destroys it, so that neither node keeps
// a dangling pointer. An end may be null, as ConnectSegmentAtPoint detaches segments that way. The
// nodes stay in fNodes even if this was their last segment.
void CQLWall::RemoveSegment(CQLWallSegment* segment)
{
    if (segment->fStart)
        segment->fStart->RemoveSegment(segment);
    if (segment->fEnd)
        segment->fEnd->RemoveSegment(segment);
    fRooms.clear();
    fSegments.erase(std::remove_if(fSegments.begin(), fSegments.end(),
                        [segment](const auto& s) { return s.get() == segment; }),
        fSegments.end());
}

// Segments that still point to the node are not touched, so callers must remove or detach them
// first. fOpenEnds holds raw node pointers and the rooms refer to node vertices by address, so
// both are emptied before the node is destroyed.
void CQLWall::RemoveNode(WallNode* node)
{
    fRooms.clear();
    fOpenEnds.clear();
    fNodes.erase(std::remove_if(fNodes.begin(), fNodes.end(),
                     [node](const auto& n) { return n.get() == node; }),
        fNodes.end());
}

// --- Sketches

WallNode* CQLWall::AppendFromSketch(
    const std::vector<CoordPoint>& points, bool closed, double width, WallNode* start)
{
    const size_t count = points.size();
    if (count < 2)
        return start;
    // A closed sketch wraps from its last point to the first through the modulo below: four points
    // give four segments, or three when open.
    const size_t segments = closed ? count : count - 1;
    const bool wasEmpty = fSegments.empty();
    const float thickness = std::fabs(width - fParallelAttr.fWidth) <= kSameWidth ? -1.0f : float(width);
    WallNode* first = nullptr;
    WallNode* last = nullptr;
    bool added = false;
    for (size_t k = 0; k < segments; ++k) {
        const CoordPoint a = points[k];
        const CoordPoint b = points[(k + 1) % count];
        // Repeated points would give a segment without length. Skipping them leaves `last` as it
        // is, so the next segment continues from the same node.
        if (a == b)
            continue;
        WallNode* from;
        // A missing start node is made at the point, for a later connection to merge.
        if (!added)
            from = wasEmpty || !start ? AddNode(DBPoint(a, kAnchorType, 0)) : start;
        else
            from = last;
        if (!added)
            first = from;
        WallNode* to;
        // Closing reuses the first node instead of adding a second one at the same point, so that
        // the ring is joined and not merely touching.
        if (closed && k == segments - 1 && first)
            to = first;
        else
            to = AddNode(DBPoint(b, kAnchorType, 0));
        AddSegment(from, to, thickness);
        last = to;
        added = true;
    }
    return added ? last : start;
}

WallNode* CQLWall::AppendSketchedSegments(const ParallelLineSketchBlock& sketch, bool connect)
{
    const std::vector<CoordPoint> points(sketch.fCentreLine.begin(), sketch.fCentreLine.end());
    if (points.empty())
        return nullptr;
    const size_t segmentCount = sketch.fClosed ? points.size() : points.size() - 1;
    // A single connecting segment has to start on the wall and may not end on the segment it
    // started from. An end that hits nothing is accepted.
    if (connect && segmentCount == 1) {
        CQLWallSegment* first = nullptr;
        CQLWallSegment* second = nullptr;
        for (auto& s : fSegments) {
            if (!first && SegmentHit(s.get(), points[0]))
                first = s.get();
            if (!second && SegmentHit(s.get(), points[1]))
                second = s.get();
        }
        if (!first || first == second)
            return nullptr;
    }
    // This may split a segment, which destroys it, so `first` and `second` above must not be used
    // from here on. In a wall without nodes it gives null, and AppendFromSketch makes its own
    // start node.
    WallNode* start = FindOrSplitAtPoint(points[0]);
    WallNode* end = AppendFromSketch(points, sketch.fClosed != 0, sketch.fParallelAttr.fWidth, start);
    Rebuild(connect);
    if (connect && end)
        ConnectSegmentAtPoint(this, end, end->Position());
    else
        RecalcExtents();
    return end;
}

// Returns the node to attach to at p. On a hit this is an end node closer than the wall's width,
// or else a new node that splits the segment. Without a hit it is the nearest node, however far
// away, or null if there are no nodes. With width 10 and a segment from 0 to 100, p at 4 gives the
// start, 95 the end and 50 a split. The caller must call Rebuild, which joins the halves.
WallNode* CQLWall::FindOrSplitAtPoint(const CoordPoint& p)
{
    CQLWallSegment* hit = nullptr;
    for (auto& s : fSegments)
        if (s->fStart && s->fEnd && SegmentHit(s.get(), p)) {
            hit = s.get();
            break;
        }
    if (!hit) {
        WallNode* nearest = nullptr;
        double best = 0;
        for (auto& node : fNodes) {
            const double d = CoordPointDistance(node->Position(), p);
            if (!nearest || d < best) {
                nearest = node.get();
                best = d;
            }
        }
        return nearest;
    }
    const double width = fParallelAttr.fWidth;
    if (CoordPointDistance(hit->fStart->Position(), p) < width)
        return hit->fStart;
    if (CoordPointDistance(hit->fEnd->Position(), p) < width)
        return hit->fEnd;
    // The new node lies on the line between the segment's nodes.
    CoordPoint foot;
    PerpendicularFoot(p, hit->fStart->Position(), hit->fEnd->Position(), foot);
    WallNode* node = AddNode(DBPoint(foot, kAnchorType, 0));
    WallNode* start = hit->fStart;
    WallNode* end = hit->fEnd;
    const long index = SegmentIndex(hit);
    auto first = std::make_unique<CQLWallSegment>(start, node, this, hit->fThickness);
    auto second = std::make_unique<CQLWallSegment>(node, end, this, hit->fThickness);
    // Slots 0 and 1 belong to the start and slots 2 and 3 to the end, so each half inherits only
    // the pair at its old node.
    first->fCornerVertices[0] = hit->fCornerVertices[0];
    first->fCornerVertices[1] = hit->fCornerVertices[1];
    second->fCornerVertices[2] = hit->fCornerVertices[2];
    second->fCornerVertices[3] = hit->fCornerVertices[3];
    // The nodes swap the old segment for its halves while it is still alive, because the
    // assignment to its slot below destroys it.
    start->RemoveSegment(hit);
    end->RemoveSegment(hit);
    start->AddSegment(first.get());
    node->AddSegment(first.get());
    node->AddSegment(second.get());
    end->AddSegment(second.get());
    fRooms.clear();
    fSegments[size_t(index)] = std::move(first);
    fSegments.insert(fSegments.begin() + index + 1, std::move(second));
    return node;
}

// Merges `node` of `other`, which may be this wall, into this wall at p. The node's segments first
// get a null end, a foreign wall's segments are then copied over with their null ends, and finally
// each null end in this wall is tied to the target node. No segment here may therefore have a null
// end on entry.
void CQLWall::ConnectSegmentAtPoint(CQLWall* other, WallNode* node, const CoordPoint& p)
{
    if (!other || !node)
        return;
    WallNode* target = FindOrSplitAtPoint(p);
    // Merging a node into itself would leave its segments without it.
    if (target && target != node) {
        for (CQLWallSegment* s : node->fSegments) {
            if (s->fStart == node)
                s->fStart = nullptr;
            if (s->fEnd == node)
                s->fEnd = nullptr;
        }
        node->fSegments.clear();
        // The node goes before the copy is made, so no duplicate of it reaches this wall.
        other->RemoveNode(node);
        if (other != this) {
            std::vector<CQLWallSegment*> segments;
            std::vector<WallNode*> nodes;
            for (auto& s : other->fSegments)
                segments.push_back(s.get());
            for (auto& n : other->fNodes)
                nodes.push_back(n.get());
            AppendCopy(segments, nodes);
            // The other wall keeps no segment without its node.
            for (CQLWallSegment* s : segments)
                if (!s->fStart || !s->fEnd)
                    other->RemoveSegment(s);
        }
        for (auto& s : fSegments) {
            if (!s->fStart) {
                s->fStart = target;
                target->AddSegment(s.get());
            }
            if (!s->fEnd) {
                s->fEnd = target;
                target->AddSegment(s.get());
            }
        }
    }
    Rebuild(true);
    RecalcExtents();
}

void CQLWall::AppendCopy(
    const std::vector<CQLWallSegment*>& segments, const std::vector<WallNode*>& nodes)
{
    std::unordered_map<const WallNode*, WallNode*> copyOf;
    std::vector<std::unique_ptr<WallNode>> made;
    const auto copyNode = [&](const WallNode* source) -> WallNode* {
        if (!source)
            return nullptr;
        auto [it, fresh] = copyOf.try_emplace(source, nullptr);
        if (fresh) {
            made.push_back(std::make_unique<WallNode>(source->fVertex));
            it->second = made.back().get();
        }
        return it->second;
    };
    for (const WallNode* node : nodes)
        copyNode(node);
    for (const CQLWallSegment* s : segments) {
        CQLWallSegment* copy = AddSegment(copyNode(s->fStart), copyNode(s->fEnd), s->fThickness);
        for (int i = 0; i < 4; ++i)
            copy->fCornerVertices[i] = s->fCornerVertices[i];
    }
    for (auto& node : made)
        fNodes.push_back(std::move(node));
}

// --- Removals

CQLWall* CQLWall::DeleteNode(long index)
{
    if (index < 0 || index >= long(fNodes.size()))
        return nullptr;
    auto copy = std::make_unique<CQLWall>(*this);
    copy->fNext = copy->fPrev = nullptr;
    WallNode* node = copy->fNodes[size_t(index)].get();
    // An end node goes together with its only segment, and two segments fuse into one between
    // their far nodes. Isolated nodes and junctions of three or more are refused with null.
    if (node->fSegments.size() == 1) {
        copy->RemoveSegment(node->fSegments[0]);
        copy->RemoveNode(node);
    } else if (node->fSegments.size() == 2) {
        CQLWallSegment* s1 = node->fSegments[0];
        CQLWallSegment* s2 = node->fSegments[1];
        WallNode* far1 = s1->FarNode(node);
        WallNode* far2 = s2->FarNode(node);
        const float thickness = s1->fThickness == s2->fThickness ? s1->fThickness : -1.0f;
        auto joined = std::make_unique<CQLWallSegment>(far1, far2, copy.get(), thickness);
        // The edges are needed now, since the corner transfer below compares edge points.
        joined->ComputeEdges();
        // Each old segment's corner vertices at its far node move onto the new segment's.
        const auto carry = [&](CQLWallSegment* old, WallNode* far, int newBase) {
            const int oldBase = old->IsStart(far) ? 0 : 2;
            for (int side = 0; side < 2; ++side) {
                const CoordPoint oldEdge = old->GetEdgePoint(oldBase + side);
                const CoordPoint same = joined->GetEdgePoint(newBase + side);
                const CoordPoint across = joined->GetEdgePoint(newBase + 1 - side);
                // The sides trade places if the old segment ran the other way, which shows in its
                // edge point being nearer to the new segment's opposite side.
                const bool swap
                    = CoordPointDistance(across, oldEdge) < CoordPointDistance(same, oldEdge);
                joined->fCornerVertices[newBase + (swap ? 1 - side : side)]
                    = old->fCornerVertices[oldBase + side];
            }
        };
        carry(s1, far1, 0);
        carry(s2, far2, 2);
        // The new segment goes in at the slot of s1 while both old ones are still listed, which
        // keeps the order of the others.
        const long slot = copy->SegmentIndex(s1);
        CQLWallSegment* made = joined.get();
        copy->fSegments.insert(copy->fSegments.begin() + slot, std::move(joined));
        copy->RemoveSegment(s1);
        copy->RemoveSegment(s2);
        far1->AddSegment(made);
        far2->AddSegment(made);
        copy->RemoveNode(node);
    } else {
        return nullptr;
    }
    copy->Rebuild(true);
    copy->RecalcExtents();
    return copy.release();
}

// Leaves this wall as it is and appends what remains to `result` as new walls that the caller
// owns. A lone segment leaves nothing. In a chain of four nodes, removing the last segment leaves
// one wall and removing the middle one leaves two.
void CQLWall::DeleteSegment(long index, std::vector<CQLWall*>& result)
{
    if (index < 0 || index >= long(fSegments.size()))
        return;
    CQLWallSegment* s = fSegments[size_t(index)].get();
    const size_t a = s->fStart->fSegments.size();
    const size_t b = s->fEnd->fSegments.size();
    bool inRoom = false;
    for (const PolygonLoops& room : fRooms) {
        const auto& v = room.GetVertices();
        // Room vertices are compared by address with this wall's own nodes, so the test runs here
        // and not on the copy.
        if (std::find(v.begin(), v.end(), &s->fStart->fVertex) != v.end()
            && std::find(v.begin(), v.end(), &s->fEnd->fVertex) != v.end())
            inRoom = true;
    }
    auto copy = std::make_unique<CQLWall>(*this);
    copy->fNext = copy->fPrev = nullptr;
    copy->RemoveSegment(copy->fSegments[size_t(index)].get());
    // With exactly one free end, or both ends in the same room, the rest is taken as one piece
    // without a search.
    if ((a == 1) != (b == 1) || inRoom) {
        for (size_t i = copy->fNodes.size(); i-- > 0;)
            if (copy->fNodes[i]->fSegments.empty())
                copy->RemoveNode(copy->fNodes[i].get());
        copy->NormalizeThickness();
        copy->Rebuild(true);
        copy->RecalcExtents();
        result.push_back(copy.release());
        return;
    }
    const long startIndex = NodeIndex(s->fStart);
    const long endIndex = NodeIndex(s->fEnd);
    // Shared by both searches: if the second end was already reached from the first, the rest is
    // still connected and gives a single part.
    std::unordered_set<const WallNode*> taken;
    for (long from : {startIndex, endIndex}) {
        WallNode* root = copy->fNodes[size_t(from)].get();
        if (taken.count(root))
            continue;
        std::vector<WallNode*> nodes;
        std::vector<WallNode*> stack {root};
        taken.insert(root);
        while (!stack.empty()) {
            WallNode* node = stack.back();
            stack.pop_back();
            nodes.push_back(node);
            for (CQLWallSegment* seg : node->fSegments) {
                WallNode* far = seg->FarNode(node);
                if (taken.insert(far).second)
                    stack.push_back(far);
            }
        }
        std::vector<CQLWallSegment*> segments;
        std::unordered_set<const CQLWallSegment*> seen;
        for (WallNode* node : nodes)
            for (CQLWallSegment* seg : node->fSegments)
                if (seen.insert(seg).second)
                    segments.push_back(seg);
        if (segments.empty())
            continue;
        auto part = std::make_unique<CQLWall>();
        part->SetSurfaceManager(GetSurfaceManager());
        part->fParallelAttr = fParallelAttr;
        part->AppendCopy(segments, nodes);
        part->NormalizeThickness();
        part->Rebuild(true);
        part->RecalcExtents();
        result.push_back(part.release());
    }
}

// Node handles are tried before those at segment midpoints. A hit on a node that DeleteNode
// refuses ends the search, and a wall of one segment is left alone.
void CQLWall::DeleteVertex(std::vector<CQLShape*>& result, const CoordPoint& p)
{
    if (fSegments.size() <= 1)
        return;
    for (size_t i = 0; i < fNodes.size(); ++i) {
        if (!ProbeHitsVertexHandle(this, p, fNodes[i]->fVertex))
            continue;
        CQLWall* made = DeleteNode(long(i));
        if (!made)
            return;
        made->ClearLinkTable();
        CopyObjectInfoTo(made);
        made->UpdateDatum();
        result.push_back(made);
        return;
    }
    for (size_t k = 0; k < fSegments.size(); ++k) {
        const CoordPoint mid
            = MidPoint(fSegments[k]->fStart->Position(), fSegments[k]->fEnd->Position());
        if (!ProbeHitsVertexHandle(this, p, DBPoint(mid, 0, 0)))
            continue;
        std::vector<CQLWall*> parts;
        DeleteSegment(long(k), parts);
        for (CQLWall* part : parts) {
            part->ClearLinkTable();
            result.push_back(part);
        }
        return;
    }
}

// The split is made in a copy, which searches for the point again because `hit` belongs to this
// wall. If that search finds an end node closer than the wall's width, the copy gains no vertex.
void CQLWall::InsertVertex(std::vector<CQLShape*>& result, const CoordPoint& p, bool atMidpoint)
{
    CQLWallSegment* hit = nullptr;
    for (auto& s : fSegments)
        if (SegmentHit(s.get(), p)) {
            hit = s.get();
            break;
        }
    if (!hit)
        return;
    const CoordPoint at = atMidpoint ? MidPoint(hit->fStart->Position(), hit->fEnd->Position()) : p;
    auto* copy = new CQLWall(*this);
    copy->fNext = copy->fPrev = nullptr;
    copy->FindOrSplitAtPoint(at);
    copy->Rebuild(true);
    copy->RecalcExtents();
    CopyObjectInfoTo(copy);
    copy->UpdateDatum();
    result.push_back(copy);
}

// --- Thicknesses

void CQLWall::NormalizeThickness()
{
    if (fSegments.empty())
        return;
    // An override shared by all segments becomes the wall's width: width 10 with all segments at 6
    // turns into width 6 with all at -1. A single segment that differs leaves everything
    // unchanged.
    const float t = fSegments.front()->fThickness;
    if (t == -1)
        return;
    for (const auto& s : fSegments)
        if (s->fThickness != t)
            return;
    fParallelAttr.fWidth = t;
    for (auto& s : fSegments)
        s->fThickness = -1;
}

// A negative thickness, or one equal to the wall's width, clears the overrides. Giving all
// segments the same thickness changes the wall's width through NormalizeThickness. Indices out of
// range are ignored.
void CQLWall::SetSegmentThickness(const std::vector<int32_t>& segments, double thickness)
{
    Invalidate();
    const bool reset = thickness < 0 || std::fabs(thickness - fParallelAttr.fWidth) <= kSameWidth;
    for (int32_t k : segments)
        if (k >= 0 && size_t(k) < fSegments.size())
            fSegments[size_t(k)]->fThickness = reset ? -1.0f : float(thickness);
    NormalizeThickness();
    Rebuild(true);
    RecalcExtents();
    Invalidate();
}

// Stores the values as given, without normalizing, so that equal overrides are not folded into the
// wall's width. Segments missing from the map keep what they have.
void CQLWall::RestoreSegmentThicknesses(const std::map<int32_t, float>& thicknesses)
{
    Invalidate();
    for (const auto& [k, t] : thicknesses)
        if (k >= 0 && size_t(k) < fSegments.size())
            fSegments[size_t(k)]->fThickness = t;
    Rebuild(true);
    RecalcExtents();
    Invalidate();
}

std::map<int32_t, float> CQLWall::GetSegmentThicknessOverrides() const
{
    std::map<int32_t, float> out;
    for (size_t k = 0; k < fSegments.size(); ++k)
        if (fSegments[k]->fThickness != -1)
            out[int32_t(k)] = fSegments[k]->fThickness;
    return out;
}

// Returns -2 for a mix. Stored values are compared, so an override that equals the wall's width
// still differs from -1.
double CQLWall::GetCommonSegmentThickness() const
{
    if (fSegments.empty())
        return fParallelAttr.fWidth;
    const float t = fSegments.front()->fThickness;
    for (const auto& s : fSegments)
        if (s->fThickness != t)
            return -2;
    return t == -1 ? fParallelAttr.fWidth : double(t);
}

// Unlike the overload above, this returns -1 as it is and not as the wall's width. -1 also stands
// for a list without a valid index, and -2 for a mix such as -1 and 6.
double CQLWall::GetCommonSegmentThickness(const std::vector<int32_t>& segments) const
{
    bool any = false;
    float common = -1;
    for (int32_t k : segments) {
        if (k < 0 || size_t(k) >= fSegments.size())
            continue;
        const float t = fSegments[size_t(k)]->fThickness;
        if (any && t != common)
            return -2;
        common = t;
        any = true;
    }
    return any ? double(common) : -1.0;
}

void CQLWall::RestoreParallelAttributes(
    const ParallelAttr& attr, const std::map<int32_t, float>& thicknesses, bool reset)
{
    Invalidate();
    fParallelAttr = attr;
    // `reset` counts only when the map is empty. Otherwise segments outside the map keep their
    // override.
    if (!thicknesses.empty()) {
        for (const auto& [k, t] : thicknesses)
            if (k >= 0 && size_t(k) < fSegments.size())
                fSegments[size_t(k)]->fThickness = t;
    } else if (reset) {
        for (auto& s : fSegments)
            s->fThickness = -1;
    }
    Rebuild(true);
    RecalcExtents();
    Invalidate();
}

// --- Selection

void CQLWall::SelectSegment(int32_t number, bool extend)
{
    if (!extend)
        fSelectedSegments.clear();
    fSelectedSegments.insert(number);
    Invalidate();
}

void CQLWall::DeselectSegment(int32_t number)
{
    fSelectedSegments.erase(number);
    Invalidate();
}

void CQLWall::ClearSegmentSelection()
{
    fSelectedSegments.clear();
    Invalidate();
}

// Where outlines overlap, the first segment in list order wins. The edges are those of the last
// ComputeEdges, so an edit shows only after Rebuild.
int32_t CQLWall::FindSegmentAtPoint(const CoordPoint& p)
{
    for (size_t k = 0; k < fSegments.size(); ++k) {
        const CQLWallSegment& s = *fSegments[k];
        // The corners go round the outline; taking them as A, B, A, B would make the quad cross
        // itself.
        const CoordPoint quad[4] = {s.fEdges[CQLWallSegment::kStartA], s.fEdges[CQLWallSegment::kStartB],
            s.fEdges[CQLWallSegment::kEndB], s.fEdges[CQLWallSegment::kEndA]};
        if (PointInOutline(p, quad, 4))
            return int32_t(k);
    }
    return -1;
}
