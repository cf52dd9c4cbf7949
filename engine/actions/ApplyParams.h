#pragma once

#include "engine/geometry/CoordRect.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>

class CQLShape;
class Layer;

// The base of every visitor of shapes: it carries its parameters and results, does its work
// on one shape in ApplyToShape, and is walked over arrays and group members.
class ApplyParams {
public:
    // A result bit of ApplyToShape that stops the walk.
    static constexpr int kStopWalk = 2;

    virtual ~ApplyParams();

    virtual bool IsAction();
    virtual bool CanApplyTo(CQLShape* shape);
    virtual int ApplyToShape(CQLShape* shape);
    virtual bool ApplyToArray(TDynamicArray<CQLShape*>* shapes);
    virtual bool ApplyToGroupMembers(CQLShape* group, bool forward);
    // Walks fSrcLayer's list from the back (or the front), reading each next link before the
    // visit, so that a visit may take the shape out.
    virtual bool ApplyToLayer(bool fromBack);

    // ApplyToLayer over only the shapes whose extents, grown by their end marks, can meet r
    // (edges included), in the same order; the whole walk when the layer's index cannot tell.
    bool ApplyToLayerWithin(const CoordRect& r, bool fromBack);

    // The filter and the visit of one shape; false stops the walk.
    bool FilterAndApply(CQLShape* shape);
    // ApplyToArray over fSrcLayer's selection.
    bool ApplyToSelection();

    bool fActionChangesContent = true;
    int16_t fCmd = 0;
    Layer* fSrcLayer = nullptr;
    Layer* fDestLayer = nullptr;
    uint64_t fObjectFlagMask = 0x4000;
    uint64_t fObjectFlagRequired = 0;

protected:
    ApplyParams(bool changesContent, int16_t cmd, Layer* src, Layer* dest);
    // Whether the flag filter passes this visitor by (extent recalculation).
    virtual bool IgnoresFlagFilter() const { return false; }
};

// Visitors that only read shapes or change their selection; they reach locked shapes.
class NonDestructiveAction : public ApplyParams {
public:
    NonDestructiveAction(int16_t cmd, Layer* src, Layer* dest);
    NonDestructiveAction(Layer* src, Layer* dest);

    bool IsAction() override;
    bool CanApplyTo(CQLShape* shape) override;
};

// Visitors that change shapes; they never touch a locked shape.
class DestructiveAction : public ApplyParams {
public:
    bool IsAction() override;
    bool CanApplyTo(CQLShape* shape) override;

protected:
    DestructiveAction(int16_t cmd, Layer* src);
};
