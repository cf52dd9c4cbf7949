/*
 * Reuses the saving, undo and redo of the font family record and replaces just the forward step,
 * so that fName is applied as a face.
 */
#include "engine/undo/ChangeFontNameUndoInfo.h"

#include "engine/shapes/CQLFontInterface.h"
#include "engine/undo/TextUndoSupport.h"

ChangeFontNameUndoInfo::ChangeFontNameUndoInfo(
    const TDynamicArray<CQLShape*>& shapes, const std::string& fontName, Layer* layer)
    : ChangeFontFamilyUndoInfo(shapes, fontName, layer)
{
}

void ChangeFontNameUndoInfo::ApplyForward(CQLShape* shape, const std::vector<FontRun>& runs)
{
    FontInterfaceOf(shape)->SetFontFaces(WholeTextRun(fName, runs));
}
