#pragma once

// The application preferences a document frame reads: the view switches a new window takes
// and the custom interface colours. The application fills them at launch and on change.
struct FramePreferences {
    bool fZoomLineWeightsOn = false;
    bool fHideLineStyles = false;
    bool fCrossCursor = true;
    bool fShowCursorPos = false;
    bool fUseCustomColors = false;
    float fCustomBackgroundColor[3] = {1, 1, 1};
    float fCustomGridColor[3] = {0, 0, 0};
};

FramePreferences& GetFramePreferences();
// Back to the values above.
void ResetFramePreferences();
