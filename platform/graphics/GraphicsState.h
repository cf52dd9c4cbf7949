#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/ColorSpace.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/Pattern.h"

#include <QPainterPath>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

// Dash lengths in user units and the phase; no lengths draw solid. Short patterns are kept
// inline so that saving a state does not allocate.
class DashPattern {
public:
    void Set(double phase, const double* lengths, std::size_t count);
    double Phase() const { return fPhase; }
    std::size_t Count() const { return fCount; }
    const double* Lengths() const { return fSpill ? fSpill->data() : fInline.data(); }
    bool IsSolid() const { return fCount == 0; }
    friend bool operator==(const DashPattern& l, const DashPattern& r);

private:
    static constexpr std::size_t kInline = 16;
    double fPhase = 0;
    std::size_t fCount = 0;
    std::array<double, kInline> fInline {};
    std::shared_ptr<const std::vector<double>> fSpill;
};

// How fills or strokes are painted: a colour in the colour space, or a pattern.
struct Paint {
    ColorSpace colorSpace = ColorSpace::CreateDeviceRGB();
    // Red, green, blue and alpha, 0...1.
    std::array<double, 4> color {0, 0, 0, 1};
    Pattern pattern;
    double patternAlpha = 1;

    bool UsesPattern() const { return colorSpace.GetModel() == ColorSpace::Model::Pattern; }
};

// One step of the clip: the previous clip intersected with a path in device space.
struct ClipNode {
    std::shared_ptr<const ClipNode> parent;
    QPainterPath path;
};

// Everything SaveGState keeps; the current path is not part of it. The context saves the clip,
// the paints and the dash apart from the plain values: a new field belongs with one or the
// other (GraphicsContext::CopyPlainValues lists the plain ones).
struct GraphicsState {
    AffineTransform ctm;
    std::shared_ptr<const ClipNode> clip; // none: unclipped
    Paint fill;
    Paint stroke;
    double lineWidth = 1;
    LineCap lineCap = LineCap::Butt;
    LineJoin lineJoin = LineJoin::Miter;
    double miterLimit = 10;
    DashPattern dash;
    double alpha = 1;
    BlendMode blendMode = BlendMode::Normal;
    bool shouldAntialias = true;
    bool allowsAntialiasing = true;
    InterpolationQuality interpolationQuality = InterpolationQuality::Default;
    GSize patternPhase;

    bool Antialiased() const { return shouldAntialias && allowsAntialiasing; }
    // The line width in device units (the width grown by the transform's length scale).
    double DeviceLineWidth() const { return lineWidth * ctm.LengthScale(); }
};
