#pragma once

#include "engine/undo/UndoInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// Sets one object-information text (0 the name, 1 to 4 the fields) of several shapes; undo
// and redo give each shape back the text it had.
class DocEditObjectFieldUndoInfo : public UndoInfo {
public:
    DocEditObjectFieldUndoInfo(
        const TDynamicArray<CQLShape*>& shapes, const std::string& text, int16_t field);

    void Do() override;
    void UndoRedo() override { Do(); }
    const char* GetTitle() override { return "Edit Object Info"; }

    int16_t fField;
    std::vector<std::string> fTexts; // one per shape of fShapes: the text to put in place next
};
