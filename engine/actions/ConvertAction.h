#pragma once

#include "engine/actions/ApplyParams.h"

#include <utility>
#include <vector>

// The base of the curve conversions: keeps every {old shape, new shape} pair it made.
class ConvertAction : public DestructiveAction {
public:
    using Pair = std::pair<CQLShape*, CQLShape*>;

    explicit ConvertAction(Layer* layer);

    std::vector<Pair> GetConvertedShapes() const { return fPairs; }
    bool DidConvert() const { return fConverted; }

protected:
    // Logs the pair; the result of the visit.
    int Converted(CQLShape* source, CQLShape* made);

    bool fConverted = false;
    std::vector<Pair> fPairs;
};
