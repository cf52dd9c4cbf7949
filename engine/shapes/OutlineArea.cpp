#include "engine/shapes/OutlineArea.h"

#include "engine/imaging/ZoomedImageIS.h"
#include "engine/shapes/CQLShape.h"
#include "platform/graphics/BitmapGraphicsContext.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr double kLongestSide = 1000;
}

bool GetOutlineRaster(const CoordRect& r, std::size_t* columns, std::size_t* rows, double* zoom)
{
    const double w = double(r.right) - r.left;
    const double h = double(r.bottom) - r.top;
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0))
        return false;
    double s = 1;
    if (w >= h && w > kLongestSide)
        s = kLongestSide / w;
    else if (h >= w && h > kLongestSide)
        s = kLongestSide / h;
    const double across = std::ceil(w * s);
    const double down = std::ceil(h * s);
    if (!(across >= 1 && down >= 1 && across <= kLongestSide && down <= kLongestSide))
        return false;
    *columns = std::size_t(across);
    *rows = std::size_t(down);
    *zoom = s;
    return true;
}

double ComputeOutlineArea(CQLShape* shape)
{
    if (!shape)
        return 0;
    const CoordRect r = shape->ComputeExtents();
    std::size_t width = 0, height = 0;
    double s = 1;
    if (!GetOutlineRaster(r, &width, &height, &s))
        return 0;
    const double w = double(r.right) - r.left;
    const double h = double(r.bottom) - r.top;
    auto bitmap = BitmapGraphicsContext::Create(nullptr, width, height, 8, width,
        ColorSpace::CreateDeviceGray(), MakeBitmapInfo(ImageAlphaInfo::None));
    if (!bitmap)
        return 0;
    bitmap->SetShouldAntialias(false);
    bitmap->SetRGBFillColor(1, 1, 1, 1);
    bitmap->FillRect(GRect {0, 0, double(width), double(height)});
    bitmap->TranslateCTM(-r.left * s, -r.top * s);

    const GRect imageRect {0, 0, double(width), double(height)};
    ZoomedImageIS is(*bitmap, imageRect, float(s), float(s));
    is.SetShouldAntialias(false);
    BezierPathOptions options;
    shape->AddOutlineToRegion(&is, &options);
    is.SetFillColor(0, 0, 0, 1);
    is.FillPath();

    const auto* bytes = static_cast<const uint8_t*>(bitmap->GetData());
    const std::size_t total = width * height;
    std::size_t black = 0;
    for (std::size_t i = 0; i < total; ++i)
        black += bytes[i] == 0;
    return double(black) / double(total) * (w * h);
}
