#pragma once

#include "engine/geometry/CoordPoint.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextRange.h"

#include <memory>
#include <optional>

class CQLText;
class QLTextStorageChangesTracker;
class QObject;
class TextStorage;

// What the window side is told to put an editor over a text's container.
struct TextEditorRequest {
    CQLText* fText = nullptr;
    QObject* fDocumentView = nullptr;
    bool fTemporaryUndo = false;
    // The container's size in text units (width', height').
    double fWidth = 0;
    double fHeight = 0;
    // The text's rotation centre in the document view's coordinates (v, h) and the factor
    // from text units to view units.
    CoordPoint fCentre;
    double fMagnification = 1;
    bool fFixedFrame = false;
    int16_t fVerticalAlignment = 0;
    // Typing attributes of a new, empty text from its creation parameters.
    std::optional<TextAttributes> fTypingAttributes;
    // Where to put the insertion point (document view coordinates, v then h), or the range
    // to select.
    std::optional<CoordPoint> fClick;
    std::optional<TextRange> fSelection;
};

// The window side of in-place editing; app/view installs it.
class TextEditorFactory {
public:
    virtual ~TextEditorFactory() = default;
    // Puts a text view on the text's container inside the document view and makes it the
    // first responder.
    virtual void OpenEditor(const TextEditorRequest& request) = 0;
    // Takes the text's view away and detaches it from the container; answers whether it
    // recorded typing in a private undo manager.
    virtual bool CloseEditor(CQLText* text) = 0;
    // The tracker that refits a chain's frames after its storage changed outside editing.
    virtual std::unique_ptr<QLTextStorageChangesTracker> MakeTracker(
        CQLText* first, TextStorage* storage)
        = 0;
};
// Not owned; null uninstalls.
void SetTextEditorFactory(TextEditorFactory* factory);
TextEditorFactory* GetTextEditorFactory();

// Opens the text for typing where it lies (upright while edited); nothing when it is being
// edited already or no factory is installed.
void EnterTextEditMode(CQLText* text, QObject* documentView, bool temporaryUndo,
    const CoordPoint* click, const TextRange* selection);
// Closes the editor, turns the text back and refits its frame.
void ExitTextEditMode(CQLText* text);
