/*
 * Shows a value computed from another shape as a text label that either follows that shape or
 * stands at a fixed place. One stored point serves both modes: IsRelative decides whether it is an
 * offset or an absolute position, so code that changes the flags or the measured shape has to set
 * the position again afterwards. SetMeasuredShape keeps a registry from shapes to their labels,
 * which the shape-gone hook uses to clear pointers. The measured shape's own link table is a
 * separate record, filled by EnterInLinkTable and cleared by DetachFromShape.
 */
#include "engine/dimensions/CQLDependentValueShape.h"

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/DimensionTextDrawing.h"
#include "engine/dimensions/ValueLabelInfo.h"
#include "engine/geometry/Angles.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeGoneHook.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/stream/LStream.h"

#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

ValueLabelCloneHook gCloneHook = nullptr;

// The labels by the shapes they measure, so that a shape going away leaves none pointing at
// it.
std::unordered_map<const CQLShape*, std::vector<CQLDependentValueShape*>>& MeasuredBy()
{
    // Allocated once and not freed, so labels destroyed during program exit can still reach the
    // map.
    static auto* labels
        = new std::unordered_map<const CQLShape*, std::vector<CQLDependentValueShape*>>();
    return *labels;
}

// Adds or removes one label in the registry. A null shape is ignored, which lets SetMeasuredShape
// pass its old and new pointers without testing them.
void NoteMeasured(const CQLShape* shape, CQLDependentValueShape* label, bool add)
{
    if (!shape)
        return;
    auto& map = MeasuredBy();
    if (add) {
        map[shape].push_back(label);
        return;
    }
    const auto it = map.find(shape);
    if (it == map.end())
        return;
    std::erase(it->second, label);
    if (it->second.empty())
        map.erase(it);
}

void MeasuredShapeGone(CQLShape* shape)
{
    auto& map = MeasuredBy();
    if (map.empty())
        return;
    const auto it = map.find(shape);
    if (it == map.end())
        return;
    // The list is taken out and its entry erased first, so the loop can clear fMeasuredShape
    // directly instead of going through SetMeasuredShape.
    const std::vector<CQLDependentValueShape*> labels = std::move(it->second);
    map.erase(it);
    for (CQLDependentValueShape* label : labels) {
        // Only the base of the shape is left: its extents still place the label.
        const CoordPoint at = label->GetLabelPosition();
        // The position was read while the pointer was still set. With it null the label is no
        // longer relative, so the absolute place is stored: centre (100, 50) and offset (10, 0)
        // become (110, 50).
        label->fMeasuredShape = nullptr;
        label->fLabelPoint.SetCoordPoint(at);
    }
}

const bool gGoneHookInstalled = [] {
    SetShapeGoneHook(MeasuredShapeGone);
    return true;
}();

float DrawingScale(CSurfaceManager* surface)
{
    const float s = surface ? surface->GetDrawingScale() : 1.0f;
    // Callers divide by the scale, so zero, infinity and NaN are replaced by 1.
    return s != 0 && std::isfinite(s) ? s : 1.0f;
}

CoordPoint Centre(const CoordRect& r)
{
    return CoordPoint((r.top + r.bottom) * 0.5f, (r.left + r.right) * 0.5f);
}

bool Inside(const CoordRect& r, const CoordPoint& p)
{
    return p.v >= r.top && p.v <= r.bottom && p.h >= r.left && p.h <= r.right;
}

// A 12-byte extended number: sign and 15-bit exponent, two bytes of padding, then a 64-bit
// mantissa with its integer bit.
double ReadExtended12(LStream& s)
{
    uint16_t signExponent = 0, padding = 0;
    uint64_t mantissa = 0;
    s >> signExponent >> padding >> mantissa;
    // The low 15 bits are the exponent, biased by 16383, and the further 63 in the scaling below
    // accounts for the mantissa being read as a whole number. With exponent 0x3FFF and only the
    // mantissa's top bit set, the result is 2^63 * 2^-63 = 1.
    const int exponent = signExponent & 0x7FFF;
    double value = 0;
    // Shifting left by one drops the integer bit, so what remains is the fraction: nonzero means
    // NaN, zero means infinity.
    if (exponent == 0x7FFF)
        value = (mantissa << 1) != 0 ? std::nan("") : HUGE_VAL;
    else if (exponent != 0 || mantissa != 0)
        value = std::ldexp(double(mantissa), exponent - 16383 - 63);
    return (signExponent & 0x8000) ? -value : value;
}

} // namespace

void SetValueLabelCloneHook(ValueLabelCloneHook hook)
{
    gCloneHook = hook;
}

CQLDependentValueShape::CQLDependentValueShape()
{
    (void)gGoneHookInstalled;
    // With no flags set, a new label is hidden, detached and unpinned, so its point is an absolute
    // place.
    fDimFlags = 0;
}

CQLDependentValueShape::CQLDependentValueShape(const CQLDependentValueShape& other)
    : CQLDimensionShape(other)
{
    // The registry entry for the new label is made here, through SetMeasuredShape in CopyFrom. The
    // cast is needed because CopyFrom takes a non-const pointer.
    CopyFrom(const_cast<CQLDependentValueShape*>(&other));
}

CQLDependentValueShape::CQLDependentValueShape(LStream* stream, int type)
    : CQLDimensionShape(stream, type)
{
    DDBPoint point;
    int64_t measured = 0;
    *stream >> fValue >> measured >> point >> fText;
    TruncateUtf8(fText, kDimTextMaxBytes);
    // Only the identity is known at this point. Until fMeasuredShape is set, GetLabelPosition
    // returns the stored point as it is, even if that point is an offset.
    fMeasuredIdentity = uint64_t(measured);
    fLabelPoint = FromVertexRecord(point);
    fLabelPoint.SetLinkedPoint(nullptr);
    int64_t olderString = 0;
    *stream >> fReserved1 >> fReserved2 >> olderString >> fReserved4;
    // Files of version 6 and older keep an older dimension string's identity here; the
    // reader decides by the file's version whether to use it.
    fOlderStringIdentity = uint64_t(olderString);
    // The reserved fields are read to move the stream forward, then cleared.
    fReserved1 = 0;
    fReserved2 = 0;
    fReserved3 = 0;
    fReserved4 = 0;
    MakeFont();
}

CQLDependentValueShape::CQLDependentValueShape(int type, LStream* stream, const void* colorTable,
    uint64_t colorCount, const DashStyle* dashTable, uint64_t dashCount)
    : CQLDimensionShape(type, stream, colorTable, colorCount, dashTable, dashCount)
{
    int16_t flags = 0;
    uint32_t measured = 0;
    *stream >> flags;
    fDimFlags = flags;
    fValue = ReadExtended12(*stream);
    *stream >> measured >> fLegacyTextID;
    fMeasuredIdentity = measured;
}

// The subclass part is already destroyed here, so the detaching code must not call the pure
// virtual GetLinkKey. It takes the key from the type id instead.
CQLDependentValueShape::~CQLDependentValueShape()
{
    // The measured shape's link table must not keep a label that is gone.
    DetachFromShape();
}

// Changes the pointer and the registry together; assigning fMeasuredShape directly would leave the
// registry out of step. The stored point is not converted, so a caller that wants the label to
// stay in place must set the position again.
void CQLDependentValueShape::SetMeasuredShape(CQLShape* shape)
{
    if (shape == fMeasuredShape)
        return;
    NoteMeasured(fMeasuredShape, this, false);
    fMeasuredShape = shape;
    NoteMeasured(fMeasuredShape, this, true);
}

bool CQLDependentValueShape::IsRelative() const
{
    // Both bits are masked and compared with the attached bit alone: 0x0001 passes, while 0x0101,
    // attached and pinned, does not.
    return (GetLabelFlags() & (kAttachedFlag | kPinnedFlag)) == kAttachedFlag
        && fMeasuredShape != nullptr;
}

CoordPoint CQLDependentValueShape::GetLabelPosition() const
{
    const CoordPoint p = fLabelPoint.GetCoordPoint();
    if (!IsRelative())
        return p;
    return p + Centre(fMeasuredShape->GetExtents());
}

void CQLDependentValueShape::SetLabelPosition(const CoordPoint& p)
{
    if (IsRelative())
        fLabelPoint.SetCoordPoint(p - Centre(fMeasuredShape->GetExtents()));
    else
        fLabelPoint.SetCoordPoint(p);
}

// The place is read under the old mode and written back under the new one, so the label does not
// move. For a shape centred at (100, 100) and a stored offset of (20, 0), pinning stores (120,
// 100), and unpinning turns it back into (20, 0).
void CQLDependentValueShape::SetPinned(bool pinned)
{
    if (pinned == IsPinned())
        return;
    const CoordPoint at = GetLabelPosition();
    SetLabelFlags(pinned ? uint16_t(GetLabelFlags() | kPinnedFlag)
                         : uint16_t(GetLabelFlags() & ~kPinnedFlag));
    SetLabelPosition(at);
}

void CQLDependentValueShape::EnterInLinkTable()
{
    if (!fMeasuredShape)
        return;
    PropListElem entry;
    entry.fKey = KeyOfType();
    PropListElem* existing = fMeasuredShape->FindLink(entry.fKey);
    if (existing) {
        // Starting from the existing entry preserves the value that belongs to the other key's
        // slot. The data pointer is cleared in the local copy only, and the update below leaves
        // the entry's own fData alone.
        entry = *existing;
        entry.fData = nullptr;
    }
    // The address is stored as that of the CQLShape base, so it can be turned back into a CQLShape
    // pointer whatever the subclass's layout.
    const int64_t self = int64_t(reinterpret_cast<intptr_t>(static_cast<CQLShape*>(this)));
    if (entry.fKey == kAreaLinkKey)
        entry.fValue1 = self;
    else
        entry.fValue2 = self;
    if (existing) {
        existing->fValue1 = entry.fValue1;
        existing->fValue2 = entry.fValue2;
        return;
    }
    fMeasuredShape->InsertLink(entry);
}

// Type 75 gives the perimeter key, and any other type counts as an area.
int32_t CQLDependentValueShape::KeyOfType() const
{
    return fShapeType == kPerimeterTypeId ? kPerimeterLinkKey : kAreaLinkKey;
}

void CQLDependentValueShape::DetachFromShape()
{
    if (!fMeasuredShape)
        return;
    CQLShape* measured = fMeasuredShape;
    const int32_t key = KeyOfType();
    const CQLShape* linked
        = key == kAreaLinkKey ? measured->GetAttachedArea() : measured->GetAttachedPerimeter();
    // Keep the place the label shows.
    const CoordPoint at = GetLabelPosition();
    // The link is removed only if it names this label. CopyFrom makes a copy measure the same
    // shape without entering it in the link table, and such a copy must not remove the original's
    // link.
    if (linked == this)
        measured->RemoveLink(key);
    SetMeasuredShape(nullptr);
    // The label now measures nothing, so its point is absolute and can be set directly.
    fLabelPoint.SetCoordPoint(at);
}

// The destructor's later call to DetachFromShape then finds no measured shape and returns at once.
void CQLDependentValueShape::PrepareForDelete(Layer*)
{
    DetachFromShape();
}

void CQLDependentValueShape::SetValueAndText(const ValueLabelInfo& info)
{
    fValue = info.fValue;
    // The text is set before the extents are recomputed, because GetTextBounds depends on the text
    // width.
    SetDimText(info.fText);
    RecalcExtents();
    Invalidate();
}

void CQLDependentValueShape::RefreshValue()
{
    // A hidden label is not computed, only marked stale. The mark is cleared by a refresh made
    // while the label is shown.
    if (!IsShown()) {
        SetLabelFlags(uint16_t(GetLabelFlags() | kStaleFlag));
        return;
    }
    // This invalidates the area of the old text; SetValueAndText invalidates again once the new
    // extents are known.
    Invalidate();
    if (fMeasuredShape) {
        ValueLabelInfo info;
        ComputeValue(fMeasuredShape, &info);
        SetValueAndText(info);
    }
    SetLabelFlags(uint16_t(GetLabelFlags() & ~kStaleFlag));
}

void CQLDependentValueShape::TakeInfo(
    const ValueLabelInfo& info, const std::string& fontName, float fontSize)
{
    fValue = info.fValue;
    SetPenModel(info.fPen);
    SetFillModel(info.fTextColor);
    fFontName = fontName.empty() ? std::string(kDefaultFontName) : fontName;
    fFontSize = fontSize;
    MakeFont();
    // Replaces the whole option word, including the attached, shown and pinned bits, so flags
    // meant to last must be set after this call.
    fDimFlags = info.fFlags;
    fAngle = info.fAngle;
    SetDimText(info.fText);
}

CoordRect CQLDependentValueShape::GetTextBounds()
{
    const float s = DrawingScale(GetSurfaceManager());
    // Half the line height plus 3 units of margin on each side, brought to drawing units. A line
    // height of 12 at scale 2 gives (12 + 6) / 4 = 4.5.
    const float a = (GetLineHeight() + 6) / (2 * s);
    const float b = (GetTextWidth() + 6) / (2 * s);
    const CoordPoint c = GetLabelPosition();
    return CoordRect {c.v - a, c.h - b, c.v + a, c.h + b};
}

CoordRect CQLDependentValueShape::ComputeExtents()
{
    const CoordRect box = GetTextBounds();
    if (fAngle == 0)
        return box;
    CoordPoint corners[4];
    GetRotatedRectCorners(box, Centre(box), corners, fAngle);
    // The union starts from a real corner, so it does not take in the origin by accident.
    CoordRect r {corners[0].v, corners[0].h, corners[0].v, corners[0].h};
    for (const CoordPoint& c : corners)
        r.Union(CoordRect {c.v, c.h, c.v, c.h});
    return r;
}

long CQLDependentValueShape::GetNumShapePoints()
{
    return 1;
}

CoordPoint CQLDependentValueShape::GetShapePoint(long)
{
    return GetLabelPosition();
}

void CQLDependentValueShape::SetShapePoint(long, const CoordPoint& p)
{
    SetLabelPosition(p);
}

// Hands out the stored point itself, which is an offset while the label is relative, whereas
// GetShapePoint returns the absolute place.
DBPoint* CQLDependentValueShape::GetShapeDBPoint(long i)
{
    return i == 0 ? &fLabelPoint : nullptr;
}

const DBPoint* CQLDependentValueShape::GetShapeDBPointConst(long i)
{
    return i == 0 ? &fLabelPoint : nullptr;
}

// An offset from the centre and an absolute place shift by the same amount, so the stored point
// can be moved without looking at the mode.
void CQLDependentValueShape::Offset(const CoordPoint& delta)
{
    fLabelPoint.SetCoordPoint(fLabelPoint.GetCoordPoint() + delta);
    RecalcExtents();
}

bool CQLDependentValueShape::IsDimension()
{
    return true;
}

bool CQLDependentValueShape::SelectsByExtents()
{
    return (GetLabelFlags() & (kLabelShownFlag | kSelectsMeasuredFlag)) == 0;
}

CoordPoint CQLDependentValueShape::GetCenteredTextOrigin(
    const std::string& text, const CoordRect& rect, IS* is)
{
    return ::GetCenteredTextOrigin(text, rect, this, is);
}

void CQLDependentValueShape::DrawValueText(IS* is, const std::string& text,
    const CoordPoint& origin, const CoordPoint& offset, float sizeFactor)
{
    // The offset goes before the origin in this call, the reverse of this method's parameters. The
    // factor becomes a percentage, so 1.0 is passed as 100.
    DrawScaledDimensionText(is, this, text, offset, origin, fAngle, sizeFactor * 100);
}

void CQLDependentValueShape::Redraw(IS* is, ApplyParams*, RedrawParams*)
{
    if (!is || !IsShown())
        return;
    CSurfaceManager* surface = GetSurfaceManager();
    if (!surface)
        surface = is;
    // The value's line is centred in the extent. It is measured at the size it is laid out in,
    // from the centre, and the zoom and the page's factor magnify both alike.
    const CRect r = LabelSurfaceRect(is, surface, fExtent);
    // Adding in double keeps the half: edges 3 and 8 give 5.5.
    const CoordPoint centre {
        float((double(r.top) + r.bottom) / 2), float((double(r.left) + r.right) / 2)};
    const float size = float(DimUnitConversion(surface) * fFontSize);
    const CoordPoint origin {
        -GetFontLineHeight(fFontName, size) / 2, -MeasureStr255Width(fText, fFontName, size) / 2};
    DrawValueText(is, std::string(), origin, centre, 1.0f);
    DrawAfterText(
        is, CoordRect {float(r.top), float(r.left), float(r.bottom), float(r.right)}, origin);
}

void CQLDependentValueShape::WriteData(LStream* stream)
{
    if (!stream)
        return;
    // The order and widths of the fields written here must match what the stream constructor
    // reads. The trailing zeros fill its reserved fields and the older string's identity.
    CQLDimensionShape::WriteData(stream);
    DBPoint point = fLabelPoint.CopyUnlinked();
    // The stored point is written unconverted, so a relative label goes to the file as an offset.
    point.fPoint = fLabelPoint.GetStoredPoint();
    *stream << fValue << int64_t(ShapeIdentityScope::IdentityOf(fMeasuredShape))
            << ToVertexRecord(point) << fText << int16_t(0) << int32_t(0) << int64_t(0)
            << int64_t(0);
}

void CQLDependentValueShape::CopyFrom(CQLShape* other)
{
    CQLDimensionShape::CopyFrom(other);
    auto* source = dynamic_cast<CQLDependentValueShape*>(other);
    if (!source || source == this)
        return;
    // The measured shape and the flags must be in place before SetLabelPosition below, which uses
    // both to choose between an offset and an absolute point. The copy is registered but not
    // entered in the shape's link table.
    SetMeasuredShape(source->fMeasuredShape);
    fValue = source->fValue;
    fDimFlags = source->fDimFlags;
    fLabelPoint = source->fLabelPoint.CopyUnlinked();
    SetLabelPosition(source->GetLabelPosition());
    fFontName = source->fFontName;
    fFontSize = source->fFontSize;
    fText = source->fText;
    MakeFont();
}

CQLShape* CQLDependentValueShape::Clone(DuplicateAction* action)
{
    return gCloneHook ? gCloneHook(this, action) : nullptr;
}

bool CQLDependentValueShape::ApplyResizeParams(
    ResizeParams* record, const DoublePoint&, const TypedResizeValues&)
{
    if (record && record->fHandle == -1)
        record->fHandle = 1;
    if (record)
        record->fOffset = CoordPoint();
    return true;
}

bool CQLDependentValueShape::HitTest(const CoordPoint& p, ApplyParams*)
{
    if (fAngle == 0)
        return Inside(fExtent, p);
    const CoordRect box = GetTextBounds();
    CoordPoint turned;
    // The point is turned back by the label's angle and tested against the unturned box, so the
    // empty corners of a turned label's extents do not count as hits.
    RotatePoint(turned, p, TSinCos(-fAngle), Centre(box));
    return Inside(box, turned);
}

void CQLDependentValueShape::ScaleGeometry(const LongRatio& ratio, double factor)
{
    ScaleDBPoint(&fLabelPoint, ratio, factor);
}

bool CQLDependentValueShape::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback || !IsShown())
        return false;
    CoordPoint corners[4];
    if (fAngle == 0) {
        const CoordRect& r = fExtent;
        // From the last corner to the first.
        corners[0] = {r.bottom, r.left};
        corners[1] = {r.bottom, r.right};
        corners[2] = {r.top, r.right};
        corners[3] = {r.top, r.left};
    } else {
        const CoordRect box = GetTextBounds();
        GetRotatedRectCorners(box, Centre(box), corners, fAngle);
    }
    // Corners are offered in order until the callback accepts one, and its index becomes the
    // handle number. If none is accepted, out stays untouched.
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

void CQLDependentValueShape::SetUpFromInfo(
    CQLShape* shape, const ValueLabelInfo& info, const std::string& fontName, float fontSize)
{
    TakeInfo(info, fontName, fontSize);
    // This follows TakeInfo, which overwrites the flags. The low five bits are replaced and the
    // higher ones kept: 0x0118 becomes 0x0107, so a pinned bit from the info survives.
    SetLabelFlags(uint16_t(
        (GetLabelFlags() & ~0x1F) | kAttachedFlag | kLabelShownFlag | kSelectsMeasuredFlag));
    SetMeasuredShape(shape);
    // Set last, because the flags and the measured shape decide how the point is stored.
    SetLabelPosition(info.fLabelPoint);
}
