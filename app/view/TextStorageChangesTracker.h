#pragma once

#include "engine/text/QLTextStorageChangesTracker.h"

class CQLText;
class TextStorage;

// Outside editing, watches a chain's storage so that changes the platform makes to it (typing
// undone or redone) refit the chain's frames: fixed frames are redrawn, an auto-size frame is
// refitted in a later turn of the main loop, after the storage has finished processing.
class TextStorageChangesTracker : public QLTextStorageChangesTracker {
public:
    // initWithTextShape:textStorage:
    TextStorageChangesTracker(CQLText* shape, TextStorage* storage);
    ~TextStorageChangesTracker() override;

    void startTrcking() override;
    void stopTracking() override;
    bool isTracking() const { return m_observer != 0; }

    void textDidChange();
    void fitBounds();

private:
    CQLText* m_shape;
    TextStorage* m_storage;
    int m_observer = 0;
};
