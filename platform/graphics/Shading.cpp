/*
 * Holds axial and radial gradients as a table of colours sampled once from a colour function. Both
 * Create methods fill a Data and pass it to Make, which refuses what it can't sample, builds the
 * stops and then freezes the data behind a shared pointer to const. A refused shading has no data,
 * and the getters answer with defaults for it. ColorAt reads the table, so the function isn't
 * called again after creation.
 */
#include "platform/graphics/Shading.h"

#include <algorithm>
#include <cmath>

struct Shading::Data {
    Kind kind = Kind::Axial;
    ColorSpace space;
    GPoint start;
    GPoint end;
    double startRadius = 0;
    double endRadius = 0;
    bool extendStart = false;
    bool extendEnd = false;
    QGradientStops stops;
};

namespace {

// ColorAt relies on the table having exactly this many stops.
constexpr int kSamples = 256;

// Non-finite values become 0, as std::clamp would pass NaN through.
double Clamp01(double v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

} // namespace

Shading Shading::Make(Data&& data, const Function& function)
{
    const bool gray = data.space.GetModel() == ColorSpace::Model::Monochrome;
    // Without a function, or with a model other than monochrome or RGB, the result is an empty
    // shading.
    if (!function || (!gray && data.space.GetModel() != ColorSpace::Model::RGB))
        return {};
    data.stops.reserve(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        // Dividing by 255 puts the first stop at exactly 0 and the last at exactly 1.
        const double t = double(i) / (kSamples - 1);
        // Alpha starts at 1, so a function that writes only the colour gives an opaque stop.
        double out[4] = {0, 0, 0, 1};
        if (gray) {
            // A monochrome function writes grey and alpha; the grey is then repeated for red,
            // green and blue.
            double g[2] = {0, 1};
            function(t, g);
            out[0] = out[1] = out[2] = g[0];
            out[3] = g[1];
        } else {
            function(t, out);
        }
        data.stops.push_back({t,
            QColor::fromRgbF(float(Clamp01(out[0])), float(Clamp01(out[1])), float(Clamp01(out[2])),
                float(Clamp01(out[3])))});
    }
    Shading shading;
    shading.fData = std::make_shared<const Data>(std::move(data));
    return shading;
}

Shading Shading::CreateAxial(const ColorSpace& space, const GPoint& start, const GPoint& end,
    const Function& function, bool extendStart, bool extendEnd)
{
    Data data;
    data.kind = Kind::Axial;
    data.space = space;
    data.start = start;
    data.end = end;
    data.extendStart = extendStart;
    data.extendEnd = extendEnd;
    return Make(std::move(data), function);
}

Shading Shading::CreateRadial(const ColorSpace& space, const GPoint& startCentre,
    double startRadius, const GPoint& endCentre, double endRadius, const Function& function,
    bool extendStart, bool extendEnd)
{
    Data data;
    data.kind = Kind::Radial;
    data.space = space;
    data.start = startCentre;
    data.end = endCentre;
    // A negative or non-finite radius becomes 0, so -3 gives a circle shrunk to its centre.
    data.startRadius = std::isfinite(startRadius) ? std::max(0.0, startRadius) : 0.0;
    data.endRadius = std::isfinite(endRadius) ? std::max(0.0, endRadius) : 0.0;
    data.extendStart = extendStart;
    data.extendEnd = extendEnd;
    return Make(std::move(data), function);
}

Shading::Kind Shading::GetKind() const
{
    // An empty shading also reports Axial, so the kind alone doesn't tell the two apart.
    return fData ? fData->kind : Kind::Axial;
}

ColorSpace Shading::GetColorSpace() const
{
    return fData ? fData->space : ColorSpace();
}

GPoint Shading::GetStartPoint() const
{
    return fData ? fData->start : GPoint {};
}

GPoint Shading::GetEndPoint() const
{
    return fData ? fData->end : GPoint {};
}

double Shading::GetStartRadius() const
{
    return fData ? fData->startRadius : 0;
}

double Shading::GetEndRadius() const
{
    return fData ? fData->endRadius : 0;
}

bool Shading::GetExtendStart() const
{
    return fData && fData->extendStart;
}

bool Shading::GetExtendEnd() const
{
    return fData && fData->extendEnd;
}

const QGradientStops& Shading::GetStops() const
{
    // Static, so that the reference returned for an empty shading stays valid.
    static const QGradientStops none;
    return fData ? fData->stops : none;
}

QColor Shading::ColorAt(double t) const
{
    if (!fData || fData->stops.isEmpty())
        return {};
    // Scales t to a position in the table: 0.5 gives 127.5, halfway between stops 127 and 128.
    const double u = Clamp01(t) * (kSamples - 1);
    // Capped so that i + 1 exists. At t = 1, u is 255, i is 254 and f is 1, which gives the last
    // stop exactly.
    const int i = std::min(int(u), kSamples - 2);
    const double f = u - i;
    const QColor a = fData->stops[i].second, b = fData->stops[i + 1].second;
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f),
        float(a.greenF() + (b.greenF() - a.greenF()) * f),
        float(a.blueF() + (b.blueF() - a.blueF()) * f),
        float(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
}
