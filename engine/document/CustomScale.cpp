/*
 * Splits layer scales into standard ones and a side list of custom ones, and joins them again.
 * CollectCustomScales moves the exact ratios out of the records and ApplyCustomScales puts them
 * back by layer name, so the names must stay the same between the two calls.
 */
#include "engine/document/CustomScale.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CScaleTable.h"
#include "engine/geometry/LException.h"
#include "engine/stream/LStream.h"

#include <new>
#include <stdexcept>

void CustomScale::ReadFromStream(LStream& stream)
{
    stream >> fName;
    int32_t n;
    int32_t d;
    stream >> n >> d;
    fRatio = LongRatio {n, d};
}

void CustomScale::WriteToStream(LStream& stream) const
{
    stream << fName;
    stream << int32_t(fRatio.fN) << int32_t(fRatio.fD);
}

void AppendCustomScale(CustomScaleList& list, const CustomScale& scale)
{
    try {
        // Starting from an empty list, the requested capacities run 4, 10, 19.
        if (list.size() == list.capacity())
            list.reserve(list.size() * 3 / 2 + 4);
        list.push_back(scale);
    } catch (const std::bad_alloc&) {
        LException::Throw(kErrMemFull);
    } catch (const std::length_error&) {
        LException::Throw(kErrMemFull);
    }
}

const CustomScale& CustomScaleAt(const CustomScaleList& list, uint64_t index)
{
    if (index >= list.size())
        LException::Throw(kErrParam);
    return list[index];
}

void CollectCustomScales(LayerRecordList& records, const CScaleTable& table, CustomScaleList& out)
{
    out.clear();
    for (LayerStruct& record : records) {
        LongRatio found = kMissingScale;
        const int32_t position = table.FindScaleOrMarker(record.fScale, &found);
        // Equal means a standard scale or the missing-scale marker; such records stay as they are.
        if (LongRatiosEqual(found, record.fScale))
            continue;
        // The exact scale is saved before it is overwritten: under the English table 1:100 goes to
        // the list and the record takes 1:96 at position 14.
        AppendCustomScale(out, CustomScale {record.fName, record.fScale});
        record.fScale = found;
        record.fScaleIndex = position;
    }
}

void ApplyCustomScales(LayerRecordList& records, const CustomScaleList& scales, bool english)
{
    const int32_t customPosition
        = (english ? CScaleTable::EnglishList().fCount : CScaleTable::MetricList().fCount) + 1;
    for (const CustomScale& scale : scales) {
        if (!IsValidLongRatio(scale.fRatio))
            continue;
        // Every record of that name is set; where a name is listed twice, the later valid scale
        // stands.
        for (LayerStruct& record : records) {
            if (record.fName == scale.fName) {
                record.fScale = scale.fRatio;
                record.fScaleIndex = customPosition;
            }
        }
    }
}
