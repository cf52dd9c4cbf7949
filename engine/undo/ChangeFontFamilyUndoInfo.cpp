/*
 * Sets one font family over the whole text of several shapes and keeps their earlier runs for
 * undo. Do saves a shape's runs before it calls ApplyForward, which a derived class can replace.
 * UndoRedo walks the same shapes and, going by fDone, puts the saved runs back or calls
 * ApplyForward again.
 */
#include "engine/undo/ChangeFontFamilyUndoInfo.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/undo/TextUndoSupport.h"

// The end comes from the last run, so the runs must be in text order: runs (0, 5) and (5, 7), as
// start and length, give one run of length 12. An empty list gives a run of length 0.
std::vector<FontRun> WholeTextRun(const std::string& name, const std::vector<FontRun>& saved)
{
    const uint64_t end = saved.empty() ? 0 : saved.back().fFirst + saved.back().fLength;
    return {FontRun {name, 0, end}};
}

ChangeFontFamilyUndoInfo::ChangeFontFamilyUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, const std::string& family, Layer* layer)
    : UndoInfo(nullptr)
    , fName(family)
{
    fLayer = layer;
    fShapes = shapes;
}

// The caller must have checked that the shape has the font interface, as the pointer is used here
// without a test.
void ChangeFontFamilyUndoInfo::ApplyForward(CQLShape* shape, const std::vector<FontRun>& runs)
{
    FontInterfaceOf(shape)->SetFontFamilies(WholeTextRun(fName, runs));
}

void ChangeFontFamilyUndoInfo::Do()
{
    fSavedRuns.clear();
    for (CQLShape* shape : fShapes) {
        CQLFontInterface* font = FontInterfaceOf(shape);
        if (!font)
            continue;
        fSavedRuns.push_back(font->GetFontRuns(nullptr));
        shape->Invalidate();
        ApplyForward(shape, fSavedRuns.back());
        shape->Invalidate();
    }
    UpdateFontManagerFromSelection(fLayer);
}

void ChangeFontFamilyUndoInfo::UndoRedo()
{
    size_t i = 0;
    for (CQLShape* shape : fShapes) {
        CQLFontInterface* font = FontInterfaceOf(shape);
        // Do saved nothing for a shape without the interface, so i moves on only for shapes that
        // have one; otherwise runs would go to the wrong shape.
        if (!font || i >= fSavedRuns.size())
            continue;
        shape->Invalidate();
        if (fDone)
            font->SetFontFaces(fSavedRuns[i]);
        else
            ApplyForward(shape, fSavedRuns[i]);
        shape->Invalidate();
        ++i;
    }
    UpdateFontManagerFromSelection(fLayer);
    UndoInfo::UndoRedo();
}
