#include "engine/shapes/OutlineArea.h"

#include "engine/imaging/ZoomedImageIS.h"
#include "engine/shapes/CQLShape.h"
#include "platform/graphics/BitmapGraphicsContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {
constexpr double kLongestSide = 1000;

// Edges of one run of a long ring, and the ring length left as it is.
constexpr std::size_t kRun = 8;
constexpr std::size_t kShortRing = 32;

// Adds the closed ring of points with the same fill: runs of its edges, each closed by a chord,
// then the ring of the chords' ends, whose edges cancel the chords. The runs go in bit-reversed
// order: the scan converter inserts each row's crossings into a search tree that crossings in
// order of x along a long outline degrade into a list.
void AddRing(const std::vector<GPoint>& ring, Path& out)
{
    const std::size_t n = ring.size();
    if (n <= kShortRing) {
        out.MoveToPoint(ring[0].x, ring[0].y);
        for (std::size_t i = 1; i < n; ++i)
            out.AddLineToPoint(ring[i].x, ring[i].y);
        out.CloseSubpath();
        return;
    }
    const std::size_t runs = (n + kRun - 1) / kRun;
    int bits = 0;
    while ((std::size_t(1) << bits) < runs)
        ++bits;
    for (std::size_t k = 0; k < (std::size_t(1) << bits); ++k) {
        std::size_t r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((k >> b) & 1) << (bits - 1 - b);
        if (r >= runs)
            continue;
        const std::size_t first = r * kRun;
        const std::size_t last = std::min(first + kRun, n);
        out.MoveToPoint(ring[first].x, ring[first].y);
        for (std::size_t i = first + 1; i <= last; ++i)
            out.AddLineToPoint(ring[i % n].x, ring[i % n].y);
        out.CloseSubpath();
    }
    std::vector<GPoint> chords;
    chords.reserve(runs);
    for (std::size_t r = 0; r < runs; ++r)
        chords.push_back(ring[r * kRun]);
    AddRing(chords, out);
}

// Into out, the path with the same fill, its long subpaths of lines split as AddRing does;
// false when the path has curves or no long subpath.
bool SplitLongRings(const Path& path, Path& out)
{
    const auto& elements = path.Elements();
    bool split = false;
    std::vector<GPoint> ring;
    std::size_t i = 0;
    while (i < elements.size()) {
        if (elements[i].type != PathElementType::MoveToPoint)
            return false;
        ring.assign(1, elements[i].points[0]);
        std::size_t j = i + 1;
        while (j < elements.size() && elements[j].type == PathElementType::AddLineToPoint)
            ring.push_back(elements[j++].points[0]);
        if (j < elements.size() && elements[j].type == PathElementType::CloseSubpath)
            ++j;
        else if (j < elements.size() && elements[j].type != PathElementType::MoveToPoint)
            return false;
        split = split || ring.size() > kShortRing;
        AddRing(ring, out);
        i = j;
    }
    return split;
}
} // namespace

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
    Path split;
    if (SplitLongRings(bitmap->CurrentPath(), split))
        bitmap->ReplacePath(split);
    is.FillPath();

    const auto* bytes = static_cast<const uint8_t*>(bitmap->GetData());
    const std::size_t total = width * height;
    std::size_t black = 0;
    for (std::size_t i = 0; i < total; ++i)
        black += bytes[i] == 0;
    return double(black) / double(total) * (w * h);
}
