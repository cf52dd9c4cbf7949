#include "engine/document/LayerStruct.h"

#include "engine/geometry/LException.h"

#include <new>
#include <stdexcept>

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
