/*
 * Keeps one process-wide factor, settled by the first read or by a setter, and multiplies each
 * animation length by it.
 */
#include "platform/appkit/AnimationTiming.h"

#include <QGuiApplication>

#include <cmath>
#include <optional>

namespace {

std::optional<double>& animationScale()
{
    static std::optional<double> scale;
    return scale;
}

} // namespace

double AnimationTiming::scale()
{
    std::optional<double>& value = animationScale();
    // The platform is asked once at most; a scale set earlier keeps it from being asked at all.
    if (!value)
        value = QGuiApplication::platformName() == QLatin1String("offscreen") ? 0.0 : 1.0;
    return *value;
}

void AnimationTiming::setScale(double scale)
{
    animationScale() = scale < 0 ? 0 : scale;
}

double AnimationTiming::duration(double seconds)
{
    return seconds > 0 ? seconds * scale() : 0;
}

int AnimationTiming::milliseconds(double seconds)
{
    // Rounds to the nearest: 0.0126 s at scale 1 gives 13 ms, where truncation would give 12.
    return int(std::lround(duration(seconds) * 1000.0));
}
