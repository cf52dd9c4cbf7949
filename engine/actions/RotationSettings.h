#pragma once

#include "engine/document/Layer.h"

#include <cstdint>

// What the rotate dialog shows of the selection's angle.
struct RotateDialogSettings {
    float fAngle = 0;
    int16_t fDegrees = 0;
    int16_t fMinutes = 0;
    int16_t fSeconds = 0;
    int16_t fSavedDegrees = 0;
    int16_t fSavedMinutes = 0;
    int16_t fSavedSeconds = 0;
    uint8_t fOneObject = 0;
    uint8_t fChanged = 0;
};

// Drops the labels that follow other shapes from the array, then fills the settings from
// what is left: the angle of one shape (or of a shape with its dimension text), 0 for other
// selections. False for a lone dimension text and for more than two shapes.
bool GetSelectionRotationSettings(ShapeArray* shapes, RotateDialogSettings* settings);
