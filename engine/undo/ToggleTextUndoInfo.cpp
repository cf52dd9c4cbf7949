/*
 * Toggles the hiding of text on one layer or on every layer, and drops the texts that become
 * hidden from the active layer's selection. Do serves all directions and fDone picks the branch:
 * at 0 it saves each layer's state and applies the new one, otherwise it restores the saved
 * states. UndoRedo therefore flips fDone before it calls Do.
 */
#include "engine/undo/ToggleTextUndoInfo.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/text/CQLText.h"

namespace {

// A text, or a group whose members are all texts.
bool IsTextLike(CQLShape* shape)
{
    if (dynamic_cast<CQLText*>(shape))
        return true;
    // An empty group must be refused here, since the loop below would accept it. Only direct
    // members are tested, so a group of text groups does not count.
    if (!shape->IsContainer() || shape->GetShapeCount() == 0)
        return false;
    for (long i = 0; i < shape->GetShapeCount(); ++i)
        if (!dynamic_cast<CQLText*>(shape->GetShape(i)))
            return false;
    return true;
}

} // namespace

ToggleTextUndoInfo::ToggleTextUndoInfo(CDocument* document, uint8_t scope)
    : UndoInfo(document ? document->GetActiveLayer() : nullptr)
    , fDocument(document)
    , fScope(scope)
{
    // The base starts this at 1, which would make the first Do restore states that were never
    // saved.
    fDone = 0;
}

const char* ToggleTextUndoInfo::GetTitle()
{
    return fScope == kActiveLayer ? "Hide Text On Active Layer" : "Hide Text";
}

void ToggleTextUndoInfo::Do()
{
    if (!fDocument)
        return;
    std::vector<Layer*> layers;
    bool hide;
    if (fScope == kActiveLayer) {
        Layer* active = fDocument->GetActiveLayer();
        if (!active)
            return;
        layers.push_back(active);
        hide = !active->IsTextHidden();
    } else {
        // The document's switch flips on undo as well, which brings it back to its earlier value.
        fDocument->SetHideText(!fDocument->IsHideText());
        hide = fDocument->IsHideText();
        for (Layer* l = fDocument->GetFirstLayer(); l; l = l->GetNext())
            layers.push_back(l);
    }
    if (!fDone)
        fSaved.assign(layers.size(), 0);
    ShapeArray deselect;
    for (size_t k = 0; k < layers.size(); ++k) {
        Layer* layer = layers[k];
        bool state = hide;
        // Layers are matched by position: saved states 0, 1 show the first layer and hide the
        // second, and a third layer without a saved state is shown.
        if (fDone)
            state = k < fSaved.size() && fSaved[k];
        else
            fSaved[k] = layer->IsTextHidden() ? 1 : 0;
        layer->SetTextHidden(state);
        const bool collect = state && layer == fDocument->GetActiveLayer();
        for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext) {
            if (!IsTextLike(s))
                continue;
            s->Invalidate();
            if (collect && layer->IsInSelection(s))
                deselect.Append(s);
        }
    }
    if (fLayer && deselect.GetCount())
        fLayer->DeselectShapes(&deselect);
}

void ToggleTextUndoInfo::UndoRedo()
{
    UndoInfo::UndoRedo();
    Do();
}
