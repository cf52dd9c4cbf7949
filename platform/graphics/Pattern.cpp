/*
 * Keeps a pattern's cell, steps and callbacks in one block shared by its copies, and paints the
 * cell into an image when the tile is first asked for. Create settles the steps and the tile size;
 * GetTile scales pattern units to that size and GetTileToPatternTransform undoes the same scaling,
 * so the two must change together.
 */
#include "platform/graphics/Pattern.h"

#include "platform/graphics/BitmapGraphicsContext.h"

struct Pattern::Data {
    void* info = nullptr;
    GRect bounds;
    AffineTransform matrix;
    double xStep = 1;
    double yStep = 1;
    PatternTiling tiling = PatternTiling::ConstantSpacing;
    DrawCallback draw = nullptr;
    ReleaseCallback release = nullptr;
    int tileWidth = 1;
    int tileHeight = 1;
    bool rendered = false;
    QImage tile;

    ~Data()
    {
        if (release)
            release(info);
    }
};

namespace {

constexpr int kMaxTileSide = 4096;

// Rounds a step up to whole pixels: 10.5 gives 11, and 9000 is held to 4096. The negated test also
// sends a NaN to 1 before the cast to int.
int TileSide(double step)
{
    const double side = std::ceil(step);
    if (!(side >= 1))
        return 1;
    return side > kMaxTileSide ? kMaxTileSide : int(side);
}

} // namespace

Pattern Pattern::Create(void* info, const GRect& bounds, const AffineTransform& matrix,
    double xStep, double yStep, PatternTiling tiling, DrawCallback draw, ReleaseCallback release)
{
    Pattern pattern;
    pattern.fData = std::make_shared<Data>();
    Data& d = *pattern.fData;
    d.info = info;
    d.bounds = bounds.Standardized();
    d.matrix = matrix;
    // An infinite or NaN step falls back to the bounds as well; if they have no size either, 1 is
    // used, so later divisions do not meet 0.
    d.xStep = (xStep > 0 && std::isfinite(xStep)) ? xStep : d.bounds.width;
    d.yStep = (yStep > 0 && std::isfinite(yStep)) ? yStep : d.bounds.height;
    if (!(d.xStep > 0))
        d.xStep = 1;
    if (!(d.yStep > 0))
        d.yStep = 1;
    d.tiling = tiling;
    d.draw = draw;
    d.release = release;
    d.tileWidth = TileSide(d.xStep);
    d.tileHeight = TileSide(d.yStep);
    return pattern;
}

GRect Pattern::GetBounds() const
{
    return fData ? fData->bounds : GRect {};
}

AffineTransform Pattern::GetMatrix() const
{
    return fData ? fData->matrix : AffineTransform {};
}

double Pattern::GetXStep() const
{
    return fData ? fData->xStep : 0;
}

double Pattern::GetYStep() const
{
    return fData ? fData->yStep : 0;
}

PatternTiling Pattern::GetTiling() const
{
    return fData ? fData->tiling : PatternTiling::ConstantSpacing;
}

AffineTransform Pattern::GetTileToPatternTransform() const
{
    if (!fData)
        return {};
    const double sx = fData->xStep / fData->tileWidth;
    const double sy = fData->yStep / fData->tileHeight;
    // Pixel rows run down and pattern y runs up: with a yStep of 10.5 and 11 rows, row 0 maps to
    // 10.5 and row 11 to 0.
    return {sx, 0, 0, -sy, 0, fData->yStep};
}

const QImage& Pattern::GetTile() const
{
    static const QImage none;
    if (!fData)
        return none;
    Data& d = *fData;
    if (!d.rendered) {
        // Set before drawing, so a callback that asks for this same tile gets the still empty
        // image instead of recursing, and a failed context is not tried again.
        d.rendered = true;
        auto context = BitmapGraphicsContext::Create(nullptr, std::size_t(d.tileWidth),
            std::size_t(d.tileHeight), 8, 0, ColorSpace::CreateDeviceRGB(),
            MakeBitmapInfo(ImageAlphaInfo::PremultipliedFirst, kBitmapByteOrder32Little));
        if (context) {
            context->ScaleCTM(d.tileWidth / d.xStep, d.tileHeight / d.yStep);
            context->ClipToRect(d.bounds);
            if (d.draw)
                d.draw(d.info, *context);
            d.tile = context->CreateImage().ToQImage();
        }
    }
    return d.tile;
}
