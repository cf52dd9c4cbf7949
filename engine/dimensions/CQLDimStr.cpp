/*
 * Places, draws and hit-tests the text that shows a dimension's value. Its position is an anchor
 * plus an offset, and UpdatePlacement turns these, with the text size and angle, into the extents
 * that Redraw and the unturned hit test use. UpdateValueText formats a new value and then places
 * the text again, which CQLDimShape triggers after its edits. The target pointer is not owned: it
 * comes from ResolveTarget after reading, or from whichever of the two Clone methods pairs the
 * copies.
 */
#include "engine/dimensions/CQLDimStr.h"

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/DimensionEditServices.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/geometry/Angles.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/HashTable.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/LStream.h"

#include <cmath>

namespace {

// UpdatePlacement gives real bounds only to texts whose target has one of these two types.
constexpr int kAreaValueType = 74;
constexpr int kDimensionLineType = 90;

float DrawingScale(CSurfaceManager* surface)
{
    const float s = surface ? surface->GetDrawingScale() : 1.0f;
    return s != 0 && std::isfinite(s) ? s : 1.0f;
}

CoordRect BoundsOfTurned(const CoordRect& box, float angle)
{
    CoordPoint corners[4];
    GetRotatedRectCorners(box, BoxCentre(box), corners, angle);
    CoordRect r = kEmptyBounds;
    for (const CoordPoint& c : corners)
        r.Union(CoordRect {c.v, c.h, c.v, c.h});
    return r;
}

bool Inside(const CoordRect& r, const CoordPoint& p)
{
    return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right;
}

} // namespace

CQLDimStr::CQLDimStr()
{
    fShapeType = kTypeId;
    fFontSize = 0;
    fDimFlags = 0;
    MakeFont();
}

CQLDimStr::CQLDimStr(const CQLDimStr& other)
    : CQLDimensionShape(other)
{
    CopyFrom(const_cast<CQLDimStr*>(&other));
}

CQLDimStr::CQLDimStr(LStream* stream, int type)
    : CQLDimensionShape(stream, type)
{
    DDBPoint anchor, offset;
    *stream >> anchor >> offset;
    fAnchor = FromVertexRecord(anchor);
    fOffset = FromVertexRecord(offset);
    *stream >> fTargetIdentity >> fText >> fReserved;
    // Text from a file is cut to the byte limit before anything uses it.
    TruncateUtf8(fText, kDimTextMaxBytes);
    fReserved = 0;
}

CQLDimStr::CQLDimStr(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLDimensionShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    // This record holds the target as a 32-bit identity, which is widened into the field that
    // ResolveTarget reads.
    uint32_t target = 0;
    *stream >> fAnchor >> fOffset >> target;
    fTargetIdentity = target;
}

CQLDimStr::~CQLDimStr() = default;

void CQLDimStr::SetPenEndCap1(int) { }
void CQLDimStr::SetPenEndCap2(int) { }

bool CQLDimStr::IsDimension()
{
    return true;
}

// True only when the text is neither shown nor marked as squared; either flag alone makes it
// false.
bool CQLDimStr::SelectsByExtents()
{
    return (fDimFlags & (kShownFlag | kSquaredFlag)) == 0;
}

void CQLDimStr::WriteData(LStream* stream)
{
    if (!stream)
        return;
    // The fields follow the order the stream constructor reads: anchor, offset, target identity,
    // text, reserved value.
    CQLDimensionShape::WriteData(stream);
    *stream << ToVertexRecord(fAnchor) << ToVertexRecord(fOffset)
            << int64_t(ShapeIdentityScope::IdentityOf(fTarget)) << fText << fReserved;
}

void CQLDimStr::CopyFrom(CQLShape* other)
{
    CQLDimensionShape::CopyFrom(other);
    auto* source = dynamic_cast<CQLDimStr*>(other);
    if (!source || source == this)
        return;
    fAnchor = source->fAnchor.CopyUnlinked();
    fOffset = source->fOffset.CopyUnlinked();
    // The copy points at the same target as the source. Clone redirects it when the target has a
    // copy of its own.
    fTarget = source->fTarget;
    fFontName = source->fFontName;
    fFontSize = source->fFontSize;
    fDimFlags = source->fDimFlags;
    fText = source->fText;
}

CQLShape* CQLDimStr::Clone(DuplicateAction* action)
{
    const DimensionEditServices& services = GetDimensionEditServices();
    // If the line was cloned first, CQLDimShape::Clone has already made and recorded this text's
    // copy, and returning it prevents a duplicate.
    if (action && services.fCopyOf) {
        if (CQLShape* made = services.fCopyOf(action, this))
            return made;
    }
    const DuplicateParams* params
        = action && services.fCloneParams ? services.fCloneParams(action) : nullptr;
    const CoordPoint offset
        = params && services.fCloneOffset ? services.fCloneOffset(action) : CoordPoint();
    auto* copy = new CQLDimStr(*this);
    copy->fNext = copy->fPrev = nullptr;
    copy->fOwner = nullptr;
    copy->ClearLinkTable();
    // Without parameters, the unlinked points made by the copy constructor stand. With them, the
    // offset is scaled but not shifted, because the anchor carries the shift.
    if (params) {
        copy->fAnchor = ScaleAndOffsetDBPoint(fAnchor, offset, *params);
        copy->fOffset = ScaleAndOffsetDBPoint(fOffset, CoordPoint(), *params);
    }
    // If the target has no copy yet, the text keeps pointing at the original until
    // CQLDimShape::Clone finds this copy and sets its target.
    if (action && services.fCopyOf && fTarget) {
        if (CQLShape* target = services.fCopyOf(action, fTarget))
            copy->fTarget = target;
    }
    // Passing false keeps the offset just copied instead of computing a new one.
    copy->UpdatePlacement(false);
    return copy;
}

bool CQLDimStr::ApplyResizeParams(
    ResizeParams* record, const DoublePoint&, const TypedResizeValues&)
{
    if (record && record->fHandle == -1) {
        record->fHandle = 1;
        record->fOffset = CoordPoint();
    }
    return true;
}

void CQLDimStr::Map(MapAction*)
{
    if (!fTarget || fTarget->fShapeType != kDimensionLineType)
        return;
    // The anchor is taken again from the line's end points rather than mapped itself, so the
    // result depends on the line having been mapped already.
    fAnchor.SetCoordPoint(MidPoint(fTarget->GetShapePoint(0), fTarget->GetShapePoint(1)));
    UpdatePlacement(false);
    Invalidate();
}

CoordRect CQLDimStr::GetTextBox(CSurfaceManager* surface)
{
    const float s = DrawingScale(surface);
    // Adding 0.5 and truncating rounds to a whole size: 11.25 becomes 11 and 11.5 becomes 12.
    const float size = std::trunc(float(fFontSize * DimUnitConversion(surface) + 0.5));
    const float h = GetFontLineHeight(fFontName, size);
    const float w = GetTextWidth() + 6;
    // The descent is added as a margin on each side. With scale 2, descent 3, line height 12 and a
    // padded width of 40, d is 1.5, a is 1.5 + 3 = 4.5 and b is 1.5 + 10 = 11.5.
    const float d = GetDescent() / s;
    const float a = d + h / (2 * s);
    const float b = d + w / (2 * s);
    const CoordPoint anchor = fAnchor.GetCoordPoint();
    const CoordPoint offset = fOffset.GetCoordPoint();
    return CoordRect {anchor.v - a + offset.v, anchor.h - b + offset.h, anchor.v + a + offset.v,
        anchor.h + b + offset.h};
}

bool CQLDimStr::HitTest(const CoordPoint& p, ApplyParams*)
{
    if (fAngle == 0)
        return Inside(fExtent, p);
    const CoordRect box = GetTextBox(GetSurfaceManager());
    CoordPoint turned;
    // Turning the point back by the angle allows a test against the unturned box, which fits the
    // text more closely than the extents of a turned string.
    RotatePoint(turned, p, TSinCos(-fAngle), BoxCentre(box));
    return Inside(box, turned);
}

void CQLDimStr::ScaleGeometry(const LongRatio& ratio, double factor)
{
    ScaleDBPoint(&fAnchor, ratio, factor);
    ScaleDBPoint(&fOffset, ratio, factor);
}

bool CQLDimStr::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback || !(fDimFlags & kShownFlag))
        return false;
    CoordPoint corners[4];
    if (fAngle == 0) {
        const CoordRect& r = fExtent;
        // Numbered from the top left through the top right, a different order from that of
        // CQLDependentValueShape, so a handle number has meaning only together with the class.
        corners[0] = {r.top, r.left};
        corners[1] = {r.top, r.right};
        corners[2] = {r.bottom, r.right};
        corners[3] = {r.bottom, r.left};
    } else {
        const CoordRect box = GetTextBox(GetSurfaceManager());
        GetRotatedRectCorners(box, BoxCentre(box), corners, fAngle);
    }
    for (int i = 0; i < 4; ++i) {
        if (!callback(corners[i], kHandleKind, context, extra))
            continue;
        if (out) {
            out->fHandle = int16_t(i);
            out->fPoint = corners[i];
        }
        return true;
    }
    return false;
}

void CQLDimStr::UpdatePlacement(bool applyOffset)
{
    // These bounds stay in force when there is no target or its type is neither of the two
    // accepted ones.
    CoordRect box = kEmptyBounds;
    if (fTarget
        && (fTarget->fShapeType == kAreaValueType || fTarget->fShapeType == kDimensionLineType)) {
        const float s = DrawingScale(GetSurfaceManager());
        const float descent = GetDescent();
        // Half the line height in whole units, plus the descent and one more unit. At scale 1, a
        // line height of 13.6 and a descent of 3 give 6 + 3 + 1 = 10.
        const float a = (std::floor(std::trunc(GetLineHeight()) / 2) + descent + 1) / s;
        const float b = (descent + 1) / s + (GetTextWidth() + 6) / (2 * s);
        const CoordPoint anchor = fAnchor.GetCoordPoint();
        box = CoordRect {anchor.v - a, anchor.h - b, anchor.v + a, anchor.h + b};
        // The box is still centred on the anchor here, so it turns about that point. The offset is
        // added afterwards, because GetDimStrOffset has already turned it.
        if (fDimFlags & kTurnedFlag)
            box = BoundsOfTurned(box, fAngle);
        // Replaces the stored offset with the standard one for the current angle. Callers that
        // pass false keep the offset they have.
        if (applyOffset && (fDimFlags & kOffsetFlag))
            fOffset.SetCoordPoint(GetDimStrOffset(this, fAngle));
        const CoordPoint offset = fOffset.GetCoordPoint();
        box.Offset(offset.h, offset.v);
    }
    SetExtents(box);
}

void CQLDimStr::UpdateValueText(CSurfaceManager* layer, double value)
{
    // The text must change before UpdatePlacement runs, because the box is measured from the text
    // width.
    SetDimText(FormatDimValue(0, DimLayerHidesMetricUnits(layer), int16_t(GetRoundOffIndex() + 1),
        layer, value, DimLayerUnits(layer)));
    UpdatePlacement(false);
}

void CQLDimStr::ResolveTarget(const HashTable* identities)
{
    // Identity 0 or a null table leaves the current target as it is.
    if (identities && fTargetIdentity != 0)
        fTarget = identities->FindShape(fTargetIdentity);
}

void CQLDimStr::Redraw(IS* is, ApplyParams*, RedrawParams*)
{
    if (!is || !(fDimFlags & kShownFlag))
        return;
    const LabelTextPlace place = PlaceLabelText(is, this, fExtent);
    const CoordPoint& c = place.centre;
    const CPoint& o = place.baseline;
    // Angle 0 as laid out; a turned string turns about its centre.
    DrawScaledDimensionText(is, this, std::string(), c, place.origin, fAngle, 100);
    if (fDimFlags & kSquaredFlag) {
        // The text's origin sits as far from the centre as on screen, in the page's units.
        const float k = DimensionTextOutputFactor(is);
        // The distance from the centre is multiplied by k: with the centre at 100, the baseline
        // point at 110 and k = 2, the mark goes to 120.
        const CoordPoint at {c.v + (float(o.v) - c.v) * k, c.h + (float(o.h) - c.h) * k};
        // The 2 is drawn at half size and with angle 0, whatever the angle of the text.
        DrawScaledDimensionText(is, this, "2", at, CoordPoint(), 0, 50);
    }
}

CoordPoint GetDimStrOffset(CQLDimStr* string, float angle)
{
    const float s = DrawingScale(string->GetSurfaceManager());
    // The vector points towards smaller v, the top side of the box, and is then turned with the
    // text. A descent of 4 gives -7 at scale 1 and -3.5 at scale 2.
    const CoordPoint vector {-(1.5f * string->GetDescent() + 1) / s, 0};
    CoordPoint out;
    RotateVectorByAngle(angle, out, vector);
    return out;
}
