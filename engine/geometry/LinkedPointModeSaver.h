#pragma once

#include <cstdint>

// The process-wide shape position mode: 0 normally, 1 while a LinkedPointModeSaver lives, in
// which linked points report their latest position.
uint8_t GetShapePositionMode();
void SetShapePositionMode(uint8_t mode);

class LinkedPointModeSaver {
public:
    LinkedPointModeSaver();
    ~LinkedPointModeSaver();
    LinkedPointModeSaver(const LinkedPointModeSaver&) = delete;
    LinkedPointModeSaver& operator=(const LinkedPointModeSaver&) = delete;

private:
    uint8_t fSavedMode;
};
