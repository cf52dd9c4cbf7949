/*
 * Keeps one process-wide set of frame preferences, handed out by mutable reference.
 */
#include "app/view/FramePreferences.h"

namespace {

FramePreferences gPreferences;

} // namespace

FramePreferences& GetFramePreferences()
{
    return gPreferences;
}

void ResetFramePreferences()
{
    gPreferences = FramePreferences();
}
