/*
 * Models a circle as a centre in fPoints[0], a radius held twice in fRadii, and one to three
 * defining vertices chosen by fMethod. The overrides test IsEllipse first and hand over to
 * CQLEllipse when it holds, so an override added here needs the same test. fMethod decides how
 * many vertices are read, written, copied and moved, so it must be set before GetNumShapePoints is
 * asked. Typed sizes become handle offsets in ApplyResizeValues, while Resize and
 * DrawResizeFeedback both put their offset through ResizedGeometry, which keeps the preview and
 * the final shape in agreement.
 */
#include "engine/shapes/CQLCircle.h"

#include "engine/actions/DuplicateAction.h"
#include "engine/actions/FlipAction.h"
#include "engine/actions/MapAction.h"
#include "engine/actions/RedrawParams.h"
#include "engine/actions/ResizeAction.h"
#include "engine/actions/RotateAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CirclesFromPoints.h"
#include "engine/geometry/HitTests.h"
#include "engine/geometry/LinkedPointModeSaver.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/imaging/PenSetup.h"
#include "engine/shapes/EllipticalBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

// The conversion keeps the object; a circle has no storage of its own beyond the ellipse's.
static_assert(sizeof(CQLCircle) == sizeof(CQLEllipse));

namespace {
// Multiplies the opacity that pen and fill already have, so a pen at 0.8 previews at 0.3.
constexpr float kFeedbackOpacity = 0.375f;

// The fallback is a single static object, built on first use and shared by later calls, so the
// result is never null and must not be deleted.
CSurfaceManager* SurfaceOrDefault(CSurfaceManager* surface)
{
    static CSurfaceManager plain;
    return surface ? surface : &plain;
}

// CoordPoint takes the vertical value first: (0, 0) and (0, 10) give (0, 5), a point halfway along
// a horizontal line.
CoordPoint Middle(const CoordPoint& a, const CoordPoint& b)
{
    return CoordPoint((a.v + b.v) / 2, (a.h + b.h) / 2);
}

// The order is least v, least h, greatest v, greatest h: centre (10, 20) with radius 5 gives (5,
// 15, 15, 25).
CoordRect Around(const CoordPoint& c, float r)
{
    return CoordRect(c.v - r, c.h - r, c.v + r, c.h + r);
}
} // namespace

// --- Construction

CQLCircle::CQLCircle()
    : CQLEllipse(BareTag {})
{
    fShapeType = kTypeId;
}

CQLCircle::CQLCircle(LongCircleInfo* block)
    : CQLEllipse(BareTag {})
{
    // The type id has to be in place before SetRadii, which asks IsEllipse and would otherwise
    // decide on whatever the base left there.
    fShapeType = kTypeId;
    if (!block)
        return;
    fMethod = block->fMethod;
    // Only the diameter method derives its centre. For the other methods the block's centre is
    // taken as given, so three points are not solved again here.
    if (fMethod == 1)
        block->fCenter = Middle(block->fFirstPoint, block->fSecondPoint);
    const CoordPoint c = block->fCenter;
    // The first point defines the radius for every method, which means it must lie on the circle.
    const float r = PointLength(block->fFirstPoint - c);
    SetRadii(CoordPoint(r, r));
    fPoints[0] = DBPoint(c, kVertexType, 0);
    fPoints[1] = DBPoint(block->fFirstPoint, kVertexType, 0);
    if (fMethod == 1 || fMethod == 2)
        fPoints[2] = DBPoint(block->fSecondPoint, kVertexType, 0);
    if (fMethod == 2)
        fPoints[3] = DBPoint(block->fThirdPoint, kVertexType, 0);
    fExtent = Around(c, r);
    fPenModel = block->fPenModel;
    fFillModel = block->fFillModel;
}

// The third vertex is the point reflected through the centre: centre (10, 10) and point (10, 15)
// give (10, 5), the other end of the diameter. The radius is stored as passed, without comparing
// it with the distance from centre to point, so the caller must keep the two consistent.
CQLCircle::CQLCircle(const AdvancedGenericSketcherBlock& head, const CoordPoint& centre,
    float radius, const CoordPoint& point)
    : CQLEllipse(BareTag {})
{
    fShapeType = kTypeId;
    fMethod = 1;
    SetRadii(CoordPoint(radius, radius));
    fPoints[0] = DBPoint(centre, kVertexType, 0);
    fPoints[1] = DBPoint(point, kVertexType, 0);
    fPoints[2]
        = DBPoint(CoordPoint(2 * centre.v - point.v, 2 * centre.h - point.h), kVertexType, 0);
    fExtent = Around(centre, radius);
    fPenModel = head.fPenModel;
    fFillModel = head.fFillModel;
}

CQLCircle::CQLCircle(const CQLCircle& other, bool detach)
    : CQLEllipse(other, detach, BareTag {})
{
    if (other.fShapeType == CQLEllipse::kTypeId) {
        // A converted circle copies as the ellipse it is.
        CQLEllipse::SetRadii(other.fRadii);
        return;
    }
    SetRadii(CoordPoint(other.fRadii.h, other.fRadii.h));
    // GetNumShapePoints is not const, hence the cast; the source itself is not changed. With
    // detach set, each vertex is stored as an unlinked copy, which is what lets DrawResizeFeedback
    // move the preview's points freely.
    auto& source = const_cast<CQLCircle&>(other);
    for (long i = source.GetNumShapePoints() - 1; i >= 0; --i) {
        const DBPoint& v = other.fPoints[i];
        SetShapeDBPoint(i, detach ? v.CopyUnlinked() : v);
    }
}

CQLCircle::CQLCircle(LStream* stream, int type)
    : CQLEllipse(stream, type, BareTag {})
{
    // The method comes ahead of the vertices because it fixes how many records follow: method 1
    // means three, the centre and two ends. Reading a different number would shift everything
    // after them in the stream.
    double radius = 0;
    *stream >> fMethod >> radius;
    SetRadii(CoordPoint(float(radius), float(radius)));
    const long n = GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        DDBPoint record;
        *stream >> record;
        SetShapeDBPoint(i, VertexFromRecord(record));
    }
    *stream >> fSpareDouble >> fSpareByte >> fSpareShort >> fSpareLong;
    // The trailing values are read to move the stream past them and then dropped. WriteData puts
    // zeros in the same four places.
    fSpareDouble = 0;
    fSpareByte = 0;
    fSpareShort = 0;
    fSpareLong = 0;
}

CQLCircle::CQLCircle(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLEllipse(type, stream, colorTable, colorCount, dashTable, dashCount, BareTag {})
{
    // In this layout the centre stands before the radius and the remaining vertices after it, so
    // vertex 0 is read on its own and the loop below starts at 1. The method is a single byte here
    // and is widened into fMethod.
    uint8_t method = 0, ignored = 0;
    *stream >> method >> ignored >> fPoints[0];
    fMethod = method;
    const float r = ReadLegacyLength(stream);
    SetRadii(CoordPoint(r, r));
    const long n = GetNumShapePoints();
    for (long i = 1; i < n; ++i)
        *stream >> fPoints[i];
}

CQLCircle::~CQLCircle() = default;

void CQLCircle::WriteData(LStream* stream)
{
    if (IsEllipse())
        return CQLEllipse::WriteData(stream);
    // The order and widths written here must match the stream constructor: header, method, radius
    // as a double, the vertices, then the four spare values. A change on one side needs the same
    // change on the other.
    WriteHeader(stream);
    *stream << fMethod << double(fRadii.h);
    const long n = GetNumShapePoints();
    for (long i = 0; i < n; ++i)
        *stream << VertexToRecord(fPoints[i]);
    *stream << double(0) << uint8_t(0) << int16_t(0) << int32_t(0);
}

// --- The change into an ellipse

void CQLCircle::ConvertToEllipse()
{
    // Everything of the shape stays (list links, owner, links, flags, pen, fill, surface
    // manager); the geometry becomes the ellipse's: centre, equal radii, its axis points.
    const float r = fRadii.h;
    // Radius and centre are fetched before anything is reset, because the loop below empties the
    // vertices they belong to. The type id changes ahead of the call to CQLEllipse::SetRadii, so
    // code reached from there already sees an ellipse.
    const CoordPoint c = GetCenter();
    fShapeType = CQLEllipse::kTypeId;
    fAngle = 0;
    fMethod = 1;
    fSpareDouble = 0;
    fSpareByte = 0;
    fSpareShort = 0;
    fSpareLong = 0;
    for (DBPoint& v : fPoints)
        v = DBPoint();
    fPoints[0] = DBPoint(c, kVertexType, 0);
    CQLEllipse::SetRadii(CoordPoint(r, r));
}

// --- Radii and vertices

void CQLCircle::SetRadii(const CoordPoint& radii)
{
    if (IsEllipse())
        return CQLEllipse::SetRadii(radii);
    // The horizontal value wins and the vertical one is ignored: radii of v 3 and h 5 are stored
    // as 5 and 5. This keeps the two equal, so other methods may read either.
    fRadii = CoordPoint(radii.h, radii.h);
}

void CQLCircle::SetRadii(float horizontal, float vertical)
{
    if (IsEllipse())
        return CQLEllipse::SetRadii(horizontal, vertical);
    fRadii = CoordPoint(horizontal, horizontal);
}

long CQLCircle::GetNumShapePoints()
{
    if (IsEllipse())
        return CQLEllipse::GetNumShapePoints();
    // Methods 0, 1 and 2 have 2, 3 and 4 points, the centre included. An unknown method, which a
    // stream can supply, counts as 4, so its points are still read and written back in full.
    return (fMethod >= 0 && fMethod <= 2) ? fMethod + 2 : 4;
}

void CQLCircle::SetShapePoint(long i, const CoordPoint& p)
{
    if (IsEllipse())
        return CQLEllipse::SetShapePoint(i, p);
    // Goes past CQLEllipse's own version to the one in CQLEllipticalShape, since the ellipse's
    // applies only after conversion.
    CQLEllipticalShape::SetShapePoint(i, p);
}

void CQLCircle::SetShapeDBPoint(long i, const DBPoint& point)
{
    if (IsEllipse())
        return CQLEllipse::SetShapeDBPoint(i, point);
    CQLEllipticalShape::SetShapeDBPoint(i, point);
}

DBPoint* CQLCircle::GetDatumVertex(int* kind)
{
    if (IsEllipse())
        return CQLEllipse::GetDatumVertex(kind);
    // The centre is the datum only for method 0. Methods 1 and 2 derive their centre from the
    // vertices, so vertex 1 stands in for it.
    return fMethod == 0 ? &fPoints[0] : GetShapeDBPoint(1);
}

CoordPoint CQLCircle::GetDatumCenter(int* kind)
{
    if (IsEllipse())
        return CQLEllipse::GetDatumCenter(kind);
    // The caller's kind is written for method 0 only and otherwise keeps its value; a null pointer
    // is allowed on this path.
    if (fMethod == 0 && kind)
        *kind = 0;
    return GetCenter();
}

void CQLCircle::RecalcExtents()
{
    if (IsEllipse())
        return CQLEllipse::RecalcExtents();
    CoordRect r;
    {
        // The inner block ends the mode saver's life as soon as the centre has been read, before
        // the rectangle is inflated for the pen and stored.
        LinkedPointModeSaver mode;
        r = Around(GetCenter(), fRadii.h);
    }
    SetExtents(InflateForPen(r));
}

CoordPoint CQLCircle::GetTransformPoint(long i)
{
    if (IsEllipse())
        return CQLEllipse::GetTransformPoint(i);
    // For method 0, index 0 yields the point opposite vertex 1 instead of the centre, so points 0
    // and 1 together span a diameter. Centre (10, 10) with vertex 1 at (10, 15) gives (10, 5).
    if (i == 0 && fMethod == 0) {
        const CoordPoint c = GetCenter();
        const CoordPoint p = GetShapePoint(1);
        return CoordPoint(2 * c.v - p.v, 2 * c.h - p.h);
    }
    return GetShapePoint(i);
}

// --- Measures

double CQLCircle::GetArea()
{
    if (IsEllipse())
        return CQLEllipse::GetArea();
    const double r = fRadii.h;
    return M_PI * r * r;
}

double CQLCircle::GetPerimeter()
{
    if (IsEllipse())
        return CQLEllipse::GetPerimeter();
    return EllipticalArcLength(fRadii.h, fRadii.h, 0, 360);
}

void CQLCircle::ScaleGeometry(const LongRatio& ratio, double factor)
{
    if (IsEllipse())
        return CQLEllipse::ScaleGeometry(ratio, factor);
    // Only the radius changes in this method; fPoints and the extent are left as they were.
    SetRadii(ScaleCoordPoint(fRadii, ratio, factor));
}

// --- Hits and handles

bool CQLCircle::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (IsEllipse())
        return CQLEllipse::FindHandle(hit, r, mode);
    if (mode != 0)
        return false;
    // Counting down gives overlapping handles a fixed priority: the highest vertex wins and the
    // centre, index 0, is tried last.
    for (long i = GetNumShapePoints() - 1; i >= 0; --i) {
        if (HitVertex(&fPoints[i], r, hit, i))
            return true;
    }
    return false;
}

bool CQLCircle::HitTest(const CoordPoint& p, ApplyParams* hit)
{
    if (IsEllipse())
        return CQLEllipse::HitTest(p, hit);
    CSurfaceManager* surface = SurfaceOrDefault(GetSurfaceManager());
    const int16_t width = GetDevicePenWidth(&fPenModel, Globals(), surface);
    // The fill flag tells the test whether the circle has an interior to hit or just its outline,
    // and the pen's width and alignment place that outline.
    return PointNearCircle(
        p, GetCenter(), width, fPenModel.fAlignment, fFillModel.fFillType != 0, surface, fRadii.h);
}

void CQLCircle::AddOutlineToRegion(IS* is, BezierPathOptions* options)
{
    if (IsEllipse())
        return CQLEllipse::AddOutlineToRegion(is, options);
    if (!is)
        return;
    // Missing options mean a fresh path. Only an explicit request to continue adds the circle to
    // the path already open, which allows several outlines in one region.
    if (!options || !options->fContinuePath)
        is->BeginPath();
    const CoordPoint c = fPoints[0].GetScaledPoint(is);
    const float r = is->ScaleLengthForOutput(fRadii.v);
    is->AddArc(0, c.h, c.v, r, 0, float(2 * M_PI));
}

bool CQLCircle::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (IsEllipse())
        return CQLEllipse::EnumerateHandles(callback, context, out, extra);
    if (!callback)
        return false;
    const CoordPoint c = GetCenter();
    const CoordPoint v1 = GetShapePoint(1);
    // Offers one handle and reports whether the callback took it. The out record is filled only on
    // acceptance, and a constraint code of 0 or a null fixed point leaves the matching field
    // untouched, so the caller must initialise those fields.
    const auto accept
        = [&](int handle, const CoordPoint& point, const CoordPoint* fixed, int code) {
              if (!callback(point, kVertexType, context, extra))
                  return false;
              if (out) {
                  out->fIsVertex = 1;
                  out->fHandle = int16_t(handle);
                  out->fPoint = point;
                  if (code != 0)
                      out->fConstraint = code;
                  if (fixed)
                      out->fOtherPoint = *fixed;
              }
              return true;
          };
    // A method outside 0 to 2 offers vertex 1 alone, in line with ResizedGeometry, which accepts
    // no other handle for it.
    if (fMethod < 0 || fMethod > 2)
        return accept(1, v1, &c, 0);
    const CoordPoint v2 = GetShapePoint(2);
    const int code = fMethod == 0 ? 15 : fMethod == 1 ? 16 : 0;
    if (accept(1, v1, fMethod == 0 ? &c : &v2, code))
        return true;
    // For method 0 handle 2 is the centre, which is stored at index 0. Handle numbers are
    // therefore not always indices into fPoints.
    if (fMethod == 0)
        return accept(2, c, &c, 15);
    if (accept(2, v2, &v1, fMethod == 1 ? 16 : 0))
        return true;
    return fMethod == 2 && accept(3, GetShapePoint(3), nullptr, 0);
}

// --- Geometric edits

bool CQLCircle::Flip(FlipAction* action)
{
    if (IsEllipse())
        return CQLEllipse::Flip(action);
    if (!action)
        return false;
    Invalidate();
    fAngle = MirrorAngle(fAngle, action->fCmd);
    // With an owner the centre is flipped like the other vertices, using the sums the action
    // brings. Without one the circle turns over in place: the sums become twice the centre, the
    // value for which the centre maps to itself, so vertex 0 is left alone. This overwrites the
    // caller's action and has to happen before the loop below uses it.
    if (GetOwner()) {
        fPoints[0] = MakeFlippedDBPoint(fPoints[0], action);
    } else {
        const CoordPoint c = GetCenter();
        action->fMirrorSums = CoordPoint(2 * c.v, 2 * c.h);
    }
    const long n = GetNumShapePoints();
    for (long i = 1; i < n; ++i)
        fPoints[i] = MakeFlippedDBPoint(fPoints[i], action);
    RecalcExtents();
    return true;
}

void CQLCircle::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    if (IsEllipse())
        return CQLEllipse::MirrorAcrossLine(a, b);
    CQLShape::MirrorAcrossLine(a, b);
    const long n = GetNumShapePoints();
    // The centre is reflected along with the other vertices. The radius stays, since a reflection
    // keeps lengths.
    for (long i = 0; i < n; ++i)
        fPoints[i] = ReflectDBPoint(fPoints[i], a, b);
    RecalcExtents();
}

void CQLCircle::Rotate(RotateAction* action)
{
    if (IsEllipse())
        return CQLEllipse::Rotate(action);
    if (!action)
        return;
    const long n = GetNumShapePoints();
    // When fRotAbout is 1 the loop starts at 1 and leaves the centre out; otherwise the centre
    // travels round the reference point too. The radius is unaffected either way.
    for (long i = action->fRotAbout == 1 ? 1 : 0; i < n; ++i) {
        CoordPoint p;
        RotatePoint(p, GetShapePoint(i), action->fSinCos, action->fRefLongPoint);
        fPoints[i].SetCoordPoint(p);
    }
    RecalcExtents();
}

void CQLCircle::Map(MapAction* action)
{
    if (IsEllipse())
        return CQLEllipse::Map(action);
    if (!action)
        return;
    // Without fMode the two directions may scale differently, which a circle cannot hold. The
    // conversion must come first, so that the ellipse's Map works on ellipse geometry, and nothing
    // here turns the shape back.
    if (!action->fMode) {
        ConvertToEllipse();
        return CQLEllipse::Map(action);
    }
    CoordPoint radii = fRadii;
    ScalePointByRectRatioSigned(radii, action->fSrcRect, action->fDstRect);
    // A mirrored destination can make the scaled value negative, and the radius must not be: -5 is
    // stored as 5. The vertices below keep the signed mapping, so they do change sides.
    const float r = std::fabs(radii.h);
    SetRadii(CoordPoint(r, r));
    const long n = GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        CoordPoint p = GetShapePoint(i);
        MapPointBetweenRectsSigned(p, action->fSrcRect, action->fDstRect);
        fPoints[i].SetCoordPoint(p);
    }
}

CQLShape* CQLCircle::Clone(DuplicateAction* action)
{
    if (IsEllipse())
        return CQLEllipse::Clone(action);
    // The new object belongs to the caller. A null action gives a copy at the same place and size;
    // otherwise its vertices are computed from this circle's points, not from the ones just
    // copied, and the radius is scaled by the same ratio and factor.
    auto* copy = new CQLCircle(*this, false);
    if (action) {
        const DuplicateParams& params = action->fParams;
        const float r = ScaleLength(fRadii.h, params.fRatio, params.fFactor);
        const long n = GetNumShapePoints();
        for (long i = 0; i < n; ++i)
            copy->fPoints[i] = ScaleAndOffsetDBPoint(fPoints[i], params.fOffset, params);
        copy->SetRadii(CoordPoint(r, r));
    }
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}

// Works on a copy of the vertices and leaves the shape untouched. Dragging the centre in method 0
// keeps vertex 1 fixed and so changes the radius: centre (0, 0), vertex (0, 10) and offset (0, 4)
// give radius 6. In method 1 the centre follows the ends: (0, 0) and (0, 10) with handle 2 moved
// by (0, 4) give centre (0, 7) and radius 7. On false, centre and radius are not written, though
// the vertices may be.
bool CQLCircle::ResizedGeometry(
    int handle, const CoordPoint& offset, CoordPoint* centre, float* radius, CoordPoint vertices[4])
{
    for (long i = 0; i < 4; ++i)
        vertices[i] = fPoints[i].GetCoordPoint();
    CoordPoint& c = vertices[0];
    switch (fMethod) {
    case 0:
        if (handle == 1)
            vertices[1] += offset;
        else
            c += offset;
        break;
    case 1:
        vertices[handle == 1 ? 1 : 2] += offset;
        c = Middle(vertices[1], vertices[2]);
        break;
    case 2: {
        vertices[handle == 1 ? 1 : handle == 2 ? 2 : 3] += offset;
        float r = 0;
        CoordPoint found;
        // Three points on one line have no circle through them, so this can fail in the middle of
        // a drag. The radius comes from the solver, which is why this case returns by itself
        // instead of reaching the common measurement below.
        if (!CircleFromThreePoints(found, r, vertices[1], vertices[2], vertices[3]))
            return false;
        c = found;
        *centre = c;
        *radius = r;
        return true;
    }
    default:
        // Read from a file only: vertex 1 is its one handle, vertices 2 and 3 stay.
        if (handle != 1)
            return false;
        vertices[1] += offset;
        break;
    }
    *centre = c;
    *radius = PointLength(vertices[1] - c);
    return true;
}

bool CQLCircle::Resize(ResizeAction* action)
{
    if (IsEllipse())
        return CQLEllipse::Resize(action);
    if (!action)
        return false;
    CoordPoint c, vertices[4];
    float r = 0;
    // If no circle results, the old geometry stays, yet dependents are refreshed and the answer is
    // still true.
    if (ResizedGeometry(action->fParams.fHandle, action->fParams.fOffset, &c, &r, vertices)) {
        const long n = GetNumShapePoints();
        for (long i = 0; i < n; ++i) {
            // Vertices whose position did not change are not written at all.
            if (!(fPoints[i].GetCoordPoint() == vertices[i]))
                fPoints[i].SetCoordPoint(vertices[i]);
        }
        SetRadii(CoordPoint(r, r));
    }
    RefreshDependents(true);
    return true;
}

void CQLCircle::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (IsEllipse())
        return CQLEllipse::DrawResizeFeedback(feedback);
    if (!feedback)
        return;
    const int handle = feedback->fHandle;
    CoordPoint c, vertices[4];
    float r = 0;
    if (!ResizedGeometry(handle, feedback->fOffset, &c, &r, vertices))
        return;
    CoordPoint handlePoint, fixedPoint;
    // Picks the dragged point and the one it is measured against. With three points that is vertex
    // 2 while vertex 1 moves, and vertex 1 otherwise.
    switch (fMethod) {
    case 0:
        handlePoint = handle == 1 ? vertices[1] : c;
        fixedPoint = handle == 1 ? c : vertices[1];
        break;
    case 1:
        handlePoint = vertices[handle == 1 ? 1 : 2];
        fixedPoint = vertices[handle == 1 ? 2 : 1];
        break;
    case 2:
        handlePoint = vertices[handle == 1 ? 1 : handle == 2 ? 2 : 3];
        fixedPoint = vertices[handle == 1 ? 2 : 1];
        break;
    default:
        handlePoint = vertices[1];
        fixedPoint = c;
        break;
    }
    // The callback replaces drawing and is served even for a zero offset, as that test comes
    // later. The report points into a local array, so the receiver must not keep the pointer after
    // it returns.
    if (feedback->ReportsThroughCallback()) {
        const CoordPoint points[2] = {handlePoint, fixedPoint};
        ResizeFeedbackReport report;
        report.fKind = kTypeId;
        report.fPoints = points;
        report.fPointCount = 2;
        report.fValues[0] = fMethod;
        report.fValueCount = 1;
        feedback->fCallback(feedback->fUserData, report);
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (!is || feedback->fOffset == CoordPoint(0, 0))
        return;
    // The preview is a detached copy, so moving its points and fading its pen and fill leaves this
    // shape alone.
    CQLCircle preview(*this, true);
    for (long i = 0; i < GetNumShapePoints(); ++i)
        preview.fPoints[i].SetCoordPoint(vertices[i]);
    preview.SetRadii(CoordPoint(r, r));
    preview.fPenModel.fOpacity *= kFeedbackOpacity;
    preview.fFillModel.fOpacity *= kFeedbackOpacity;
    RedrawParams none;
    preview.Redraw(is, nullptr, &none);

    is->BeginDrawing();
    is->BeginPath();
    // Three points show as an open line from 1 through 2 to 3, while the other methods join the
    // dragged and the fixed point, which is the radius or the diameter.
    if (fMethod == 2) {
        const CoordPoint a = is->ScalePointForOutput(vertices[1]);
        is->MoveTo(a.h, a.v);
        for (int i : {2, 3}) {
            const CoordPoint p = is->ScalePointForOutput(vertices[i]);
            is->LineTo(p.h, p.v);
        }
    } else {
        const CoordPoint a = is->ScalePointForOutput(handlePoint);
        const CoordPoint b = is->ScalePointForOutput(fixedPoint);
        is->MoveTo(a.h, a.v);
        is->LineTo(b.h, b.v);
    }
    is->StrokeHairline();
    is->EndDrawing();
    feedback->fDrawn = 1;
}

bool CQLCircle::ApplyResizeParams(
    ResizeParams* record, const DoublePoint& current, const TypedResizeValues& values)
{
    if (IsEllipse())
        return CQLEllipse::ApplyResizeParams(record, current, values);
    TypedResizeValueSet set;
    set.fVals[0] = values.fPoint.x;
    set.fVals[1] = values.fPoint.y;
    set.fCurrent[0] = current.x;
    set.fCurrent[1] = current.y;
    set.fAbsolute = values.fAbsolute;
    // A capacity of 1 limits the three-point method to the first changed point, as there is just
    // one record to fill.
    return ApplyResizeValues(record, 1, set) > 0;
}

// Translates typed numbers into handle offsets without altering the circle. The result is the
// number of records filled, and 0 means there is nothing to apply.
int CQLCircle::ApplyResizeValues(
    ResizeParams* records, int capacity, const TypedResizeValueSet& values)
{
    if (!records || capacity < 1)
        return 0;
    ResizeParams& first = records[0];
    if (fMethod == 0 || fMethod == 1) {
        const double value = values.fVals[0];
        if (value == values.fCurrent[0] && values.fAbsolute)
            return 0;
        // Method 1 is typed as a diameter: with radius 5 a relative value of 2 asks for 12, not 7.
        // A wanted size of 0 is refused.
        const float size = fMethod == 0 ? fRadii.h : 2 * fRadii.h;
        const float wanted = values.fAbsolute ? float(value) : size + float(value);
        if (wanted == 0)
            return 0;
        int handle = first.fHandle;
        if (handle == -1)
            handle = fMethod == 0 ? 1 : 2;
        CoordPoint fixed, moving;
        if (fMethod == 0) {
            fixed = handle == 1 ? GetCenter() : GetShapePoint(1);
            moving = handle == 1 ? GetShapePoint(1) : GetCenter();
        } else {
            fixed = handle == 2 ? GetShapePoint(1) : GetShapePoint(2);
            moving = handle == 2 ? GetShapePoint(2) : GetShapePoint(1);
        }
        // The moving point keeps its direction from the fixed one and only the distance changes.
        // With fixed (0, 0), moving (0, 10) and 12 wanted, the offset is (0, 2). A handle of -1
        // has already been replaced by vertex 1 or 2.
        const float angle = PointAngle(moving - fixed);
        const CoordPoint moved = fixed + PolarToPoint(wanted, angle);
        first.fHandle = int16_t(handle);
        first.fOffset = moved - moving;
        return 1;
    }
    if (fMethod != 2)
        return 0;
    // Later records start from this copy, so they inherit the caller's other fields and differ
    // only in handle and offset.
    const ResizeParams base = first;
    int filled = 0;
    for (int k = 1; k <= 3; ++k) {
        double x = values.fVals[2 * (k - 1)];
        double y = values.fVals[2 * (k - 1) + 1];
        if (values.fAbsolute) {
            x -= values.fCurrent[2 * (k - 1)];
            y -= values.fCurrent[2 * (k - 1) + 1];
        }
        // Unchanged points take no record, so a record's place does not tell its vertex: if only
        // point 3 moves by x 4, records[0] has handle 3 and offset (0, 4), and the result is 1.
        if ((x == 0 && y == 0) || filled >= capacity)
            continue;
        ResizeParams& record = records[filled];
        if (filled > 0)
            record = base;
        record.fHandle = int16_t(k);
        record.fOffset = CoordPoint(float(y), float(x));
        ++filled;
    }
    // With all three filled the handles come out in the order 1, 3, 2, so callers must go by
    // fHandle. Reaching 3 also proves that the capacity covers both swapped records.
    if (filled >= 3)
        std::swap(records[1], records[2]);
    return filled;
}

CRect CQLCircle::GetRotatedBounds(IS* is, float angle)
{
    if (IsEllipse())
        return CQLEllipse::GetRotatedBounds(is, angle);
    if (!is)
        return CRect(0, 0, 0, 0);
    const CoordPoint c = GetCenter();
    const float r = fRadii.h;
    // Top, right, bottom and left of the circle, without the pen's width. These four points alone
    // decide the result.
    const CoordPoint extremes[4] = {CoordPoint(c.v - r, c.h), CoordPoint(c.v, c.h + r),
        CoordPoint(c.v + r, c.h), CoordPoint(c.v, c.h - r)};
    const float scale = is->GetScale();
    const AffineTransform turn = AffineTransform::Rotation(-(angle - fAngle) * 0.01745329252);
    // Starting at the opposite extremes lets the first point set all four limits. The maxima need
    // -FLT_MAX, because FLT_MIN is a small positive number.
    float minV = FLT_MAX, minH = FLT_MAX, maxV = -FLT_MAX, maxH = -FLT_MAX;
    for (const CoordPoint& e : extremes) {
        const CoordPoint p = is->ScalePointForOutput(e);
        // Points are scaled and rounded before they are turned, and h becomes x while v becomes y.
        const GPoint q = turn.Map(GPoint {std::round(p.h * scale), std::round(p.v * scale)});
        minV = std::min(minV, float(q.y));
        maxV = std::max(maxV, float(q.y));
        minH = std::min(minH, float(q.x));
        maxH = std::max(maxH, float(q.x));
    }
    // The casts cut toward zero, so 10.7 becomes 10 and -10.7 becomes -10.
    return CRect(int32_t(minV), int32_t(minH), int32_t(maxV), int32_t(maxH));
}
