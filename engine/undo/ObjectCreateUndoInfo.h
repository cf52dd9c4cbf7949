#pragma once

#include "engine/undo/BaseCreationDeletionUndoInfo.h"

// A shape created by a tool (added on Do), or shapes pasted, duplicated or imported (already
// in the layer and selected). Undo takes them out; the record deletes them when it goes then.
class ObjectCreateUndoInfo : public BaseCreationDeletionUndoInfo {
public:
    enum Kind : int32_t { kCreate = 0, kPaste = 1, kDuplicate = 2, kImportImage = 3 };

    ObjectCreateUndoInfo(Layer* layer, CQLShape* shape, int32_t addFlags);
    ~ObjectCreateUndoInfo() override;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override;
    void SetKind(int32_t kind) { fKind = kind; }

    bool fHasShape;
    int32_t fKind = kCreate;
    int32_t fAddFlags;
};
