/*
 * Finds the handle under a point by comparing in surface units, so handle boxes keep their size at
 * any zoom. ApplyToShape rejects shapes by flags and extents, then lets the shape enumerate its
 * handles; TestHandle passes each position to TestPtInHandle. A hit is copied into the caller's
 * query.
 */
#include "engine/actions/TestPtInHandleAction.h"

#include "engine/document/Layer.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/CQLShape.h"

#include <algorithm>

namespace {

// Travels through EnumerateHandles as an untyped pointer. The point is already in surface units,
// converted once per shape.
struct HandleSearch {
    CPoint fPoint;
    Layer* fLayer;
    uint8_t fRequired;
    uint8_t fExcluded;
};

bool TestHandle(const CoordPoint& position, int kind, void* context, long)
{
    const auto* search = static_cast<const HandleSearch*>(context);
    return TestPtInHandle(
        search->fPoint, kind, position, search->fLayer, search->fRequired, search->fExcluded);
}

bool IsEllipticalArc(int32_t type)
{
    return type >= 21 && type <= 23;
}

} // namespace

bool TestPtInHandle(const CPoint& point, int kind, const CoordPoint& position, CSurfaceManager* layer,
    uint8_t required, uint8_t excluded)
{
    // Every required bit must be present: required 6 refuses kind 2. One excluded bit is enough to
    // refuse, and a mask of 0 switches its test off.
    if (required && (kind & required) != required)
        return false;
    if (excluded && (kind & excluded))
        return false;
    CPoint at;
    if (layer) {
        at = layer->ModelToSurfacePoint(position);
    } else {
        at.v = RoundToSurface(position.v);
        at.h = RoundToSurface(position.h);
    }
    const bool large = kind & 2;
    const int before = large ? 5 : 3;
    const int after = large ? 5 : 4;
    const long dv = long(point.v) - at.v;
    const long dh = long(point.h) - at.h;
    // The upper end is left out: a small box takes offsets -3 to 3, a large one -5 to 4.
    return dv >= -before && dv < after && dh >= -before && dh < after;
}

TestPtInHandleAction::TestPtInHandleAction(
    Layer* layer, HandleHitQuery* query, uint8_t requiredKinds, uint8_t excludedKinds, int16_t cmd)
    : NonDestructiveAction(cmd, layer, nullptr)
    , fQuery(query)
    , fRequiredKinds(requiredKinds)
    , fExcludedKinds(excludedKinds)
{
}

int TestPtInHandleAction::ApplyToShape(CQLShape* shape)
{
    if (!fQuery || shape->fShapeType == kDimensionTextKind
        || (shape->fFlags & CQLShape::kMemberFlag) || shape->SelectsByExtents())
        return 0;
    CoordRect e = shape->GetExtents();
    // A negative inset grows the extents, so handles drawn on the edge can be met from just
    // outside.
    e.Inset(-fTolerance.Get(shape, fSrcLayer));
    if (!PtInCoordRect(fQuery->fPoint, e))
        return 0;

    Layer* layer = LayerOfShape(shape, fSrcLayer);
    HandleSearch search {CPoint(), layer, fRequiredKinds, fExcludedKinds};
    if (layer) {
        search.fPoint = layer->ModelToSurfacePoint(fQuery->fPoint);
    } else {
        search.fPoint.v = RoundToSurface(fQuery->fPoint.v);
        search.fPoint.h = RoundToSurface(fQuery->fPoint.h);
    }
    EnumeratedHandle out;
    if (!shape->EnumerateHandles(TestHandle, &search, &out, 0))
        return 0;
    fQuery->fShape = shape;
    fQuery->fHandle = out.fHandle;
    fQuery->fHandleValue = out.fIsVertex;
    fQuery->fPosition = out.fPoint;
    fQuery->fSecondValue = out.fSecondNumber;
    std::copy(std::begin(out.fValues), std::end(out.fValues), std::begin(fQuery->fValues));
    // The other fields stay filled: if no later shape is hit, the query still names this arc, with
    // handle 0. A later hit overwrites them.
    if (IsEllipticalArc(shape->fShapeType) && fQuery->fHandle == 1) {
        // Another selected shape's handle may still win.
        fQuery->fHandle = 0;
        return 0;
    }
    return kStopWalk;
}
