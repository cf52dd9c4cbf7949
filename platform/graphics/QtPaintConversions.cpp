/*
 * Turns the drawing state's caps, joins, blend modes, dashes and colours into values that QPainter
 * and QPen take. The functions keep no state and don't call one another, so they can be used in
 * any order. The enumeration switches fall through to a default after the switch, and the dash and
 * colour conversions bring negative and non-finite numbers into range before Qt sees them.
 */
#include "platform/graphics/QtPaintConversions.h"

#include <algorithm>
#include <cmath>

Qt::PenCapStyle ToQtCap(LineCap cap)
{
    switch (cap) {
    case LineCap::Round:
        return Qt::RoundCap;
    case LineCap::Square:
        return Qt::SquareCap;
    case LineCap::Butt:
        // Leaves the switch instead of returning, so a value outside the enumeration gets the flat
        // cap too.
        break;
    }
    return Qt::FlatCap;
}

Qt::PenJoinStyle ToQtJoin(LineJoin join)
{
    switch (join) {
    case LineJoin::Round:
        return Qt::RoundJoin;
    case LineJoin::Bevel:
        return Qt::BevelJoin;
    case LineJoin::Miter:
        break;
    }
    return Qt::SvgMiterJoin;
}

QPainter::CompositionMode ToQtCompositionMode(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Multiply:
        return QPainter::CompositionMode_Multiply;
    case BlendMode::Screen:
        return QPainter::CompositionMode_Screen;
    case BlendMode::Overlay:
        return QPainter::CompositionMode_Overlay;
    case BlendMode::Darken:
        return QPainter::CompositionMode_Darken;
    case BlendMode::Lighten:
        return QPainter::CompositionMode_Lighten;
    case BlendMode::ColorDodge:
        return QPainter::CompositionMode_ColorDodge;
    case BlendMode::ColorBurn:
        return QPainter::CompositionMode_ColorBurn;
    case BlendMode::SoftLight:
        return QPainter::CompositionMode_SoftLight;
    case BlendMode::HardLight:
        return QPainter::CompositionMode_HardLight;
    case BlendMode::Difference:
        return QPainter::CompositionMode_Difference;
    case BlendMode::Exclusion:
        return QPainter::CompositionMode_Exclusion;
    case BlendMode::Clear:
        return QPainter::CompositionMode_Clear;
    case BlendMode::Copy:
        // Source replaces the destination, alpha included, where SourceOver would let it show
        // through a translucent colour.
        return QPainter::CompositionMode_Source;
    case BlendMode::SourceIn:
        return QPainter::CompositionMode_SourceIn;
    case BlendMode::SourceOut:
        return QPainter::CompositionMode_SourceOut;
    case BlendMode::SourceAtop:
        return QPainter::CompositionMode_SourceAtop;
    case BlendMode::DestinationOver:
        return QPainter::CompositionMode_DestinationOver;
    case BlendMode::DestinationIn:
        return QPainter::CompositionMode_DestinationIn;
    case BlendMode::DestinationOut:
        return QPainter::CompositionMode_DestinationOut;
    case BlendMode::DestinationAtop:
        return QPainter::CompositionMode_DestinationAtop;
    case BlendMode::XOR:
        return QPainter::CompositionMode_Xor;
    case BlendMode::PlusLighter:
        return QPainter::CompositionMode_Plus;
    case BlendMode::Normal:
    case BlendMode::Hue:
    case BlendMode::Saturation:
    case BlendMode::Color:
    case BlendMode::Luminosity:
    case BlendMode::PlusDarker:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

QList<qreal> ToQtDashPattern(const DashPattern& dash, double unit)
{
    QList<qreal> pattern;
    const std::size_t n = dash.Count();
    // Written as !(unit > 0) so that a NaN unit is refused along with zero and negative ones. The
    // divisions below then have a positive, finite divisor.
    if (n == 0 || !(unit > 0) || !std::isfinite(unit))
        return pattern;
    const double* lengths = dash.Lengths();
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += std::isfinite(lengths[i]) ? std::max(0.0, lengths[i]) : 0.0;
    // Lengths that are all zero, negative or non-finite add up to 0 and give a solid line, as does
    // a sum that overflows.
    if (!(sum > 0) || !std::isfinite(sum))
        return pattern;
    // QPen wants an even number of entries, dash then gap. {3} becomes {3, 3} and {1, 2, 3}
    // becomes {1, 2, 3, 1, 2, 3}, with i % n wrapping round.
    const std::size_t total = (n % 2) ? 2 * n : n;
    pattern.reserve(qsizetype(total));
    // The floor scales with the pattern: {4, 0} with a unit of 2 has sum 4, so tiny is 2e-9 and
    // the result {2, 2e-9}.
    const double tiny = sum / unit * 1e-9;
    for (std::size_t i = 0; i < total; ++i) {
        const double v = lengths[i % n];
        const double len = std::isfinite(v) ? std::max(0.0, v) / unit : 0.0;
        pattern.push_back(std::max(len, tiny));
    }
    return pattern;
}

QColor ToQColor(const std::array<double, 4>& rgba)
{
    // std::clamp lets NaN through, hence the test before it. Infinity of either sign becomes 0,
    // while 1.7 becomes 1.
    auto c = [](double v) { return float(std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0); };
    return QColor::fromRgbF(c(rgba[0]), c(rgba[1]), c(rgba[2]), c(rgba[3]));
}
