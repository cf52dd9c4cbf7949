// The joins of a wall's segments at its nodes and the outline links between their corners.
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/CQLWall.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

constexpr double kHalfPi = M_PI / 2;

// A side line and whose side it is.
struct SideLine {
    LineEquation line;
    CQLWallSegment* segment;
    bool sideA;
};

// The centre lines of two segments with a reference point for each, on the side of its far node.
// JoinPair tests sides against these to tell the inside of the bend from the outside.
struct PairLines {
    LineEquation la, lb;
    CoordPoint pa, pb;
};

double AngleBetween(const CoordPoint& a, const CoordPoint& b)
{
    return VectorAngle(MVector2D<float>(a.h, a.v), MVector2D<float>(b.h, b.v));
}

// The line through p parallel to l.
LineEquation ParallelThrough(const LineEquation& l, const CoordPoint& p)
{
    if (l.IsVertical())
        return LineEquation(p, CoordPoint(p.v + 1, p.h));
    if (l.slope == 0)
        return LineEquation(p, CoordPoint(p.v, p.h + 1));
    return LineEquation(p, p + (l.p2 - l.p1));
}

// Gives the plain centre lines and far nodes in most cases. For segments of different thickness at
// an obtuse angle, the thicker one's line may instead be shifted in parallel, so that it passes
// through the thin line's end away from its far node.
PairLines CentreLinesForPair(CQLWall* wall, WallNode* node, CQLWallSegment* a, CQLWallSegment* b)
{
    PairLines out {a->CentreLine(), b->CentreLine(), a->FarNode(node)->Position(),
        b->FarNode(node)->Position()};
    // This comparison and the one below are negated so that a NaN angle also falls back to the
    // plain centre lines.
    if (wall->fParallelAttr.fAlignment == 2 || a->fThickness == b->fThickness
        || !(VectorAngle(a->DirectionInto(node), b->DirectionInto(node)) > kHalfPi))
        return out;
    const CoordPoint fa = out.la.PerpendicularFoot(out.pa);
    const CoordPoint fb = out.lb.PerpendicularFoot(out.pb);
    const CoordPoint x = LineEquation::Intersect(out.la, out.lb);
    if (!(AngleBetween(fa - x, fb - x) < kHalfPi))
        return out;
    const bool bThin = b->EffectiveThickness() < a->EffectiveThickness();
    const LineEquation& thinLine = bThin ? out.lb : out.la;
    const CoordPoint thinFoot = bThin ? fb : fa;
    const CoordPoint anchor = thinFoot == thinLine.p1 ? thinLine.p2 : thinLine.p1;
    LineEquation& thickLine = bThin ? out.la : out.lb;
    thickLine = ParallelThrough(thickLine, anchor);
    // The reference points become feet on the lines. The one on the shifted line is then taken
    // again, since its old foot lies on the line before the shift.
    out.pa = fa;
    out.pb = fb;
    if (bThin)
        out.pa = out.la.PerpendicularFoot(a->FarNode(node)->Position());
    else
        out.pb = out.lb.PerpendicularFoot(b->FarNode(node)->Position());
    return out;
}

double Distance(const CoordPoint& a, const CoordPoint& b)
{
    return std::hypot(double(a.v) - b.v, double(a.h) - b.h);
}

bool Usable(const CoordPoint& p)
{
    return !(std::isinf(p.v) || std::isinf(p.h) || (std::isnan(p.v) && std::isnan(p.h)));
}

} // namespace

// Both segments get the same corner, so that their outlines meet there. It goes into each
// segment's slot for the nearer side, side B on a tie, and replaces what the slot held.
void CQLWall::AddCorner(WallNode* node, CQLWallSegment* a, CQLWallSegment* b, const CoordPoint& p)
{
    WallCorner* corner = node->CornerAt(p);
    for (CQLWallSegment* s : {a, b}) {
        if (!s)
            continue;
        auto& pair = node->fSegmentCorners[s];
        if (s->SideB().DistanceToPoint(p) <= s->SideA().DistanceToPoint(p))
            pair.second = corner;
        else
            pair.first = corner;
    }
}

// Joins unequal widths with a step instead of one shared corner. The thick side ends at the foot
// of the node, and the thin side is extended to the line across that end. With thick sides at 10
// and -10 and thin ones at 5 and -5 along the same axis, the corners on one side land at 10 and 5.
// Slots already filled are kept, and on equal widths `a` counts as the thin one.
void CQLWall::StepJoin(WallNode* node, CQLWallSegment* a, CQLWallSegment* b, const LineEquation& g,
    const LineEquation& i)
{
    const bool aThin = a->EffectiveThickness() <= b->EffectiveThickness();
    CQLWallSegment* thin = aThin ? a : b;
    CQLWallSegment* thick = aThin ? b : a;
    const LineEquation& thinSide = aThin ? g : i;
    const LineEquation& thickSide = aThin ? i : g;
    // Whether a side line is its segment's side A.
    const auto isSideA = [](CQLWallSegment* s, const LineEquation& l) {
        const LineEquation sa = s->SideA();
        return sa.p1 == l.p1 && sa.p2 == l.p2;
    };
    const bool thickA = isSideA(thick, thickSide);
    const bool thinA = isSideA(thin, thinSide);
    const LineEquation thickOther = thickA ? thick->SideB() : thick->SideA();
    const CoordPoint ft = thickSide.PerpendicularFoot(node->Position());
    const CoordPoint fo = thickOther.PerpendicularFoot(node->Position());
    auto& thickPair = node->fSegmentCorners[thick];
    WallCorner*& thickCorner = thickA ? thickPair.first : thickPair.second;
    if (!thickCorner)
        thickCorner = node->CornerAt(ft);
    auto& thinPair = node->fSegmentCorners[thin];
    WallCorner*& thinCorner = thinA ? thinPair.first : thinPair.second;
    if (!thinCorner) {
        CoordPoint x;
        if (!IntersectLines(thinSide.p1, thinSide.p2, ft, fo, x))
            x = ft;
        thinCorner = node->CornerAt(x);
    }
}

// Picks the inner or outer corner from the four crossings of the sides. Take `a` running left and
// `b` running down from a node at h 0, v 0, both 10 wide. The inner corner is h -5, v 5, which
// lies on the same side of each centre line as the other segment's far node. The outer one is h 5,
// v -5. Parallel segments of equal thickness get both corners in one call.
void CQLWall::JoinPair(WallNode* node, CQLWallSegment* a, CQLWallSegment* b, bool inner)
{
    const LineEquation aA = a->SideA(), aB = a->SideB(), bA = b->SideA(), bB = b->SideB();
    const LineEquation aC = a->CentreLine(), bC = b->CentreLine();
    const PairLines pair = CentreLinesForPair(this, node, a, b);
    const bool parallel = LineEquation::IsParallel(bC, aC);
    const CoordPoint at = node->Position();
    if (parallel && a->fThickness == b->fThickness) {
        auto& corners = node->fSegmentCorners[a];
        // Only empty slots are filled, since an earlier join at this node may already have set
        // them.
        if (!corners.first)
            AddCorner(node, a, b, aA.PerpendicularFoot(at));
        if (!node->fSegmentCorners[a].second)
            AddCorner(node, a, b, aB.PerpendicularFoot(at));
        return;
    }
    struct Candidate {
        CoordPoint p;
        SideLine first, second;
    };
    std::vector<Candidate> candidates;
    const SideLine sides[4] = {{aA, a, true}, {aB, a, false}, {bA, b, true}, {bB, b, false}};
    for (int i = 0; i < 2; ++i)
        for (int j = 2; j < 4; ++j) {
            const CoordPoint x = LineEquation::Intersect(sides[i].line, sides[j].line);
            if (Usable(x))
                candidates.push_back({x, sides[i], sides[j]});
        }
    // A centre line without length offers no side to test against. If all four crossings are
    // usable, the two nearest the node serve. Otherwise an end point of `a` is shared, in the
    // first free slot of each segment.
    if (!aC.HasLength() || !bC.HasLength()) {
        if (candidates.size() == 4) {
            std::stable_sort(candidates.begin(), candidates.end(),
                [&](const Candidate& x, const Candidate& y) {
                    return Distance(x.p, at) < Distance(y.p, at);
                });
            AddCorner(node, a, b, candidates[0].p);
            AddCorner(node, a, b, candidates[1].p);
        } else {
            const bool start = a->IsStart(node);
            const CoordPoint p = a->GetEdgePoint(
                inner ? (start ? CQLWallSegment::kStartA : CQLWallSegment::kEndA)
                      : (start ? CQLWallSegment::kStartB : CQLWallSegment::kEndB));
            WallCorner* corner = node->CornerAt(p);
            for (CQLWallSegment* s : {a, b}) {
                auto& corners = node->fSegmentCorners[s];
                (corners.first ? corners.second : corners.first) = corner;
            }
        }
        return;
    }
    const int rA = pair.la.SideOfPoint(pair.pb);
    const int rB = pair.lb.SideOfPoint(pair.pa);
    const bool differ = a->fThickness != b->fThickness
        && VectorAngle(a->DirectionInto(node), b->DirectionInto(node)) > kHalfPi;
    for (const Candidate& c : candidates) {
        const int sA = pair.la.SideOfPoint(c.p);
        const int sB = pair.lb.SideOfPoint(c.p);
        const bool accepted = inner ? (sA == rA && sB == rB) : (sA != rA && sB != rB);
        if (!accepted)
            continue;
        if (!differ) {
            AddCorner(node, a, b, c.p);
            return;
        }
        if (parallel) {
            StepJoin(node, a, b, c.first.line, c.second.line);
            return;
        }
        // At a flat bend of unequal widths the crossing can land far from the node. It is kept if
        // the angle there is 90 degrees or more, or if it lies in the box around both side lines;
        // otherwise a step replaces it. A NaN angle leaves the choice to the box.
        const double angle = AngleBetween(c.first.line.p1 - c.p, c.second.line.p1 - c.p);
        CoordRect box = kEmptyBounds;
        for (const CoordPoint& q :
            {c.first.line.p1, c.first.line.p2, c.second.line.p1, c.second.line.p2})
            box.Union(q);
        const bool inside
            = box.left <= c.p.h && c.p.h <= box.right && box.top <= c.p.v && c.p.v <= box.bottom;
        if ((!std::isnan(angle) && angle >= kHalfPi) || inside)
            AddCorner(node, a, b, c.p);
        else
            StepJoin(node, a, b, c.first.line, c.second.line);
        return;
    }
}

// Needs the edges of the node's segments computed beforehand. The segments are sorted by angle and
// each is joined to the next one round the node. Sides still without a corner then get the foot of
// the node on their line. Clearing fRebuild marks the node as visited for JoinReachableNodes.
void CQLWall::JoinNode(WallNode* node)
{
    node->fRebuild = false;
    // The slots point into fCorners, so the two are cleared together.
    node->fSegmentCorners.clear();
    node->fCorners.clear();
    const CoordPoint at = node->Position();
    if (node->fSegments.size() == 1) {
        CQLWallSegment* s = node->fSegments[0];
        const bool start = s->IsStart(node);
        WallCorner* a = node->CornerAt(
            s->GetEdgePoint(start ? CQLWallSegment::kStartA : CQLWallSegment::kEndA));
        WallCorner* b = node->CornerAt(
            s->GetEdgePoint(start ? CQLWallSegment::kStartB : CQLWallSegment::kEndB));
        node->fSegmentCorners[s] = {a, b};
        return;
    }
    std::vector<CQLWallSegment*> sorted = node->fSegments;
    std::stable_sort(sorted.begin(), sorted.end(), [node](CQLWallSegment* x, CQLWallSegment* y) {
        return x->AngleAt(node) < y->AngleAt(node);
    });
    const size_t n = sorted.size();
    for (size_t k = 0; k < n; ++k) {
        CQLWallSegment* v = sorted[k];
        CQLWallSegment* prev = sorted[(k + n - 1) % n];
        CQLWallSegment* next = sorted[(k + 1) % n];
        // Two segments form a single bend with both an outer and an inner corner.
        if (n == 2) {
            JoinPair(node, v, prev, false);
            JoinPair(node, prev, v, true);
            continue;
        }
        const bool parallel = LineEquation::IsParallel(v->CentreLine(), next->CentreLine());
        const float diff = std::fabs(v->AngleAt(node) - next->AngleAt(node));
        if (parallel && diff < 90) {
            JoinPair(node, v, next, v != sorted[0]);
        } else if (parallel && diff > 90) {
            JoinPair(node, v, next, false);
        } else {
            const MVector2D<float> dv = v->DirectionInto(node);
            const double angleNext = VectorAngle(next->DirectionInto(node), dv);
            const PairLines pair = CentreLinesForPair(this, node, v, next);
            const int side = pair.la.SideOfPoint(pair.pb);
            // The corner is an inner one unless another segment lies within the angle between v
            // and next, or next does not turn off v's line. With segments at 0, 30 and 60 degrees,
            // the pair of 60 and 0 has the one at 30 between them, so its corner goes outside.
            bool inner = true;
            for (CQLWallSegment* m : sorted) {
                if (m == v || m == next)
                    continue;
                const double angleM = VectorAngle(m->DirectionInto(node), dv);
                if (side == 0
                    || (angleM < angleNext
                        && pair.la.SideOfPoint(m->FarNode(node)->Position()) == side)) {
                    inner = false;
                    break;
                }
            }
            JoinPair(node, v, next, inner);
        }
    }
    std::unordered_set<const WallCorner*> used;
    for (CQLWallSegment* s : node->fSegments) {
        auto& pair = node->fSegmentCorners[s];
        if (!pair.first)
            pair.first = node->CornerAt(s->SideA().PerpendicularFoot(at));
        if (!pair.second)
            pair.second = node->CornerAt(s->SideB().PerpendicularFoot(at));
        used.insert(pair.first);
        used.insert(pair.second);
    }
    // A corner replaced by a later join ends no side; left in place it would join the outline.
    for (auto it = node->fCorners.begin(); it != node->fCorners.end();)
        it = used.count(&it->second) ? std::next(it) : node->fCorners.erase(it);
}

// The walk turns back at nodes whose fRebuild is cleared, so each is joined once and closed rings
// come to an end.
void CQLWall::JoinReachableNodes(CQLWallSegment* from)
{
    // Depth first without recursion: a long wall must not run out of stack.
    std::vector<std::pair<CQLWallSegment*, WallNode*>> stack;
    stack.push_back({from, from->fEnd});
    stack.push_back({from, from->fStart});
    while (!stack.empty()) {
        auto [segment, node] = stack.back();
        stack.pop_back();
        if (!node || !node->fRebuild)
            continue;
        JoinNode(node);
        for (auto it = node->fSegments.rbegin(); it != node->fSegments.rend(); ++it)
            if (*it != segment)
                stack.push_back({*it, (*it)->FarNode(node)});
    }
}

// Gives the corners their neighbours along the outline: across a closed end, then along the
// segment sides, then over to another segment. It reads corners at the far nodes, so all nodes
// must be joined first.
void CQLWall::LinkOutline(WallNode* node, bool closedEnd)
{
    if (closedEnd && node->fCorners.size() >= 2) {
        WallCorner* first = &node->fCorners.begin()->second;
        WallCorner* last = &node->fCorners.rbegin()->second;
        first->LinkTo(last);
        last->LinkTo(first);
    }
    for (auto& [position, corner] : node->fCorners) {
        WallCorner* c = &corner;
        for (CQLWallSegment* s : node->fSegments) {
            for (int i = 0; i < 4; ++i) {
                WallCorner* here = s->GetCornerAt(i);
                if (!here || !(here->fPoint == c->fPoint))
                    continue;
                // Slots 0 and 1 are at the start and 2 and 3 at the end, so the same side's far
                // corner is two slots away.
                WallCorner* far = s->GetCornerAt(i < 2 ? i + 2 : i - 2);
                if (!far)
                    continue;
                if (!c->fLinks[0] && !c->fLinks[1]) {
                    c->fLinks[0] = far;
                } else {
                    WallCorner* taken = c->fLinks[0] ? c->fLinks[0] : c->fLinks[1];
                    if (c->HasEmptyLink() && taken != far && taken != here)
                        c->LinkTo(far);
                }
            }
        }
    }
    // At an end that is not closed the corners keep a free link, which leaves the outline open
    // there.
    if (node->fSegments.size() <= 1)
        return;
    for (auto& [position, corner] : node->fCorners) {
        WallCorner* c = &corner;
        if (!c->HasEmptyLink())
            continue;
        // A corner with a free link, such as those of a step, is tied to the nearest one that also
        // has a free link. Segments that touch this point are skipped, as the link would otherwise
        // run across their own end.
        WallCorner* best = nullptr;
        double bestDistance = 0;
        for (CQLWallSegment* s : node->fSegments) {
            const auto& pair = node->fSegmentCorners[s];
            if ((pair.first && pair.first->fPoint == c->fPoint)
                || (pair.second && pair.second->fPoint == c->fPoint))
                continue;
            for (WallCorner* candidate : {pair.first, pair.second}) {
                if (!candidate || candidate == c || !candidate->HasEmptyLink())
                    continue;
                const double d = Distance(candidate->fPoint, c->fPoint);
                if (!best || d < bestDistance) {
                    best = candidate;
                    bestDistance = d;
                }
            }
        }
        if (best) {
            c->LinkTo(best);
            best->LinkTo(c);
        }
    }
}

// Visits the segments in order of angle. With `all` false, a node of exactly two segments reports
// only the first. The corners are null for a segment that has not been joined yet.
void CQLWall::WalkSegmentsAround(WallNode* node, bool all,
    const std::function<void(CQLWallSegment*, WallCorner*, WallCorner*)>& visitor)
{
    std::vector<CQLWallSegment*> sorted = node->fSegments;
    std::stable_sort(sorted.begin(), sorted.end(), [node](CQLWallSegment* x, CQLWallSegment* y) {
        return x->AngleAt(node) < y->AngleAt(node);
    });
    for (CQLWallSegment* s : sorted) {
        const auto& pair = node->fSegmentCorners[s];
        visitor(s, pair.first, pair.second);
        if (!all && sorted.size() == 2)
            break;
    }
}

// To be called after a change to nodes, segments or widths. The order matters: edges feed the
// joins, and all joins must exist before corners are linked. Without findRooms a wall with
// segments keeps its fRooms, and with keepCorners the corner vertices are not refreshed.
void CQLWall::Rebuild(bool findRooms, bool keepCorners)
{
    LinkedPointModeSaver mode;
    if (fSegments.empty()) {
        fOpenEnds.clear();
        fRooms.clear();
        return;
    }
    for (auto& s : fSegments)
        s->ComputeEdges();
    JoinReachableNodes(fSegments.front().get());
    // Parts not reachable from the first segment are joined too.
    for (auto& node : fNodes)
        if (node->fRebuild && !node->fSegments.empty())
            JoinNode(node.get());
    fOpenEnds.clear();
    // A value of 1 closes the end where a segment starts, 2 the end where it finishes, and 3 both.
    // With 1, a single segment from P to Q is closed at P, and Q goes into fOpenEnds.
    const int caps = fParallelAttr.fEndCaps;
    for (auto& node : fNodes) {
        bool closedEnd = false;
        if (node->fSegments.size() == 1) {
            CQLWallSegment* s = node->fSegments[0];
            closedEnd = (s->IsStart(node.get()) && (caps == 1 || caps == 3))
                || (!s->IsStart(node.get()) && (caps == 2 || caps == 3));
            if (!closedEnd)
                fOpenEnds.push_back(node.get());
        }
        LinkOutline(node.get(), closedEnd);
        // Rearms the node, which the next Rebuild would otherwise skip as already joined.
        node->fRebuild = true;
    }
    if (findRooms)
        FindRooms();
    if (!keepCorners)
        for (auto& s : fSegments)
            s->RefreshCornerVertices();
}
