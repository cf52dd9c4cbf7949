/*
 * Cuts a chain of linked texts after one text and keeps the followers for undo. The constructor
 * walks the chain before anything is cut; Do and redo unlink first and then take the followers
 * out, while undo puts them back before linking.
 */
#include "engine/undo/UnlinkTextShapesUndoInfo.h"

#include "engine/text/CQLText.h"

#include <unordered_set>

UnlinkTextShapesUndoInfo::UnlinkTextShapesUndoInfo(Layer* layer, CQLText* text)
    : BaseCreationDeletionUndoInfo(layer)
    , fText(text)
{
    // The base has copied the selection, which plays no part here.
    fOtherShapes.SetCount(0);
    fShapes.SetCount(0);
    if (!text)
        return;
    fOtherShapes.Append(text);
    fFirstFollower = text->GetNextLinkedText();
    // The set ends the walk on a circular chain: with A linked to B and B back to A, only B is
    // collected.
    std::unordered_set<CQLText*> seen {text};
    for (CQLText* t = fFirstFollower; t && seen.insert(t).second; t = t->GetNextLinkedText())
        fShapes.Append(t);
}

UnlinkTextShapesUndoInfo::~UnlinkTextShapesUndoInfo()
{
    // Only the texts really taken out are deleted; a locked follower stayed in its layer and
    // the texts' destructors cut its links to them.
    if (fDone)
        DeleteOutShapes(&fShapes);
}

const char* UnlinkTextShapesUndoInfo::GetTitle()
{
    return "Unlink";
}

void UnlinkTextShapesUndoInfo::Do()
{
    if (!fText || !fFirstFollower)
        return;
    CQLText::UnlinkNextText(fText, false, CQLText::kNotFound);
    TakeOut(&fShapes, &fPositions);
}

void UnlinkTextShapesUndoInfo::UndoRedo()
{
    if (fText && fFirstFollower) {
        if (fDone) {
            PutBack(&fShapes, &fPositions);
            CQLText::LinkText(fText, fFirstFollower, false);
        } else {
            CQLText::UnlinkNextText(fText, false, CQLText::kNotFound);
            // Redo passes no map, so undo goes on using the one Do handed over.
            TakeOut(&fShapes, nullptr);
        }
    }
    UndoInfo::UndoRedo();
}
