/*
 * Carries out picture comments one at a time as they are met in a picture. InterpretPictureComment
 * chooses an action by comment kind, and kind 100 goes on to InterpretOwnObject, which chooses
 * again by a sub-kind inside the data. Nothing is returned: flags, pending records and the last
 * shape live in the shared PictImportState, where one comment leaves them for later ones. Comments
 * must therefore be handled in picture order; opacities and gradients, for instance, act on
 * whatever fLastShape holds at that moment.
 */
#include "engine/picture/PictureComments.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/CGradientPattern.h"
#include "engine/document/Layer.h"
#include "engine/picture/PictImportState.h"
#include "engine/picture/PictRecordSwaps.h"
#include "engine/picture/PictRecordView.h"
#include "engine/picture/PictureDimensions.h"
#include "engine/picture/PictureGroups.h"
#include "engine/picture/PictureObjectRecords.h"
#include "engine/picture/PictureText.h"
#include "engine/shapes/CParallelMixIn.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLShape.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int16_t kOwnObjectComment = 100;

PictImportState& State()
{
    return GetPictImportState();
}

void FreeCollectedText()
{
    State().fTextChars.reset();
    State().fTextStyleRuns.reset();
}

// Up to n data bytes into a zeroed record of N bytes.
template <size_t N>
std::unique_ptr<std::array<uint8_t, N>> RecordFrom(const uint8_t* data, int16_t size)
{
    // make_unique zeroes the array, so short data leaves a zero tail and absent data gives a
    // record of zeros, not a null pointer.
    auto record = std::make_unique<std::array<uint8_t, N>>();
    // The sign is tested before the cast, since a negative size would become a huge size_t and
    // pass as a full record.
    if (data && size > 0)
        std::memcpy(record->data(), data, std::min<size_t>(N, size_t(size)));
    return record;
}

void OpenGroup(bool meta)
{
    PictImportState& s = State();
    s.fFlags |= PictImportState::kGroupOpen;
    // The sum is made in int and capped, so deep nesting stops at INT16_MAX instead of wrapping to
    // a negative depth, which CloseGroup would take for the outermost level.
    s.fGroupDepth = int16_t(std::min<int>(s.fGroupDepth + 1, INT16_MAX));
    if (meta) {
        OpenPictureMetaPoly();
        s.fFlags |= PictImportState::kMetaPolyOpen;
    } else {
        OpenPictureGroup();
    }
}

// Ends both plain and meta groups, as OpenGroup counts the two in one depth.
void CloseGroup()
{
    PictImportState& s = State();
    // This call comes first, while fGroup, the member count and the old depth are still in the
    // state.
    ClosePictureGroup();
    if (s.fGroupDepth > 0)
        --s.fGroupDepth;
    // Only the outermost close clears the group state: going from depth 2 to 1 keeps it. An
    // unmatched close at depth 0 also lands here and leaves the depth at 0.
    if (s.fGroupDepth <= 0) {
        s.fFlags &= uint16_t(~PictImportState::kGroupOpen);
        s.fGroup = nullptr;
        s.fGroupMemberCount = 0;
        s.fGroupDepth = 0;
    }
}

// An import scale of 1 counts as not yet taken. Once the layer has supplied another value, later
// calls leave it alone, so the layer's scale must be right before the first call that counts.
void TakeImportScaleFromLayer()
{
    PictImportState& s = State();
    if (s.fImportScale == 1 && s.fLayer)
        s.fImportScale = s.fLayer->GetUnitConversion(0);
}

void ReadPictureObjectInfo(const PictRecordView& r)
{
    PictImportState& s = State();
    s.fPendingObjectInfo.reset();
    // Two int16 and the strings after them.
    if (!r.fData || r.fSize < 10)
        return;
    // The copy starts at offset 6 and, by the size check above, holds at least 4 bytes, so both
    // int16 can be written back in host order. A record too short for that has already dropped the
    // earlier info.
    auto info = std::make_unique<std::vector<uint8_t>>(r.fData + 6, r.fData + r.fSize);
    const int16_t first = r.I16(6), second = r.I16(8);
    std::memcpy(info->data(), &first, 2);
    std::memcpy(info->data() + 2, &second, 2);
    s.fPendingObjectInfo = std::move(info);
}

void ReadPictureDatum(const PictRecordView& r)
{
    PictImportState& s = State();
    // Cleared first and set again only at the end, so a short record also cancels a datum left
    // pending by an earlier one.
    s.fDatumPending = 0;
    if (!r.fData || r.fSize == 0)
        return;
    if (r.fClassic) {
        if (r.fSize < 19)
            return;
        const LongRatio ratio = s.fLayer ? s.fLayer->GetUnitRatio() : LongRatio {1, 1};
        // The ratio is turned over: 1:48 gives 48, so with an import scale and correction factor
        // of 1 a stored 1.5 becomes 72. A zero fN falls back to 1.
        const double unit = ratio.fN != 0 ? double(ratio.fD) / ratio.fN : 1.0;
        const double f = s.fImportScale * unit * MetricCorrectionFactor();
        s.fDatumPoint = CoordPoint(float(r.Fixed(6) * f), float(r.Fixed(10) * f));
        s.fDatumKind = r.I32(14);
        s.fDatumLocked = r.U8(18);
    } else {
        // In this form the fields sit two bytes further on and the point is read as floats,
        // without the scaling used above.
        if (r.fSize < 21)
            return;
        s.fDatumPoint = CoordPoint(r.Coordinate(8), r.Coordinate(12));
        s.fDatumKind = r.I32(16);
        s.fDatumLocked = r.U8(20);
    }
    s.fDatumPending = 1;
}

void ReadPictureLayerScale(const PictRecordView& r)
{
    PictImportState& s = State();
    if (!r.Has(0, 28) || !s.fLayer)
        return;
    const uint16_t n = r.U16(26);
    // The data must hold all n pairs of uint16 from offset 28, not just the chosen one: n = 2
    // needs 36 bytes. The index counts from 1, so index 2 reads the pair at 32.
    if (!r.Has(28, 4 * size_t(n)))
        return;
    const int16_t index = r.I16(22);
    // This ratio stays, and is still set on the layer, when the index is 0, negative or beyond n,
    // or when the chosen pair has a zero term.
    LongRatio scale {1, 1000000000};
    if (index > 0 && index <= n) {
        const size_t at = 28 + 4 * size_t(index - 1);
        const LongRatio chosen {int32_t(r.U16(at)), int32_t(r.U16(at + 2))};
        // A term of 0 is no ratio.
        if (chosen.fN != 0 && chosen.fD != 0)
            scale = chosen;
    }
    s.fLayer->SetScale(scale);
    if (!r.fClassic) {
        const uint16_t unitCode = uint16_t(r.I16(6));
        LongRatio unitRatio {1, 1};
        float divisor = 1;
        // The divisor stays 1 when no usable ratio comes out, which also avoids a division by
        // zero. The classic form does not touch fTextScaleDivisor.
        if (ComputeScaleUnitRatio(scale, GetUnitResolution(unitCode, false), unitCode, &unitRatio)
            && unitRatio.fN != 0 && unitRatio.fD != 0)
            divisor = float(double(unitRatio.fN) / double(unitRatio.fD));
        s.fTextScaleDivisor = divisor;
    }
}

void ReadPictureValueLabel(const PictRecordView& r)
{
    PictImportState& s = State();
    s.fPendingValueLabel.reset();
    if (!r.Has(0, 136))
        return;
    // The swap works in place and the picture data is const, so the conversion is done on a copy.
    // The copy is exactly 136 bytes, which meets the size check in SwapValueLabelRecord.
    auto label = std::make_unique<std::array<uint8_t, 136>>();
    std::memcpy(label->data(), r.fData, 136);
    SwapValueLabelRecord(label->data(), label->size());
    s.fPendingValueLabel = std::move(label);
}

void ReadTextBegin(const PictRecordView& r)
{
    PictImportState& s = State();
    if (!r.Has(0, 22))
        return;
    s.fFlags |= PictImportState::kTextOpen;
    s.fCurrentFill.fFillType = 0;
    s.fCurrentFill.fFillIndex = 0;
    // Lays the fields out in the same 16-byte record that comment 150 fills directly from its
    // data. The bytes keep their big-endian order, and those at 6, 7, 14 and 15 stay zero.
    auto params = std::make_unique<std::array<uint8_t, 16>>();
    std::memcpy(params->data(), r.fData + 8, 4);
    std::memcpy(params->data() + 4, r.fData + 12, 2);
    std::memcpy(params->data() + 8, r.fData + 16, 4);
    std::memcpy(params->data() + 12, r.fData + 20, 2);
    s.fTextParams = std::move(params);
}

void InterpretOwnObject(const PictRecordView& record)
{
    PictImportState& s = State();
    if (!record.Has(0, 6))
        return;
    PictRecordView r = record;
    // The caller marks every view as classic; the real form is settled here from the first four
    // bytes. The sub-kind is at offset 4 in both forms.
    r.fClassic = std::memcmp(r.fData, "QL60", 4) != 0;
    const int16_t subKind = r.I16(4);
    // Sub-kind 942 is held back because it changes the layer's scale. Taking the import scale
    // first could fix the old conversion, and the later call would then find a value other than 1
    // and do nothing.
    if (r.fClassic && subKind != 942)
        TakeImportScaleFromLayer();
    switch (subKind) {
    case 900:
        s.fFlags |= PictImportState::kOwnObjectOpen;
        s.fOwnObjectSeen = true;
        s.fCaptureFill = 1;
        break;
    case 901:
        // Inside a meta poly the own-object flag stays set, so comments 161 and 163 go on being
        // skipped until a 901 arrives with no meta poly open.
        if (!(s.fFlags & PictImportState::kMetaPolyOpen))
            s.fFlags &= uint16_t(~PictImportState::kOwnObjectOpen);
        // Opacity and gradient comments that follow find no shape and do nothing until another one
        // is set.
        s.fLastShape = nullptr;
        break;
    case 904:
    case 921:
    case 922:
    case 923:
        ImportPictureCurve(r, subKind);
        break;
    case 906:
        ImportPictureLine(r);
        break;
    case 907:
    case 924:
        ImportPictureRectangle(r, subKind);
        break;
    case 908:
    case 909:
    case 910:
        ImportPictureRoundRectangle(r, subKind);
        break;
    case 911:
    case 912:
    case 913:
        ImportPictureCircle(r, subKind);
        break;
    case 914:
    case 915:
        ImportPictureArc(r, subKind);
        break;
    case 916:
        ImportPictureEllipticalArc(r);
        break;
    case 917:
    case 918:
        ImportPictureEllipse(r, subKind);
        break;
    case 919:
    case 920:
        ImportPicturePolygon(r, subKind);
        break;
    case 925:
        ReadPictureTextFrame(r);
        break;
    case 926:
    case 927:
        ImportPictureParallel(r, subKind);
        break;
    case 930:
        ImportPictureLinearDimension(r);
        break;
    case 931:
        ImportPictureCenterDimension(r);
        break;
    case 932:
        ReadTextBegin(r);
        break;
    case 933:
        ImportPictureText(r);
        break;
    case 934:
        FinishPictureText();
        s.fFlags &= uint16_t(~PictImportState::kTextOpen);
        s.fTextParams.reset();
        break;
    case 940:
        ReadPictureObjectInfo(r);
        break;
    case 941:
        ReadPictureDatum(r);
        break;
    case 942:
        ReadPictureLayerScale(r);
        if (r.fClassic)
            TakeImportScaleFromLayer();
        break;
    case 944:
        ApplyPictureLinks(r.fData, r.fSize);
        break;
    case 945: {
        const size_t at = r.fClassic ? 6 : 8;
        // A record too short for the value leaves the earlier pen style and its pending flag as
        // they were.
        if (r.Has(at, 4)) {
            s.fPenStyle = r.I32(at);
            s.fPenStylePending = true;
        }
        break;
    }
    case 946:
        ReadPictureValueLabel(r);
        break;
    default:
        break;
    }
}

void ApplyOpacities(const PictRecordView& r)
{
    CQLShape* shape = State().fLastShape;
    if (!shape || !r.Has(0, 12))
        return;
    // A negative value means leave that opacity unchanged. A NaN fails the comparisons below as
    // well and is skipped in the same way.
    const float pen = r.F32(0), fill = r.F32(4), band = r.F32(8);
    if (pen >= 0)
        shape->SetPenOpacity(pen);
    if (fill >= 0 && shape->SupportsAttribute(CQLShape::kFillAttribute))
        shape->SetFillOpacity(fill);
    if (band >= 0) {
        if (auto* parallel = dynamic_cast<CParallelMixIn*>(shape))
            parallel->fParallelAttr.fFillModel.fOpacity = band;
    }
}

// Mixes the fields in a fixed order, so the same stops in another order normally hash differently.
// Whatever is hashed here must agree between gradients that IsEqual accepts, or FindEqualGradient
// will overlook a match.
size_t GradientHash(const CGradientPattern& g)
{
    auto mix = [](size_t h, size_t v) { return h * 1000003u ^ v; };
    size_t h = mix(std::hash<float> {}(g.fAngle), size_t(g.fLinear));
    h = mix(mix(h, std::hash<double> {}(g.fCenterX)), std::hash<double> {}(g.fCenterY));
    h = mix(h, size_t(g.fStops.GetCount()));
    for (const GradientStop& stop : g.fStops) {
        for (float v : {stop.red, stop.green, stop.blue, stop.alpha, stop.position})
            h = mix(h, std::hash<float> {}(v));
    }
    return h;
}

// The 1-based position of the last gradient of the list equal to this one, or 0.
int FindEqualGradient(
    TDynamicArray<CGenericPattern*>& list, const CGradientPattern& gradient, size_t hash)
{
    PictImportState& s = State();
    // The index is built from the document's list at the first gradient only. After that
    // ApplyGradient adds an entry for each pattern it appends, which spares a walk through the
    // list for every gradient.
    if (!s.fGradientIndexBuilt) {
        for (uint64_t i = 0; i < list.GetCount(); ++i) {
            if (const auto* held = dynamic_cast<const CGradientPattern*>(list[i]))
                s.fGradientIndex.emplace(GradientHash(*held), i);
        }
        s.fGradientIndexBuilt = true;
    }
    int found = 0;
    const auto [first, last] = s.fGradientIndex.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        const uint64_t i = it->second;
        const CGenericPattern* held = i < list.GetCount() ? list[i] : nullptr;
        // Equal hashes only suggest a match. The bounds, the ID and IsEqual are checked against
        // the list as it is now, so a collision or an outdated position is passed over.
        if (held && held->GetID() == kGradientPatternID && held->IsEqual(gradient))
            found = std::max(found, int(i + 1));
    }
    return found;
}

void ApplyGradient(int16_t kind, const PictRecordView& r)
{
    PictImportState& s = State();
    CQLShape* shape = s.fLastShape;
    if (!shape || !r.Has(0, 16) || !s.fDocument)
        return;
    PictGradientRecord record;
    if (!ReadPictureGradientRecord(record, r))
        return;
    const bool radial = record.fRadial != 0;
    // A linear record's second value is dropped and its centre fixed at 0.5, 0.5; a radial one
    // gets angle 0. Linear records that differ only in the second value therefore share one
    // pattern.
    const double first = record.fValues[0], second = record.fValues[1];
    TDynamicArray<GradientStop> stops;
    stops.Reserve(record.fStops.size());
    for (GradientStop stop : record.fStops) {
        // The record's opacity applies to every stop.
        stop.alpha *= record.fOpacity;
        stops.Append(stop);
    }
    // Linear gradients take the first value as their angle, radial ones both as their centre.
    CGradientPattern gradient(radial ? 0 : 1, stops, radial ? 0.0f : float(first),
        radial ? first : 0.5, radial ? second : 0.5);
    TDynamicArray<CGenericPattern*>* list = s.fDocument->GetPatternList();
    const size_t hash = GradientHash(gradient);
    int index = FindEqualGradient(*list, gradient, hash);
    // Position 0 means not found, so the gradient goes to the end of the list. With 4 patterns
    // held, the new one is inserted at 4 and the count read afterwards makes index 5, while the
    // hash index stores 4.
    if (index == 0) {
        s.fDocument->InsertPattern(new CGradientPattern(gradient), list->GetCount());
        index = int(list->GetCount());
        s.fGradientIndex.emplace(hash, uint64_t(index - 1));
    }
    switch (kind) {
    case 224:
        if (shape->SupportsAttribute(CQLShape::kFillAttribute)) {
            // The fill model is read, changed and set again so that its other fields survive.
            FillModel fill = shape->GetFillModel();
            fill.fFillType = 2;
            fill.fFillIndex = index;
            shape->SetFillModel(fill);
        }
        break;
    case 225:
        shape->SetPenFillType(2);
        shape->SetPenFillIndex(index);
        break;
    default:
        if (auto* parallel = dynamic_cast<CParallelMixIn*>(shape)) {
            parallel->fParallelAttr.fFillModel.fFillType = 2;
            parallel->fParallelAttr.fFillModel.fFillIndex = index;
        }
        break;
    }
}

void ReadBitmap(const PictRecordView& r)
{
    PictImportState& s = State();
    // A bitmap shape already pending is taken over without reading this record. Otherwise
    // MakePictureBitmap is expected to leave its shape in fPendingBitmap; if none appears,
    // fLastShape keeps its earlier value.
    if (s.fPendingBitmap) {
        s.fLastShape = s.fPendingBitmap;
    } else {
        PictBitmapRecord record;
        if (ReadPictureBitmapRecord(record, r)) {
            MakePictureBitmap(record);
            if (s.fPendingBitmap)
                s.fLastShape = s.fPendingBitmap;
        }
    }
    // Cleared on both paths, so the next bitmap comment does not pick up this shape again.
    s.fPendingBitmap = nullptr;
}

} // namespace

void InterpretPictureComment(int16_t kind, int16_t size, const uint8_t* data)
{
    PictImportState& s = State();
    // Null data counts as empty whatever size was given, and a negative size gives an empty view
    // below. Kinds that act without data still run.
    if (!data)
        size = 0;
    const PictRecordView r {data, size > 0 ? size_t(size) : 0, true};
    switch (kind) {
    case 43:
        DrawPictureText(size, data, CPoint(1, 1), CPoint(1, 1));
        break;
    case kOwnObjectComment:
        if (size > 0)
            InterpretOwnObject(r);
        break;
    case 140:
    case 142:
        OpenGroup(false);
        break;
    case 141:
    case 143:
        CloseGroup();
        break;
    case 144:
        OpenGroup(true);
        break;
    case 145:
        // The angle has to be set before CloseGroup, which may clear fGroup.
        if (size == 88 && s.fGroup)
            s.fGroup->fAngle = r.Angle(8);
        CloseGroup();
        break;
    case 146:
        s.fFlags |= PictImportState::kReverseNext;
        break;
    case 150:
        s.fFlags |= PictImportState::kTextOpen;
        s.fCurrentFill.fFillType = 0;
        s.fCurrentFill.fFillIndex = 0;
        FreeCollectedText();
        s.fTextParams = RecordFrom<16>(data, size);
        break;
    case 151:
        // Finishing comes first, while the collected characters, style runs and text parameters
        // still exist; the lines after it discard them.
        FinishPictureText();
        FreeCollectedText();
        s.fTextPending = 0;
        s.fFlags &= uint16_t(~PictImportState::kTextOpen);
        s.fTextParams.reset();
        break;
    case 160:
        if (!(s.fFlags & PictImportState::kNoPrimitives)) {
            // A new buffer replaces any polygon still being collected. It is zeroed except for
            // byte 1, so its first two bytes make 10 as a big-endian int16.
            s.fFlags |= PictImportState::kCollectingPolygon;
            s.fPolygon
                = std::make_unique<std::vector<uint8_t>>(PictImportState::kPolygonBufferSize, 0);
            (*s.fPolygon)[1] = 10;
        }
        break;
    case 161:
        // While an own object is open the polygon is neither made nor released, and the flags stay
        // as they are.
        if (!(s.fFlags & PictImportState::kOwnObjectOpen)) {
            s.fFlags &= uint16_t(~PictImportState::kIgnoreDrawing);
            // Moving the buffer out empties fPolygon, so a second 161 without a new 160 makes no
            // polygon. The collecting and closed flags are cleared only after MakePicturePolygon
            // has run.
            if (std::unique_ptr<std::vector<uint8_t>> polygon = std::move(s.fPolygon))
                MakePicturePolygon(polygon->data(), polygon->size(), s.fImportScale);
            s.fFlags &= uint16_t(
                ~(PictImportState::kCollectingPolygon | PictImportState::kPolygonClosed));
        }
        break;
    case 163:
        if (!(s.fFlags & PictImportState::kOwnObjectOpen))
            s.fFlags |= PictImportState::kIgnoreDrawing;
        break;
    case 165:
        // The closed mark counts only between 160 and 161; outside a polygon it is ignored.
        if ((s.fFlags & PictImportState::kCollectingPolygon)
            && !(s.fFlags & PictImportState::kNoPrimitives))
            s.fFlags |= PictImportState::kPolygonClosed;
        break;
    case 200:
        if (!(s.fFlags & PictImportState::kNoPrimitives))
            s.fRotationBegin = RecordFrom<8>(data, size);
        break;
    case 201:
        if (!(s.fFlags & PictImportState::kNoPrimitives)) {
            s.fRotationBegin.reset();
            s.fRotationCenter.reset();
        }
        break;
    case 202:
        if (!(s.fFlags & PictImportState::kNoPrimitives))
            s.fRotationCenter = RecordFrom<8>(data, size);
        break;
    case 214:
        // Unlike 163, this sets the flag even while an own object is open; 215 clears it again, as
        // can 161.
        s.fFlags |= PictImportState::kIgnoreDrawing;
        break;
    case 215:
        s.fFlags &= uint16_t(~PictImportState::kIgnoreDrawing);
        break;
    case 220:
        if (size > 0)
            ReadBitmap(r);
        break;
    case 221:
        ApplyOpacities(r);
        break;
    case 222:
        // Called even when there is no data. r.fSize is passed instead of size because it is
        // already 0 for a negative size.
        ReadStyledTextBlock(data, r.fSize);
        break;
    case 223:
        if (size > 0)
            AddPictureDataBlock(data, r.fSize);
        break;
    case 224:
    case 225:
    case 226:
        ApplyGradient(kind, r);
        break;
    default:
        break;
    }
}
