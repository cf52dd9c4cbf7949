/*
 * Takes shapes out of a layer after closing linked text chains over the ones that go.
 * RepairTextChains notes each link it breaks in fTextLinks; undo joins those links again, empties
 * the list and puts the shapes back. Redo repairs the chains afresh but passes no position map to
 * TakeOut, so the positions recorded by Do stay in use.
 */
#include "engine/undo/DeleteSelectionUndoInfo.h"

#include "engine/text/CQLText.h"

#include <unordered_set>

DeleteSelectionUndoInfo::DeleteSelectionUndoInfo(Layer* layer)
    : BaseCreationDeletionUndoInfo(layer)
{
}

DeleteSelectionUndoInfo::~DeleteSelectionUndoInfo()
{
    if (fDone)
        DeleteOutShapes(&fShapes);
}

void DeleteSelectionUndoInfo::RepairTextChains()
{
    // A locked text stays in its layer, so it counts as staying in its chain too.
    std::unordered_set<CQLShape*> out;
    for (CQLShape* shape : fShapes)
        if (!shape->IsLocked())
            out.insert(shape);
    const auto isOut = [&out](CQLText* t) { return t && out.count(t) != 0; };
    const auto cut = [](CQLText* t) { CQLText::UnlinkNextText(t, false, CQLText::kNotFound); };
    for (CQLShape* shape : fShapes) {
        auto* text
            = shape->fShapeType == CQLText::kTypeId ? dynamic_cast<CQLText*>(shape) : nullptr;
        if (!text || !isOut(text))
            continue;
        CQLText* prev = text->GetPreviousLinkedText();
        CQLText* next = text->GetNextLinkedText();
        // A staying text before the gap is joined to the first staying text after it. In a chain
        // A, B, C, D with B and C going, B records {A, B} and {C, D}, cuts both and links A to D;
        // C then finds no next text and is passed over.
        if (prev && !isOut(prev)) {
            fTextLinks.emplace_back(prev, text);
            cut(prev);
            // The visited set ends the walk even if the links form a ring.
            std::unordered_set<CQLText*> seen;
            CQLText* u = text;
            while (u && isOut(u) && seen.insert(u).second)
                u = u->GetNextLinkedText();
            if (u && !isOut(u) && u->GetPreviousLinkedText()) {
                CQLText* before = u->GetPreviousLinkedText();
                fTextLinks.emplace_back(before, u);
                cut(before);
                CQLText::LinkText(prev, u, false);
            }
        } else if (next && !isOut(next)) {
            // Reached when this text has no staying text directly before it; the walk goes
            // backwards to look for one further up.
            fTextLinks.emplace_back(text, next);
            std::unordered_set<CQLText*> seen;
            CQLText* u = text;
            while (u && isOut(u) && seen.insert(u).second)
                u = u->GetPreviousLinkedText();
            if (u && !isOut(u) && u != text && u->GetNextLinkedText()) {
                fTextLinks.emplace_back(u, u->GetNextLinkedText());
                cut(u);
                cut(text);
                CQLText::LinkText(u, next, false);
            } else {
                // The characters move on to the next text, which leads the rest.
                CQLText::UnlinkNextText(text, false, 0);
            }
        }
    }
}

void DeleteSelectionUndoInfo::Do()
{
    fTextLinks.clear();
    RepairTextChains();
    TakeOut(&fShapes, &fPositions);
}

void DeleteSelectionUndoInfo::UndoRedo()
{
    if (fDone) {
        for (const auto& [text, following] : fTextLinks)
            CQLText::LinkText(static_cast<CQLText*>(text), static_cast<CQLText*>(following), false);
        // Emptied so that a later redo records its own cuts without duplicates.
        fTextLinks.clear();
        PutBack(&fShapes, &fPositions);
    } else {
        RepairTextChains();
        TakeOut(&fShapes, nullptr);
    }
    UndoInfo::UndoRedo();
}

const char* DeleteSelectionUndoInfo::GetTitle()
{
    switch (fKind) {
    case kDelete:
        return "Delete";
    case kCut:
        return "Cut";
    default:
        return nullptr;
    }
}
