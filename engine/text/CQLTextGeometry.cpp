#include "engine/text/CQLText.h"

#include "engine/geometry/Angles.h"
#include "engine/geometry/LineEquation.h"
#include "engine/geometry/LongRatio.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/ResizeHelpers.h"
#include "engine/shapes/ShapeHelpers.h"
#include "engine/shapes/ShapeSupport.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/TidyUpTask.h"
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

CoordPoint Centre(const DBPoint* corners)
{
    CoordRect box = kEmptyBounds;
    for (int i = 0; i < 4; ++i)
        box.Union(corners[i].GetCoordPoint());
    return CoordPoint((box.top + box.bottom) / 2, (box.left + box.right) / 2);
}

constexpr float kFeedbackWidth = 0.5f;
constexpr float kFeedbackGrey = 0.25f;
constexpr float kFeedbackOpacity = 0.6f;

} // namespace

void CQLText::Rotate(RotateAction* action)
{
    const TextEditServices& services = GetTextEditServices();
    TSinCos turn;
    CoordPoint centre;
    if (!action || !services.fRotation || !services.fRotation(action, &turn, &centre))
        return;
    for (DBPoint& corner : fCorners) {
        CoordPoint p;
        RotatePoint(p, corner.GetCoordPoint(), turn, centre);
        corner.SetCoordPoint(p);
    }
    RecalcExtents();
}

bool CQLText::EnumerateHandles(
    HandleCallback callback, void* context, EnumeratedHandle* out, long extra)
{
    if (!callback || fEditing)
        return false;
    static constexpr int16_t kEdgeCodes[4] = {7, 1, 3, 5};
    static constexpr int16_t kCornerCodes[4] = {8, 2, 4, 6};
    static constexpr int16_t kEdgeSeconds[4] = {10, 4, 6, 8};
    static constexpr int16_t kCornerSeconds[4] = {3, 5, 7, 9};
    const bool fixed = fFrameMode == 1;
    for (int i = 0; i < 4; ++i) {
        const CoordPoint at = fCorners[i].GetCoordPoint();
        const CoordPoint mid = MidPoint(fCorners[(i + 3) & 3].GetCoordPoint(), at);
        int16_t code = 0;
        int16_t second = 0;
        CoordPoint p;
        if (fixed && callback(mid, 0, context, extra)) {
            code = kEdgeCodes[i];
            second = kEdgeSeconds[i];
            p = mid;
        } else if (callback(at, fCorners[i].GetType(), context, extra)) {
            code = kCornerCodes[i];
            second = kCornerSeconds[i];
            p = at;
        } else {
            continue;
        }
        if (out) {
            out->fHandle = code;
            out->fIsVertex = code % 2 == 0 ? 1 : 0;
            out->fPoint = p;
            out->fSecondNumber = second;
            for (int k = 0; k < 4; ++k)
                out->fCorners[k] = fCorners[k].GetCoordPoint();
            out->fCornerCount = 4;
        }
        return true;
    }
    return false;
}

bool CQLText::FindHandle(HandleHitRecord* hit, const CoordRect& r, int mode)
{
    if (mode != 0)
        return false;
    for (int i = 0; i < 4; ++i)
        if (HitVertex(&fCorners[i], r, hit, i))
            return true;
    return false;
}

void CQLText::DrawResizeFeedback(ResizeFeedbackParams* feedback)
{
    if (!feedback)
        return;
    const int handle = feedback->fHandle;
    const bool autoSize = fFrameMode != 1;
    if (autoSize && (handle & 1))
        return;
    const CoordPoint c0 = fCorners[0].GetCoordPoint();
    const CoordPoint c2 = fCorners[2].GetCoordPoint();
    CoordRect box;
    ComputeResizeRect(&box, this, handle, feedback->fOffset, c0, c2, false,
        feedback->fConstrain || autoSize, true);
    if (feedback->ReportsThroughCallback()) {
        ResizeFeedbackReport report;
        report.fKind = fShapeType;
        report.fValues[0] = box.Width();
        report.fValues[1] = box.Height();
        report.fValueCount = 2;
        feedback->fCallback(feedback->fUserData, report);
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (feedback->fOffset == CoordPoint(0, 0) || !is)
        return;
    // The frame turns about the same centre as Resize turns the new corners.
    const CoordPoint mid = MidPoint(c0, c2);
    is->BeginDrawing();
    is->BeginPath();
    for (int i = 0; i < 4; ++i) {
        CoordPoint corner = GetRectCorner(box, i);
        if (fAngle != 0)
            corner = TurnedAbout(corner, fAngle, mid);
        const CoordPoint q = is->ScalePointForOutput(corner);
        if (i == 0)
            is->MoveTo(q.h, q.v);
        else
            is->LineTo(q.h, q.v);
    }
    is->ClosePath();
    is->SetStrokeColor(kFeedbackGrey, kFeedbackGrey, kFeedbackGrey, kFeedbackOpacity);
    is->SetLineWidth(kFeedbackWidth);
    is->StrokePath();
    is->EndDrawing();
    feedback->fDrawn = 1;
}

void CQLText::Map(MapAction* action)
{
    const TextEditServices& services = GetTextEditServices();
    CoordRect src, dst;
    LongRatio* ratio = nullptr;
    if (!action || !services.fMapBoxes || !services.fMapBoxes(action, &src, &dst, &ratio))
        return;
    bool linked = false;
    for (const DBPoint& c : fCorners)
        linked = linked || c.Follows();
    const auto mapEach = [this, &src, &dst](bool allowMirror) {
        for (DBPoint& corner : fCorners) {
            CoordPoint p = corner.GetCoordPoint();
            if (allowMirror)
                MapPointBetweenRectsSigned(p, src, dst);
            else
                MapPointBetweenRects(p, src, dst);
            corner.SetCoordPoint(p);
        }
    };
    if (fFrameMode == 1) {
        if (linked) {
            const bool square = std::fmod(fAngle, 90.0f) == 0;
            mapEach(!square);
            if (square && fAngle == 0) {
                CoordRect box = kEmptyBounds;
                for (const DBPoint& c : fCorners)
                    box.Union(c.GetCoordPoint());
                for (int i = 0; i < 4; ++i)
                    fCorners[i].SetCoordPoint(GetRectCorner(box, i));
            }
        } else {
            // A fixed frame keeps its size: only its centre follows the mapping.
            const CoordPoint centre = Centre(fCorners);
            CoordPoint moved = centre;
            MapPointBetweenRects(moved, src, dst);
            const CoordPoint delta(moved.v - centre.v, moved.h - centre.h);
            for (DBPoint& corner : fCorners)
                corner.SetCoordPoint(corner.GetCoordPoint() + delta);
        }
        RecalcExtents();
        FitContainer();
    } else if (ratio && ratio->fN != ratio->fD && ratio->fN != 0 && ratio->fD != 0) {
        // A layer-scale change carries its own ratio.
        mapEach(false);
        ScaleFontSizes(double(ratio->fN) / ratio->fD);
        AdjustFrameToText(LayerScale());
        return;
    } else {
        mapEach(false);
        const double sw = std::fabs(double(src.right) - src.left);
        const double sh = std::fabs(double(src.bottom) - src.top);
        const double dw = std::fabs(double(dst.right) - dst.left);
        const double dh = std::fabs(double(dst.bottom) - dst.top);
        double factor = 0;
        double from = 0, to = 0;
        if (sw > 0 && (sh <= 0 || dw / sw <= dh / sh)) {
            factor = dw / sw;
            from = sw;
            to = dw;
        } else if (sh > 0) {
            factor = dh / sh;
            from = sh;
            to = dh;
        }
        if (factor > 0 && factor != 1)
            ScaleFontSizes(factor);
        AdjustFrameToText(LayerScale());
        if (ratio) {
            const int64_t n = int64_t(std::min(to, 2e9));
            const int64_t d = int64_t(std::min(from, 2e9));
            *ratio = n >= 1 && d >= 1 ? LongRatio {int32_t(n), int32_t(d)} : LongRatio {1, 1};
        }
    }
    RefreshDependents(true);
    if (dst.top > dst.bottom && services.fTurnText)
        services.fTurnText(this, 180);
}

TidyUpTask* CQLText::CreateTidyUpTask(DBPoint* vertex, void* data, long value)
{
    return new TidyUpShape(this, vertex, data, value);
}

void CQLText::TidyUp(DBPoint* vertex, void*, long value)
{
    long a = value;
    for (int i = 0; i < 4; ++i)
        if (vertex == &fCorners[i])
            a = i;
    if (a < 0 || a > 3)
        return;
    const int k = int(a);
    const CoordPoint centre
        = MidPoint(fCorners[k].GetCoordPoint(), fCorners[(k + 2) & 3].GetCoordPoint());
    const float back = NormalizeAngle(-fAngle);
    const CoordPoint p = TurnedAbout(fCorners[k].GetCoordPoint(), back, centre);
    const CoordPoint q = TurnedAbout(fCorners[(k + 2) & 3].GetCoordPoint(), back, centre);
    // Corners 0 and 1 share the top edge, 1 and 2 the right one.
    const CoordPoint sameTop(p.v, q.h);
    const CoordPoint sameSide(q.v, p.h);
    const CoordPoint next = k % 2 == 0 ? sameTop : sameSide;
    const CoordPoint previous = k % 2 == 0 ? sameSide : sameTop;
    fCorners[(k + 1) & 3].SetCoordPoint(fAngle != 0 ? TurnedAbout(next, fAngle, centre) : next);
    fCorners[(k + 3) & 3].SetCoordPoint(
        fAngle != 0 ? TurnedAbout(previous, fAngle, centre) : previous);
    RecalcExtents();
    FitContainer();
    Invalidate();
}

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
