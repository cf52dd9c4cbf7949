#include "engine/geometry/LinkedPointModeSaver.h"

namespace {
uint8_t gShapePositionMode = 0;
} // namespace

uint8_t GetShapePositionMode()
{
    return gShapePositionMode;
}

void SetShapePositionMode(uint8_t mode)
{
    gShapePositionMode = mode;
}

LinkedPointModeSaver::LinkedPointModeSaver()
    : fSavedMode(gShapePositionMode)
{
    gShapePositionMode = 1;
}

LinkedPointModeSaver::~LinkedPointModeSaver()
{
    gShapePositionMode = fSavedMode;
}
