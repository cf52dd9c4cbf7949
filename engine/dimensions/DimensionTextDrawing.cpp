/*
 * Draws dimension texts, computes where they go and clips the segments around them. Drawing sets
 * up a translate, scale and rotate transform on the imaging system, then takes a layout from the
 * shape's own cache and draws it at an origin relative to the anchor. The placement functions
 * measure at a truncated effective font size, so their origins must be computed for the same zoom
 * the text is drawn at. The segment functions work on plain coordinates and share no state with
 * the text code.
 */
#include "engine/dimensions/DimensionTextDrawing.h"

#include "engine/dimensions/CQLAssocDim.h"
#include "engine/dimensions/DimensionFormatting.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/dimensions/DimensionMetrics.h"
#include "engine/dimensions/DimensionTextLayout.h"
#include "engine/geometry/Angles.h"
#include "engine/geometry/CSurfaceManager.h"
#include "engine/imaging/QuartzIS.h"

#include <algorithm>
#include <cmath>

namespace {

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// An empty name, or one Font::FromName rejects, falls back to the system font at the same size, so
// the text is still drawn.
Font SizedFont(CQLDimensionShape* shape, float size)
{
    Font font;
    const QString name = FromUtf8(shape->fFontName);
    const double points = size > 0 && std::isfinite(size) ? size : 12.0;
    if (name.isEmpty() || !Font::FromName(name, points, font))
        font = Font::SystemFont(points);
    return font;
}

// Alpha is fixed at 1, so the pen's opacity is not part of the layout cache key;
// DrawScaledDimensionText applies it through SetAlpha instead.
TextColor PenColor(CQLDimensionShape* shape)
{
    const PenModel pen = shape->GetPenModel();
    return TextColor {pen.fRed, pen.fGreen, pen.fBlue, 1.0};
}

// Lays the text out through the shape's cached layouts and draws it at origin (v, h) of the
// current transform.
void DrawLaidText(
    IS* is, CQLDimensionShape* shape, const QString& text, float size, const CoordPoint& origin)
{
    // Only a QuartzIS has the graphics context needed here; for another imaging system the call
    // draws nothing.
    auto* quartz = dynamic_cast<QuartzIS*>(is);
    if (!quartz || text.isEmpty())
        return;
    DimensionTextLayout& layout
        = shape->TextLayouts().LayoutFor(text, SizedFont(shape, size), PenColor(shape));
    layout.Draw(quartz->GetContext(), GPoint {origin.h, origin.v});
}

void DrawText(IS* is, CQLDimensionShape* shape, const QString& text, const CoordPoint& anchor,
    CoordPoint& origin, float angle, float factor)
{
    if (!is || !shape)
        return;
    float z = is->GetZoom();
    if (z == 0 || !std::isfinite(z))
        z = 1;
    if (factor == 0 || !std::isfinite(factor))
        factor = 1;
    // The transform below multiplies by z * factor, so dividing first keeps the offset at the size
    // the caller gave: 30 at zoom 2 and factor 1 becomes 15 and is drawn 30 away. The caller's
    // variable keeps the divided value, so passing it in again divides it twice.
    origin.v = origin.v / z / factor;
    origin.h = origin.h / z / factor;
    is->BeginDrawing();
    const float size
        = float(DimUnitConversion(shape->GetSurfaceManager()) * shape->fFontSize + 0.5);
    // Translating first makes the anchor the fixed point about which the text is scaled and
    // turned.
    is->Translate(anchor.h, anchor.v);
    is->Scale(z * factor, z * factor);
    is->Rotate(-angle);
    DrawLaidText(is, shape, text.isEmpty() ? FromUtf8(shape->fText) : text, size, origin);
    is->EndDrawing();
}

} // namespace

float DimensionTextOutputFactor(IS* is)
{
    const double f = is ? is->GetOutputFactor() : 1.0;
    return f > 0 && std::isfinite(f) ? float(f) : 1.0f;
}

float LabelZoom(IS* is, CSurfaceManager* surface)
{
    // Without an imaging system the surface's zoom applies, as on screen.
    if (is && !is->IsScreen())
        return 1.0f;
    const float z = surface ? surface->GetZoom() : 1.0f;
    return z > 0 && std::isfinite(z) ? z : 1.0f;
}

CRect LabelSurfaceRect(IS* is, CSurfaceManager* surface, const CoordRect& extent)
{
    const CoordRect e = is->ScaleRectForOutput(extent);
    if (is->IsScreen())
        return surface->ModelToSurfaceRect(e);
    // The surface's scale without the view's zoom.
    const float zoom = surface->GetZoom();
    // Dividing the zoom out keeps the page independent of the current view: a scale of 3 at zoom 2
    // gives 1.5. An unusable zoom gives 1.
    const float k = zoom > 0 && std::isfinite(zoom) ? surface->GetScale() / zoom : 1.0f;
    return CRect(RoundToSurface(e.top * k), RoundToSurface(e.left * k),
        RoundToSurface(e.bottom * k), RoundToSurface(e.right * k));
}

void DrawDimensionText(IS* is, CQLDimensionShape* shape, const std::string& text,
    const CoordPoint& anchor, CoordPoint& origin, float angle, float factor)
{
    DrawText(is, shape, FromUtf8(text), anchor, origin, angle, factor);
}

void DrawDimensionStringText(IS* is, CQLDimensionShape* shape, const QString& text,
    const CoordPoint& anchor, CoordPoint& origin, float angle, float factor)
{
    DrawText(is, shape, text, anchor, origin, angle, factor);
}

void DrawScaledDimensionText(IS* is, CQLDimensionShape* shape, const std::string& text,
    const CoordPoint& anchor, const CoordPoint& origin, float angle, float percent)
{
    if (!is || !shape)
        return;
    CSurfaceManager* surface = shape->GetSurfaceManager();
    is->BeginDrawing();
    is->SetAlpha(shape->GetPenModel().fOpacity);
    const float size = float(DimUnitConversion(surface) * shape->fFontSize);
    const float zoom = LabelZoom(is, surface);
    // The text is laid out in screen units; a printed page takes it to points.
    const float out = DimensionTextOutputFactor(is);
    // Unlike DrawText, origin is not divided beforehand, so it grows with zoom, output factor and
    // percent just as the glyphs do.
    is->Translate(anchor.h, anchor.v);
    is->Scale(zoom * out, zoom * out);
    is->Scale(percent / 100, percent / 100);
    is->Rotate(-angle);
    DrawLaidText(is, shape, FromUtf8(text.empty() ? shape->fText : text), size, origin);
    is->EndDrawing();
}

CPoint GetDimStrTextOrigin(const CRect& rect, CQLDimensionShape* shape, IS* is)
{
    CSurfaceManager* surface = shape->GetSurfaceManager();
    // The zoom is applied here, so the next call gets false and no imaging system; otherwise the
    // size would be zoomed or scaled for output a second time.
    const float zoomed = std::max(1.0f, std::round(LabelZoom(is, surface) * shape->fFontSize));
    const float size
        = std::trunc(GetEffectiveFontSize(shape->fFontName, false, surface, nullptr, zoomed));
    const float h = GetFontLineHeight(shape->fFontName, size);
    const float d = GetFontDescent(shape->fFontName, size);
    // Half a line height below the middle is the bottom of the centred line; a seventh of the
    // height and the descent are then taken off to reach the baseline. For top 100, bottom 120, h
    // 14 and d 3, a is 117, b is 2 and the baseline is 112.
    const int32_t a = int32_t((double(rect.top) + rect.bottom + h) / 2);
    const int32_t b = int32_t(h / 7 + 0.5f);
    const int32_t width = int32_t(MeasureStr255Width(shape->fText, shape->fFontName, size));
    CPoint o;
    o.v = int32_t(float(a - b) - d);
    // The 64-bit sum cannot overflow, and the shift rounds down for negative values too: -3 gives
    // -2, where a division would give -1.
    o.h = int32_t((int64_t(rect.left) + rect.right - width) >> 1);
    return o;
}

LabelTextPlace PlaceLabelText(IS* is, CQLDimensionShape* shape, const CoordRect& extent)
{
    CSurfaceManager* surface = shape->GetSurfaceManager();
    // A shape without a surface is placed with the imaging system acting as its own surface.
    if (!surface)
        surface = is;
    LabelTextPlace p;
    p.rect = LabelSurfaceRect(is, surface, extent);
    p.centre = CoordPoint {float((int64_t(p.rect.top) + p.rect.bottom) / 2),
        float((int64_t(p.rect.left) + p.rect.right) / 2)};
    p.baseline = GetDimStrTextOrigin(p.rect, shape, is);
    // The layout is drawn from its top left, not its baseline, so the origin has to rise by about
    // one font size.
    const float lift = std::trunc(is->GetScale() * shape->fFontSize);
    // The offset from the centre is measured at the zoomed size.
    const float z = LabelZoom(is, surface);
    // Dividing by z offsets the scaling done at drawing time. With baseline 112, centre 110, lift
    // 12 and z 1, the vertical origin is -10.
    p.origin = CoordPoint {(float(p.baseline.v) - p.centre.v - lift) / z,
        (float(p.baseline.h) - p.centre.h) / z};
    return p;
}

static CoordPoint CenteredOrigin(float width, float height, const CoordRect& rect, IS* is)
{
    const float k = is ? is->GetScale() : 1.0f;
    // The rectangle is scaled but the text is not, as it was already measured at its output size.
    // Top 10, bottom 30, k 2 and height 16 give (20 + 60 - 16) / 2 = 32.
    return CoordPoint {(rect.top * k + rect.bottom * k - height) / 2,
        (rect.left * k + rect.right * k - width) / 2};
}

CoordPoint GetCenteredTextOrigin(
    const std::string& text, const CoordRect& rect, CQLDimensionShape* shape, IS* is)
{
    const float size = std::trunc(GetEffectiveFontSize(
        shape->fFontName, true, shape->GetSurfaceManager(), is, shape->fFontSize));
    return CenteredOrigin(MeasureStr255Width(text, shape->fFontName, size),
        GetFontLineHeight(shape->fFontName, size), rect, is);
}

CoordPoint GetCenteredLabelOrigin(
    const std::string& label, const CoordRect& rect, CQLDimensionShape* shape, IS* is)
{
    const float size = std::trunc(GetEffectiveFontSize(
        shape->fFontName, true, shape->GetSurfaceManager(), is, shape->fFontSize));
    return CenteredOrigin(MeasureStringWidth(label, shape->fFontName, size),
        GetFontLineHeight(shape->fFontName, size), rect, is);
}

float GetToleranceLineMetrics(const std::string& fontName, float textScale, float spaceScale,
    float& lineHeight, float& gap, float fontSize, float scale)
{
    if (scale == 0 || !std::isfinite(scale))
        scale = 1;
    const float h = GetFontLineHeight(fontName, fontSize);
    lineHeight = h / scale;
    // The gap is half of what spaceScale takes off the line height: 80 percent of 20 leaves 4, so
    // the gap is 2 before dividing by scale. At 100 percent it is 0.
    gap = (h - spaceScale / 100 * h) / 2 / scale;
    // The returned size is not divided by scale; 70 percent of 12 is 8.4 and gives 8.
    const float size = std::round(textScale / 100 * fontSize);
    return std::isfinite(size) ? std::max(2.0f, size) : 2.0f;
}

void ComputeToleranceRects(CQLAssocDim* dimension, CoordRect& rect1, CoordRect& rect2, float scale)
{
    const CoordRect v = dimension->fValueRect;
    // Both results start as the value rectangle, and kind 0 or an unknown kind leaves them so.
    // Kind 1 sets only the sides of rect1, so rect2 still equals the value rectangle.
    rect1 = v;
    rect2 = v;
    const int kind = dimension->fFormat.fToleranceType;
    if (kind == 0)
        return;
    if (scale == 0 || !std::isfinite(scale))
        scale = 1;
    float h = 0, g = 0;
    GetToleranceLineMetrics(dimension->fFontName, float(dimension->fStandard.dsToleranceTextScale),
        float(dimension->fStandard.dsToleranceSpaceScale), h, g, dimension->fFontSize, scale);
    const float e = std::trunc(GetEffectiveFontSize(dimension->fFontName, false,
        dimension->GetSurfaceManager(), nullptr, dimension->fFontSize));
    const float w1
        = MeasureStr255Width(dimension->fTolerance1Text, dimension->fFontName, e) / scale;
    const float w2
        = MeasureStr255Width(dimension->fTolerance2Text, dimension->fFontName, e) / scale;
    const float u = 4 / scale;
    const float m = (v.top + v.bottom) / 2;
    switch (kind) {
    case 1:
        rect1.left = v.right + u;
        rect1.right = v.right + u + w1;
        break;
    case 2: {
        const float right = v.right + u + std::max(w1, w2) + u;
        // Two stacked lines, each h tall, overlap by twice the gap around the middle: with m 50, h
        // 20 and g 2 they span 32 to 52 and 48 to 68. Both share the width of the wider text.
        rect1 = CoordRect {m - h + g, v.right + u, m + g, right};
        rect2 = CoordRect {m - g, v.right + u, m + h - g, right};
        break;
    }
    case 3: {
        // The pair is centred on the value rectangle instead of standing to its right, each line
        // with its own width.
        const float c = (v.left + v.right) / 2;
        rect1 = CoordRect {m - h + g, c - w1 / 2, m + g, c + w1 / 2};
        rect2 = CoordRect {m - g, c - w2 / 2, m + h - g, c + w2 / 2};
        break;
    }
    default:
        break;
    }
}

void ExtendSegmentEnds(int16_t n, const CPoint& p0, const CPoint& p1, CPoint& q0, CPoint& q1)
{
    q0 = p0;
    q1 = p1;
    const int64_t dh = int64_t(p1.h) - p0.h;
    const int64_t dv = int64_t(p1.v) - p0.v;
    const bool axial = dh == 0 || dv == 0;
    if (!axial && (std::llabs(dh) <= n || std::llabs(dv) <= n))
        return;
    // The negated differences point from p1 to p0, so adding the step to q0 and subtracting it
    // from q1 moves both outward. Horizontal ends at 0 and 100 with n 10 become -5 and 105.
    const float theta = AxisAlignedAngle(CoordPoint {float(-dv), float(-dh)});
    // The shift and the division together divide by 2 to the 30th, turning the fixed-point
    // fraction into a plain number.
    const double c = double(AngleCosFract(theta) >> 14) / 65536.0;
    const double s = double(AngleSinFract(theta) >> 14) / 65536.0;
    // Integer division drops the odd unit: n 5 moves each end by 2.
    const int r = n / 2;
    q0.v = int32_t(q0.v + r * s);
    q0.h = int32_t(q0.h + r * c);
    q1.v = int32_t(q1.v - r * s);
    q1.h = int32_t(q1.h - r * c);
}

namespace {

enum : int { kBelow = 1, kAbove = 2, kRight = 4, kLeft = 8 };

// A point exactly on an edge counts as inside. The clipping relies on this, because an end moved
// onto a boundary must lose that bit.
int OutCode(const CoordPoint& p, const CoordRect& r)
{
    int code = 0;
    if (p.v > r.bottom)
        code |= kBelow;
    else if (p.v < r.top)
        code |= kAbove;
    if (p.h > r.right)
        code |= kRight;
    else if (p.h < r.left)
        code |= kLeft;
    return code;
}

// Moves p onto the first boundary its code violates, in the order left, right, top, bottom.
void MoveOntoBoundary(CoordPoint& p, const CoordPoint& other, int code, const CoordRect& r)
{
    const double dv = double(other.v) - p.v;
    const double dh = double(other.h) - p.h;
    if (code & kLeft) {
        // The divisor cannot be 0: the caller has ruled out both ends lying beyond the same edge,
        // so the other end differs on this axis. The crossing coordinate is computed before p.h is
        // overwritten, since it needs the old value.
        p.v = float(p.v + dv * (r.left - p.h) / dh);
        p.h = r.left;
    } else if (code & kRight) {
        p.v = float(p.v + dv * (r.right - p.h) / dh);
        p.h = r.right;
    } else if (code & kAbove) {
        p.h = float(p.h + dh * (r.top - p.v) / dv);
        p.v = r.top;
    } else if (code & kBelow) {
        p.h = float(p.h + dh * (r.bottom - p.v) / dv);
        p.v = r.bottom;
    }
}

} // namespace

bool ClipSegmentToRect(CoordPoint& p0, CoordPoint& p1, const CoordRect& rect)
{
    // Each step puts one end on an edge line, so a handful of rounds always settles.
    for (int round = 0; round < 8; ++round) {
        // Codes are taken anew each round, as an end moved onto one edge may still lie beyond
        // another. On a false result the ends may already have been moved.
        const int c0 = OutCode(p0, rect);
        const int c1 = OutCode(p1, rect);
        if ((c0 | c1) == 0)
            return true;
        if (c0 & c1)
            return false;
        if (c0)
            MoveOntoBoundary(p0, p1, c0, rect);
        else
            MoveOntoBoundary(p1, p0, c1, rect);
    }
    return (OutCode(p0, rect) | OutCode(p1, rect)) == 0;
}

bool ClipTurnedSegmentToRect(const CoordPoint& p0, const CoordPoint& p1, const CoordRect& rect,
    float angle, CoordPoint& entry, CoordPoint& exit)
{
    const CoordPoint centre {(rect.top + rect.bottom) / 2, (rect.left + rect.right) / 2};
    // Turning the segment back by the angle lets the upright rectangle do the clipping; the result
    // is then turned forward again.
    const TSinCos back(360 - angle);
    RotatePoint(entry, p0, back, centre);
    RotatePoint(exit, p1, back, centre);
    // On false, entry and exit are left in the turned-back frame and must not be used as results.
    if (!ClipSegmentToRect(entry, exit, rect))
        return false;
    const TSinCos forward(angle);
    // The copies keep RotatePoint from reading a point while writing to it.
    const CoordPoint a = entry, b = exit;
    RotatePoint(entry, a, forward, centre);
    RotatePoint(exit, b, forward, centre);
    return true;
}
