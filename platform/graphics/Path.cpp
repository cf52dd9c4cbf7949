/*
 * Stores a path as a flat list of elements whose points are already transformed and finite, and
 * converts it to and from Qt's painter path. Rectangles, ellipses, arcs and copied paths are
 * broken down into the basic move, line, curve and close calls, which check their points and then
 * go through Append. Two flags carry state between calls: fHasCurrent says that a current point
 * exists, and fNeedsMove says that the last subpath was closed and a following line or curve needs
 * a move first. Hit tests run on a Qt copy that is built on demand and marked stale by Append and
 * Clear.
 */
#include "platform/graphics/Path.h"

#include <numbers>

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kHalfPi = std::numbers::pi / 2;

bool Finite(const GPoint& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

GPoint MapPoint(const AffineTransform* m, double x, double y)
{
    return m ? m->Map(x, y) : GPoint {x, y};
}

} // namespace

// Tells how many entries of points are in use; comparison, bounds and conversion rely on it to
// leave the unused ones alone. The return after the switch is reached only for a value outside the
// enumeration.
int PathElement::PointCount() const
{
    switch (type) {
    case PathElementType::MoveToPoint:
    case PathElementType::AddLineToPoint:
        return 1;
    case PathElementType::AddQuadCurveToPoint:
        return 2;
    case PathElementType::AddCurveToPoint:
        return 3;
    case PathElementType::CloseSubpath:
        return 0;
    }
    return 0;
}

bool operator==(const PathElement& l, const PathElement& r)
{
    if (l.type != r.type)
        return false;
    for (int i = 0; i < l.PointCount(); ++i) {
        if (!(l.points[i] == r.points[i]))
            return false;
    }
    return true;
}

// fCurrent and fSubpathStart keep their old values, which is harmless as they are not read while
// fHasCurrent is false.
void Path::Clear()
{
    fElements.clear();
    fHasCurrent = false;
    fNeedsMove = false;
    fContainsCacheValid = false;
}

// Adds the element without touching the current point, which the callers update afterwards. With a
// count of 0, points may be null, as for a close.
void Path::Append(PathElementType type, const GPoint* points, int count)
{
    PathElement e;
    e.type = type;
    for (int i = 0; i < count; ++i)
        e.points[i] = points[i];
    fElements.push_back(e);
    fContainsCacheValid = false;
}

// Readies a line or curve: false without a current point; after a close the new subpath
// starts at the closed one's start.
bool Path::BeginSegment()
{
    if (!fHasCurrent)
        return false;
    // The earlier close left fSubpathStart in place, already mapped, so it is stored as it is.
    // Without this move the new segment would have no start of its own in the element list.
    if (fNeedsMove) {
        Append(PathElementType::MoveToPoint, &fSubpathStart, 1);
        fNeedsMove = false;
    }
    return true;
}

void Path::MoveToPoint(double x, double y, const AffineTransform* m)
{
    const GPoint p = MapPoint(m, x, y);
    if (!Finite(p))
        return;
    // Two moves in a row are both kept; the second does not replace the first.
    Append(PathElementType::MoveToPoint, &p, 1);
    fCurrent = fSubpathStart = p;
    fHasCurrent = true;
    fNeedsMove = false;
}

void Path::AddLineToPoint(double x, double y, const AffineTransform* m)
{
    const GPoint p = MapPoint(m, x, y);
    // BeginSegment comes last because it may append a move: a point that is rejected must leave
    // the path unchanged.
    if (!Finite(p) || !BeginSegment())
        return;
    Append(PathElementType::AddLineToPoint, &p, 1);
    fCurrent = p;
}

void Path::AddQuadCurveToPoint(double cx, double cy, double x, double y, const AffineTransform* m)
{
    const GPoint p[2] = {MapPoint(m, cx, cy), MapPoint(m, x, y)};
    if (!Finite(p[0]) || !Finite(p[1]) || !BeginSegment())
        return;
    Append(PathElementType::AddQuadCurveToPoint, p, 2);
    fCurrent = p[1];
}

void Path::AddCurveToPoint(
    double c1x, double c1y, double c2x, double c2y, double x, double y, const AffineTransform* m)
{
    const GPoint p[3] = {MapPoint(m, c1x, c1y), MapPoint(m, c2x, c2y), MapPoint(m, x, y)};
    if (!Finite(p[0]) || !Finite(p[1]) || !Finite(p[2]) || !BeginSegment())
        return;
    Append(PathElementType::AddCurveToPoint, p, 3);
    fCurrent = p[2];
}

void Path::CloseSubpath()
{
    // A second close in a row is ignored, while a close right after a move is recorded.
    if (!fHasCurrent || fNeedsMove)
        return;
    Append(PathElementType::CloseSubpath, nullptr, 0);
    // The current point returns to the subpath's start but stays valid, so a line added next runs
    // from there.
    fCurrent = fSubpathStart;
    fNeedsMove = true;
}

void Path::AddRect(const GRect& rect, const AffineTransform* m)
{
    // Negative sizes are turned round first, so the corners are visited in the same order whatever
    // the signs were.
    const GRect r = rect.Standardized();
    MoveToPoint(r.x, r.y, m);
    AddLineToPoint(r.x + r.width, r.y, m);
    AddLineToPoint(r.x + r.width, r.y + r.height, m);
    AddLineToPoint(r.x, r.y + r.height, m);
    CloseSubpath();
}

void Path::AddEllipseInRect(const GRect& rect, const AffineTransform* m)
{
    const GRect r = rect.Standardized();
    // For a rectangle at (0, 0) of 20 by 10 the radii are 10 and 5 and the centre is (10, 5): the
    // outline starts at (20, 5) and its first quarter ends at (10, 10).
    const double rx = r.width / 2, ry = r.height / 2;
    const double cx = r.x + rx, cy = r.y + ry;
    // Four quarter Béziers from angle 0, counter-clockwise in a y-up space.
    constexpr double k = 0.5522847498307936;
    MoveToPoint(cx + rx, cy, m);
    AddCurveToPoint(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry, m);
    AddCurveToPoint(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy, m);
    AddCurveToPoint(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry, m);
    AddCurveToPoint(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy, m);
    CloseSubpath();
}

void Path::AddArc(double x, double y, double radius, double startAngle, double endAngle,
    bool clockwise, const AffineTransform* m)
{
    // Written as a negated comparison so that a NaN radius is refused along with negative ones.
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(startAngle)
        || !std::isfinite(endAngle))
        return;
    // The sweep, positive for increasing angles; a difference of a full turn or more is a
    // full circle, otherwise the arc goes the given way round.
    const double raw = clockwise ? startAngle - endAngle : endAngle - startAngle;
    double sweep;
    if (std::fabs(raw) >= kTwoPi) {
        sweep = kTwoPi;
    } else {
        // Brings the sweep into 0 to 2π. From 0 to 3π/2 it is 3π/2 with increasing angles;
        // clockwise, raw is -3π/2 and becomes π/2, which then gets its minus sign below.
        sweep = std::fmod(raw, kTwoPi);
        if (sweep < 0)
            sweep += kTwoPi;
    }
    if (clockwise)
        sweep = -sweep;

    const GPoint start
        = MapPoint(m, x + radius * std::cos(startAngle), y + radius * std::sin(startAngle));
    // Unlike a plain line, an arc after a close starts a fresh subpath at its own start and is not
    // joined to the closed one. The start is mapped already, so m must not be passed again here.
    if (!fHasCurrent || fNeedsMove) {
        MoveToPoint(start.x, start.y);
    } else if (!(fCurrent == start)) {
        AddLineToPoint(start.x, start.y);
    }
    // Equal angles or a zero radius leave just the move or line to the start.
    if (sweep == 0 || radius == 0)
        return;

    // One curve for each quarter turn or part of one: 3π/2 gives 3. The small subtraction keeps a
    // quarter turn that rounding made slightly too long from being split in two, and the lower
    // bound of 1 keeps a tiny sweep from giving no curve.
    const int segments = std::max(1, int(std::ceil(std::fabs(sweep) / kHalfPi - 1e-9)));
    const double step = sweep / segments;
    // Length of the control arms in radii, about 0.5523 for a quarter turn. It takes the sign of
    // step, so the same formulas below serve both directions.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a0 = startAngle;
    for (int i = 0; i < segments; ++i) {
        // The last end is computed from the whole sweep, so rounding in the repeated additions
        // does not shift the arc's end.
        const double a1 = (i == segments - 1) ? startAngle + sweep : a0 + step;
        const double c0 = std::cos(a0), s0 = std::sin(a0);
        const double c1 = std::cos(a1), s1 = std::sin(a1);
        AddCurveToPoint(x + radius * (c0 - k * s0), y + radius * (s0 + k * c0),
            x + radius * (c1 + k * s1), y + radius * (s1 - k * c1), x + radius * c1,
            y + radius * s1, m);
        a0 = a1;
    }
}

void Path::AddArcToPoint(
    double x1, double y1, double x2, double y2, double radius, const AffineTransform* m)
{
    if (!fHasCurrent)
        return;
    // The current point in the space of the arguments.
    const GPoint p0 = m ? m->Inverted().Map(fCurrent) : fCurrent;
    const double ux = p0.x - x1, uy = p0.y - y1;
    const double vx = x2 - x1, vy = y2 - y1;
    const double ul = std::hypot(ux, uy), vl = std::hypot(vx, vy);
    const double cross = ux * vy - uy * vx;
    // The cross product is ul · vl · sin θ, so comparing it with the product of the lengths tests
    // the angle alone, whatever the scale. Coinciding points are caught first, which keeps the
    // divisions below from dividing by 0.
    if (!(radius > 0) || ul == 0 || vl == 0 || std::fabs(cross) <= 1e-12 * ul * vl) {
        AddLineToPoint(x1, y1, m);
        return;
    }
    // θ is the angle at the corner between the two lines.
    const double cosTheta = std::clamp((ux * vx + uy * vy) / (ul * vl), -1.0, 1.0);
    const double theta = std::acos(cosTheta);
    // Distance from the corner to each tangent point. Coming from (0, 0) with the corner at (10,
    // 0), the end at (10, 10) and radius 2, θ is a right angle and t is 2: the tangent points are
    // (8, 0) and (10, 2), the centre is (8, 2) and the sweep is a quarter turn with increasing
    // angles.
    const double t = radius / std::tan(theta / 2);
    const GPoint t1 {x1 + ux / ul * t, y1 + uy / ul * t};
    const GPoint t2 {x1 + vx / vl * t, y1 + vy / vl * t};
    // The sum of the two unit vectors points along the bisector, on which the centre lies.
    const double bx = ux / ul + vx / vl, by = uy / ul + vy / vl;
    const double bl = std::hypot(bx, by);
    const double dist = radius / std::sin(theta / 2);
    const GPoint centre {x1 + bx / bl * dist, y1 + by / bl * dist};
    const double a1 = std::atan2(t1.y - centre.y, t1.x - centre.x);
    const double a2 = std::atan2(t2.y - centre.y, t2.x - centre.x);
    // The short way round from the first tangent point to the second.
    double sweep = a2 - a1;
    while (sweep > std::numbers::pi)
        sweep -= kTwoPi;
    while (sweep < -std::numbers::pi)
        sweep += kTwoPi;
    AddLineToPoint(t1.x, t1.y, m);
    // The flag has to agree with the sign of the sweep, or AddArc would take the long way round.
    AddArc(centre.x, centre.y, radius, a1, a1 + sweep, sweep < 0, m);
}

void Path::AddPath(const Path& other, const AffineTransform* m)
{
    for (const PathElement& e : other.fElements) {
        const GPoint* p = e.points;
        switch (e.type) {
        case PathElementType::MoveToPoint:
            MoveToPoint(p[0].x, p[0].y, m);
            break;
        case PathElementType::AddLineToPoint:
            AddLineToPoint(p[0].x, p[0].y, m);
            break;
        case PathElementType::AddQuadCurveToPoint:
            AddQuadCurveToPoint(p[0].x, p[0].y, p[1].x, p[1].y, m);
            break;
        case PathElementType::AddCurveToPoint:
            AddCurveToPoint(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, m);
            break;
        case PathElementType::CloseSubpath:
            CloseSubpath();
            break;
        }
    }
}

void Path::AddQPainterPath(const QPainterPath& path, const AffineTransform* m)
{
    // Qt closes a subpath with a line back to its start: that line becomes the close.
    GPoint start;
    // Closes the subpath just copied if it came back to its start. It must run before start is
    // replaced, hence at each move and once more after the loop for the last subpath.
    auto closeIfReturned = [&] {
        if (!fHasCurrent || fNeedsMove || fElements.empty())
            return;
        const GPoint mapped = m ? m->Map(start) : start;
        PathElement& last = fElements.back();
        if (last.type == PathElementType::AddLineToPoint && last.points[0] == mapped
            && fElements.size() >= 2) {
            // A square that Qt holds as a move and four lines becomes a move, three lines and a
            // close. CloseSubpath then corrects the current point, which still belongs to the
            // removed line, and marks the hit test copy stale.
            fElements.pop_back();
            CloseSubpath();
        } else if (fCurrent == mapped && last.type != PathElementType::MoveToPoint) {
            // A curve that ends at the start, as in an ellipse, must stay; the close is added
            // after it.
            CloseSubpath();
        }
    };
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            closeIfReturned();
            start = {e.x, e.y};
            MoveToPoint(e.x, e.y, m);
            break;
        case QPainterPath::LineToElement:
            AddLineToPoint(e.x, e.y, m);
            break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic as this element followed by two data elements holding the second
            // control and the end. All three are used here and the two data elements are skipped.
            if (i + 2 < n) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                AddCurveToPoint(e.x, e.y, c2.x, c2.y, end.x, end.y, m);
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    closeIfReturned();
}

GRect Path::GetBoundingBox() const
{
    bool any = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const PathElement& e : fElements) {
        for (int i = 0; i < e.PointCount(); ++i) {
            const GPoint& p = e.points[i];
            // The first point sets all four limits; starting from the zeros would pull the origin
            // into every box.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            } else {
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool Path::ContainsPoint(const GPoint& p, bool evenOdd, const AffineTransform* m) const
{
    if (fElements.empty())
        return false;
    if (!fContainsCacheValid) {
        ToQPainterPath(fContainsCache);
        fContainsCacheValid = true;
    }
    // The transform applies to the path, so the point is taken back by its inverse; the cached
    // copy then serves any transform.
    const GPoint q = m ? m->Inverted().Map(p) : p;
    // Set on each call because the one cached copy serves both rules.
    fContainsCache.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    return fContainsCache.contains(QPointF(q.x, q.y));
}

void Path::ToQPainterPath(QPainterPath& out, const AffineTransform* m) const
{
    out.clear();
    // Three Qt elements for each of ours, as a cubic takes three and Qt turns a quadratic curve
    // into a cubic.
    out.reserve(int(fElements.size()) * 3);
    for (const PathElement& e : fElements) {
        GPoint p[3];
        for (int i = 0; i < e.PointCount(); ++i)
            p[i] = m ? m->Map(e.points[i]) : e.points[i];
        switch (e.type) {
        case PathElementType::MoveToPoint:
            out.moveTo(p[0].x, p[0].y);
            break;
        case PathElementType::AddLineToPoint:
            out.lineTo(p[0].x, p[0].y);
            break;
        case PathElementType::AddQuadCurveToPoint:
            out.quadTo(p[0].x, p[0].y, p[1].x, p[1].y);
            break;
        case PathElementType::AddCurveToPoint:
            out.cubicTo(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
            break;
        case PathElementType::CloseSubpath:
            out.closeSubpath();
            break;
        }
    }
}

QPainterPath Path::ToQPainterPath() const
{
    QPainterPath out;
    ToQPainterPath(out);
    return out;
}
