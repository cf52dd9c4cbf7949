#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/GraphicsTypes.h"

#include <QImage>

#include <memory>

class GraphicsContext;

// A coloured pattern: a cell that the draw callback paints, repeated every xStep and yStep in
// pattern space. The matrix maps pattern space into the default space of the context painted
// on (before any transform that the drawing code set); the context's pattern phase shifts it
// there. The cell is drawn once, at its own size (one pattern unit a pixel), into a y-up
// bitmap context clipped to the bounds. The release callback runs once, when the last copy of
// the pattern goes.
class Pattern {
public:
    using DrawCallback = void (*)(void* info, GraphicsContext& context);
    using ReleaseCallback = void (*)(void* info);

    Pattern() = default; // no pattern

    // Steps of 0 or less take the bounds' size; the tile is at most 4096 pixels a side.
    static Pattern Create(void* info, const GRect& bounds, const AffineTransform& matrix,
        double xStep, double yStep, PatternTiling tiling, DrawCallback draw,
        ReleaseCallback release);

    bool IsNull() const { return !fData; }
    GRect GetBounds() const;
    AffineTransform GetMatrix() const;
    double GetXStep() const;
    double GetYStep() const;
    PatternTiling GetTiling() const;

    // One tile, rendered on first use.
    const QImage& GetTile() const;
    // Maps tile pixels (from the top left) to pattern space (y up).
    AffineTransform GetTileToPatternTransform() const;

    bool operator==(const Pattern& other) const { return fData == other.fData; }

private:
    struct Data;
    std::shared_ptr<Data> fData;
};
