/*
 * Sets one font size over the whole text of several shapes and can bring mixed sizes back. Do
 * keeps both the list of sizes and a copy of the styled text, taken before the change. UndoRedo
 * picks between the two for each shape.
 */
#include "engine/undo/ChangeFontSizeUndoInfo.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/CQLFontInterface.h"
#include "engine/undo/TextUndoSupport.h"

ChangeFontSizeUndoInfo::ChangeFontSizeUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, Layer* layer, float size)
    : UndoInfo(nullptr)
    , fSize(size)
{
    fLayer = layer;
    fShapes = shapes;
}

void ChangeFontSizeUndoInfo::Do()
{
    fSavedSizes.clear();
    fSavedTexts.clear();
    for (CQLShape* shape : fShapes) {
        CQLFontInterface* font = FontInterfaceOf(shape);
        if (!font)
            continue;
        fSavedSizes.push_back(font->GetFontSizes());
        fSavedTexts.push_back(font->CopyStyledText());
        shape->Invalidate();
        font->SetFontSizes({fSize});
        shape->Invalidate();
    }
    UpdateFontManagerFromSelection(fLayer);
}

void ChangeFontSizeUndoInfo::UndoRedo()
{
    // i counts the shapes with the font interface, in the order in which Do filled both lists.
    size_t i = 0;
    for (CQLShape* shape : fShapes) {
        CQLFontInterface* font = FontInterfaceOf(shape);
        if (!font || i >= fSavedSizes.size())
            continue;
        shape->Invalidate();
        // Sizes {12, 18} come back through the styled text, since the list alone does not tell
        // where 18 starts; a lone {12} is simply set again. The record keeps ownership of the
        // text, so a later undo can use it once more.
        if (fDone && fSavedTexts[i] && fSavedSizes[i].size() > 1)
            font->ReplaceStyledText(fSavedTexts[i].get(), true);
        else
            // An empty text gave no sizes; SetFontSizes ignores the empty list.
            font->SetFontSizes(fDone ? fSavedSizes[i] : std::vector<float> {fSize});
        shape->Invalidate();
        ++i;
    }
    UpdateFontManagerFromSelection(fLayer);
    UndoInfo::UndoRedo();
}
