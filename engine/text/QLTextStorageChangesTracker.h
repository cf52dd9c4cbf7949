#pragma once

// Watches a chain's storage and refits auto-size frames after edits; the first text of a
// chain holds it. The in-place editor provides the implementation; a text without one
// brackets its changes with nothing.
class QLTextStorageChangesTracker {
public:
    virtual ~QLTextStorageChangesTracker() = default;
    virtual void stopTracking() = 0;
    virtual void startTrcking() = 0;
};
