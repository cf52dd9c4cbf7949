#pragma once

// The document's undo bridge to the platform's undo manager.
class CUndoManager {
public:
    CUndoManager() = default;
    virtual ~CUndoManager();

    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;
};
