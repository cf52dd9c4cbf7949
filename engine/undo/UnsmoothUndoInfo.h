#pragma once

#include "engine/undo/SmoothUndoInfo.h"

// Smoothing's reverse: curves straightened into the polygons made from them.
class UnsmoothUndoInfo : public SmoothUndoInfo {
public:
    using SmoothUndoInfo::SmoothUndoInfo;

    const char* GetTitle() override { return "Unsmooth"; }
};
