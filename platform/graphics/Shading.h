#pragma once

#include "platform/graphics/ColorSpace.h"
#include "platform/graphics/GraphicsGeometry.h"

#include <QGradientStops>

#include <functional>
#include <memory>

// An axial or radial shading. The function maps t in 0...1 to the components of a colour in
// the colour space followed by an alpha (four values for RGB, two for grey); values are
// clamped to 0...1. It is sampled when the shading is made. An axial shading runs from start
// (t = 0) to end (t = 1) across the lines perpendicular to them; a radial one through the
// circles between (startCentre, startRadius) and (endCentre, endRadius). The extend flags
// paint beyond either end with the end colour. Points are in the user space current when the
// shading is drawn.
class Shading {
public:
    enum class Kind { Axial, Radial };
    using Function = std::function<void(double t, double* components)>;

    Shading() = default; // no shading

    static Shading CreateAxial(const ColorSpace& space, const GPoint& start, const GPoint& end,
        const Function& function, bool extendStart, bool extendEnd);
    static Shading CreateRadial(const ColorSpace& space, const GPoint& startCentre,
        double startRadius, const GPoint& endCentre, double endRadius, const Function& function,
        bool extendStart, bool extendEnd);

    bool IsNull() const { return !fData; }
    Kind GetKind() const;
    ColorSpace GetColorSpace() const;
    GPoint GetStartPoint() const;
    GPoint GetEndPoint() const;
    double GetStartRadius() const;
    double GetEndRadius() const;
    bool GetExtendStart() const;
    bool GetExtendEnd() const;

    // The sampled colours as stops from 0 to 1.
    const QGradientStops& GetStops() const;
    // The sampled colour at t (clamped to 0...1), as non-premultiplied RGBA.
    QColor ColorAt(double t) const;

    bool operator==(const Shading& other) const { return fData == other.fData; }

private:
    struct Data;
    static Shading Make(Data&& data, const Function& function);
    std::shared_ptr<const Data> fData;
};
