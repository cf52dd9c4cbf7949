#pragma once

#include "engine/actions/ApplyParams.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/LongRatio.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// How copies are placed: scaled by the ratio, then by the factor (0: none), then offset.
struct DuplicateParams {
    uint16_t fUnits = 0; // the document's unit code
    CoordPoint fOffset;
    LongRatio fRatio {1, 1};
    double fFactor = 0;
    // (source shape, copy) pairs made so far, in order, and indexed by source.
    std::vector<std::pair<CQLShape*, CQLShape*>> fPairs;
    std::unordered_map<const CQLShape*, CQLShape*> fCopyOf;
    // The container whose members are being cloned, set by the container.
    CQLShape* fContainer = nullptr;
    // Asks value labels to refresh.
    bool fRefreshValues = false;
    // How the copies join the destination layer.
    uint8_t fInvalidate = 1;
    uint8_t fSelect = 0;
    uint8_t fDoNotAdd = 0;
};

void AddShapeMapping(DuplicateParams& params, CQLShape* source, CQLShape* copy);
// The copy of a shape among the pairs, null when it has none.
CQLShape* LookupShapeMapping(const DuplicateParams& params, const CQLShape* shape);

// Copies shapes by their Clone.
class DuplicateAction : public NonDestructiveAction {
public:
    static constexpr int16_t kCommand = 501;

    DuplicateAction(Layer* src, Layer* dest, const DuplicateParams& params = DuplicateParams());

    // Clones the shape, puts the copy in front in the destination layer and places its datum.
    int ApplyToShape(CQLShape* shape) override;
    // The copies made so far.
    ShapeArray GetDuplicates() const { return fDuplicates; }

    DuplicateParams fParams;
    ShapeArray fDuplicates;

private:
    void SetUpCopy(CQLShape* copy, CQLShape* source);
};
