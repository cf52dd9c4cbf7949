#pragma once

#include "engine/document/DocumentUndo.h"

#include <memory>

class BaseUndoInfo;
class CDocument;
class QLCUndoActionTarget;
class UndoManager;

// The document's undo bridge: every edit reaches the document's undo manager through it.
class CUndoManager : public DocumentUndo {
public:
    // Keeps the undo manager and builds the target of its registrations. Without one, edits
    // are performed and their records deleted at once: nothing can be undone.
    explicit CUndoManager(std::shared_ptr<UndoManager> undoManager = nullptr);
    // The edits registered through this bridge refer to the document's layers and shapes,
    // so they go with it: their actions are removed from the undo manager.
    ~CUndoManager() override;

    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Takes ownership of the record, registers it under its localised title and performs
    // it. When Do throws, the registration is taken back (the record is deleted with its
    // action) and the exception goes on to the caller.
    void PerformUndoInfo(BaseUndoInfo* record);
    // Undoes the newest edit of the undo manager.
    void Undo();

    UndoManager* GetUndoManager() const { return fUndoManager.get(); }

private:
    std::shared_ptr<UndoManager> fUndoManager;
    std::shared_ptr<QLCUndoActionTarget> fTarget;
};

// The bridge a document owns, or null.
CUndoManager* DocumentUndoManager(const CDocument* document);
