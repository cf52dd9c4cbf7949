/*
 * Derives one dots-per-inch value from the main screen's size in points and in millimetres, then
 * publishes it with that size in the shared launch values. Window placement elsewhere reads the
 * height stored here, so this must run first.
 */
#include "app/view/ScreenResolution.h"

#include "engine/dimensions/Units.h"
#include "platform/appkit/ScreenProvider.h"

#include <cmath>

namespace {

constexpr double kFallbackResolution = 98;

} // namespace

double ComputeScreenResolution(QSizeF deviceSize, QSizeF millimetres)
{
    const double inchWidth = millimetres.width() / 25.4;
    const double inchHeight = millimetres.height() / 25.4;
    // The floor rejects sizes from zero up to just under an inch, and isfinite rejects NaN and
    // infinity, so neither reaches the division.
    const bool hasWidth = std::floor(inchWidth) != 0 && std::isfinite(inchWidth);
    const bool hasHeight = std::floor(inchHeight) != 0 && std::isfinite(inchHeight);
    double horizontal = kFallbackResolution;
    double vertical = kFallbackResolution;
    if (hasWidth)
        horizontal = deviceSize.width() / inchWidth;
    if (hasHeight)
        vertical = deviceSize.height() / inchHeight;
    // With 1080 points over 254 mm and no width, vertical is 108 and horizontal copies it, giving
    // 108 rather than a mean with 98.
    if (!hasWidth && hasHeight)
        horizontal = vertical;
    if (!hasHeight && hasWidth)
        vertical = horizontal;
    return (horizontal + vertical) / 2;
}

void InitScreenResolutionUnits(const ScreenProvider& screen)
{
    const QSizeF size = screen.mainScreenSize();
    InitScreenResolutionUnits(ComputeScreenResolution(size, screen.mainScreenPhysicalSize()));
    LaunchScreenValues& values = GetLaunchScreenValues();
    values.MainScreenWidth = size.width();
    values.MainScreenHeight = size.height();
}
