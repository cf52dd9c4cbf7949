#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/geometry/CoordRect.h"
#include "engine/shapes/ShapeSupport.h"

class IS;

// Draws (command 6) or invalidates (command 12) the selection handles and highlights of the
// shapes it visits that reach into its update rectangle.
class HighLightCommonAction : public NonDestructiveAction {
public:
    static constexpr int16_t kDrawCommand = 6;
    static constexpr int16_t kInvalidateCommand = 12;

    // The imaging system is null for invalidation.
    HighLightCommonAction(int16_t cmd, Layer* layer, const CoordRect& updateRect, IS* is);

    int ApplyToShape(CQLShape* shape) override;
    // Over the shapes that can reach the update rectangle.
    bool ApplyToLayer(bool fromBack) override;

    // The handle-enumeration callback that draws one handle marker, given the imaging system
    // as context and, in the data word, whether the shape's top owner is locked (upper 32
    // bits all ones). The curve shapes' DrawHandleMarker unless another is installed; with
    // null no markers are drawn.
    static void SetHandleMarkerDrawer(HandleCallback drawer);
    static HandleCallback GetHandleMarkerDrawer();

    CoordRect fUpdateRect;
    IS* fIS;

private:
    // How far past a shape's extents its marks are drawn, in model units; 0 when not drawn.
    float fMarkReach = 0;

    void HandleStep(CQLShape* shape);
    void HighlightStep(CQLShape* shape);
};
