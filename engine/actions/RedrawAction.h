#pragma once

#include "engine/actions/ApplyParams.h"

#include "engine/geometry/CoordRect.h"

class IS;
struct RedrawParams;

// Draws the shapes of a layer (of a window or a printout) that reach into the update
// rectangle; a layer that is visible but not drawn normally is drawn grey.
class RedrawAction final : public NonDestructiveAction {
public:
    RedrawAction(Layer* layer, RedrawParams* params, IS* is, bool drawAllInColor = false);

    int ApplyToShape(CQLShape* shape) override;
    // Containers and shapes without an owner; the first false stops the walk.
    bool ApplyToArray(TDynamicArray<CQLShape*>* shapes) override;
    // Draws at the layer's unit ratio, skipping members of containers (their container draws
    // them) and, on a hidden layer, everything but view ports. Always true.
    bool ApplyToLayer(bool fromBack) override;

    RedrawParams* fParams;
    IS* fIS;
    bool fDrawAllInColor;

private:
    // While a layer is walked: that layer, whether it zooms line weights, and the output
    // factor of the imaging system, asked once for all its shapes.
    Layer* fWalkedLayer = nullptr;
    bool fWalkedZoomsWeights = false;
    double fWalkedFactor = 1;

    class LineRun;
    class WalkCursor;
    static constexpr int kLineBatch = 64;

    // Draws a shape the walk reaches; false when it was not drawn.
    bool DrawShape(CQLShape* shape);
    // Whether the shape's drawing can reach into the update rectangle.
    bool Reaches(CQLShape* shape);
    // Whether a shape whose extents, grown by grownBy and scaled for output, are e can reach
    // into the update rectangle.
    bool MeetsUpdate(CQLShape* shape, const CoordRect& e, float grownBy);
    // The rectangle, in layer units, that holds the extents of every shape this action or the
    // grey one would draw; false when there is none to tell.
    bool SearchRect(Layer* layer, CoordRect* out);
};

// A view port's drawing: the shapes marked 0x4000 of each layer whose flags carry 2, of the
// document that owns the calling action's source layer, front to back, within the update
// rectangle. Nothing without a source layer or document.
void RedrawViewedLayers(ApplyParams* caller, IS* is, const CoordRect& updateRect);
