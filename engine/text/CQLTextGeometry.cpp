#include "engine/text/CQLText.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LongRatio.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/text/TextEditServices.h"

#include <cmath>
#include <numeric>

namespace {

float Length(const CoordPoint& a, const CoordPoint& b)
{
    return std::hypot(a.v - b.v, a.h - b.h);
}

CoordPoint TurnedAbout(const CoordPoint& p, float angle, const CoordPoint& centre)
{
    CoordPoint out;
    RotatePointByAngle(angle, out, p, centre);
    return out;
}

} // namespace

bool CQLText::Resize(ResizeAction* action)
{
    const TextEditServices& services = GetTextEditServices();
    ResizeParams* params = services.fResizeParams ? services.fResizeParams(action) : nullptr;
    if (!params)
        return true;
    const int handle = params->fHandle;
    const bool autoSize = fFrameMode != 1;
    // An auto-size text has no edge handles.
    if (autoSize && (handle & 1))
        return true;
    SavedBoxState& kept = params->fSavedBox;
    if (kept.fShape == this) {
        // Undo and redo swap the kept state with the current one.
        const SavedBoxState before = kept;
        const LongRatio ratio = params->fMapState;
        kept.fExtents = GetExtents();
        for (int i = 0; i < 4; ++i)
            kept.fCorners[i] = fCorners[i].GetCoordPoint();
        if (autoSize && ratio.fN != ratio.fD && ratio.fN != 0 && ratio.fD != 0) {
            params->fMapState = LongRatio {ratio.fD, ratio.fN};
            ScaleFontSizes(double(ratio.fD) / ratio.fN);
        }
        for (int i = 0; i < 4; ++i)
            fCorners[i].SetCoordPoint(before.fCorners[i]);
        SetExtents(before.fExtents);
        FitContainer();
        RefreshDependents(false);
        InvalidateChain(false);
        return true;
    }
    kept.fShape = this;
    kept.fExtents = GetExtents();
    for (int i = 0; i < 4; ++i)
        kept.fCorners[i] = fCorners[i].GetCoordPoint();
    kept.fAngle = fAngle;
    params->fMapState = LongRatio {1, 1};
    const CoordPoint c0 = fCorners[0].GetCoordPoint();
    const CoordPoint c2 = fCorners[2].GetCoordPoint();
    CoordRect box;
    ComputeResizeRect(
        &box, this, handle, params->fOffset, c0, c2, false, params->fConstrain || autoSize, true);
    if (!autoSize) {
        const CoordPoint mid = MidPoint(c0, c2);
        for (int i = 0; i < 4; ++i) {
            const CoordPoint corner = GetRectCorner(box, i);
            fCorners[i].SetCoordPoint(fAngle != 0 ? TurnedAbout(corner, fAngle, mid) : corner);
        }
        RecalcExtents();
        FitContainer();
    } else {
        double l1 = std::hypot(double(box.bottom) - box.top, double(box.right) - box.left);
        double l0 = Length(c0, c2);
        if (l1 == 0)
            return true;
        // The frame's margin counts only on a frame larger than it.
        if (l1 > l0 && l0 > 10) {
            l1 += l1 / l0 > 4 ? 10 : std::hypot(6.0, 6.0);
            l0 -= 10;
        }
        int32_t f = int32_t(std::min(l1, 1e9));
        int32_t g = int32_t(std::min(l0, 1e9));
        if (g >= 1 && f >= 1 && f != g) {
            const int32_t d = GreatestCommonDivisor32(f, g);
            if (d > 1) {
                f /= d;
                g /= d;
            }
            const int anchorIndex = ((handle / 2) + 2) % 4;
            const CoordPoint anchor = fCorners[anchorIndex].GetCoordPoint();
            ScaleFontSizes(double(f) / g);
            AdjustFrameToText(LayerScale());
            const CoordPoint moved = fCorners[anchorIndex].GetCoordPoint();
            const CoordPoint delta(anchor.v - moved.v, anchor.h - moved.h);
            for (DBPoint& corner : fCorners)
                corner.SetCoordPoint(corner.GetCoordPoint() + delta);
            RecalcExtents();
            params->fMapState = LongRatio {f, g};
        }
    }
    RefreshDependents(true);
    InvalidateChain(false);
    return true;
}

bool CQLText::Flip(FlipAction* action)
{
    const TextEditServices& services = GetTextEditServices();
    if (!action || !services.fFlipKind || !services.fFlipSums)
        return false;
    CoordPoint* sums = services.fFlipSums(action);
    if (!sums)
        return false;
    const int16_t kind = services.fFlipKind(action);
    Invalidate();
    CoordRect box = kEmptyBounds;
    for (const DBPoint& c : fCorners)
        box.Union(c.GetCoordPoint());
    const CoordPoint centre((box.top + box.bottom) / 2, (box.left + box.right) / 2);
    // A text on its own flips about its own centre and stays in place.
    if (!GetOwner())
        *sums = CoordPoint(centre.v * 2, centre.h * 2);
    CoordPoint moved = centre;
    if (kind == -701)
        moved.h = sums->h - centre.h;
    else
        moved.v = sums->v - centre.v;
    const CoordPoint delta(moved.v - centre.v, moved.h - centre.h);
    for (DBPoint& corner : fCorners)
        corner.SetCoordPoint(corner.GetCoordPoint() + delta);
    // The glyphs keep their reading direction: the frame turns to the mirrored angle.
    const float mirrored = NormalizeAngle(kind == -701 ? -fAngle : 180 - fAngle);
    const float turn = NormalizeAngle(mirrored - fAngle);
    if (turn != 0)
        for (DBPoint& corner : fCorners)
            corner.SetCoordPoint(TurnedAbout(corner.GetCoordPoint(), turn, moved));
    fAngle = mirrored;
    RecalcExtents();
    Invalidate();
    return true;
}

void CQLText::MirrorAcrossLine(const CoordPoint& a, const CoordPoint& b)
{
    CoordRect box = kEmptyBounds;
    for (const DBPoint& c : fCorners)
        box.Union(c.GetCoordPoint());
    const CoordPoint centre((box.top + box.bottom) / 2, (box.left + box.right) / 2);
    CoordPoint foot;
    if (PerpendicularFoot(centre, a, b, foot)) {
        const CoordPoint shift((foot.v - centre.v) * 2, (foot.h - centre.h) * 2);
        for (DBPoint& corner : fCorners)
            corner.SetCoordPoint(corner.GetCoordPoint() + shift);
    }
    RecalcExtents();
}

CQLShape* CQLText::Clone(DuplicateAction* action)
{
    auto* copy = new CQLText(*this);
    copy->fNext = copy->fPrev = nullptr;
    const TextEditServices& services = GetTextEditServices();
    if (action && services.fCloneCorner)
        for (int i = 0; i < 4; ++i)
            copy->fCorners[i] = services.fCloneCorner(action, fCorners[i]);
    copy->RecalcExtents();
    copy->ClearLinkTable();
    return copy;
}
