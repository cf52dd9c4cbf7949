#pragma once

#include "engine/stream/FillModel.h"

#include <cstdint>

// The packed band attributes of older records: a fill code (index in the high half, kind in
// the low half), a 16.16 width and a flag word (bits 0-1 alignment, 2-5 end caps, 6-13 corner).
struct LegacyParallelAttr {
    int32_t fFillCode = 0;
    int32_t fWidth = 0;
    uint16_t fFlags = 0;
};

// The band of parallel lines and walls: its fill, width and style bytes. 44 bytes on a stream.
struct ParallelAttr {
    FillModel fFillModel;
    double fWidth = 0;
    int8_t fAlignment = 0; // 3 right of the direction, 1 left, 2 centred; 0 behaves as 3
    int8_t fEndCaps = 0; // 0 none, 1 the start, 2 the end, 3 both
    int8_t fCorner = 0; // 1: seam lines at joints
    int8_t fExtraFlags = 0; // bit 0: a wall record carries per-segment thicknesses
    int32_t fReserved = 0; // never copied

    ParallelAttr() = default;
    ParallelAttr(const ParallelAttr& other);
    ParallelAttr& operator=(const ParallelAttr& other);
    // The colour list is entryCount entries of FillModel::kColorEntrySize bytes.
    ParallelAttr(const LegacyParallelAttr& legacy, const void* colorEntries, uint64_t entryCount);

    FillModel GetFillModel() const { return fFillModel; }
    void SetFillModel(const FillModel& fill) { fFillModel = fill; }
};
