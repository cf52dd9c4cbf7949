/*
 * Builds one outline from shapes that remain separate objects, and draws, measures, edits, copies
 * and stores it by passing the work on to them. ChainMembers sorts the member array into
 * end-to-end order with the closed extras behind it and sets both counts; OrientMembers then marks
 * which members are travelled backwards. FillPass and OutlinePass depend on that order and those
 * marks, so after members are reordered or their ends move, orient them again before drawing. The
 * fill path also yields area and perimeter. While a chain member draws in these passes it carries
 * this shape's pen and fill, and gets its own back afterwards.
 */
#include "engine/shapes/CQLMetaPolyShape.h"

#include "engine/actions/DeleteAction.h"
#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/geometry/ShapeTypeIds.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/imaging/VectorizingImagingSystem.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/ContainerMembers.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace {
constexpr float kExtentMargin = 1.0f / 65536;
// Reserved bytes after the member identities of a native record.
constexpr int64_t kRecordTail = 8 + 1 + 2;

bool IsArcType(int32_t type)
{
    return type >= 21 && type <= 23;
}

// A chain member's end points, in its own order.
CoordPoint FirstPoint(CQLShape* s)
{
    return s->GetFirstShapePoint();
}

CoordPoint LastPoint(CQLShape* s)
{
    return s->GetLastShapePoint();
}

// Pool members by the grid cells of their end points, so that the members meeting a point
// are found without a scan of the whole pool.
class EndPointIndex {
public:
    // A cell is as wide as the tolerance, so two points no further apart than that in v and in h
    // lie in the same or in neighbouring cells. The lower limit of 1e-6 keeps Cell from dividing
    // by zero.
    explicit EndPointIndex(float tolerance)
        : fCell(std::max(double(tolerance), 1e-6))
    {
    }
    void Add(const CoordPoint& p, size_t member)
    {
        fCells[Key(Cell(p.v), Cell(p.h))].push_back(member);
    }
    // Every member with an end point in the cells around p.
    template <class F> void ForNear(const CoordPoint& p, F&& f) const
    {
        // Searches the 3 by 3 block of cells round p. With a cell of 0.05, h = 0.12 falls in cell
        // 2, and cells 1 to 3 cover 0.05 up to 0.20. A member can be reported twice, once for each
        // end, and may lie further away than the tolerance, so f must test the distance itself and
        // put up with repeats.
        const int64_t cv = Cell(p.v), ch = Cell(p.h);
        for (int64_t dv = -1; dv <= 1; ++dv)
            for (int64_t dh = -1; dh <= 1; ++dh) {
                const auto it = fCells.find(Key(cv + dv, ch + dh));
                if (it != fCells.end())
                    for (size_t m : it->second)
                        f(m);
            }
    }

private:
    int64_t Cell(float x) const
    {
        // Infinite and NaN coordinates go to cell 0. The clamp keeps the conversion to int64_t in
        // range, since converting an oversized double is undefined, and leaves room for the steps
        // of one cell in ForNear.
        const double c = std::floor(double(x) / fCell);
        if (!std::isfinite(c))
            return 0;
        return int64_t(std::clamp(c, -1e15, 1e15));
    }
    static uint64_t Key(int64_t v, int64_t h)
    {
        // The unsigned multiplication may wrap. Two cells that get the same key only add
        // candidates, which the test in ForNear's callback has to reject anyway.
        return uint64_t(v) * 0x9E3779B97F4A7C15ull ^ uint64_t(h);
    }
    double fCell;
    std::unordered_map<uint64_t, std::vector<size_t>> fCells;
};
} // namespace

// --- Construction

CQLMetaPolyShape::CQLMetaPolyShape()
{
    fShapeType = kTypeId;
}

// Copying fMembers copies pointers, so both shapes refer to the same members until Clone replaces
// them in the copy. The type comes from other instead of being set to kTypeId, and the reserved
// fields keep their zero defaults.
CQLMetaPolyShape::CQLMetaPolyShape(const CQLMetaPolyShape& other)
    : CQLFillShape(other)
    , fRefPoint(other.fRefPoint)
    , fClosed(other.fClosed)
    , fChainCount(other.fChainCount)
    , fExtraCount(other.fExtraCount)
    , fMembers(other.fMembers)
{
    fShapeType = other.fShapeType;
}

CQLMetaPolyShape::CQLMetaPolyShape(LStream* stream, int type)
    : CQLFillShape(stream, type)
{
    // The reads follow the order in which WriteData writes. The third coordinate, z, is read only
    // to get past it.
    double v = 0, h = 0, z = 0;
    int64_t count = 0;
    *stream >> v >> h >> z >> fClosed >> fChainCount >> fExtraCount >> count;
    fRefPoint = CoordPoint(float(v), float(h));
    // kRecordTail is 8 + 1 + 2 = 11 bytes, the size of the three reserved values read next. A
    // change to that tail has to be made in the constant, here and in WriteData together.
    ReadMemberIdentities(stream, count, kRecordTail, fMembers, true);
    *stream >> fReserved >> fReservedByte >> fReservedShort;
    // The reserved values had to be read to advance the stream; zeroing them keeps whatever the
    // record held from being carried along.
    fReserved = 0;
    fReservedByte = 0;
    fReservedShort = 0;
}

CQLMetaPolyShape::CQLMetaPolyShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLFillShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    fShapeType = kTypeId;
    fRefPoint = stream->ReadFixedPoint();
    uint8_t ignored = 0;
    // These counts are 16 bits wide in this record, so they are read into variables of that width
    // and widened afterwards. Reading straight into the 32-bit fields would put the stream out of
    // step.
    int16_t chain = 0, extra = 0, count = 0;
    *stream >> fClosed >> ignored >> chain >> extra >> count;
    fChainCount = chain;
    fExtraCount = extra;
    ReadLegacyMemberIdentities(stream, count, fMembers);
}

CQLMetaPolyShape::~CQLMetaPolyShape() = default;

void CQLMetaPolyShape::WriteData(LStream* stream)
{
    if (!stream)
        return;
    WriteHeader(stream);
    *stream << double(fRefPoint.v) << double(fRefPoint.h) << double(0) << fClosed << fChainCount
            << fExtraCount << int64_t(fMembers.GetCount());
    WriteMemberIdentities(stream, fMembers, true);
    *stream << int64_t(0) << uint8_t(0) << int16_t(0);
}

// --- Members

void CQLMetaPolyShape::SetClosed(bool closed)
{
    fClosed = closed ? 1 : 0;
}

bool CQLMetaPolyShape::IsClosed()
{
    return fClosed != 0;
}

bool CQLMetaPolyShape::IsContainer()
{
    return fShapeType == kTypeId;
}

long CQLMetaPolyShape::GetShapeCount()
{
    return long(fMembers.GetCount());
}

// A negative count is taken as 0, which also keeps the cast to unsigned from turning it into a
// huge size.
void CQLMetaPolyShape::SetShapeCount(long count)
{
    fMembers.SetCount(uint64_t(std::max(0L, count)));
    fChainCount = int32_t(std::max(0L, count));
}

CQLShape* CQLMetaPolyShape::GetShape(long i)
{
    return MemberAt(fMembers, i);
}

void CQLMetaPolyShape::SetShape(long i, CQLShape* shape)
{
    SetMemberAt(fMembers, i, shape);
}

void CQLMetaPolyShape::RemoveShapeAt(long i)
{
    RemoveMemberAt(fMembers, i);
}

void CQLMetaPolyShape::RemoveShape(CQLShape* shape)
{
    RemoveMemberShape(fMembers, shape);
}

// Appending does not find the shape its place in the outline; ChainMembers has to run afterwards
// to sort the array and set the counts.
void CQLMetaPolyShape::AppendMember(CQLShape* shape)
{
    AppendOwnedMember(fMembers, this, shape);
}

// A shape already owned by another shape is refused unless that owner is of type 53, so members of
// an existing outline can be chained anew. An arc whose two ends coincide exactly has no free end
// to join and is refused too.
bool CQLMetaPolyShape::IsChainableMember(CQLShape* shape)
{
    if (!shape || IsDimensionFamilyTypeId(shape->fShapeType))
        return false;
    CQLShape* owner = shape->GetOwner();
    if (owner && owner->fShapeType != kTypeId)
        return false;
    switch (shape->fShapeType) {
    case 9:
    case 10:
    case 11:
    case 20:
    case 24:
    case 41:
    case 48:
    case 51:
    case 102:
    case 103:
        return false;
    default:
        break;
    }
    return !(IsArcType(shape->fShapeType) && FirstPoint(shape) == LastPoint(shape));
}

// Types 3, 4, 12, 14, 31, 32 and 53 can be open or closed and are asked; the second list always
// counts as closed. ChainMembers asks IsChainableMember first, which already turns away that
// second list and full arcs, so there only closed shapes of the first list end up as extras.
bool CQLMetaPolyShape::IsClosedShapeKind(CQLShape* shape)
{
    if (!shape)
        return false;
    switch (shape->fShapeType) {
    case 3:
    case 4:
    case 12:
    case 14:
    case 31:
    case 32:
    case 53:
        return shape->IsClosed();
    case 9:
    case 10:
    case 11:
    case 20:
    case 24:
        return true;
    default:
        return IsArcType(shape->fShapeType) && FirstPoint(shape) == LastPoint(shape);
    }
}

// The join test shared by chaining, orienting and converting, so that they agree on which ends
// touch. It takes the drawing scale into account.
bool CQLMetaPolyShape::Meet(const CoordPoint& a, const CoordPoint& b)
{
    return PointsNearlyEqual(a, b, SurfaceOrDefault(GetSurfaceManager())->GetDrawingScale());
}

// Grows a chain from the first open member by repeatedly attaching a member that meets one of its
// two free ends. Only order, counts, ownership and the closed flag are settled here; the members'
// directions are left to OrientMembers.
bool CQLMetaPolyShape::ChainMembers()
{
    std::vector<CQLShape*> pool, closed, rest;
    for (CQLShape* s : fMembers) {
        if (!s)
            continue;
        if (!IsChainableMember(s))
            rest.push_back(s);
        else if (IsClosedShapeKind(s))
            closed.push_back(s);
        else
            pool.push_back(s);
    }
    std::vector<CQLShape*> front, back; // the chain: front reversed, then back
    if (!pool.empty()) {
        const float scale = SurfaceOrDefault(GetSurfaceManager())->GetDrawingScale();
        // A scale that is zero or negative falls back to 0.05, which avoids a division by zero; a
        // scale of 2 gives cells of 0.025. Member 0 is not indexed because it starts the chain.
        EndPointIndex index(scale > 0 ? 0.05f / scale : 0.05f);
        for (size_t i = 1; i < pool.size(); ++i) {
            index.Add(FirstPoint(pool[i]), i);
            index.Add(LastPoint(pool[i]), i);
        }
        std::set<size_t> left;
        for (size_t i = 1; i < pool.size(); ++i)
            left.insert(i);
        back.push_back(pool[0]);
        CoordPoint firstEnd = FirstPoint(pool[0]), lastEnd = LastPoint(pool[0]);
        while (!left.empty()) {
            // The first pool member that meets either free end.
            size_t found = pool.size();
            // The index still lists members already used, hence the check against left. Skipping m
            // >= found leaves the lowest matching index whatever order the cells are visited in,
            // so the result does not depend on hashing.
            const auto consider = [&](size_t m) {
                if (m >= found || !left.count(m))
                    return;
                CQLShape* s = pool[m];
                if (Meet(FirstPoint(s), lastEnd) || Meet(LastPoint(s), lastEnd)
                    || Meet(FirstPoint(s), firstEnd) || Meet(LastPoint(s), firstEnd))
                    found = m;
            };
            index.ForNear(lastEnd, consider);
            index.ForNear(firstEnd, consider);
            // Nothing left meets the chain. A lone starting member therefore cannot be joined to
            // any of them and gives way to the last one left; a chain of two or more is kept and
            // that last one is dropped. Each round takes one index out of left, so the loop ends.
            if (found == pool.size()) {
                const size_t last = *left.rbegin();
                left.erase(last);
                if (front.size() + back.size() == 1) {
                    rest.push_back(front.empty() ? back[0] : front[0]);
                    front.clear();
                    back.assign(1, pool[last]);
                    firstEnd = FirstPoint(pool[last]);
                    lastEnd = LastPoint(pool[last]);
                } else {
                    rest.push_back(pool[last]);
                }
                continue;
            }
            left.erase(found);
            CQLShape* s = pool[found];
            // Members that meet lastEnd go to front and those that meet firstEnd go to back, and
            // the far end of the new member becomes the free end. Starting with A from 0 to 1, B
            // from 1 to 2 joins at lastEnd and C from 0 to -1 at firstEnd, giving front B, back A
            // C, and the chain B, A, C running from 2 to -1.
            if (Meet(FirstPoint(s), lastEnd)) {
                lastEnd = LastPoint(s);
                front.push_back(s);
            } else if (Meet(LastPoint(s), lastEnd)) {
                lastEnd = FirstPoint(s);
                front.push_back(s);
            } else if (Meet(FirstPoint(s), firstEnd)) {
                firstEnd = LastPoint(s);
                back.push_back(s);
            } else {
                firstEnd = FirstPoint(s);
                back.push_back(s);
            }
        }
        // One member cannot close the outline by itself. When the free ends do not meet, the flag
        // keeps the value it had.
        if (front.size() + back.size() >= 2 && Meet(firstEnd, lastEnd))
            fClosed = 1;
    }
    std::vector<CQLShape*> chain(front.rbegin(), front.rend());
    chain.insert(chain.end(), back.begin(), back.end());
    // Shapes that leave become ordinary shapes of their layer again.
    const auto release = [this](CQLShape* s) {
        // A shape held by a different owner is left alone, so its ownership and member flag stay
        // intact.
        if (s->GetOwner() != this)
            return;
        s->SetOwner(nullptr);
        s->ClearFlags(kMemberFlag);
    };
    for (CQLShape* s : rest)
        release(s);
    // Fewer than two joined members make no outline, so everything is released, closed shapes
    // included, and the array is left empty.
    if (chain.size() < 2) {
        for (CQLShape* s : chain)
            release(s);
        for (CQLShape* s : closed)
            release(s);
        fMembers.SetCount(0);
        fChainCount = 0;
        fExtraCount = 0;
        return false;
    }
    fMembers.SetCount(0);
    for (CQLShape* s : chain)
        fMembers.Append(s);
    for (CQLShape* s : closed)
        fMembers.Append(s);
    fChainCount = int32_t(chain.size());
    fExtraCount = int32_t(closed.size());
    return true;
}

// The start is found from the positions of the first two members, without using the direction
// marks. If the first runs from 0 to 10 and the second from 0 to 5, the first point 0 is the
// joint, so the chain starts at 10. With no members the result is a default point.
CoordPoint CQLMetaPolyShape::GetChainStartPoint()
{
    const long n = GetShapeCount();
    if (n == 0 || !GetShape(0))
        return CoordPoint();
    CQLShape* first = GetShape(0);
    if (n == 1)
        return FirstPoint(first);
    CQLShape* second = GetShape(1);
    if (!second)
        return CoordPoint();
    const CoordPoint start = FirstPoint(first);
    if (Meet(start, FirstPoint(second)) || Meet(start, LastPoint(second)))
        return LastPoint(first);
    return start;
}

// The first member is turned so that it ends at the second; each later one is turned to begin
// where the one before it ends. For 10 to 0 followed by 10 to 20, the first is reversed, ends at
// 10, and the second stays forward. A member that meets nothing keeps its mark.
void CQLMetaPolyShape::OrientMembers()
{
    const long n = GetShapeCount();
    if (n < 2 || !GetShape(0) || !GetShape(1))
        return;
    CQLShape* first = GetShape(0);
    CQLShape* second = GetShape(1);
    const CoordPoint f1 = FirstPoint(second), l1 = LastPoint(second);
    if (Meet(LastPoint(first), f1) || Meet(LastPoint(first), l1))
        first->SetReversed(false);
    else if (Meet(FirstPoint(first), f1) || Meet(FirstPoint(first), l1))
        first->SetReversed(true);
    for (long i = 1; i < n; ++i) {
        CQLShape* previous = GetShape(i - 1);
        CQLShape* s = GetShape(i);
        if (!previous || !s)
            continue;
        const CoordPoint end = previous->IsReversed() ? FirstPoint(previous) : LastPoint(previous);
        if (Meet(end, FirstPoint(s)))
            s->SetReversed(false);
        else if (Meet(end, LastPoint(s)))
            s->SetReversed(true);
    }
}

// --- Outline

template <class F> void CQLMetaPolyShape::WithOwnAttributes(CQLShape* member, F&& f)
{
    // The pen is assigned to the field directly, so no SetPenModel override of the member can
    // alter it. The saved values go back as soon as f returns, so the loan lasts only for the
    // call.
    const PenModel pen = member->fPenModel;
    const FillModel fill = member->GetFillModel();
    member->fPenModel = fPenModel;
    member->AssignFillModel(fFillModel);
    f();
    member->fPenModel = pen;
    member->AssignFillModel(fill);
}

// The smaller of the two counts is used because a chain count read from a stream need not match
// the members actually present. Closed extras lie beyond the chain count and are not visited.
template <class F> void CQLMetaPolyShape::ForEachChainMember(F&& f)
{
    const long chain = std::min<long>(fChainCount, GetShapeCount());
    for (long i = 0; i < chain; ++i) {
        CQLShape* member = GetShape(i);
        if (!member)
            continue;
        WithOwnAttributes(member, [&] { f(member, i); });
    }
}

// One options record serves the whole chain, so what one member leaves in it reaches the next, and
// only slot 0 opens a subpath. Restarting the path per member would break the outline into pieces
// that cannot be filled as one area. The path is not closed here.
void CQLMetaPolyShape::FillPass(IS* is)
{
    is->BeginPath();
    BezierPathOptions options;
    options.fContinuePath = true;
    options.fNewSubpath = true;
    options.fContainerFlag = IsClosed();
    options.fLastPoint = is->ScalePointForOutput(GetChainStartPoint());
    options.fHaveLastPoint = true;
    ForEachChainMember([&](CQLShape* member, long i) {
        options.fReverse = member->IsReversed();
        options.fNewSubpath = i == 0;
        member->AppendToPath(is, &options);
    });
}

// Every chain member gets a path of its own and is stroked with this shape's pen, unlike the
// single path of FillPass. Only the first one is given the chain's start point.
void CQLMetaPolyShape::OutlinePass(IS* is, bool outlineMode)
{
    CGlobalsManager* globals = GlobalsOf(GetSurfaceManager());
    ForEachChainMember([&](CQLShape* member, long i) {
        is->BeginPath();
        BezierPathOptions options;
        options.fNewSubpath = true;
        options.fContainerFlag = IsClosed();
        options.fReverse = member->IsReversed();
        if (i == 0) {
            options.fLastPoint = is->ScalePointForOutput(GetChainStartPoint());
            options.fHaveLastPoint = true;
        }
        member->AppendToPath(is, &options);
        const PenModel pen = fPenModel;
        ApplyPenModel(is, &pen, GetPenStyle(), globals, outlineMode, false);
    });
}

void CQLMetaPolyShape::Redraw(IS* is, ApplyParams*, RedrawParams* params)
{
    if (!is)
        return;
    const bool outline = params && (params->fMode & RedrawParams::kOutlineMode);
    is->BeginDrawing();
    // The fill comes first so that the strokes lie over it. In outline mode the path is still
    // built but not filled.
    FillPass(is);
    if (!outline) {
        const FillModel fill = fFillModel;
        ApplyFillModel(is, &fill, this, GlobalsOf(GetSurfaceManager()), nullptr, true);
    }
    if (is->DrawsEndMarks())
        OutlinePass(is, outline);
    is->EndDrawing();
}

void CQLMetaPolyShape::AddOutlineToRegion(IS* is, BezierPathOptions* options)
{
    if (!is)
        return;
    is->BeginPath();
    // The caller's options are copied, so changes made by the members do not reach the caller. The
    // loop takes in the extras as well as the chain.
    BezierPathOptions own = options ? *options : BezierPathOptions();
    own.fContinuePath = true;
    for (long i = 0; i < GetShapeCount(); ++i) {
        CQLShape* member = GetShape(i);
        if (!member)
            continue;
        own.fNewSubpath = i == 0;
        own.fReverse = member->IsReversed();
        member->AddOutlineToRegion(is, &own);
    }
    is->ClosePath();
}

bool CQLMetaPolyShape::HitTestOutline(const CoordPoint& p, ApplyParams* hit)
{
    for (long i = 0; i < GetShapeCount(); ++i)
        if (CQLShape* member = GetShape(i); member && member->HitTestOutline(p, hit))
            return true;
    return false;
}

// Runs the fill path through a measuring system instead of an output device, so the figures follow
// the same outline as the fill and leave out the extras. FillPass does not close the path, so it
// is closed here; the absolute value removes any sign from the result.
double CQLMetaPolyShape::MeasureOutline(bool area)
{
    VectorizingImagingSystem measure;
    FillPass(&measure);
    measure.ClosePath();
    return std::fabs(double(area ? measure.GetArea() : measure.GetLength()));
}

double CQLMetaPolyShape::GetArea()
{
    return MeasureOutline(true);
}

bool CQLMetaPolyShape::HasArea()
{
    return true;
}

double CQLMetaPolyShape::GetPerimeter()
{
    return MeasureOutline(false);
}

bool CQLMetaPolyShape::HasPerimeter()
{
    return true;
}

// Works in two passes: the first checks the members and the size, so that a refusal happens before
// any points are gathered. The result is a new object that the caller receives; this shape and its
// members are unchanged.
CQLPolygonShape* CQLMetaPolyShape::ConvertToPolygon()
{
    if (fExtraCount > 0)
        return nullptr;
    const long chain = std::min<long>(fChainCount, GetShapeCount());
    int64_t total = 0;
    for (long i = 0; i < chain; ++i) {
        CQLShape* s = GetShape(i);
        if (!s)
            return nullptr;
        const int32_t type = s->fShapeType;
        if (!(type == 1 || ((type == 3 || type == 4) && !s->IsClosed())))
            return nullptr;
        // A joint belongs to two members but is counted once, so each contributes its points less
        // one. Three joined lines give 3, and an open outline gets its final point added at the
        // end, making 4.
        total += std::max<int64_t>(s->GetNumShapePoints() - 1, 0);
        if (total > kMaxPolygonPoints)
            return nullptr;
    }
    LongBezSketchParamBlock block;
    block.fID = CQLPolygonShape::kTypeId;
    block.fClosed = fClosed;
    block.fPenModel = fPenModel;
    block.fPenShape = GetPenStyle();
    block.fFillModel = fFillModel;
    // The direction is worked out from where the previous member ended, not from the reversed
    // marks. If previous is 10 and the member runs from 20 to 10, it is read backwards: 10 is
    // appended and previous becomes 20. The last point is left for the next member to supply.
    CoordPoint previous = GetChainStartPoint();
    for (long i = 0; i < chain; ++i) {
        CQLShape* s = GetShape(i);
        const long j = s->GetNumShapePoints();
        if (j <= 0)
            continue;
        if (Meet(s->GetShapePoint(0), previous)) {
            for (long k = 0; k + 1 < j; ++k)
                block.fPoints.Append(s->GetShapePoint(k));
            previous = s->GetShapePoint(j - 1);
        } else {
            for (long k = j - 1; k >= 1; --k)
                block.fPoints.Append(s->GetShapePoint(k));
            previous = s->GetShapePoint(0);
        }
    }
    // In a closed outline the last end is the starting point again, so appending it would
    // duplicate that vertex.
    if (!IsClosed())
        block.fPoints.Append(previous);
    return new CQLPolygonShape(block);
}

// --- Geometry

void CQLMetaPolyShape::PrepareForDelete(Layer* layer)
{
    DeleteAction(layer).ApplyToGroupMembers(this, true);
}

void CQLMetaPolyShape::Offset(const CoordPoint& delta)
{
    OffsetContainer(this, fMembers, delta);
}

DBPoint* CQLMetaPolyShape::GetDatumVertex(int* kind)
{
    if (kind)
        *kind = 2;
    return ContainerDatumVertex(this, kind);
}

CoordPoint CQLMetaPolyShape::GetDatumCenter(int*)
{
    return BoxCentre(fExtent);
}

// An empty result is returned untouched, because growing it would stop it from comparing equal to
// kEmptyBounds. Otherwise the negative inset widens the box slightly on all sides.
CoordRect CQLMetaPolyShape::ComputeExtents()
{
    const CoordRect r = UnionOfMemberExtents(fMembers);
    if (r == kEmptyBounds)
        return r;
    return InsetCoordRect(r, -kExtentMargin);
}

// Half the pen width lies outside a centred line, so a width of 4 adds 2. Without members no
// outset is passed at all.
void CQLMetaPolyShape::RecalcExtents()
{
    std::optional<float> outset;
    if (GetShapeCount() > 0)
        outset = fPenModel.GetWidth() * 0.5f;
    RecalcContainerExtents(this, outset);
}

// Alignment 2 is the centred pen, which the half-width outset in RecalcExtents relies on, so it is
// forced whatever the caller's pen says, and both end caps are set to 0. The extents are not
// recomputed here, though a new width changes them.
void CQLMetaPolyShape::SetPenModel(const PenModel& pen, Layer*)
{
    fPenModel = pen;
    fPenModel.fAlignment = 2;
    fPenModel.fEndCap[0] = 0;
    fPenModel.fEndCap[1] = 0;
}

// Joints are counted once for each member that touches them: three joined lines report 6 points,
// not 4.
long CQLMetaPolyShape::GetNumShapePoints()
{
    long sum = 0;
    for (CQLShape* member : fMembers)
        if (member)
            sum += member->GetNumShapePoints();
    return sum;
}

// Points cannot be reached through the outline, although they are counted: reading gives a default
// point and SetShapePoint does nothing. Code that needs the vertices has to go to the members.
CoordPoint CQLMetaPolyShape::GetShapePoint(long)
{
    return CoordPoint();
}

void CQLMetaPolyShape::SetShapePoint(long, const CoordPoint&) { }

// The plain average of the members' own centres, not weighted by size: centres at h = 0, 0 and 30
// give 10. The extents are used only when no member is present.
CoordPoint CQLMetaPolyShape::GetRotationCenter()
{
    long n = 0;
    double v = 0, h = 0;
    for (CQLShape* member : fMembers) {
        if (!member)
            continue;
        const CoordPoint c = member->GetRotationCenter();
        v += c.v;
        h += c.h;
        ++n;
    }
    if (n > 0)
        return CoordPoint(float(v / double(n)), float(h / double(n)));
    return ExtentsCentreOrOrigin(GetExtents());
}

CRect CQLMetaPolyShape::GetRotatedBounds(IS* is, float angle)
{
    CRect result(0, 0, 0, 0);
    bool any = false;
    for (CQLShape* member : fMembers) {
        if (!member || member->GetNumShapePoints() <= 0)
            continue;
        const float saved = member->fAngle;
        // The member takes this shape's angle for the call, and the qualified name runs the base
        // version even where the member's class overrides it. The saved angle must be restored,
        // since the member is a live shape.
        member->fAngle = fAngle;
        const CRect r = member->CQLShape::GetRotatedBounds(is, angle);
        member->fAngle = saved;
        // The first box replaces the zero rectangle instead of being merged with it, which would
        // pull the origin into the result.
        if (!any) {
            result = r;
            any = true;
        } else {
            result.top = std::min(result.top, r.top);
            result.left = std::min(result.left, r.left);
            result.bottom = std::max(result.bottom, r.bottom);
            result.right = std::max(result.right, r.right);
        }
    }
    return result;
}

void CQLMetaPolyShape::IntersectionsWithLine(const CoordPoint& a, const CoordPoint& b,
    std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    for (CQLShape* member : fMembers)
        if (member)
            member->IntersectionsWithLine(a, b, result, extra);
}

void CQLMetaPolyShape::IntersectionsWithEllipse(const CoordPoint& centre, const CoordPoint& radii,
    float angle, std::vector<CoordPoint>& result, std::vector<ExtraCalculationParams>* extra)
{
    for (CQLShape* member : fMembers)
        if (member)
            member->IntersectionsWithEllipse(centre, radii, angle, result, extra);
}

// --- Edits

CQLShape* CQLMetaPolyShape::Clone(DuplicateAction* action)
{
    // The copy starts out with the source's member pointers, so the step below has to overwrite
    // each slot with a clone or null. A member without an owner is not cloned.
    auto* copy = new CQLMetaPolyShape(*this);
    return CloneContainer(this, copy, action, [&] {
        for (uint64_t i = 0; i < fMembers.GetCount(); ++i) {
            CQLShape* member = fMembers[i];
            if (!member || !member->GetOwner()) {
                copy->fMembers[i] = nullptr;
                continue;
            }
            CQLShape* made = member->Clone(action);
            if (made) {
                made->SetOwner(copy);
                if (action)
                    AddShapeMapping(action->fParams, member, made);
            }
            copy->fMembers[i] = made;
        }
        // No slot of the copy may keep a source member.
        const uint64_t count = copy->fMembers.GetCount();
        // Empty slots are squeezed out, and the counts are adjusted to add up to what is left.
        // With 3 chain members and 2 extras of which both extras are lost, kept is 3 and the
        // counts become 3 and 0.
        const uint64_t kept = CompactMembers(copy->fMembers);
        if (kept != count) {
            copy->fChainCount = std::min<int32_t>(copy->fChainCount, int32_t(kept));
            copy->fExtraCount = int32_t(kept) - copy->fChainCount;
        }
    });
}

bool CQLMetaPolyShape::Flip(FlipAction* action)
{
    if (!action)
        return false;
    // The box is saved before anything moves because the members are flipped relative to it.
    // Invalidating before and after covers both the old and the new area, and the directions are
    // worked out again from the new end positions.
    const CoordRect saved = GetExtents();
    Invalidate();
    FlipContainerMembers(this, action, saved);
    OrientMembers();
    RecalcExtents();
    Invalidate();
    return true;
}

void CQLMetaPolyShape::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CQLShape::MirrorAcrossLine(a, b);
    MirrorMembers(fMembers, a, b);
    RecalcExtents();
    OrientMembers();
}

void CQLMetaPolyShape::Rotate(RotateAction* action)
{
    if (!action)
        return;
    RotateContainerMembers(this, action, 3);
}

void CQLMetaPolyShape::Map(MapAction* action)
{
    if (!action)
        return;
    // Mapping may leave empty slots, so the array is compacted and cut to the number of members
    // that remain.
    MapContainerMembers(this, action);
    SetShapeCount(long(CompactMembers(fMembers)));
}

bool CQLMetaPolyShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    return ApplyResizeParamsByMap(this, record, current, values);
}

bool CQLMetaPolyShape::Resize(ResizeAction* action)
{
    return ResizeContainer(this, action);
}

void CQLMetaPolyShape::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    DrawResizeFeedbackByMap(this, feedback);
}

bool CQLMetaPolyShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback)
        return false;
    // Only the corners of the box.
    return EnumerateBoxHandles(GetExtents(), true, callback, context, out, extra);
}
