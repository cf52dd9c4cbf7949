#pragma once

#include "engine/undo/UndoInfo.h"

#include <memory>

class CDocument;

// Takes layers out of the document's chain; undo puts them back in their places and order.
class RemoveLayersUndoInfo : public UndoInfo {
public:
    // The layers in chain order from the bottom; the record takes the array over.
    RemoveLayersUndoInfo(CDocument* document, TDynamicArray<Layer*>* layers);
    // While the removal is in effect the layers, with their shapes, are the record's.
    ~RemoveLayersUndoInfo() override;

    RemoveLayersUndoInfo(const RemoveLayersUndoInfo&) = delete;
    RemoveLayersUndoInfo& operator=(const RemoveLayersUndoInfo&) = delete;

    void Do() override;
    void UndoRedo() override;
    const char* GetTitle() override { return "Remove Layer"; }

    std::unique_ptr<TDynamicArray<Layer*>> fLayers;
    Layer* fPreviousActive = nullptr; // null when the removal left the active layer alone
    CDocument* fDocument; // not owned
};
