#pragma once

#include <vector>

class CDocument;
class CQLText;
class Layer;

// What the spelling search asks of the document's window.
class SpellCheckHost {
public:
    static constexpr int kTextTool = 31;

    virtual ~SpellCheckHost() = default;
    // The text being edited in the document's frame, or null.
    virtual CQLText* EditedText() = 0;
    virtual void FinishCurrentTool() = 0;
    // Changes to the tool with {"activatingShape": text}; the text tool opens it for editing.
    virtual void ChangeTool(int tool, CQLText* activatingShape) = 0;
    // Shows the next misspelled word of the text being edited.
    virtual void CheckSpellingInEditor(CQLText* text) = 0;
    virtual void Beep() = 0;
};

// The layer's unlocked texts outside groups, each with its whole chain from the first text
// on, in the layer's order; texts already listed are skipped.
void CollectTextsForSpellCheck(Layer* layer, std::vector<CQLText*>& list);
// Goes on from the text being edited (or the active layer's first text) through the layers,
// cyclically, to the next text with a misspelled word, and opens it; beeps when there is
// none.
void FindNextMisspelledText(CDocument* document, SpellCheckHost* host);
