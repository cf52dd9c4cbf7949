/*
 * Searches layer by layer for a text with a misspelled word. The texts of a layer are gathered
 * into a list without duplicates, the list is scanned from the edited text onward, and the walk
 * wraps from the last layer to the first until it returns to its stop layer. A hit activates the
 * text's layer before the text tool opens it.
 */
#include "engine/undo/SpellCheckSearch.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextSpelling.h"
#include "engine/undo/ChangeActiveLayerUndoInfo.h"
#include "engine/undo/TransformCommands.h"

#include <unordered_set>

namespace {

Layer* NextLayer(CDocument* document, Layer* layer)
{
    Layer* next = layer ? layer->GetNext() : nullptr;
    return next ? next : document->GetFirstLayer();
}

void Collect(Layer* layer, std::vector<CQLText*>& list, std::unordered_set<CQLText*>& listed)
{
    if (!layer)
        return;
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext) {
        auto* text = s->fShapeType == CQLText::kTypeId ? dynamic_cast<CQLText*>(s) : nullptr;
        if (!text || text->IsLocked() || text->GetOwner())
            continue;
        // A chain that loops back on itself ends at the first repeated text; listed is separate,
        // so a text already collected does not cut the walk short.
        std::unordered_set<CQLText*> seen;
        for (CQLText* t = text->GetFirstLinkedText(); t && seen.insert(t).second;
             t = t->GetNextLinkedText())
            if (listed.insert(t).second)
                list.push_back(t);
    }
}

} // namespace

void CollectTextsForSpellCheck(Layer* layer, std::vector<CQLText*>& list)
{
    // Seeded from the caller's list, so calls for several layers can share one list.
    std::unordered_set<CQLText*> listed(list.begin(), list.end());
    Collect(layer, list, listed);
}

void FindNextMisspelledText(CDocument* document, SpellCheckHost* host)
{
    if (!document || !host)
        return;
    Layer* layer = document->GetActiveLayer();
    if (!layer) {
        host->Beep();
        return;
    }
    CQLText* edited = host->EditedText();
    std::vector<CQLText*> list;
    CollectTextsForSpellCheck(layer, list);
    Layer* stop = layer;
    size_t index = 0;
    if (edited) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == edited)
                index = i;
        // With nothing left after the edited text, the search starts on the next layer, which also
        // becomes the stop; with a single layer that is the same one, scanned from its first text.
        if (!list.empty() && list.back() == edited) {
            layer = NextLayer(document, layer);
            stop = layer;
            list.clear();
            CollectTextsForSpellCheck(layer, list);
            index = 0;
        }
    }
    bool passedEdited = false;
    for (;;) {
        for (size_t i = index; i < list.size(); ++i) {
            CQLText* text = list[i];
            if (text == edited) {
                if (passedEdited)
                    break;
                passedEdited = true;
                continue;
            }
            if (!HasMisspelling(text))
                continue;
            auto* home = dynamic_cast<Layer*>(text->GetSurfaceManager());
            if (home && home != document->GetActiveLayer())
                PerformUndoInfoOnLayer(
                    document->GetActiveLayer(), new ChangeActiveLayerUndoInfo(document, home));
            host->FinishCurrentTool();
            host->ChangeTool(SpellCheckHost::kTextTool, text);
            host->CheckSpellingInEditor(text);
            return;
        }
        layer = NextLayer(document, layer);
        // This test comes before the list is refilled, so the stop layer is not scanned a second
        // time.
        if (layer == stop) {
            host->Beep();
            return;
        }
        list.clear();
        CollectTextsForSpellCheck(layer, list);
        index = 0;
    }
}
