#include "engine/undo/SmoothUndoInfo.h"

#include "engine/actions/DeleteAction.h"
#include "engine/shapes/CQLShape.h"

namespace {
// Just in front of the given shape, the selection kept, not redrawn.
constexpr int kAddInPlaceFlags = 39;
} // namespace

SmoothUndoInfo::SmoothUndoInfo(Layer* layer, const std::vector<Pair>& pairs)
    : UndoInfo(layer)
    , fPairs(pairs)
{
}

SmoothUndoInfo::~SmoothUndoInfo()
{
    // Out of the drawing: the old shapes while the conversion is in effect, the new ones after
    // an undo; a record never run owns its new shapes.
    const bool oldOut = fRun && fDone;
    DeleteAction deleter(nullptr);
    for (const Pair& pair : fPairs) {
        if (CQLShape* out = oldOut ? pair.first : pair.second)
            deleter.ApplyToShape(out);
    }
}

void SmoothUndoInfo::Do()
{
    fRun = true;
    if (!fLayer)
        return;
    for (const auto& [old, made] : fPairs) {
        if (!old || !made)
            continue;
        fLayer->AddShape(made, old, kAddInPlaceFlags, true);
        fLayer->RemoveShape(old, &fPositions, true);
        old->CopyObjectInfoTo(made);
        made->RecalcExtents();
        made->UpdateDatum();
        made->TakeAttachedValues(old);
        fLayer->SelectShape(made, true);
    }
}

void SmoothUndoInfo::UndoRedo()
{
    if (fLayer) {
        fLayer->DeselectAll();
        ShapeArray back;
        auto exchange = [&](CQLShape* in, CQLShape* out) {
            if (!in || !out)
                return;
            fLayer->InsertShape(in, &fPositions, true);
            fLayer->RemoveShape(out, &fPositions, true);
            in->UpdateDatum();
            in->TakeAttachedValues(out);
            back.Append(in);
        };
        if (fDone) {
            for (auto it = fPairs.rbegin(); it != fPairs.rend(); ++it)
                exchange(it->first, it->second);
        } else {
            for (const auto& [old, made] : fPairs)
                exchange(made, old);
        }
        fLayer->SelectShapes(&back, true);
    }
    UndoInfo::UndoRedo();
}
