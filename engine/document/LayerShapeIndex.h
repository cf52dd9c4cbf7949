#pragma once

#include "engine/geometry/CoordRect.h"

#include <cstdint>
#include <vector>

class CQLShape;

// A layer's shapes in list order with a copy of their extents, and for each axis the shapes
// sorted by where their extents start, so that the shapes whose extents reach a band come
// out without a walk over the whole list. Positions count from the first shape of the list.
class LayerShapeIndex {
public:
    // Reads the list from first on.
    void Build(CQLShape* first);

    uint32_t GetCount() const { return uint32_t(fShapes.size()); }
    CQLShape* GetShape(uint32_t position) const { return fShapes[position]; }
    const CoordRect& GetExtents(uint32_t position) const { return fExtents[position]; }

    // The positions, ascending, of the shapes whose extents reach from lo to hi across the
    // horizontal axis (left <= hi and right >= lo) or the vertical one (top and bottom).
    void CollectSpanning(bool horizontal, float lo, float hi, std::vector<uint32_t>* out) const;
    // The positions, ascending, of the shapes whose extents meet the rectangle on both axes.
    void CollectMeeting(const CoordRect& r, std::vector<uint32_t>* out) const;

private:
    struct Axis {
        std::vector<float> fStarts; // ascending
        std::vector<uint32_t> fOrder; // the position of each start
        std::vector<uint32_t> fWide; // ascending; extents too wide or not finite, always read
        double fReach = 0; // the widest extent of the sorted shapes
    };
    void BuildAxis(bool horizontal);

    std::vector<CQLShape*> fShapes;
    std::vector<CoordRect> fExtents;
    Axis fAxes[2]; // vertical, horizontal
};
