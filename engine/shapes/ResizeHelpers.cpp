/*
 * Turns a dragged handle or typed sizes into a new box, and maps container shapes into it.
 * ApplyResizeParamsByMap converts typed values into a handle and an offset in the record;
 * ResizeShapeByMap then reads these, has ComputeResizeTransform work out the box and maps the
 * shape. DrawResizeFeedbackByMap uses the same transform to preview the result. The record also
 * caches both boxes, which is how a repeated application maps back. ComputeResizeRect serves box
 * shapes that may be rotated.
 */
#include "engine/shapes/ResizeHelpers.h"

#include "engine/actions/MapAction.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/PointArithmetic.h"
#include "engine/imaging/IS.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/SketcherBlocks.h"

#include <cmath>

namespace {
bool IsCorner(int handle)
{
    return handle == 2 || handle == 4 || handle == 6 || handle == 8;
}
bool IsRightHandle(int handle)
{
    return handle == 2 || handle == 4;
}
bool IsTopHandle(int handle)
{
    return handle == 2 || handle == 8;
}

// Moves the sides that a handle drags by d; the symmetric form moves the opposite sides the
// other way. An unknown handle acts as the top side when asked to.
void MoveSides(CoordRect& r, int handle, const CoordPoint& d, bool symmetric, bool unknownAsTop)
{
    // Sides are moved without any check, so a long drag can leave top below bottom or left beyond
    // right; callers normalise where they need to.
    bool top = false, bottom = false, left = false, right = false;
    switch (handle) {
    case 1:
        top = true;
        break;
    case 2:
        top = right = true;
        break;
    case 3:
        right = true;
        break;
    case 4:
        bottom = right = true;
        break;
    case 5:
        bottom = true;
        break;
    case 6:
        bottom = left = true;
        break;
    case 7:
        left = true;
        break;
    case 8:
        top = left = true;
        break;
    default:
        top = unknownAsTop;
        break;
    }
    if (top) {
        r.top += d.v;
        if (symmetric)
            r.bottom -= d.v;
    }
    if (bottom) {
        r.bottom += d.v;
        if (symmetric)
            r.top -= d.v;
    }
    if (left) {
        r.left += d.h;
        if (symmetric)
            r.right -= d.h;
    }
    if (right) {
        r.right += d.h;
        if (symmetric)
            r.left -= d.h;
    }
}

float WithSign(float magnitude, bool negative)
{
    return negative ? -std::fabs(magnitude) : std::fabs(magnitude);
}

// The absolute value lets boxes that a drag turned inside out be compared by size.
float BoxArea(const CoordRect& r)
{
    return std::fabs(r.Width() * r.Height());
}
} // namespace

void ComputeResizeRect(CoordRect* out, CQLShape* shape, int handle, const CoordPoint& offset,
    CoordPoint p, CoordPoint q, bool symmetric, bool proportional, bool rotateCorners)
{
    if (!out)
        return;
    CoordRect box(p, q);
    // A side handle changes one dimension, so it cannot keep the proportions.
    if (!IsCorner(handle))
        proportional = false;
    CoordPoint d = offset;
    const float angle = shape ? shape->fAngle : 0;
    if (angle != 0) {
        // The drag is turned back by the shape's angle, so that it runs along the box's own sides.
        const TSinCos back(-angle);
        d = RotateVector(back, d);
        // The corners are turned back about their midpoint, which gives the unrotated box around
        // the same centre.
        if (rotateCorners) {
            const CoordPoint mid((p.v + q.v) / 2, (p.h + q.h) / 2);
            RotatePoint(p, p, back, mid);
            RotatePoint(q, q, back, mid);
            box = CoordRect(p, q);
        }
    }
    if (proportional) {
        float h = box.Height();
        float w = box.Width();
        // In the symmetric form each side moves by d, so the proportions are worked out on half
        // the box, measured from its centre.
        if (symmetric) {
            h /= 2;
            w /= 2;
        }
        // A box without width or height has no proportions to keep.
        if (h != 0 && w != 0) {
            const bool right = IsRightHandle(handle);
            const bool top = IsTopHandle(handle);
            const float newW = right ? w + d.h : w - d.h;
            const float newH = top ? h - d.v : h + d.v;
            // The dimension that was scaled more is cut back to the scale of the other. For a box
            // 100 high and 200 wide, handle 4 and a drag of v 10, h 100, the new size 110 by 300
            // becomes 110 by 220, so d.h drops to 20. The sign of the replaced dimension is kept,
            // so a drag past the opposite side still flips the box.
            if (std::fabs(h * newW) > std::fabs(w * newH)) {
                const float wn = WithSign(newH * w / h, newW < 0);
                d.h = right ? wn - w : w - wn;
            } else {
                const float hn = WithSign(newW * h / w, newH < 0);
                d.v = top ? h - hn : hn - h;
            }
        }
    }
    MoveSides(box, handle, d, symmetric, true);
    box.Normalize();
    *out = box;
}

void ComputeResizeTransform(CQLShape* shape, int handle, const CoordPoint& offset,
    const CoordRect* box, CoordRect* out, bool normalise, bool proportional)
{
    if (!out)
        return;
    const CoordRect source = box ? *box : (shape ? shape->GetExtents() : CoordRect());
    CoordRect result = source;
    // A proportional request for a side handle, or for a box without width or height, matches
    // neither branch and leaves the source box as the result.
    if (!proportional) {
        MoveSides(result, handle, offset, false, false);
    } else if (IsCorner(handle) && source.Height() != 0 && source.Width() != 0) {
        const float dv = offset.v, dh = offset.h;
        const float H = source.Height(), W = source.Width();
        bool alongDiagonal;
        // Handles 4 and 8 lie on the diagonal where v and h grow together, 2 and 6 on the one
        // where they run opposite. A zero component counts as negative.
        if (handle == 4 || handle == 8)
            alongDiagonal = (dv > 0 && dh > 0) || (dv <= 0 && dh <= 0);
        else
            alongDiagonal = (dv <= 0) != (dh <= 0);
        // Each candidate: its components and whether each was negated by the folding.
        CoordPoint c[2] = {offset, offset};
        bool negV[2] = {false, false}, negH[2] = {false, false};
        // A drag across the diagonal is folded onto it in two ways. The first candidate negates
        // the component that is smaller relative to the box, the second negates the larger.
        if (!alongDiagonal) {
            if (std::fabs(dh) / W < std::fabs(dv) / H) {
                c[0] = CoordPoint(dv, -dh);
                negH[0] = true;
                c[1] = CoordPoint(-dv, dh);
                negV[1] = true;
            } else {
                c[0] = CoordPoint(-dv, dh);
                negV[0] = true;
                c[1] = CoordPoint(dv, -dh);
                negH[1] = true;
            }
        }
        CoordRect boxes[2] = {source, source};
        for (int k = 0; k < 2; ++k) {
            // The sign is taken from the original drag and reversed where the folding negated that
            // component.
            const bool vNegative = (dv <= 0) != negV[k];
            const bool hNegative = (dh <= 0) != negH[k];
            CoordPoint& d = c[k];
            const float av = std::fabs(d.v), ah = std::fabs(d.h);
            // The first candidate follows the relatively larger component and the second the
            // smaller, the other component being derived from the box's proportions. For a box 100
            // high and 200 wide, a drag of v 10, h 100 gives v 50, h 100 and v 10, h 20.
            if (k == 0) {
                if (ah / W < av / H)
                    d.h = WithSign(W * av / H, hNegative);
                else
                    d.v = WithSign(H * ah / W, vNegative);
            } else {
                if (ah * H / W < av)
                    d.v = WithSign(H * ah / W, vNegative);
                else
                    d.h = WithSign(W * av / H, hNegative);
            }
            MoveSides(boxes[k], handle, d, false, false);
        }
        // The larger box wins, and a tie goes to the first. With handle 4 the drag above gives 150
        // by 300 rather than 110 by 220, while its reverse gives 90 by 180 rather than 50 by 100.
        result = BoxArea(boxes[1]) > BoxArea(boxes[0]) ? boxes[1] : boxes[0];
    }
    if (result.Width() == 0 || result.Height() == 0) {
        *out = source;
        return;
    }
    if (normalise)
        result.Normalize();
    *out = result;
}

void DrawResizeFeedbackByMap(CQLShape* shape, ResizeFeedbackParams* feedback)
{
    if (!shape || !feedback)
        return;
    const int handle = feedback->fHandle;
    const bool side = handle == 1 || handle == 3 || handle == 5 || handle == 7;
    const bool proportional = !feedback->fConstrain && !side;
    CoordRect box;
    ComputeResizeTransform(shape, handle, feedback->fOffset, nullptr, &box, true, proportional);
    // The size is reported even for a zero drag; the drawing below is skipped for one.
    if (feedback->ReportsThroughCallback()) {
        feedback->ReportSize(shape->fShapeType, box.Width(), box.Height());
        return;
    }
    IS* is = feedback->fImagingSystem;
    if (feedback->fOffset == CoordPoint(0, 0) || !is)
        return;
    const CoordRect r = is->ScaleRectForOutput(box);
    is->BeginDrawing();
    is->BeginPath();
    is->MoveTo(r.left, r.top);
    is->LineTo(r.right, r.top);
    is->LineTo(r.right, r.bottom);
    is->LineTo(r.left, r.bottom);
    is->LineTo(r.left, r.top);
    is->StrokeHairline();
    is->EndDrawing();
    feedback->fDrawn = 1;
}

void ResizeShapeByMap(CQLShape* shape, ResizeParams* record)
{
    if (!shape || !record)
        return;
    MapAction map(nullptr, CoordRect(), CoordRect(), 0);
    // The first application to this shape computes the boxes and caches them. The new box is not
    // normalised, so a flipped one keeps its reversed sides for the mapping.
    if (record->fCachedShape != shape) {
        const CoordRect oldBox = shape->ComputeExtents();
        const bool proportional = !record->fConstrain && IsCorner(record->fHandle);
        CoordRect newBox;
        ComputeResizeTransform(
            shape, record->fHandle, record->fOffset, &oldBox, &newBox, false, proportional);
        record->fCachedShape = shape;
        record->fOldBox = oldBox;
        record->fNewBox = newBox;
        record->fSignedMapping = proportional ? 1 : 0;
        map.fSrcRect = oldBox;
        map.fDstRect = newBox;
        map.fMode = record->fSignedMapping;
    } else {
        // A repeated application runs from the box reached last time to the one before. Having
        // gone from A to B, it maps B to A and swaps the cache, so that the next one maps A to B
        // again. The text ratio is passed on with its two parts exchanged for the same reason.
        map.fSrcRect = record->fNewBox;
        map.fDstRect = record->fOldBox;
        map.fMode = record->fSignedMapping;
        map.fTextRatio = LongRatio {record->fMapState.fD, record->fMapState.fN};
        std::swap(record->fOldBox, record->fNewBox);
    }
    CoordPoint datum = shape->GetDatum();
    if (map.fMode)
        MapPointBetweenRectsSigned(datum, map.fSrcRect, map.fDstRect);
    else
        MapPointBetweenRects(datum, map.fSrcRect, map.fDstRect);
    shape->SetDatum(datum);
    map.ApplyToGroupMembers(shape, true);
    // Saved after the members are mapped, because the next application inverts this ratio.
    record->fMapState = map.fTextRatio;
}

bool ApplyResizeParamsByMap(CQLShape* shape, ResizeParams* record, const DoublePoint& current,
    const TypedResizeValues& values)
{
    if (!shape || !record)
        return false;
    double factor;
    // An absolute percentage is the final size, so 150 gives a factor of 0.5; a relative one is
    // the change, so 50 gives the same. Zero absolute, or a relative loss of 100 or more, is
    // refused before the record is touched.
    if (values.fAbsolute) {
        const double magnitude = std::fabs(values.fPercent);
        if (magnitude == 0)
            return false;
        factor = (magnitude - 100) / 100;
    } else {
        if (values.fPercent <= -100)
            return false;
        factor = values.fPercent / 100;
    }
    CoordPoint offset;
    if (factor != 0) {
        const CoordRect box = shape->ComputeExtents();
        offset = CoordPoint(float(box.Height() * factor), float(box.Width() * factor));
    } else {
        // A factor of zero means that the typed point decides. Setting fConstrain turns off the
        // proportional resize in ResizeShapeByMap, so height and width change independently.
        const double x = values.fAbsolute ? values.fPoint.x - current.x : values.fPoint.x;
        const double y = values.fAbsolute ? values.fPoint.y - current.y : values.fPoint.y;
        offset = CoordPoint(float(y), float(x));
        record->fConstrain = 1;
    }
    const int16_t handle = record->fHandle == -1 ? int16_t(4) : record->fHandle;
    // Up to here a positive offset means growth. Left and top handles move outwards in the
    // negative direction, so their component is negated, and a side handle drops the component it
    // cannot drag. A growth of v 50, h 100 at handle 8 becomes v -50, h -100.
    switch (handle) {
    case 6:
    case 7:
    case 8:
        offset.h = -offset.h;
        break;
    case 1:
    case 5:
        offset.h = 0;
        break;
    default:
        break;
    }
    switch (handle) {
    case 1:
    case 2:
    case 8:
        offset.v = -offset.v;
        break;
    case 3:
    case 7:
        offset.v = 0;
        break;
    default:
        break;
    }
    record->fHandle = handle;
    record->fOffset = offset;
    return true;
}

void OffsetPointPolar(
    CoordPoint* out, const CoordPoint* p, const CoordPoint* q, float length, float angle)
{
    if (!out || !p || !q)
        return;
    *out = (*p + PolarToPoint(length, angle)) - *q;
}

void ResizeHook(void*, void*, void*) { }

CoordPoint TypedResizeOffset(const TypedResizeValues& values, const DoublePoint& current)
{
    // CoordPoint takes v first, so y comes before x.
    if (values.fAbsolute)
        return CoordPoint(float(values.fPoint.y - current.y), float(values.fPoint.x - current.x));
    return CoordPoint(float(values.fPoint.y), float(values.fPoint.x));
}
