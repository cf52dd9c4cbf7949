#pragma once

#include "engine/geometry/LongRatio.h"

#include <cstdint>
#include <string>
#include <vector>

class Layer;

// The description of one layer as files, preferences, new-document settings and undo records
// carry it.
struct LayerStruct {
    // Bookkeeping of the file reader and writer; zero in a record made from a layer.
    int64_t fFileOffsets[3] = {0, 0, 0};
    int32_t fFileValues[6] = {0, 0, 0, 0, 0, 0};
    int16_t fFileShort = 0;
    uint8_t fFileByte = 0;

    uint8_t fTextHidden = 0;
    int32_t fActive = 0; // 1 for the document's active layer
    int32_t fScaleIndex = 0; // 1-based in the document's scale table, 0 when not found
    LongRatio fScale {0, 1};
    int32_t fSnapIndex = 0;
    uint16_t fFlags = 0; // the flags of the layer when it is not active
    std::string fName;

    // Everything zero but the scale, 0:1.
    LayerStruct() = default;
    // The record of a layer as it stands: an active layer records the flags it will have when
    // another layer is active.
    explicit LayerStruct(Layer& layer);
};

using LayerRecordList = std::vector<LayerStruct>;

// Appends a copy; an allocation failure throws -108.
void AppendLayerRecord(LayerRecordList& records, const LayerStruct& record);
// The record at index; an index at or beyond the count throws -50.
LayerStruct& LayerRecordAt(LayerRecordList& records, uint64_t index);
