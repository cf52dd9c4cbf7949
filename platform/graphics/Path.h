#pragma once

#include "platform/graphics/AffineTransform.h"

#include <QPainterPath>

#include <cstdint>
#include <vector>

enum class PathElementType : uint8_t {
    MoveToPoint,
    AddLineToPoint,
    AddQuadCurveToPoint,
    AddCurveToPoint,
    CloseSubpath,
};

// One element; a move or a line uses points[0], a quadratic curve points[0..1] (control,
// end), a cubic curve points[0..2] (two controls, end), a close none.
struct PathElement {
    PathElementType type = PathElementType::MoveToPoint;
    GPoint points[3];

    int PointCount() const;
    friend bool operator==(const PathElement& l, const PathElement& r);
};

// A mutable path. Every operation may take a transform that maps its points before they are
// added. A line, curve or close without a current point is ignored; a line or curve after a
// close starts a new subpath at the closed one's start. Points that are not finite are
// dropped. Arcs follow point = centre + r (cos θ, sin θ) in the space of their arguments, the
// clockwise flag meaning decreasing θ, and are added as cubic Béziers.
class Path {
public:
    Path() = default;

    bool IsEmpty() const { return fElements.empty(); }
    bool HasCurrentPoint() const { return fHasCurrent; }
    // The current point, or (0, 0) when there is none.
    GPoint GetCurrentPoint() const { return fHasCurrent ? fCurrent : GPoint {}; }
    const std::vector<PathElement>& Elements() const { return fElements; }
    std::size_t ElementCount() const { return fElements.size(); }

    // Empties the path and keeps its storage.
    void Clear();

    void MoveToPoint(double x, double y, const AffineTransform* m = nullptr);
    void AddLineToPoint(double x, double y, const AffineTransform* m = nullptr);
    void AddQuadCurveToPoint(
        double cx, double cy, double x, double y, const AffineTransform* m = nullptr);
    void AddCurveToPoint(double c1x, double c1y, double c2x, double c2y, double x, double y,
        const AffineTransform* m = nullptr);
    void CloseSubpath();
    void AddRect(const GRect& rect, const AffineTransform* m = nullptr);
    void AddEllipseInRect(const GRect& rect, const AffineTransform* m = nullptr);
    void AddArc(double x, double y, double radius, double startAngle, double endAngle,
        bool clockwise, const AffineTransform* m = nullptr);
    // The arc of the given radius tangent to the lines from the current point to (x1, y1) and
    // from there to (x2, y2); a line to (x1, y1) when the three points are in line or the
    // radius is 0.
    void AddArcToPoint(double x1, double y1, double x2, double y2, double radius,
        const AffineTransform* m = nullptr);
    void AddPath(const Path& other, const AffineTransform* m = nullptr);
    // Appends the elements of a Qt path (closing the subpaths that end where they began).
    void AddQPainterPath(const QPainterPath& path, const AffineTransform* m = nullptr);

    // Bounding box of all points, control points included; the zero rectangle when empty.
    GRect GetBoundingBox() const;
    // Whether the point lies inside by the even-odd or the non-zero rule; open subpaths
    // count as closed.
    bool ContainsPoint(const GPoint& p, bool evenOdd, const AffineTransform* m = nullptr) const;

    // Writes the path into out (cleared first), mapping the points by m when given.
    void ToQPainterPath(QPainterPath& out, const AffineTransform* m = nullptr) const;
    QPainterPath ToQPainterPath() const;

    friend bool operator==(const Path& l, const Path& r) { return l.fElements == r.fElements; }

private:
    bool BeginSegment();
    void Append(PathElementType type, const GPoint* points, int count);

    std::vector<PathElement> fElements;
    GPoint fCurrent;
    GPoint fSubpathStart;
    bool fHasCurrent = false;
    bool fNeedsMove = false; // the last subpath was closed
    mutable QPainterPath fContainsCache;
    mutable bool fContainsCacheValid = false;
};
