#pragma once

#include "engine/imaging/IS.h"
#include "platform/graphics/Path.h"

#include <memory>

// Draws nothing: records the path a shape builds and answers whether a point lies inside it
// by the even-odd rule, and whether it lies at its edge.
class RegionBuilderIS : public IS {
public:
    RegionBuilderIS();
    ~RegionBuilderIS() override;

    void BeginPath() override;
    void ClosePath() override;
    void MoveTo(float x, float y) override;
    void MoveTo(const GPoint& p) override;
    void LineTo(float x, float y) override;
    void LineTo(const GPoint& p) override;
    // Angles in radians here.
    void AddArc(int clockwise, float cx, float cy, float radius, float start, float end) override;
    void AddArc(
        const GPoint& centre, int clockwise, float radius, float start, float end) override;
    void AddEllipticalArc(
        int clockwise, float cx, float cy, float rx, float ry, float start, float end) override;
    void AddArcToPoint(float x1, float y1, float x2, float y2, float radius) override;
    void AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius) override;
    void CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override;
    void CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end) override;
    void AddEllipseInRect(const GRect& r) override;

    // Inside by the even-odd rule; onEdge, when given, tells whether an inside point has a
    // neighbour 0.01 away that is outside.
    bool ContainsPoint(float x, float y, bool* onEdge = nullptr) const;

private:
    std::unique_ptr<Path> fPath;
};
