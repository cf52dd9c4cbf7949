/*
 * Builds layer records from live layers and keeps lists of them, turning allocation failures and
 * out-of-range indexes into LException error codes.
 */
#include "engine/document/LayerStruct.h"

#include "engine/document/Layer.h"
#include "engine/geometry/LException.h"

#include <new>
#include <stdexcept>

LayerStruct::LayerStruct(Layer& layer)
    : fTextHidden(layer.fTextHidden)
    , fScaleIndex(layer.GetScaleIndex(true))
    , fScale(layer.fScale)
    , fSnapIndex(layer.fSnapIndex)
    , fFlags(layer.fFlags)
    , fName(layer.fName)
{
    if (layer.fFlags & Layer::kActiveFlag) {
        fActive = 1;
        // Saved flags win when nonzero; zero counts as none saved, so the current flags without
        // the active bit are recorded instead.
        fFlags
            = layer.fSavedFlags ? layer.fSavedFlags : uint16_t(layer.fFlags & ~Layer::kActiveFlag);
    }
}

void AppendLayerRecord(LayerRecordList& records, const LayerStruct& record)
{
    try {
        records.push_back(record);
    } catch (const std::bad_alloc&) {
        LException::Throw(kErrMemFull);
    } catch (const std::length_error&) {
        LException::Throw(kErrMemFull);
    }
}

LayerStruct& LayerRecordAt(LayerRecordList& records, uint64_t index)
{
    if (index >= records.size())
        LException::Throw(kErrParam);
    return records[index];
}
