/*
 * Adds a fill model to the base shape and carries it through streams, copies and outline paths.
 * WriteHeader puts out the fill fields in exactly the order the native stream constructor reads
 * them, so the two must change together. SetFillModel and SetFillOpacity tell listeners through
 * the notification center, while AssignFillModel, SetFillIndex and SetFillType change the model
 * silently.
 */
#include "engine/shapes/CQLFillShape.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/imaging/IS.h"
#include "engine/stream/LStream.h"

#include <cstring>

namespace {
constexpr const char* kFillModelDidChange = "FillModelDidChange";
constexpr const char* kFillOpacityDidChange = "FillOpacityDidChange";
} // namespace

CQLFillShape::CQLFillShape()
    : fFillModel(1, 1, 1.0f, 1.0f)
{
}

CQLFillShape::CQLFillShape(const CQLFillShape& other)
    : CQLShape(other)
    , fFillModel(other.fFillModel)
{
}

CQLFillShape::CQLFillShape(LStream* stream, int type)
    : CQLShape(stream, type)
{
    *stream >> fFillModel >> fHeaderMark >> fFillReserved2 >> fFillReserved3 >> fFillReserved1;
    // The reserved values are read only to move the stream past them; clearing them keeps old file
    // contents out of the object.
    fFillModel.fFillReserved = 0;
    fFillReserved1 = 0;
    fFillReserved2 = 0;
    fFillReserved3 = 0;
}

CQLFillShape::CQLFillShape(int type, LStream* stream, const void* colorTable, uint64_t colorCount,
    const DashStyle* dashTable, uint64_t dashCount)
    : CQLShape(type, stream, colorTable, colorCount, dashTable, dashCount)
    , fFillModel(1, 1, 1.0f, 1.0f)
{
    // Type 94 takes no fill fields from the stream here and keeps the opaque white set above;
    // reading on would shift everything after it.
    if (type == 94)
        return;
    int16_t kind = 0, index = 0;
    *stream >> kind >> index;
    if (colorCount == 0 || !colorTable || kind != 1) {
        fFillModel = FillModel(kind, index, 0.0f, 1.0f);
        return;
    }
    // Entry index - 1, entry 0 for an index of 0 or below; black beyond the table.
    const uint64_t entry = index > 0 ? uint64_t(index - 1) : 0;
    RGBAColor color;
    color.alpha = 1;
    if (entry >= colorCount) {
        fFillModel = FillModel(1, index, color);
        return;
    }
    const auto* row = static_cast<const uint8_t*>(colorTable) + entry * FillModel::kColorEntrySize;
    // The rows are 30 bytes long, so their floats are not all aligned: index 2 means entry 1,
    // which starts at byte 30 with red at 38. Copying the bytes avoids a misaligned float read.
    std::memcpy(&color.red, row + 8, sizeof(float));
    std::memcpy(&color.green, row + 12, sizeof(float));
    std::memcpy(&color.blue, row + 16, sizeof(float));
    fFillModel = FillModel(1, index, color);
}

FillModel CQLFillShape::GetFillModel()
{
    return FillModel(fFillModel);
}

void CQLFillShape::SetFillModel(const FillModel& fill)
{
    fFillModel = fill;
    CQLPNotificationCenter::GetInstance()->PostNotification(kFillModelDidChange, this, nullptr);
}

void CQLFillShape::AssignFillModel(const FillModel& fill)
{
    fFillModel = fill;
}

void CQLFillShape::EnumerateFillModels(const FillModelCallback& callback)
{
    CQLShape::EnumerateFillModels(callback);
    if (!callback)
        return;
    int kind = 1;
    // The callback gets the live model, so it can change the fill in place without a notification;
    // the pointer to kind is good only during the call.
    callback(&fFillModel, &kind);
}

void CQLFillShape::SetFillOpacity(float opacity)
{
    if (fFillModel.fOpacity == opacity)
        return;
    fFillModel.fOpacity = opacity;
    CQLPNotificationCenter::GetInstance()->PostNotification(kFillOpacityDidChange, this, nullptr);
}

float CQLFillShape::GetFillOpacity()
{
    return fFillModel.fOpacity;
}
void CQLFillShape::SetFillIndex(int index)
{
    fFillModel.fFillIndex = index;
}
void CQLFillShape::SetFillType(int type)
{
    fFillModel.fFillType = type;
}

void CQLFillShape::WriteHeader(LStream* stream)
{
    fHeaderMark = 1;
    CQLShape::WriteHeader(stream);
    FillModel fill(fFillModel); // the reserved field goes out as 0
    *stream << fill << fHeaderMark << uint8_t(0) << int16_t(0) << int32_t(0);
}

bool CQLFillShape::SupportsAttribute(int kind)
{
    return kind != kParallelFillAttribute && kind != kEndMarkAttribute && kind != kTextAttribute;
}

void CQLFillShape::CopyFrom(CQLShape* other)
{
    CQLShape::CopyFrom(other);
    if (other)
        fFillModel = other->GetFillModel();
}

void CQLFillShape::AddOutlineToRegion(IS* is, BezierPathOptions* options)
{
    if (!is || !options)
        return;
    const long n = GetNumShapePoints();
    if (!options->fContinuePath)
        is->BeginPath();
    if (n > 0) {
        const CoordPoint first = GetShapePoint(options->fReverse ? n - 1 : 0);
        // When a path continues without a new subpath, the first point is not added at all: the
        // current point is taken to be there already, and the lines run on from it.
        if (!options->fContinuePath || options->fNewSubpath)
            is->MoveTo(first.h, first.v);
        if (options->fReverse) {
            for (long i = n - 2; i >= 0; --i) {
                const CoordPoint p = GetShapePoint(i);
                is->LineTo(p.h, p.v);
            }
        } else {
            for (long i = 1; i < n; ++i) {
                const CoordPoint p = GetShapePoint(i);
                is->LineTo(p.h, p.v);
            }
        }
    }
    if (!options->fContinuePath)
        is->ClosePath();
}
