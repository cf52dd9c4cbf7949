/*
 * Links one text to another and takes the link back, leaving the creation and removal of a new
 * target to ObjectCreateUndoInfo. fTargetCreated chooses between that path and a plain link, and
 * fDone between undo and redo. The constructor reads the alignments and the source's length, so
 * the record must be built before the texts are linked.
 */
#include "engine/undo/LinkTextShapesUndoInfo.h"

#include "engine/text/CQLText.h"

LinkTextShapesUndoInfo::LinkTextShapesUndoInfo(
    Layer* layer, CQLText* source, bool targetCreated, CQLText* target)
    : ObjectCreateUndoInfo(layer, targetCreated ? target : nullptr, Layer::kCreationFlags)
    , fSource(source)
    , fTarget(target)
    , fTargetCreated(targetCreated ? 1 : 0)
    , fSplit(-1)
    , fSourceAlignment(source ? source->GetVerticalAlignment() : 0)
    , fTargetAlignment(target ? target->GetVerticalAlignment() : 0)
{
    fOtherShapes.SetCount(0);
    if (source)
        fOtherShapes.Append(source);
    // An existing target is not handed to the base as a created shape. The source's length marks
    // where to part the text again: a length of 120 gives fSplit 120.
    if (!targetCreated) {
        fShapes.SetCount(0);
        if (target)
            fShapes.Append(target);
        fSplit = source ? source->GetTextLength() : -1;
    }
}

LinkTextShapesUndoInfo::~LinkTextShapesUndoInfo()
{
    // An existing target never belongs to the record.
    if (!fTargetCreated)
        fShapes.SetCount(0);
}

const char* LinkTextShapesUndoInfo::GetTitle()
{
    return "Link";
}

void LinkTextShapesUndoInfo::Do()
{
    if (!fSource || !fTarget)
        return;
    if (fTargetCreated)
        ObjectCreateUndoInfo::Do();
    CQLText::LinkText(fSource, fTarget, !fTargetCreated);
}

void LinkTextShapesUndoInfo::UndoRedo()
{
    if (!fSource || !fTarget) {
        UndoInfo::UndoRedo();
        return;
    }
    // Undo unlinks before a created target is taken away, and redo brings that target back before
    // linking, so the link changes only while both texts are in place.
    if (fDone) {
        CQLText::UnlinkNextText(fSource, true, fSplit < 0 ? CQLText::kNotFound : qsizetype(fSplit));
        fSource->SetVerticalAlignment(int16_t(fSourceAlignment));
        fTarget->SetVerticalAlignment(int16_t(fTargetAlignment));
        if (fTargetCreated)
            ObjectCreateUndoInfo::UndoRedo();
        else
            UndoInfo::UndoRedo();
    } else {
        if (fTargetCreated)
            ObjectCreateUndoInfo::UndoRedo();
        CQLText::LinkText(fSource, fTarget, !fTargetCreated);
        if (!fTargetCreated)
            UndoInfo::UndoRedo();
    }
}
