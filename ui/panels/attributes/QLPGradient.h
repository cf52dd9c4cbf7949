#pragma once

#include <QColor>
#include <QPointF>

#include <memory>
#include <vector>

class CGradientPattern;

// One stop of a gradient as the panels show it: the colour's alpha is kept apart in alpha.
class QLPGradientElement {
public:
    QLPGradientElement() = default;
    QLPGradientElement(double position, const QColor& color, double alpha);

    double position() const { return fPosition; }
    void setPosition(double position) { fPosition = position; }
    const QColor& color() const { return fColor; }
    void setColor(const QColor& color) { fColor = color; }
    double alpha() const { return fAlpha; }
    void setAlpha(double alpha) { fAlpha = alpha; }

    QLPGradientElement copy() const { return *this; }
    // Positions and alphas exactly equal and the colours equal in the same colour space.
    bool isEqualToElement(const QLPGradientElement& other) const;

private:
    double fPosition = 0;
    QColor fColor;
    double fAlpha = 1;
};

// A gradient as the panels show it. The radial centre runs from -1 to 1 on each axis
// (x = 2e - 1, y = 1 - 2e of the engine's 0 to 1 centre).
class QLPGradient {
public:
    std::vector<QLPGradientElement>& elements() { return fElements; }
    const std::vector<QLPGradientElement>& elements() const { return fElements; }
    void setElements(const std::vector<QLPGradientElement>& elements) { fElements = elements; }
    bool linear() const { return fLinear; }
    void setLinear(bool linear) { fLinear = linear; }
    double linearAngle() const { return fLinearAngle; }
    void setLinearAngle(double angle) { fLinearAngle = angle; }
    QPointF radialCenter() const { return fRadialCenter; }
    void setRadialCenter(const QPointF& center) { fRadialCenter = center; }

    std::unique_ptr<QLPGradient> copy() const { return std::make_unique<QLPGradient>(*this); }
    bool isEqualToGradientObject(const QLPGradient& other) const;

    static std::unique_ptr<QLPGradient> gradientFromGradientPattern(const CGradientPattern& pattern);
    // The engine form: components as they are, alpha and position from each stop.
    std::unique_ptr<CGradientPattern> makeGradientPattern() const;

private:
    std::vector<QLPGradientElement> fElements;
    bool fLinear = true;
    double fLinearAngle = 0;
    QPointF fRadialCenter;
};
