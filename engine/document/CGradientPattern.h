#pragma once

#include "engine/imaging/CGenericPattern.h"

#include <cstdint>

// One colour stop: red, green, blue and alpha from 0 to 1, and the position along the
// gradient from 0 to 1.
struct GradientStop {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;
    float position = 0;
};

// A linear or radial colour gradient over the painted box.
class CGradientPattern : public CGenericPattern {
public:
    // The kind's low byte is kept: 0 radial, anything else linear.
    CGradientPattern(int kind, const TDynamicArray<GradientStop>& stops, float angle,
        double centerX, double centerY);
    CGradientPattern(const CGradientPattern& other);
    ~CGradientPattern() override;

    CGradientPattern& operator=(const CGradientPattern&) = delete;

    uint32_t GetID() const override { return kGradientPatternID; }
    // Length 32 + 20 x stops, kind, angle, linear (0 or 1), centre x and y, then the stops.
    void WriteObjectToStream(LStream& stream) const override;
    // Stop positions take no part.
    bool IsEqual(const CGenericPattern& other) const override;
    void DrawFillPattern(IS* is, const CQVector& phase, bool stroke, bool evenOdd,
        const CQLShape* shape, const CQTransform* transform) override;
    float GetAngle() const override { return fAngle; }

    bool IsLinear() const { return fLinear != 0; }
    // The colour and alpha at t, the stops taken in list order with their positions
    // ascending; nothing to evaluate without stops.
    void Evaluate(double t, double out[4]) const;
    // The distance from the centre to the farthest corner of a box of that size.
    double RadiusForBox(double width, double height) const;

    float fAngle = 0; // degrees, the direction of a linear gradient
    int32_t fLinear = 1;
    TDynamicArray<GradientStop> fStops;
    double fCenterX = 0.5; // fractions of the box's width and height
    double fCenterY = 0.5;
};
