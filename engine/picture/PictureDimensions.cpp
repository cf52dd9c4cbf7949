/*
 * Turns the dimension records of a picture comment into dimension shapes on the import layer. Both
 * entry points run Import, which reads the bytes into a PictDimensionRecord, picks a maker by the
 * mapped type and adds the shape that maker builds. Because reading is separate from building, the
 * makers see a single record form and not the two byte layouts. Layer, document and last shape
 * live in the shared import state, whose fill list is emptied at the end of each import, whether
 * or not a shape came out.
 */
#include "engine/picture/PictureDimensions.h"

#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/CQLCenterDim.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/DimensionLayerServices.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/picture/PictDataCursor.h"
#include "engine/picture/PictImportState.h"
#include "engine/picture/PictureObjectRecords.h"
#include "engine/shapes/CQLShape.h"

#include <cstdlib>
#include <memory>

namespace {

// The smallest sizes accepted are the ends of the last field read: four 8-byte points from 296 end
// at 328 and from 174 at 206, while the centre mark's last 4-byte length ends at 224 or 132.
constexpr size_t kV6LinearSize = 328;
constexpr size_t kV6CenterSize = 224;
constexpr size_t kClassicLinearSize = 206;
constexpr size_t kClassicCenterSize = 132;

// The dimension kinds this build can make. Each entry turns a read record into its shape;
// a kind whose class is missing has none and its records are skipped whole.
struct MakerEntry {
    // Both ends of the range are inclusive.
    int fFirstType;
    int fLastType;
    PictDimensionMaker fMaker;
};
// Linear, radius and diameter dimensions: the record's points become the dimension's reference
// points by kind, then the dimension fits itself to them.
CQLShape* MakeLinearDimension(const PictDimensionRecord& r)
{
    // The lookup falls back to this maker for unlisted types, so a type such as 80 arrives here
    // and is turned away with null.
    if (r.fType < 65 || r.fType > 70)
        return nullptr;
    PictImportState& s = GetPictImportState();
    auto d = std::make_unique<CQLLineDim>(r.fType);
    d->SetSurfaceManager(s.fLayer);
    d->fAngle = r.fAngle;
    d->SetPenModel(r.fPen);
    d->SetFillModel(r.fFill);
    d->fFontSize = r.fTextSize;
    d->fFormat = r.fFormat;
    d->fStandard = r.fStandard;
    d->SetDimText(r.fText);
    d->SetToleranceText1(r.fTolerance1);
    d->SetToleranceText2(r.fTolerance2);
    const DBPoint& a = r.fPoints[0];
    const DBPoint& b = r.fPoints[1];
    const DBPoint& c = r.fPoints[2];
    const DBPoint& dd = r.fPoints[3];
    // Types 65 to 68 keep A, B and C in slots 0 to 2. Types 69 and 70 put A and B in slots 7 and
    // 8, D in both 0 and 1, and C in 2.
    if (r.fType <= 68) {
        d->fPoints[0] = a;
        d->fPoints[1] = b;
        d->fPoints[2] = c;
    } else {
        d->fPoints[7] = a;
        d->fPoints[8] = b;
        d->fPoints[0] = dd;
        d->fPoints[1] = dd;
        d->fPoints[2] = c;
    }
    // The standard is converted to the layer's unit before the geometry is rebuilt, and the value
    // text is refreshed last, when points and geometry are in place.
    ConvertDimStdToUnits(d->fStandard, DimLayerUnitCode(s.fLayer));
    CQLLineDim::RebuildGeometry(d.get());
    CQLLineDim::UpdateValueText(s.fLayer, d.get());
    // From here the caller owns the shape; until now the unique_ptr would have freed it on an
    // exception.
    return d.release();
}

// A centre mark: the centre point and the size pair as the mark keeps them.
CQLShape* MakeCenterDimension(const PictDimensionRecord& r)
{
    PictImportState& s = GetPictImportState();
    auto d = std::make_unique<CQLCenterDim>();
    d->SetSurfaceManager(s.fLayer);
    d->fAngle = r.fAngle;
    d->SetPenModel(r.fPen);
    d->fFormat = r.fFormat;
    d->fStandard = r.fStandard;
    d->SetShapeDBPoint(0, r.fPoints[0]);
    d->fRadii = CoordPoint(r.fCenterSize[0], r.fCenterSize[1]);
    ConvertDimStdToUnits(d->fStandard, DimLayerUnitCode(s.fLayer));
    return d.release();
}

// An angular dimension: the vertex from D, the two line points from A and B, the anchor from
// C; the value its text carries.
CQLShape* MakeAngularDimension(const PictDimensionRecord& r)
{
    PictImportState& s = GetPictImportState();
    auto d = std::make_unique<CQLAngularDim>();
    d->SetSurfaceManager(s.fLayer);
    d->fAngle = r.fAngle;
    d->SetPenModel(r.fPen);
    d->SetFillModel(r.fFill);
    d->fFontSize = r.fTextSize;
    d->fFormat = r.fFormat;
    d->fStandard = r.fStandard;
    d->SetDimText(r.fText);
    d->SetToleranceText1(r.fTolerance1);
    d->SetToleranceText2(r.fTolerance2);
    d->fVertex = r.fPoints[3];
    // Set after the assignment from D, so that copying the whole point cannot replace the type.
    d->fVertex.SetType(0x91);
    d->fLinePoint1 = r.fPoints[0];
    d->fLinePoint2 = r.fPoints[1];
    d->fAnchor = r.fPoints[2];
    // A text that gave no value leaves the value the new dimension started with.
    if (r.fHasValue)
        d->SetValue(r.fValue);
    ConvertDimStdToUnits(d->fStandard, DimLayerUnitCode(s.fLayer));
    CQLAngularDim::RebuildGeometry(d.get());
    return d.release();
}

// The linear entry must stay first, because PictureDimensionMakerFor also uses it as its fallback.
constexpr MakerEntry kMakers[] = {
    {65, 70, &MakeLinearDimension}, // linear, radius and diameter
    {71, 71, &MakeCenterDimension}, // centre mark
    {72, 72, &MakeAngularDimension}, // angular
};

// A length byte and up to max characters; an over-long length gives an empty text.
std::string ShortText(const PictRecordView& r, size_t at, size_t max)
{
    // With max 23, a length byte of 5 gives the five bytes after it, and one of 30 gives an empty
    // text. The bytes are taken as they are, without any change of encoding.
    const size_t length = r.U8(at);
    if (length > max || !r.Has(at + 1, length))
        return {};
    return std::string(reinterpret_cast<const char*>(r.fData + at + 1), length);
}

// Reads 24 bytes from at. The reset comes first so that fields the classic layout lacks keep their
// defaults.
void ReadClassicFormat(const PictRecordView& r, size_t at, DDimFormat& f)
{
    f = DDimFormat();
    f.fToolType = r.I16(at);
    f.fTextCentered = r.U8(at + 2);
    f.fTextFramed = r.U8(at + 3);
    f.fArrowsInside = r.U8(at + 4);
    f.fUseDimensionLabel = r.U8(at + 5);
    f.fWitnessLines = r.U8(at + 6);
    f.fReservedFlag = r.U8(at + 7);
    f.fTextDisplayType = r.I16(at + 8);
    f.fLeaderType = r.I16(at + 10);
    f.fRDSymbolType = r.I16(at + 12);
    f.fToleranceType = r.I16(at + 14);
    f.fTolerance1 = r.Fixed(at + 16);
    f.fTolerance2 = r.Fixed(at + 20);
}

// Reads 42 bytes from at, which is why the next part starts at 74 + 42 = 116 in a centre mark and
// at 84 + 42 = 126 in the other records. The two text scales are plain integers, not 16.16 values.
void ReadClassicStandard(const PictRecordView& r, size_t at, DimStd& d)
{
    d = DimStd();
    d.dsType = r.I16(at);
    d.dsWitnessExt = r.Fixed(at + 2);
    d.dsWitnessLineGap = r.Fixed(at + 6);
    d.dsDimDimTextGap = r.Fixed(at + 10);
    d.dsLeaderLen = r.Fixed(at + 14);
    d.dsOutsideLineLen = r.Fixed(at + 18);
    d.dsToleranceTextScale = r.I32(at + 22);
    d.dsToleranceSpaceScale = r.I32(at + 26);
    d.dsCircleCenterLen = r.Fixed(at + 30);
    d.dsCircleCenterGap = r.Fixed(at + 34);
    d.dsCenterExt = r.Fixed(at + 38);
}

DBPoint RecordPoint(const PictRecordView& r, size_t at)
{
    return r.fClassic ? ReadClassicPoint(r, at) : ReadVersion6Point(r, at);
}

void Import(const PictRecordView& r, bool center)
{
    PictImportState& s = GetPictImportState();
    PictDimensionRecord record;
    if (s.fLayer && ReadPictureDimensionRecord(r, center, record)) {
        if (PictDimensionMaker maker = PictureDimensionMakerFor(record.fType)) {
            if (CQLShape* shape = maker(record)) {
                s.fLastShape = shape;
                shape->RecalcExtents();
                // Only classic records need the correction, and it is applied before the shape
                // joins the layer.
                if (record.fClassic)
                    ApplyMetricCorrection(shape);
                AddPictureShape(s.fLayer, shape);
            }
        }
    }
    // Cleared even for a refused record, so its fills cannot reach the next object.
    s.fFillList.clear();
}

} // namespace

PictDimensionMaker PictureDimensionMakerFor(int type)
{
    for (const MakerEntry& entry : kMakers) {
        if (type >= entry.fFirstType && type <= entry.fLastType)
            return entry.fMaker;
    }
    return kMakers[0].fMaker; // every other type is built as a linear dimension
}

// The output is reset first; after a false return it holds defaults and the two layout flags.
bool ReadPictureDimensionRecord(const PictRecordView& r, bool center, PictDimensionRecord& out)
{
    PictImportState& s = GetPictImportState();
    out = PictDimensionRecord();
    out.fClassic = r.fClassic;
    out.fCenter = center;
    if (!r.fData)
        return false;
    if (center) {
        if (r.fSize < (r.fClassic ? kClassicCenterSize : kV6CenterSize))
            return false;
        // A centre record has no type field that is read, so the type is fixed here to select its
        // maker.
        out.fType = 71;
        if (r.fClassic) {
            out.fAngle = float(r.Fixed(6));
            out.fPen = ConvertPicturePen(r.fData + 10, s.fDocument);
            ReadClassicFormat(r, 26, out.fFormat);
            ReadClassicStandard(r, 74, out.fStandard);
            out.fPoints[0] = RecordPoint(r, 116);
            // The size pair is stored in reverse: the later field becomes element 0, the earlier
            // one element 1. The version-6 branch does the same with 220 and 216.
            out.fCenterSize[0] = float(ReadClassicLength(r, 128));
            out.fCenterSize[1] = float(ReadClassicLength(r, 124));
        } else {
            out.fAngle = r.Angle(6);
            out.fPen = ReadVersion6Pen(r, 16);
            PictDataCursor(r.fData + 88, 40).ReadDimFormat(out.fFormat);
            PictDataCursor(r.fData + 128, 80).ReadDimStd(out.fStandard);
            out.fPoints[0] = RecordPoint(r, 208);
            out.fCenterSize[0] = r.Coordinate(220);
            out.fCenterSize[1] = r.Coordinate(216);
        }
        return true;
    }
    if (r.fSize < (r.fClassic ? kClassicLinearSize : kV6LinearSize))
        return false;
    size_t texts = 0, points = 0;
    if (r.fClassic) {
        // The top bit is dropped before mapping, so 0x8005 and 0x0005 give the same type.
        out.fType = MapLegacyShapeType(r.I16(30) & 0x7FFF);
        out.fAngle = float(r.Fixed(6));
        out.fPen = ConvertPicturePen(r.fData + 10, s.fDocument);
        out.fFill = ConvertPictureFill(r.I16(26), r.I16(28), s.fDocument);
        out.fTextSize = r.I16(34);
        ReadClassicFormat(r, 36, out.fFormat);
        ReadClassicStandard(r, 84, out.fStandard);
        texts = 126;
        points = 174;
    } else {
        out.fType = MapLegacyShapeType(r.I32(116));
        out.fAngle = r.Angle(6);
        out.fPen = ReadVersion6Pen(r, 16);
        out.fFill = ReadVersion6Fill(r, 88);
        out.fTextSize = r.I16(122);
        PictDataCursor(r.fData + 128, 40).ReadDimFormat(out.fFormat);
        PictDataCursor(r.fData + 168, 80).ReadDimStd(out.fStandard);
        texts = 248;
        points = 296;
    }
    // The text takes 24 bytes, a length and 23 characters, and each tolerance 12. Classic texts
    // thus start at 126, 150 and 162 and end at 174, where the points begin.
    out.fText = ShortText(r, texts, 23);
    out.fTolerance1 = ShortText(r, texts + 24, 11);
    out.fTolerance2 = ShortText(r, texts + 36, 11);
    for (size_t i = 0; i < 4; ++i)
        out.fPoints[i] = RecordPoint(r, points + 8 * i);
    if (out.fType < 65 || out.fType > 70)
        out.fHasValue = ParsePictureDimensionValue(out.fText, &out.fValue);
    return true;
}

bool ParsePictureDimensionValue(const std::string& text, double* value)
{
    if (text.size() < 2 || text.size() > 23 || !value)
        return false;
    // strtod stops at the first character it cannot use: "12.5x" loses its x and gives 12.5. A
    // text that starts with no number gives 0 and still counts as read.
    const std::string digits = text.substr(0, text.size() - 1);
    *value = std::strtod(digits.c_str(), nullptr);
    return true;
}

// Angular records come in here too; the type inside the record tells them apart.
void ImportPictureLinearDimension(const PictRecordView& record)
{
    Import(record, false);
}

void ImportPictureCenterDimension(const PictRecordView& record)
{
    Import(record, true);
}
