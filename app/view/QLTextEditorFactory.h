#pragma once

#include "engine/actions/TextEditMode.h"

class QLTextView;

// Puts QLTextView editors into document views for the engine's in-place editing.
class QLTextEditorFactory : public TextEditorFactory {
public:
    // Makes the shared factory the engine's.
    static void install();
    static QLTextEditorFactory& shared();

    void OpenEditor(const TextEditorRequest& request) override;
    bool CloseEditor(CQLText* text) override;
    std::unique_ptr<QLTextStorageChangesTracker> MakeTracker(
        CQLText* first, TextStorage* storage) override;

    // The editor of a text being edited, or null.
    static QLTextView* editorOf(CQLText* text);
};
