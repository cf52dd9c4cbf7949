#pragma once

#include <cstdint>

struct PenModel;

// One row of the end-mark table: the mark of one code at one pen weight.
struct EndCapStyle {
    int16_t fWeight;
    int16_t fKind; // 1 arrowhead, 3 dot, 4 tick, 5 cross, 6 the last two arrow codes
    int16_t fVariant;
    int16_t fLength; // along the line at ratio 1
    int16_t fWidth; // across the line
    int16_t fZero1;
    int16_t fInset; // how far the stroke reaches into the mark
    int16_t fZero2;
};

// The row of an end-mark code for a pen weight (the pen's effective width truncated); the
// weight-1 group when no group serves that weight. A code outside 0 to 15 has no mark.
const EndCapStyle& LookupEndCapStyle(int code, int weight);

// The reach of the pen's end marks: for each end with a mark, the larger of its length and
// width times its ratio; the larger of the two ends; 0 without marks.
float GetEndMarksExtent(const PenModel& pen);
