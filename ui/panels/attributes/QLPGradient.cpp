/*
 * Converts gradients between the panels' form and the engine's CGradientPattern and compares them
 * for equality. Both directions go stop by stop in list order, without sorting or clamping, and
 * equality depends on that order too. The centre mappings in the two converters are inverses, so a
 * change to one needs the same change in the other.
 */
#include "ui/panels/attributes/QLPGradient.h"

#include "engine/document/CGradientPattern.h"

QLPGradientElement::QLPGradientElement(double position, const QColor& color, double alpha)
    : fPosition(position)
    , fColor(color)
    , fAlpha(alpha)
{
}

bool QLPGradientElement::isEqualToElement(const QLPGradientElement& other) const
{
    // Nothing is rounded here: a position of 0.1 differs from its own value after
    // makeGradientPattern has narrowed it to float.
    return fPosition == other.fPosition && fAlpha == other.fAlpha
        && fColor.spec() == other.fColor.spec() && fColor == other.fColor;
}

bool QLPGradient::isEqualToGradientObject(const QLPGradient& other) const
{
    if (fLinear != other.fLinear || fLinearAngle != other.fLinearAngle
        || fRadialCenter != other.fRadialCenter || fElements.size() != other.fElements.size())
        return false;
    for (size_t i = 0; i < fElements.size(); ++i) {
        if (!fElements[i].isEqualToElement(other.fElements[i]))
            return false;
    }
    return true;
}

std::unique_ptr<QLPGradient> QLPGradient::gradientFromGradientPattern(const CGradientPattern& pattern)
{
    auto gradient = std::make_unique<QLPGradient>();
    gradient->fLinear = pattern.IsLinear();
    // Rescales the centre and flips y: an engine centre of (0.75, 0.25) becomes (0.5, 0.5), and
    // makeGradientPattern takes it back as 1.5 / 2 = 0.75 and 0.5 / 2 = 0.25.
    gradient->fRadialCenter = QPointF(2 * pattern.fCenterX - 1, 1 - 2 * pattern.fCenterY);
    gradient->fLinearAngle = pattern.fAngle;
    for (const GradientStop& stop : pattern.fStops)
        gradient->fElements.emplace_back(
            stop.position, QColor::fromRgbF(stop.red, stop.green, stop.blue, 1.0f), stop.alpha);
    return gradient;
}

std::unique_ptr<CGradientPattern> QLPGradient::makeGradientPattern() const
{
    TDynamicArray<GradientStop> stops;
    for (const QLPGradientElement& e : fElements) {
        GradientStop stop;
        stop.red = e.color().redF();
        stop.green = e.color().greenF();
        stop.blue = e.color().blueF();
        stop.alpha = float(e.alpha());
        stop.position = float(e.position());
        stops.Append(stop);
    }
    return std::make_unique<CGradientPattern>(fLinear ? 1 : 0, stops, float(fLinearAngle),
        (fRadialCenter.x() + 1) / 2, (1 - fRadialCenter.y()) / 2);
}
