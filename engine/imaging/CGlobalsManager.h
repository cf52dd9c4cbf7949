#pragma once

#include "engine/geometry/CSurfaceManager.h"
#include "engine/geometry/TDynamicArray.h"

class CGenericPattern;

// The document's globals as a layer answers them for its shapes: the pattern list and the
// view options that the pen and fill set-up honours.
class CGlobalsManager : public CSurfaceManager {
public:
    // Indexed from 0 by fill index - 1.
    virtual TDynamicArray<CGenericPattern*>* GetPatternList() = 0;
    // The factor from the layer's drawing units to the document's display units (asked with 0).
    virtual double GetUnitConversion(int which) = 0;
    // Line widths grow with the zoom.
    virtual bool GetZoomLineWeights() = 0;
    // Dashes are not drawn.
    virtual bool GetHideLineStyles() = 0;

    CGlobalsManager* AsGlobalsManager() final { return this; }
};
