#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <memory>

class CQLPolygonShape;
class Layer;
struct PolySketchBlock;

// The angle constraint of the polyline and wall tools about the last fixed point: the
// document's angle snap unless Shift, or eight directions with Shift when it has none. The
// point is moved onto the chosen direction; answers whether it was constrained.
bool ConstrainToDocumentAngleSnap(
    Layer* layer, uint64_t modifiers, const CoordPoint& anchor, CoordPoint* point);

// The bounds of the points, or the given point's rectangle when there are none.
CoordRect BoundsOfPoints(const TDynamicArray<CoordPoint>& points);

// Bounds of a point array that mostly grows at its end: the settled points (all but the last
// `tail`) are merged once, so each update costs only the tail. Removed points leave the
// bounds as they were.
struct GrowingBounds {
    CoordRect fFixed = kEmptyBounds;
    uint64_t fFixedCount = 0;

    CoordRect Update(const TDynamicArray<CoordPoint>& points, uint64_t tail);
};

// A temporary polygon kept in step with a growing point array: appending vertices costs only
// the new ones, so the feedback of a long sketch does not rebuild the shape on every move.
// Vertices taken off the end are dropped; other changes call reset(), which rebuilds it at the
// next sync().
class PolygonPreview {
public:
    PolygonPreview();
    ~PolygonPreview();

    void reset();
    // The polygon of the block's vertices followed by the optional trailing point.
    CQLPolygonShape* sync(const PolySketchBlock& block, const CoordPoint* trailing);
    // How many points were converted since the last reset (for tests).
    uint64_t convertedPoints() const { return m_converted; }

private:
    std::unique_ptr<CQLPolygonShape> m_shape;
    uint64_t m_synced = 0; // vertices of the block in the shape
    bool m_hasTrailing = false;
    uint64_t m_converted = 0;
};
