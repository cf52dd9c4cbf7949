#pragma once

#include "engine/geometry/CoordPoint.h"
#include "engine/undo/UndoInfo.h"

// Moves a shape's datum by an offset and gives it a datum kind (0 vertex, 1 centre, 2 free);
// undo and redo swap the kinds and turn the offset round.
class EditDatumUndoInfo : public UndoInfo {
public:
    EditDatumUndoInfo(CQLShape* shape, int32_t kind, const CoordPoint& offset);

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Edit Datum"; }

    CoordPoint fOffset;
    CQLShape* fShape;
    int32_t fKind;
};
