#pragma once

#include "engine/geometry/CRect.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/imaging/CGlobalsManager.h"

class CGenericPattern;

// A layer as its shapes see it: their surface manager and the document's globals. A layer
// that belongs to no document and no frame answers the neutral values below.
class Layer : public CGlobalsManager {
public:
    Layer();
    ~Layer() override;

    // Empty without a document.
    TDynamicArray<CGenericPattern*>* GetPatternList() override;
    // 1 without a document.
    double GetUnitConversion(int which) override;
    // The frame's switches; off without a frame.
    bool GetZoomLineWeights() override;
    bool GetHideLineStyles() override;
    // The frame's draw flag, true from the frame's construction on.
    virtual bool GetDrawFlag();
    // Asks the frame's view to repaint a surface rectangle; nothing without a frame.
    virtual void InvalidateRect(const CRect& r);

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

private:
    TDynamicArray<CGenericPattern*> fNoPatterns;
};
