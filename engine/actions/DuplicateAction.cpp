#include "engine/actions/DuplicateAction.h"

void AddShapeMapping(DuplicateParams& params, CQLShape* source, CQLShape* copy)
{
    params.fPairs.emplace_back(source, copy);
    params.fCopyOf.emplace(source, copy);
}

CQLShape* LookupShapeMapping(const DuplicateParams& params, const CQLShape* shape)
{
    auto it = params.fCopyOf.find(shape);
    return it == params.fCopyOf.end() ? nullptr : it->second;
}

DuplicateAction::DuplicateAction(Layer* src, Layer* dest, const DuplicateParams& params)
    : NonDestructiveAction(kCommand, src, dest)
    , fParams(params)
{
}
