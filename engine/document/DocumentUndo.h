#pragma once

// The undo bridge as the document owns it: the document deletes it with itself. The bridge
// (engine/undo/CUndoManager) derives from it.
class DocumentUndo {
public:
    virtual ~DocumentUndo() = default;
};
