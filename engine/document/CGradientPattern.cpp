/*
 * Paints linear and radial colour gradients, compares them and writes them to a stream. Drawing
 * measures a box in the gradient's rotated coordinates, clips to the path or its stroked outline,
 * and paints a shading over the clip. The shading calls back into Evaluate for the colour at each
 * t, so the stops must stay unchanged while it is being drawn.
 */
#include "engine/document/CGradientPattern.h"

#include "engine/imaging/IS.h"
#include "engine/shapes/CQLShape.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// Angles are kept in degrees, while the rotation transform is given radians.
constexpr double kRadiansPerDegree = 0.01745329252;

void CopyComponents(const GradientStop& s, double out[4])
{
    out[0] = s.red;
    out[1] = s.green;
    out[2] = s.blue;
    out[3] = s.alpha;
}

} // namespace

// Only the low byte decides the kind: 256 becomes 0 and is radial, 257 becomes 1 and is linear.
CGradientPattern::CGradientPattern(
    int kind, const TDynamicArray<GradientStop>& stops, float angle, double centerX, double centerY)
    : fAngle(angle)
    , fLinear(int32_t(uint8_t(kind)))
    , fStops(stops)
    , fCenterX(centerX)
    , fCenterY(centerY)
{
}

CGradientPattern::CGradientPattern(const CGradientPattern& other)
    : CGenericPattern(other)
    , fAngle(other.fAngle)
    , fLinear(other.fLinear)
    , fStops(other.fStops)
    , fCenterX(other.fCenterX)
    , fCenterY(other.fCenterY)
{
}

CGradientPattern::~CGradientPattern() = default;

void CGradientPattern::WriteObjectToStream(LStream& stream) const
{
    // The 32 bytes are the length and the kind at 8 each plus four 4-byte fields, so the length
    // counts itself. Two stops give 32 + 40 = 72. The centre is narrowed from double to float.
    stream << uint64_t(32 + 20 * fStops.GetCount()) << uint64_t(kGradientPatternID) << fAngle
           << int32_t(fLinear != 0 ? 1 : 0) << float(fCenterX) << float(fCenterY);
    for (const GradientStop& s : fStops)
        stream << s.red << s.green << s.blue << s.alpha << s.position;
}

bool CGradientPattern::IsEqual(const CGenericPattern& other) const
{
    // The exact types must match, which makes the static_cast below valid.
    if (typeid(other) != typeid(*this))
        return false;
    const auto& o = static_cast<const CGradientPattern&>(other);
    // Written as a negated equality, so a NaN makes two patterns differ.
    if (!(fAngle == o.fAngle) || fLinear != o.fLinear || !(fCenterX == o.fCenterX)
        || !(fCenterY == o.fCenterY) || fStops.GetCount() != o.fStops.GetCount())
        return false;
    for (uint64_t i = 0; i < fStops.GetCount(); ++i) {
        const GradientStop& a = fStops[i];
        const GradientStop& b = o.fStops[i];
        if (!(a.red == b.red) || !(a.green == b.green) || !(a.blue == b.blue)
            || !(a.alpha == b.alpha))
            return false;
    }
    return true;
}

// Outside the stops the nearest end colour holds; without stops the result is transparent black.
// Between stops at 0.2 and 0.6, t = 0.3 gives (0.3 * c0 + 0.1 * c1) / 0.4, which is three quarters
// of the first colour.
void CGradientPattern::Evaluate(double t, double out[4]) const
{
    const uint64_t n = fStops.GetCount();
    if (n == 0) {
        out[0] = out[1] = out[2] = 0;
        out[3] = 0;
        return;
    }
    const GradientStop& first = fStops[0];
    const GradientStop& last = fStops[n - 1];
    if (t <= first.position) {
        CopyComponents(first, out);
        return;
    }
    if (t >= last.position) {
        CopyComponents(last, out);
        return;
    }
    uint64_t i = 0;
    // Stops at the last pair at the latest, so i + 1 stays a valid index. With stops at 0, 0.5 and
    // 1, t = 0.7 moves i to 1, while t = 0.5 stays in the first pair.
    while (i + 2 < n && !(t <= fStops[i + 1].position))
        ++i;
    const GradientStop& s0 = fStops[i];
    const GradientStop& s1 = fStops[i + 1];
    const double p0 = s0.position;
    const double p1 = s1.position;
    double c0[4];
    double c1[4];
    CopyComponents(s0, c0);
    CopyComponents(s1, c1);
    const double span = p1 - p0;
    // Two stops at one position have no span to divide by, so the later colour is taken.
    for (int k = 0; k < 4; ++k)
        out[k] = span > 0 ? ((p1 - t) * c0[k] + (t - p0) * c1[k]) / span : c1[k];
}

// The larger share on either side of the centre reaches the farthest corner: centre (0.5, 0.5) in
// an 80 x 60 box gives sides 40 and 30, radius 50.
double CGradientPattern::RadiusForBox(double width, double height) const
{
    const double rx = std::max(fCenterX, 1 - fCenterX) * width;
    const double ry = std::max(fCenterY, 1 - fCenterY) * height;
    return std::sqrt(rx * rx + ry * ry);
}

void CGradientPattern::DrawFillPattern(IS* is, const CQVector&, bool stroke, bool evenOdd,
    const CQLShape* shape, const CQTransform* transform)
{
    if (!is)
        return;
    double angle;
    GRect box;
    if (shape) {
        // The shape's own angle is taken off: a 90 degree gradient on a shape turned by 30 is
        // drawn at 60.
        angle = double(fAngle) - shape->fAngle;
        const CRect r = const_cast<CQLShape*>(shape)->GetRotatedBounds(is, fAngle);
        box = GRect {
            double(r.left), double(r.top), double(r.right) - r.left, double(r.bottom) - r.top};
    } else {
        angle = fAngle;
        // The rotation serves only to measure the path's box, so the state is restored straight
        // after.
        is->SaveState();
        is->Rotate(float(angle));
        box = is->GetPathBoundingBox();
        is->RestoreState();
    }

    AffineTransform base;
    if (transform)
        base = transform->Concat(is->GetCTM().Inverted());

    is->SaveState();
    // A shading fills the clip area, so a stroke must first become an outline that can be clipped
    // to.
    if (stroke)
        is->ReplacePathWithStrokedPath();
    if (evenOdd)
        is->EOClip();
    else
        is->Clip();

    if (fStops.GetCount() != 0) {
        const AffineTransform m = AffineTransform::Rotation(angle * kRadiansPerDegree).Concat(base);
        const Shading::Function function = [this](double t, double* out) { Evaluate(t, out); };
        const ColorSpace rgb = ColorSpace::CreateDeviceRGB();
        Shading shading;
        if (IsLinear()) {
            // The axis starts at the box's origin and runs along its height, both mapped through
            // m.
            const GPoint p = m.Map(box.x, box.y);
            const GSize d = m.MapSize(GSize {0, box.height});
            shading = Shading::CreateAxial(
                rgb, p, GPoint {p.x + d.width, p.y + d.height}, function, true, true);
        } else {
            const GPoint c = m.Map(box.x + fCenterX * box.width, box.y + fCenterY * box.height);
            // The circle starts at the full radius and ends at 0, so the first stop lies on the
            // outside and the last at the centre.
            shading = Shading::CreateRadial(
                rgb, c, RadiusForBox(box.width, box.height), c, 0, function, true, true);
        }
        is->DrawShading(shading);
    }
    is->RestoreState();
}
