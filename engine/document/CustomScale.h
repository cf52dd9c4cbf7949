#pragma once

#include "engine/document/LayerStruct.h"
#include "engine/geometry/LongRatio.h"

#include <cstdint>
#include <string>
#include <vector>

class CScaleTable;
class LStream;

// A layer's drawing scale that no standard list holds, kept by the layer's name.
struct CustomScale {
    std::string fName;
    LongRatio fRatio {1, 1};

    // The name as a stream text, then the two terms as big-endian 32-bit integers.
    void ReadFromStream(LStream& stream);
    void WriteToStream(LStream& stream) const;
};

using CustomScaleList = std::vector<CustomScale>;

// Appends a copy, growing the list to n * 3 / 2 + 4 entries when it is full; an allocation
// failure throws -108.
void AppendCustomScale(CustomScaleList& list, const CustomScale& scale);
// The entry at index; an index at or beyond the count throws -50.
const CustomScale& CustomScaleAt(const CustomScaleList& list, uint64_t index);

// Before writing: every record whose scale is not a standard one has it listed in out by the
// layer's name and takes the nearest standard scale and its position instead.
void CollectCustomScales(LayerRecordList& records, const CScaleTable& table, CustomScaleList& out);
// After reading: each listed scale goes back to the records of that name, at the custom
// position after the English or the metric list. Invalid ratios are passed over.
void ApplyCustomScales(LayerRecordList& records, const CustomScaleList& scales, bool english);
