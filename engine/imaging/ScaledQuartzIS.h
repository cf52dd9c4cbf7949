/*
 * Overrides the path-building calls so that callers can keep to unscaled coordinates, and leaves
 * stroking, filling, state and transforms to the base. Each override scales its input as it
 * arrives.
 */
#pragma once

#include "engine/imaging/QuartzIS.h"

// A Quartz imaging system that multiplies every path coordinate by one scale before snapping.
// Transforms, line widths, dashes and clip rectangles are not scaled.
class ScaledQuartzIS : public QuartzIS {
public:
    ScaledQuartzIS(GraphicsContext& context, float scale);

    float GetScale() override;
    void MoveTo(float x, float y) override;
    void MoveTo(const GPoint& p) override;
    void LineTo(float x, float y) override;
    void LineTo(const GPoint& p) override;
    void AddArc(int clockwise, float cx, float cy, float radius, float start, float end) override;
    void AddArc(
        const GPoint& centre, int clockwise, float radius, float start, float end) override;
    void AddArcRadians(
        int clockwise, float cx, float cy, float radius, float start, float end) override;
    void AddArcRadians(
        const GPoint& centre, int clockwise, float radius, float start, float end) override;
    void AddArcToPoint(float x1, float y1, float x2, float y2, float radius) override;
    void AddArcToPoint(const GPoint& p1, const GPoint& p2, float radius) override;
    void CurveTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override;
    void CurveTo(const GPoint& c1, const GPoint& c2, const GPoint& end) override;
    void AddRect(const GRect& r) override;
    void AddEllipseInRect(const GRect& r) override;

    virtual float GetQuartzScale();
    // Acts on coordinates passed from then on; points already handed to the context stay where
    // they were put.
    virtual void SetQuartzScale(float scale);

private:
    // Not const, because the SnapCoordinate it calls is not.
    GRect ScaledRect(const GRect& r);

    // Change it only together with the base's path scale, as SetQuartzScale does, or lines and
    // curves of one shape come out at different sizes.
    float fQuartzScale;
};
