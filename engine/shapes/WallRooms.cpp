// A wall's rooms, its drawing and the queries that walk its outline.
#include "engine/actions/RedrawParams.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CurveIntersections.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/BandRows.h"
#include "engine/shapes/CQLWall.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/ShapeHelpers.h"

#include <algorithm>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// Marks corner as visited and gives the link that does not lead back to previous. A null or
// already visited corner gives null, which ends a walk round a closed loop when it comes back to
// its beginning.
WallCorner* NextCorner(WallCorner* corner, WallCorner* previous)
{
    if (!corner || corner->fVisited)
        return nullptr;
    corner->fVisited = true;
    if (previous ? corner->fLinks[0] != previous : corner->fLinks[0] != nullptr)
        return corner->fLinks[0];
    return corner->fLinks[1];
}

// Tests only the box spanned by a and b, edges included, so p must already be known to lie on the
// line through them.
bool InSpan(const CoordPoint& p, const CoordPoint& a, const CoordPoint& b)
{
    return std::min(a.h, b.h) <= p.h && p.h <= std::max(a.h, b.h) && std::min(a.v, b.v) <= p.v
        && p.v <= std::max(a.v, b.v);
}

} // namespace

// --- Rooms

void CQLWall::BuildRoom(const std::vector<WallNode*>& cycle)
{
    PolygonLoops input, room;
    for (WallNode* node : cycle)
        input.GetVertices().push_back(&node->fVertex);
    PolygonLoops::Build(room, input);
    fRooms.push_back(std::move(room));
}

// Finds rooms as rings in the graph of nodes and segments. After pruning, a breadth-first search
// runs from the node with the fewest remaining neighbours and closes one room for each pair of its
// branches that meet. That node is then removed, so no later search finds a ring through it again.
// The search needs each fParent to be null on entry and leaves it null.
void CQLWall::FindRooms()
{
    fRooms.clear();
    const size_t count = fNodes.size();
    std::unordered_map<const WallNode*, size_t> indexOf;
    indexOf.reserve(count);
    for (size_t i = 0; i < count; ++i)
        indexOf[fNodes[i].get()] = i;
    // The queue ordered by the number of neighbours not yet removed; equal counts by node
    // number.
    std::vector<long> live(count, 0);
    std::vector<char> removed(count, 0);
    for (size_t i = 0; i < count; ++i)
        live[i] = long(fNodes[i]->fSegments.size());
    std::set<std::pair<long, size_t>> queue;
    for (size_t i = 0; i < count; ++i)
        queue.insert({live[i], i});
    const auto remove = [&](size_t i) {
        queue.erase({live[i], i});
        removed[i] = 1;
        for (CQLWallSegment* s : fNodes[i]->fSegments) {
            const size_t j = indexOf[s->FarNode(fNodes[i].get())];
            if (removed[j])
                continue;
            // The count is part of the queue's key, so the entry is erased under the old count
            // before it changes; otherwise it would stay behind as a stale one.
            queue.erase({live[j], j});
            --live[j];
            queue.insert({live[j], j});
        }
    };
    // Drops nodes that no ring can pass through. Each removal lowers the neighbours' counts, so a
    // dead-end chain A-B-C hanging on a ring at C goes node by node: without A, B has one
    // neighbour left and goes next.
    const auto prune = [&]() {
        while (!queue.empty()) {
            const auto [n, i] = *queue.begin();
            if (fNodes[i]->fSegments.size() != 1 && n > 1)
                break;
            remove(i);
        }
    };
    prune();
    std::vector<char> marked(count, 0);
    // Which neighbour of the start a node was reached through.
    std::vector<WallNode*> branch(count, nullptr);
    std::vector<size_t> visited;
    while (!queue.empty()) {
        const size_t startIndex = queue.begin()->second;
        WallNode* start = fNodes[startIndex].get();
        const size_t d = start->fSegments.size();
        // No more rooms than pairs of the neighbours that are left can close.
        const size_t reachable = size_t(std::max(0L, live[startIndex]));
        // With 4 segments of which 3 still lead to remaining nodes, this gives min(6, 3) = 3.
        const size_t limit = std::min(d * (d - 1) / 2, reachable * (reachable - (reachable > 0)) / 2);
        std::set<std::pair<const WallNode*, const WallNode*>> keys;
        std::deque<WallNode*> search {start};
        marked[startIndex] = 1;
        visited.push_back(startIndex);
        bool done = limit == 0;
        while (!search.empty() && !done) {
            WallNode* cur = search.front();
            const size_t c = indexOf[cur];
            for (CQLWallSegment* s : cur->fSegments) {
                WallNode* h = s->FarNode(cur);
                const size_t hi = indexOf[h];
                if (removed[hi] || h == cur->fParent)
                    continue;
                if (!marked[hi]) {
                    h->fParent = cur;
                    marked[hi] = 1;
                    branch[hi] = cur == start ? h : branch[c];
                    visited.push_back(hi);
                    search.push_back(h);
                    continue;
                }
                // Null stands for start, which is in no branch. Two nodes of the same branch close
                // a ring that need not pass through start, so it is left for a later search.
                const WallNode* hh = h == start ? nullptr : branch[hi];
                const WallNode* ll = cur == start ? nullptr : branch[c];
                if (hh == ll)
                    continue;
                // Ordering the pair makes two branches count once, whichever of them meets the
                // other.
                if (!keys.insert(std::minmax(hh, ll)).second)
                    continue;
                std::vector<WallNode*> cycle;
                // Runs from h up to start, then down the other branch to cur. In a square A-B-C-D
                // searched from A, B reaches C first; D then finds C marked, and the room becomes
                // C, B, A from the first walk and D from the second.
                for (WallNode* x = h; x; x = x == start ? nullptr : x->fParent)
                    cycle.push_back(x);
                std::vector<WallNode*> second;
                for (WallNode* x = cur; x && x != start; x = x->fParent)
                    second.push_back(x);
                cycle.insert(cycle.end(), second.rbegin(), second.rend());
                BuildRoom(cycle);
                if (keys.size() >= limit)
                    done = true;
            }
            search.pop_front();
        }
        for (size_t i : visited) {
            fNodes[i]->fParent = nullptr;
            marked[i] = 0;
            branch[i] = nullptr;
        }
        visited.clear();
        remove(startIndex);
        prune();
    }
}

// --- Outline

void CQLWall::WalkOutline(const OutlineVisitor& visitor)
{
    // Nodes in fOpenEnds go first so that an open chain is walked from its end; begun in the
    // middle, it would come out as two runs. The other nodes then pick up what is still unvisited,
    // such as closed loops.
    std::vector<WallNode*> starts(fOpenEnds.begin(), fOpenEnds.end());
    const std::unordered_set<const WallNode*> open(fOpenEnds.begin(), fOpenEnds.end());
    for (auto& node : fNodes)
        if (!open.count(node.get()))
            starts.push_back(node.get());
    for (WallNode* node : starts) {
        for (auto& [position, corner] : node->fCorners) {
            WallCorner* c = &corner;
            WallCorner* p = NextCorner(c, nullptr);
            WallCorner* a = c;
            while (p) {
                WallCorner* b = NextCorner(p, a);
                // Kind 0 begins a run, 1 continues it, 2 ends it and 3 is a run of a single edge.
                // A closed loop c, p, q gives (c, p) as 0, (p, q) as 1 and (q, c) as 2, because c
                // is already visited when the walk returns to it.
                const int kind = a == c ? (b ? 0 : 3) : (b ? 1 : 2);
                visitor(a, p, kind, 1);
                a = p;
                p = b;
            }
        }
    }
    // The marks live in the corners and are shared by all walks, so a visitor must not start
    // another walk itself.
    for (auto& node : fNodes)
        for (auto& [position, corner] : node->fCorners)
            corner.fVisited = false;
    if (fParallelAttr.fCorner != 1)
        return;
    // These extra edges round a node come as single runs with adjust 0, so Redraw takes their
    // points without the pen adjustment.
    for (auto& node : fNodes)
        if (node->fSegments.size() >= 2)
            WalkSegmentsAround(node.get(), false, [&](CQLWallSegment*, WallCorner* a, WallCorner* b) {
                if (a && b)
                    visitor(a, b, 3, 0);
            });
}

// --- Drawing

void CQLWall::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is || fSegments.empty())
        return;
    const bool outline = !PaintsFills(params);
    CSurfaceManager* surface = GetSurfaceManager();
    CGlobalsManager* layer = GlobalsOf(surface);
    const auto scaled = [is](const CoordPoint& p) { return is->ScalePointForOutput(p); };
    const auto move = [is](const CoordPoint& p) { is->MoveTo(p.h, p.v); };
    const auto line = [is](const CoordPoint& p) { is->LineTo(p.h, p.v); };

    if (fFillModel.fFillType != 0 && !outline && !fRooms.empty()) {
        is->BeginDrawing();
        is->BeginPath();
        for (const PolygonLoops& room : fRooms) {
            for (const LoopPoints& loop : room.GetLoops())
                for (size_t i = 0; i < loop.size(); ++i) {
                    const CoordPoint s = scaled(loop[i]);
                    if (i == 0)
                        move(s);
                    else
                        line(s);
                }
            is->ClosePath();
        }
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, layer, nullptr, false);
        is->EndDrawing();
    }

    const PenModel pen = fPenModel;
    // The pen adjustment at free ends for a pen off the outline.
    const auto adjusted = [&](WallCorner* from, WallCorner* to, CoordPoint* a, CoordPoint* b) {
        *a = scaled(from->fPoint);
        *b = scaled(to->fPoint);
        if (pen.fAlignment == 2)
            return;
        // One link of a corner at a free end may cross to another corner of the same node. The
        // link that leaves the node is preferred, as it gives the direction of the wall's side.
        const auto neighbour = [](WallCorner* c) {
            WallCorner* n = c->fLinks[0];
            if (!n || n->fNode == c->fNode)
                n = c->fLinks[1];
            return n;
        };
        if (from->fNode && from->fNode->fSegments.size() == 1) {
            if (WallCorner* n = neighbour(from)) {
                CoordPoint other = scaled(n->fPoint);
                AdjustLineEndsForPen(pen, kFirstEnd, false, a, &other, a, &other, surface, layer);
            }
        }
        if (to->fNode && to->fNode->fSegments.size() == 1) {
            if (WallCorner* n = neighbour(to)) {
                CoordPoint other = scaled(n->fPoint);
                AdjustLineEndsForPen(pen, kSecondEnd, false, &other, b, &other, b, surface, layer);
            }
        }
    };

    is->BeginDrawing();
    is->BeginPath();
    if (!outline) {
        for (auto& s : fSegments) {
            WallCorner* c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = s->GetCornerAt(i);
            if (!c[0] || !c[1] || !c[2] || !c[3])
                continue;
            CoordPoint a0, a1, b0, b1;
            adjusted(c[0], c[2], &a0, &a1);
            adjusted(c[1], c[3], &b0, &b1);
            // Corners 0 and 2 form one side, 1 and 3 the other, so the outline runs 0, 2, 3, 1; in
            // index order it would cross itself.
            move(a0);
            line(a1);
            line(b1);
            line(b0);
            is->ClosePath();
        }
        for (auto& node : fNodes) {
            if (node->fSegments.size() < 2)
                continue;
            int index = 0;
            WallCorner *current = nullptr, *other = nullptr;
            WalkSegmentsAround(node.get(), true, [&](CQLWallSegment*, WallCorner* a, WallCorner* b) {
                if (!a || !b)
                    return;
                // The first pair waits until the second shows which of its ends the chain
                // continues from. With (P, Q) and then (P, R), the first is turned round and the
                // path runs Q, P, R.
                if (index++ == 0) {
                    other = a;
                    current = b;
                    return;
                }
                if (index == 2) {
                    if (other->fPoint == a->fPoint || other->fPoint == b->fPoint)
                        std::swap(other, current);
                    move(scaled(other->fPoint));
                    line(scaled(current->fPoint));
                }
                WallCorner* next;
                if (current->fPoint == a->fPoint) {
                    next = b;
                } else if (current->fPoint == b->fPoint) {
                    next = a;
                } else {
                    // Neither corner meets the chain, so a line bridges the gap to the nearer one
                    // and the chain goes on from the other.
                    const bool aNearer = PointDistance(current->fPoint, a->fPoint)
                        <= PointDistance(current->fPoint, b->fPoint);
                    line(scaled((aNearer ? a : b)->fPoint));
                    next = aNearer ? b : a;
                }
                line(scaled(next->fPoint));
                other = next == a ? b : a;
                current = next;
            });
            is->ClosePath();
        }
    }
    if (!outline) {
        const FillModel fill = fParallelAttr.fFillModel;
        ApplyFillModel(is, &fill, this, layer, nullptr, false);
    }
    is->EndDrawing();

    CoordPoint start;
    const int style = GetPenStyle();
    WalkOutline([&](WallCorner* from, WallCorner* to, int kind, int adjust) {
        CoordPoint a, b;
        if (adjust)
            adjusted(from, to, &a, &b);
        else {
            a = scaled(from->fPoint);
            b = scaled(to->fPoint);
        }
        const auto stroke = [&]() {
            ApplyPenModel(is, &pen, style, layer, outline, false);
            is->EndDrawing();
        };
        switch (kind) {
        case 0:
            is->BeginDrawing();
            is->BeginPath();
            // Kept without the pen adjustment, because the last edge compares it with a plain
            // scaled point to tell a closed loop from an open chain.
            start = scaled(from->fPoint);
            move(a);
            line(b);
            break;
        case 1:
            line(b);
            break;
        case 2:
            if (scaled(to->fPoint) == start)
                is->ClosePath();
            else
                line(b);
            stroke();
            break;
        default:
            is->BeginDrawing();
            is->BeginPath();
            move(a);
            line(b);
            stroke();
            break;
        }
    });
}

// --- Intersections

void CQLWall::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    // Hits are appended without clearing result, and a crossing at a corner shared by two edges
    // can appear twice. InSpan cuts a hit to the edge; nothing here cuts it to the stretch from a
    // to b.
    WalkOutline([&](WallCorner* from, WallCorner* to, int, int) {
        CoordPoint x;
        if (IntersectLines(a, b, from->fPoint, to->fPoint, x) && InSpan(x, from->fPoint, to->fPoint))
            result.push_back(x);
    });
}

void CQLWall::IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
    float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>*)
{
    // Turning the edge by -angle about centre and moving centre to the origin lines the ellipse up
    // with the coordinate axes. Hits are checked in that frame, then taken back in reverse order,
    // adding centre before turning by angle.
    WalkOutline([&](WallCorner* from, WallCorner* to, int, int) {
        CoordPoint p, q;
        RotatePointByAngle(-angle, p, from->fPoint, centre);
        RotatePointByAngle(-angle, q, to->fPoint, centre);
        const CoordPoint edge[2] = {p - centre, q - centre};
        CoordPoint points[2];
        const int found = IntersectLineWithEllipse(radii, edge, points);
        for (int j = 0; j < found && j < 2; ++j) {
            if (!InSpan(points[j], edge[0], edge[1]))
                continue;
            CoordPoint back;
            RotatePointByAngle(angle, back, points[j] + centre, centre);
            result.push_back(back);
        }
    });
}
