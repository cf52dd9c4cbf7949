/*
 * Scales path coordinates on their way to the base class or the context. Float coordinates are
 * multiplied here and handed to the base, while MoveTo and LineTo with a GPoint use PathPoint,
 * which reads the base's own copy of the scale. The two copies must therefore stay equal. Arcs in
 * degrees are turned into radians first, so that arcs are scaled in one place.
 */
#include "engine/imaging/ScaledQuartzIS.h"

#include "platform/graphics/GraphicsContext.h"

namespace {
constexpr double kDegreesToRadians = 0.01745329252;
}

ScaledQuartzIS::ScaledQuartzIS(GraphicsContext& context, float scale)
    : QuartzIS(context)
    , fQuartzScale(scale)
{
    // The base's path scale starts at 1, so it has to be set before any point is added.
    SetPathScale(scale);
}

float ScaledQuartzIS::GetScale()
{
    return fQuartzScale;
}

float ScaledQuartzIS::GetQuartzScale()
{
    return fQuartzScale;
}

void ScaledQuartzIS::SetQuartzScale(float scale)
{
    fQuartzScale = scale;
    SetPathScale(scale);
    // The line kept for repeating was drawn at the old scale, so it must not be matched with the
    // next stroke.
    ForgetLastLine();
}

void ScaledQuartzIS::MoveTo(float x, float y)
{
    QuartzIS::MoveTo(x * fQuartzScale, y * fQuartzScale);
}

void ScaledQuartzIS::MoveTo(const GPoint& p)
{
    // Already scaled and snapped, so the point skips the base's MoveTo: at scale 2 with snapping
    // on, x 10.3 becomes 20.6 and then 21.
    const GPoint q = PathPoint(p);
    Context().MoveToPoint(q.x, q.y);
}

void ScaledQuartzIS::LineTo(float x, float y)
{
    QuartzIS::LineTo(x * fQuartzScale, y * fQuartzScale);
}

void ScaledQuartzIS::LineTo(const GPoint& p)
{
    const GPoint q = PathPoint(p);
    Context().AddLineToPoint(q.x, q.y);
}

void ScaledQuartzIS::AddArc(int clockwise, float cx, float cy, float radius, float start, float end)
{
    // Passes the centre and radius unscaled, because the AddArcRadians called here is the override
    // that scales them; scaling here too would apply the factor twice.
    AddArcRadians(clockwise, cx, cy, radius, float(start * kDegreesToRadians),
        float(end * kDegreesToRadians));
}

void ScaledQuartzIS::AddArc(
    const GPoint& centre, int clockwise, float radius, float start, float end)
{
    AddArcRadians(centre, clockwise, radius, float(start * kDegreesToRadians),
        float(end * kDegreesToRadians));
}

void ScaledQuartzIS::AddArcRadians(
    int clockwise, float cx, float cy, float radius, float start, float end)
{
    // The centre is snapped after scaling, but the radius is only scaled. One factor for both axes
    // leaves the angles unchanged.
    QuartzIS::AddArcRadians(clockwise, SnapCoordinate(cx * fQuartzScale),
        SnapCoordinate(cy * fQuartzScale), radius * fQuartzScale, start, end);
}

void ScaledQuartzIS::AddArcRadians(
    const GPoint& centre, int clockwise, float radius, float start, float end)
{
    QuartzIS::AddArcRadians(clockwise, SnapCoordinate(float(centre.x * fQuartzScale)),
        SnapCoordinate(float(centre.y * fQuartzScale)), radius * fQuartzScale, start, end);
}

void ScaledQuartzIS::AddArcToPoint(float x1, float y1, float x2, float y2, float radius)
{
    const float s = fQuartzScale;
    QuartzIS::AddArcToPoint(x1 * s, y1 * s, x2 * s, y2 * s, radius * s);
}

void ScaledQuartzIS::AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius)
{
    // The products are taken in double and narrowed to float once, at the end.
    const double s = fQuartzScale;
    QuartzIS::AddArcToPoint(
        float(p1.x * s), float(p1.y * s), float(p2.x * s), float(p2.y * s), radius * fQuartzScale);
}

void ScaledQuartzIS::CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    const float s = fQuartzScale;
    QuartzIS::CurveTo(c1x * s, c1y * s, c2x * s, c2y * s, x * s, y * s);
}

void ScaledQuartzIS::CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end)
{
    const double s = fQuartzScale;
    QuartzIS::CurveTo(float(c1.x * s), float(c1.y * s), float(c2.x * s), float(c2.y * s),
        float(end.x * s), float(end.y * s));
}

GRect ScaledQuartzIS::ScaledRect(const GRect& r)
{
    const double s = fQuartzScale;
    // Size is snapped apart from origin, so equal sizes stay equal wherever the rectangles lie.
    return GRect {SnapCoordinate(float(r.x * s)), SnapCoordinate(float(r.y * s)),
        SnapCoordinate(float(r.width * s)), SnapCoordinate(float(r.height * s))};
}

void ScaledQuartzIS::AddRect(const GRect& r)
{
    Context().AddRect(ScaledRect(r));
}

void ScaledQuartzIS::AddEllipseInRect(const GRect& r)
{
    Context().AddEllipseInRect(ScaledRect(r));
}
