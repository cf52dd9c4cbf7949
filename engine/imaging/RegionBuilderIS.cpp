/*
 * Collects a shape's segments into one path, then tests points against it. BeginPath has to come
 * first: until it has run there is no path, the building calls do nothing and ContainsPoint
 * answers false. The GPoint overloads narrow to float and go through the float versions, so both
 * routes share one null check. Testing leaves the path as it is, so many points can be tried
 * against one shape.
 */
#include "engine/imaging/RegionBuilderIS.h"

#include "platform/graphics/Path.h"

#include <algorithm>
#include <cmath>

RegionBuilderIS::RegionBuilderIS() = default;
RegionBuilderIS::~RegionBuilderIS() = default;

void RegionBuilderIS::BeginPath()
{
    // Frees the path of the shape before, so that its segments don't count in the next test.
    fPath = std::make_unique<Path>();
}

void RegionBuilderIS::ClosePath()
{
    if (fPath)
        fPath->CloseSubpath();
}

void RegionBuilderIS::MoveTo(float x, float y)
{
    if (fPath)
        fPath->MoveToPoint(x, y);
}

void RegionBuilderIS::MoveTo(const GPoint& p)
{
    MoveTo(float(p.x), float(p.y));
}

void RegionBuilderIS::LineTo(float x, float y)
{
    if (fPath)
        fPath->AddLineToPoint(x, y);
}

void RegionBuilderIS::LineTo(const GPoint& p)
{
    LineTo(float(p.x), float(p.y));
}

void RegionBuilderIS::AddArc(int clockwise, float cx, float cy, float radius, float start, float end)
{
    if (fPath)
        fPath->AddArc(cx, cy, radius, start, end, clockwise != 0);
}

void RegionBuilderIS::AddArc(
    const GPoint& centre, int clockwise, float radius, float start, float end)
{
    AddArc(clockwise, float(centre.x), float(centre.y), radius, start, end);
}

void RegionBuilderIS::AddEllipticalArc(
    int clockwise, float cx, float cy, float rx, float ry, float start, float end)
{
    if (!fPath)
        return;
    // Has to come before the divisions below: rx 0 with ry 5 would make sy 5 / 0.
    if (rx == 0 || ry == 0) {
        // A flat ellipse: the segment between the arc's ends.
        const float x0 = cx + rx * std::cos(start);
        const float y0 = cy + ry * std::sin(start);
        if (fPath->IsEmpty())
            fPath->MoveToPoint(x0, y0);
        else
            fPath->AddLineToPoint(x0, y0);
        fPath->AddLineToPoint(cx + rx * std::cos(end), cy + ry * std::sin(end));
        return;
    }
    // The circle takes the smaller radius and the other axis is stretched: rx 10 and ry 5 give
    // radius 5, sx 2 and sy 1.
    float sx = 1;
    float sy = 1;
    if (rx < ry)
        sy = ry / rx;
    else
        sx = rx / ry;
    // Stretches the circle about its centre.
    const AffineTransform stretch {sx, 0, 0, sy, (1 - sx) * cx, (1 - sy) * cy};
    // The offset holds the centre still: with sx 2 and cx 30 it is -30, and 2 * 30 - 30 is 30
    // again.
    fPath->AddArc(cx, cy, std::min(rx, ry), start, end, clockwise != 0, &stretch);
}

void RegionBuilderIS::AddArcToPoint(float x1, float y1, float x2, float y2, float radius)
{
    if (fPath)
        fPath->AddArcToPoint(x1, y1, x2, y2, radius);
}

void RegionBuilderIS::AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius)
{
    AddArcToPoint(float(p1.x), float(p1.y), float(p2.x), float(p2.y), radius);
}

void RegionBuilderIS::CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y)
{
    if (fPath)
        fPath->AddCurveToPoint(c1x, c1y, c2x, c2y, x, y);
}

void RegionBuilderIS::CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end)
{
    CurveTo(float(c1.x), float(c1.y), float(c2.x), float(c2.y), float(end.x), float(end.y));
}

void RegionBuilderIS::AddEllipseInRect(const GRect& r)
{
    if (fPath)
        fPath->AddEllipseInRect(r);
}

bool RegionBuilderIS::ContainsPoint(float x, float y, bool* onEdge) const
{
    const auto inside = [this](float px, float py) {
        return fPath && fPath->ContainsPoint(GPoint {px, py}, true);
    };
    const bool in = inside(x, y);
    // Takes up to four more path tests, skipped when the caller passes null. A point outside is
    // never on the edge, however near.
    if (onEdge) {
        *onEdge = in
            && (!inside(x + 0.01f, y) || !inside(x, y + 0.01f) || !inside(x - 0.01f, y)
                || !inside(x, y - 0.01f));
    }
    return in;
}
