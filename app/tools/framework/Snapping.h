#pragma once

#include "app/tools/framework/QLSmartSnapGuidesManager.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LongRatio.h"
#include "engine/shapes/GridSnap.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDocument;
class DocumentFrame;
class Layer;
class StdFrame;

// Kinds of object snap point: any, end points (key E), middle points (M), centres (C).
enum SnapToObjectType : uint16_t {
    kSnapToAnyPoint = 0,
    kSnapToEndPoints = 1,
    kSnapToMiddlePoints = 2,
    kSnapToCenters = 3,
};

// Bits of a snap control.
enum SnapControl : uint16_t {
    kSnapGridBit = 1,
    kSnapObjectsBit = 2,
    kSnapAutoscrollBit = 4,
    kSnapKeysBit = 8,
    kSmartSnapBit = 16,
    kSnapGuidesBit = 32,
};

// Which axes a guide or smart-snap routine fixed.
struct SnapAxisFlags {
    int32_t v = 0;
    int32_t h = 0;
};

// A selection being dragged: the point it was taken at, its bounds when taken, and the axis
// lock (1 keeps h, -1 keeps v, other values keep neither).
struct MovingRectSnap {
    CoordPoint fAnchor;
    CoordRect fBounds;
    int fAxisLock = 0;
};

// On by default: object and smart snapping read only the shapes near the point through each
// layer's index of extents. Off, they walk every shape; the answers are the same.
void SetSnappingUsesShapeIndex(bool on);

// The frame's snap grid (its snap step and origin, in active-layer units).
SnapGridRecord FrameGridRecord(const StdFrame* frame);

// origin + floor((max(value - origin, 0) + step / 2) / step) * step; without a step the value
// stays.
void SnapValueToGrid(float* value, const SnapGrid& grid, float origin);

// The layer's unit ratio against the active one's, reduced: a point of the active layer
// divided by it is in the layer's coordinates.
double LayerSnapFactor(LongRatio layerRatio, LongRatio activeRatio);

// The first visible layer in the document's order whose shapes snap the point (only the
// active layer without all layers).
bool SnapToObjects(const CoordPoint& point, CoordPoint* result, uint16_t type, CDocument* document,
    bool allLayers);
// The first shape of the layer, in list order, whose snap point lies within 5 pixels; for
// centres the nearest centre.
bool SnapToLayerObjects(
    Layer* layer, const CoordPoint& point, CoordPoint* result, LongRatio activeRatio, uint16_t type);
// The nearest guide of each axis strictly within half of 10 pixels.
bool SnapToGuides(
    const CoordPoint& point, CoordPoint* result, DocumentFrame* frame, SnapAxisFlags* axes);
// Lines the point up with the left, centre or right and top, middle or bottom of the nearby
// shapes; the lists receive the guide segments of the best matches.
bool SmartSnapPoint(const CoordPoint& point, CoordPoint* result, CDocument* document,
    GuideBoundsList* hList, GuideBoundsList* vList, bool allLayers, SnapAxisFlags* axes);
// The moving-rectangle forms: the dragged bounds' three values per unlocked axis against the
// guides, or against the shapes' three values.
bool SnapRectToGuides(const CoordPoint& mouse, CoordPoint* result, const MovingRectSnap& drag,
    DocumentFrame* frame, SnapAxisFlags* axes);
// What the smart snap of a dragged selection reads of each layer: every shape's start, centre
// and end on both axes, sorted into bands of value once, so that each move looks only at the
// shapes with a value near the moving ones. Kept for one drag, over which the shapes stay
// where they are.
class RectSnapTable {
public:
    RectSnapTable();
    ~RectSnapTable();
    RectSnapTable(const RectSnapTable&) = delete;
    RectSnapTable& operator=(const RectSnapTable&) = delete;

    struct Bands;
    const Bands& BandsOf(Layer* layer, float factor, float tolerance);

private:
    std::vector<std::unique_ptr<Bands>> fLayers;
};

// Without a table one is made for the call; with the shape index off every shape is walked.
bool SmartSnapRect(const CoordPoint& mouse, CoordPoint* result, const MovingRectSnap& drag,
    CDocument* document, GuideBoundsList* hList, GuideBoundsList* vList, bool allLayers,
    SnapAxisFlags* axes, RectSnapTable* table = nullptr);

// The whole snap of a tool's point (in and out) by the snap control; control limits object
// and smart snapping to the active layer. The smart-snap lists go to the shared guides
// manager. Answers whether the point changed.
bool PerformSnapRoutines(CoordPoint* point, uint16_t snapControl, bool control, uint16_t type,
    DocumentFrame* frame, QLSmartSnapGuidesManager* guides);
