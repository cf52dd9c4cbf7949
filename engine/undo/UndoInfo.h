#pragma once

#include "engine/geometry/TDynamicArray.h"
#include "engine/undo/BaseUndoInfo.h"

#include <cstdint>

class CQLShape;
class Layer;

// The common base of most undo records: the layer an edit applies to, the shapes it applies
// to (the layer's selection when the record is made) and whether the edit is in effect.
class UndoInfo : public BaseUndoInfo {
public:
    // Copies the layer's selection, in selection order; the layer may be null.
    explicit UndoInfo(Layer* layer);

    void Do() override;
    // Flips fDone; records call it at the end of their own UndoRedo.
    void UndoRedo() override;
    const char* GetTitle() override;
    virtual bool AlwaysTrue();
    virtual uint8_t GetFlag();

    uint8_t fFlag = 1;
    // A second set of shapes, for records that work on one.
    TDynamicArray<CQLShape*> fOtherShapes;
    uint8_t fOption = 0;
    Layer* fLayer; // not owned
    TDynamicArray<CQLShape*> fShapes;
    uint8_t fSubclassByte = 0;
    // True while the edit is in effect: after Do and every redo, false after every undo.
    // Records that own shapes read it to know which of them are out of the drawing.
    uint8_t fDone = 1;
};
