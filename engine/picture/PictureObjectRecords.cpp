/*
 * Reads the program's own object records from picture comments and makes shapes of them on the
 * import layer. A record comes in the classic layout, with 16.16 numbers and short pen and fill
 * codes, or in the version-6 one, with whole pen and fill models; small helpers choose by
 * fClassic, so a reader mainly names two offsets. A typical reader checks the size with Usable,
 * prepares the shape with SetUpShape, reads its points and ends in FinishShape, which adds it and
 * empties the fill list. The pending pen style, current fill and fill list are shared state that
 * readers consume, so records must be handled in picture order. Text frames, bitmaps and gradients
 * are only read here into structures for later use.
 */
#include "engine/picture/PictureObjectRecords.h"

#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/picture/PictDataCursor.h"
#include "engine/picture/PictImportState.h"
#include "engine/picture/PictRecordSwaps.h"
#include "engine/picture/PictureGroups.h"
#include "engine/picture/PictureText.h"
#include "engine/shapes/CQLCircle.h"
#include "engine/shapes/CQLCubicShape.h"
#include "engine/shapes/CQLEArcShape.h"
#include "engine/shapes/CQLEllipse.h"
#include "engine/shapes/CQLFreeSplineShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLParallelLine.h"
#include "engine/shapes/CQLParallelPolygon.h"
#include "engine/shapes/CQLPolySplineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLRectangle.h"
#include "engine/shapes/CQLRndRectangle.h"
#include "engine/shapes/CQLSpecificBezierShape.h"
#include "engine/shapes/CQLWall.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PixMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The type PointAt gives unless told otherwise. Curves and parallel shapes mix it with other types
// for points that are not vertices.
constexpr uint8_t kVertexType = 0x81;

// Where the classic and version-6 heads keep their parts.
constexpr size_t kClassicAngle = 6, kClassicPen = 10, kClassicFill = 26, kClassicBody = 30;
// The parts adjoin: a 72-byte pen from 16 ends at 88 and a 28-byte fill from there at 116. In the
// classic head a 16-byte pen from 10 ends at 26 and a 4-byte fill at 30.
constexpr size_t kV6Angle = 8, kV6Pen = 16, kV6Fill = 88, kV6Body = 116;

PictImportState& State()
{
    return GetPictImportState();
}

void EmptyFillList()
{
    State().fFillList.clear();
}

// The denominator over the numerator: a ratio with fN 2 and fD 1 gives 0.5. No layer or a zero fN
// gives 1, which leaves lengths unchanged.
double UnitRatioFactor()
{
    Layer* layer = State().fLayer;
    const LongRatio ratio = layer ? layer->GetUnitRatio() : LongRatio {1, 1};
    return ratio.fN != 0 ? double(ratio.fD) / double(ratio.fN) : 1.0;
}

float HeadAngle(const PictRecordView& r)
{
    return r.fClassic ? float(r.Fixed(kClassicAngle)) : r.Angle(kV6Angle);
}

// The classic branch passes a bare pointer, so the size must have been checked with Usable first.
PenModel HeadPen(const PictRecordView& r)
{
    return r.fClassic ? ConvertPicturePen(r.fData + kClassicPen, State().fDocument)
                      : ReadVersion6Pen(r, kV6Pen);
}

FillModel HeadFill(const PictRecordView& r)
{
    return r.fClassic
        ? ConvertPictureFill(r.I16(kClassicFill), r.I16(kClassicFill + 2), State().fDocument)
        : ReadVersion6Fill(r, kV6Fill);
}

// The style is used once. A reader that does not call this, such as the circle's, leaves it
// pending for a later shape.
void TakePendingPenStyle(CQLShape* shape)
{
    PictImportState& s = State();
    if (!s.fPenStylePending)
        return;
    shape->SetPenStyle(s.fPenStyle);
    s.fPenStylePending = false;
}

// The steps every reader shares before its own fields: surface, type, pen style, angle, pen
// and fill.
void SetUpShape(CQLShape* shape, const PictRecordView& r, int type, bool takesPenStyle,
    bool hasFill, bool setsAngle = true)
{
    PictImportState& s = State();
    shape->SetSurfaceManager(s.fLayer);
    shape->fShapeType = type;
    if (takesPenStyle)
        TakePendingPenStyle(shape);
    if (setsAngle)
        shape->fAngle = HeadAngle(r);
    PenModel pen = HeadPen(r);
    FillModel fill = hasFill ? HeadFill(r) : FillModel();
    s.fLastShape = shape;
    // Must run between reading and setting, since it may rewrite both pen and fill. Passing null
    // for a shape without a fill also discards the current fill.
    AdjustPicturePenAndFill(pen, hasFill ? &fill : nullptr);
    shape->SetPenModel(pen);
    if (hasFill)
        shape->SetFillModel(fill);
}

DBPoint PointAt(const PictRecordView& r, size_t at, uint8_t type = kVertexType)
{
    return r.fClassic ? ReadClassicPoint(r, at, type) : ReadVersion6Point(r, at, type);
}

void FinishShape(std::unique_ptr<CQLShape> shape, bool classic)
{
    // Extents are computed first, then classic shapes are corrected, and only then does the shape
    // join the layer, which takes it over from the unique_ptr.
    PictImportState& s = State();
    shape->RecalcExtents();
    if (classic)
        ApplyMetricCorrection(shape.get());
    AddPictureShape(s.fLayer, shape.release());
    EmptyFillList();
}

// The document's colours as the legacy band constructor reads them: 30-byte entries with
// red, green and blue floats at 8, 12 and 16.
std::vector<uint8_t> LegacyColorEntries(CDocument* document)
{
    std::vector<uint8_t> entries;
    if (!document)
        return entries;
    const std::vector<ColorInfo>& colors = document->GetColors();
    // Zeroed first, as only the colour floats are filled in. They are copied bytewise because
    // 30-byte entries leave them unaligned: the second entry's red is at 38.
    entries.assign(colors.size() * FillModel::kColorEntrySize, 0);
    for (size_t i = 0; i < colors.size(); ++i) {
        uint8_t* entry = entries.data() + i * FillModel::kColorEntrySize;
        std::memcpy(entry + 8, &colors[i].fRed, 4);
        std::memcpy(entry + 12, &colors[i].fGreen, 4);
        std::memcpy(entry + 16, &colors[i].fBlue, 4);
    }
    return entries;
}

// The two sizes are each caller's promise that its fixed offsets fit. A rectangle passes 62 and
// 148, the ends of four 8-byte points from 30 and from 116.
bool Usable(const PictRecordView& r, size_t classicSize, size_t v6Size)
{
    if (!r.fData || r.fSize == 0 || !State().fLayer)
        return false;
    return r.fSize >= (r.fClassic ? classicSize : v6Size);
}

} // namespace

// Rounds 16.16 to the nearest whole number, halves away from zero: 1.5 (0x00018000) gives 2 and
// -1.5 gives -2. The 64-bit copy keeps the addition and the negation of the lowest value from
// overflowing.
int32_t Fix2Long(int32_t fixed)
{
    const int64_t v = fixed;
    return int32_t(v >= 0 ? (v + 0x8000) >> 16 : -((-v + 0x8000) >> 16));
}

// Reads a 16-byte classic pen; the caller must make sure that many bytes are there. The document
// may be null, which costs the pen its listed colour and its dash.
PenModel ConvertPicturePen(const uint8_t* record, CDocument* document)
{
    const PictRecordView r {record, 16, true};
    const int16_t width = r.I16(0);
    const uint8_t border = r.U8(4);
    const uint8_t kind = r.U8(8);
    const uint16_t style = r.U16(10);
    const int16_t index = r.I16(12);
    PenModel pen(1, index, 0.0f, 1.0f);
    // With its top bit set, the style word carries the width in steps of 0.24: 0x8000 gives 1
    // step, 0x9000 gives 2 and so 0.48, 0xF000 gives 8 and so 1.92. Otherwise the width field
    // counts.
    double w = (style & 0x8000) ? double((uint32_t(style) - 0x7000) >> 12) * 0.24 : double(width);
    // No pen is thinner than 0.24, so a stored width of 0 becomes 0.24.
    pen.SetWidth(float(std::max(w, 0.24)));
    pen.fAlignment = (border >= 1 && border <= 3) ? border : 1;
    switch (kind) {
    case 1: {
        const std::vector<ColorInfo>* colors = document ? &document->GetColors() : nullptr;
        // Colour indexes start at 1, so index 1 is the first list entry, and 0 means that the pen
        // has no fill.
        if (index == 0) {
            pen.fFillType = 0;
        } else if (colors && index >= 1 && size_t(index) <= colors->size()) {
            // Cuts each part down to a 16-bit step without rounding: 0.5 becomes 32767 / 65535.
            auto cut
                = [](float v) { return float(uint16_t(uint32_t(int64_t(v * 65535.0))) / 65535.0); };
            const ColorInfo& c = (*colors)[size_t(index - 1)];
            pen.fRed = cut(c.fRed);
            pen.fGreen = cut(c.fGreen);
            pen.fBlue = cut(c.fBlue);
        } else {
            // An index beyond the colour list: black.
            pen.fRed = pen.fGreen = pen.fBlue = 0;
        }
        break;
    }
    case 2:
        // The index is a percentage of black: 25 gives 0.75 for each part and 100 gives 0.
        pen.fRed = pen.fGreen = pen.fBlue = float((100 - index) / 100.0);
        break;
    case 3:
        // Only marks the pen as patterned; AdjustPicturePenAndFill later puts the picture's own
        // pattern in its place.
        pen.fFillType = 2;
        pen.fFillIndex = index;
        break;
    default:
        pen.fFillType = 0;
        break;
    }
    // Three 4-bit fields of the style word: 0x0321 gives end caps 1 and 2 and entry 3 of the dash
    // table.
    pen.SetEndCaps(style & 0xF, (style >> 4) & 0xF);
    if (document && document->fDashTable)
        pen.SetDash(document->fDashTable[(style >> 8) & 0xF]);
    return pen;
}

// Unlike a pen, a fill of kind 1 takes index 0 or below as the first colour, and an index past the
// list keeps the colour the constructor gave. Other kinds, and calls without a document, hand the
// codes to the constructor unchanged.
FillModel ConvertPictureFill(int16_t kind, int16_t index, CDocument* document)
{
    if (document && kind == 1) {
        const std::vector<ColorInfo>& colors = document->GetColors();
        const size_t at = index <= 0 ? 0 : size_t(index - 1);
        FillModel fill(1, index, 0.0f, 1.0f);
        if (at < colors.size()) {
            fill.fRed = colors[at].fRed;
            fill.fGreen = colors[at].fGreen;
            fill.fBlue = colors[at].fBlue;
        }
        return fill;
    }
    return FillModel(kind, index, 0.0f, 1.0f);
}

// Replaces what a record says about pen and fill with what the picture has set. The record's fill
// thereby only decides whether there is one; its colour gives way to the picture's.
void AdjustPicturePenAndFill(PenModel& pen, FillModel* fill)
{
    PictImportState& s = State();
    if (pen.fFillType == 2) {
        FillModel patterned;
        PictureFillFromPattern(patterned, 1);
        pen.SetFillModel(patterned);
    }
    // A shape without an interior still uses up the current fill, so the next shape cannot pick it
    // up.
    if (!fill) {
        s.fCurrentFill.fFillType = 0;
        s.fCurrentFill.fFillIndex = 0;
        return;
    }
    // A record without a fill leaves the current fill waiting for a later shape.
    if (fill->fFillType == 0)
        return;
    // For a dashed pen with at least two collected fills the second is taken, and the current fill
    // is not cleared. In the other case the current fill is taken and cleared, so it serves one
    // shape.
    if (pen.IsDashed() && s.fFillList.size() > 1) {
        *fill = s.fFillList[1];
    } else {
        *fill = s.fCurrentFill;
        s.fCurrentFill.fFillType = 0;
        s.fCurrentFill.fFillIndex = 0;
    }
}

// The vertical coordinate is stored first. With an import scale of 2, a stored 1.5 becomes 3.0 and
// is passed on as 0x00030000.
DBPoint ReadClassicPoint(const PictRecordView& record, size_t at, uint8_t type)
{
    const double scale = State().fImportScale;
    const float v = float(record.Fixed(at) * scale);
    const float h = float(record.Fixed(at + 4) * scale);
    // The stored form: 16.16, rounded to the nearest 1/65536.
    const auto fixed = [](float x) { return int32_t(std::lround(double(x) * 65536.0)); };
    return ToLayerPoint(type, 0, fixed(v), fixed(h));
}

// No import scale or unit ratio is applied here, unlike for classic points.
DBPoint ReadVersion6Point(const PictRecordView& record, size_t at, uint8_t type)
{
    return DBPoint(CoordPoint(record.Coordinate(at), record.Coordinate(at + 4)), type, 0);
}

// A length does not pass through ToLayerPoint, so the unit ratio is applied here. A stored 72 with
// import scale 1 and a ratio factor of 0.5 gives 36.
double ReadClassicLength(const PictRecordView& record, size_t at)
{
    return PictRecordView::SaneCoordinate(
        float(record.Fixed(at) * State().fImportScale * UnitRatioFactor()));
}

// A record with fewer than 72 bytes left gives a default pen, not a failure.
PenModel ReadVersion6Pen(const PictRecordView& record, size_t at)
{
    PenModel pen;
    if (record.Has(at, 72))
        PictDataCursor(record.fData + at, 72).ReadPenModel(pen);
    return pen;
}

// Likewise, fewer than 28 bytes left give a default fill.
FillModel ReadVersion6Fill(const PictRecordView& record, size_t at)
{
    FillModel fill;
    if (record.Has(at, 28))
        PictDataCursor(record.fData + at, 28).ReadFillModel(fill);
    return fill;
}

void ImportPictureLine(const PictRecordView& r)
{
    // A refused record still empties the fill list, so its fills do not pass to the next object.
    // The sizes are the ends of two 8-byte points, from 28 or from 92.
    if (!Usable(r, 44, 108))
        return EmptyFillList();
    auto line = std::make_unique<CQLLineShape>();
    SetUpShape(line.get(), r, CQLLineShape::kTypeId, true, false);
    // Done after SetUpShape, which sets the pen and would overwrite the ratios.
    if (!r.fClassic) {
        PenModel pen = line->GetPenModel();
        pen.fEndCapRatio[0] = pen.fEndCapRatio[1] = 100;
        pen.SetWidth(float(pen.fWidth));
        line->SetPenModel(pen);
    }
    const size_t first = r.fClassic ? 28 : 92;
    line->SetShapeDBPoint(0, PointAt(r, first));
    line->SetShapeDBPoint(1, PointAt(r, first + 8));
    FinishShape(std::move(line), r.fClassic);
}

namespace {

void ReadCorners(CQLShape* shape, const PictRecordView& r, uint8_t type)
{
    const size_t first = r.fClassic ? kClassicBody : kV6Body;
    for (int i = 0; i < 4; ++i)
        shape->SetShapeDBPoint(i, PointAt(r, first + 8 * size_t(i), type));
}

} // namespace

void ImportPictureRectangle(const PictRecordView& r, int subKind)
{
    if (!Usable(r, 62, 148))
        return EmptyFillList();
    const int type = subKind == 924 ? CQLRectangle::kCentredTypeId : CQLRectangle::kTypeId;
    auto rect = std::make_unique<CQLRectangle>(type);
    SetUpShape(rect.get(), r, type, true, true);
    ReadCorners(rect.get(), r, kVertexType);
    FinishShape(std::move(rect), r.fClassic);
}

void ImportPictureRoundRectangle(const PictRecordView& r, int subKind)
{
    if (!Usable(r, 70, 156))
        return EmptyFillList();
    auto rect = std::make_unique<CQLRndRectangle>();
    // The corner kind is the distance from 907, so sub-kind 908 gives 1.
    rect->fCornerKind = subKind - 907;
    SetUpShape(rect.get(), r, CQLRndRectangle::kRndTypeId, false, true);
    // Version-6 corners get type 0x80 instead of the usual 0x81.
    ReadCorners(rect.get(), r, r.fClassic ? kVertexType : 0x80);
    // The corner size directly follows the four corners and is read like a point, so a classic one
    // is scaled as the corners are.
    rect->fCornerSize = PointAt(r, r.fClassic ? 62 : 148, 4);
    FinishShape(std::move(rect), r.fClassic);
}

namespace {

// Points 1, 2 and 3, then the centre, of a circle or arc; the version-6 circle sets only the
// points it has.
void ReadRoundPoints(CQLShape* shape, const PictRecordView& r, bool circle)
{
    const size_t first = r.fClassic ? kClassicBody : kV6Body;
    // Taken before any point is set; for a version-6 circle it decides whether slots 2 and 3
    // exist.
    const long n = shape->GetNumShapePoints();
    shape->SetShapeDBPoint(1, PointAt(r, first));
    if (r.fClassic || !circle || n > 2)
        shape->SetShapeDBPoint(2, PointAt(r, first + 8));
    if (r.fClassic || !circle || n > 3)
        shape->SetShapeDBPoint(3, PointAt(r, first + 16));
    // The centre is stored last, at 54 or 140, but belongs in slot 0.
    shape->SetShapeDBPoint(0, PointAt(r, first + 24));
}

float ReadLengthOrFloat(const PictRecordView& r, size_t classicAt, size_t v6At)
{
    return r.fClassic ? float(ReadClassicLength(r, classicAt)) : r.Coordinate(v6At);
}

// Angles are never scaled; the layouts differ only in how the number is stored.
float ReadAngle(const PictRecordView& r, size_t classicAt, size_t v6At)
{
    return r.fClassic ? float(r.Fixed(classicAt)) : r.Angle(v6At);
}

} // namespace

void ImportPictureCircle(const PictRecordView& r, int subKind)
{
    if (!Usable(r, 66, 152))
        return EmptyFillList();
    auto circle = std::make_unique<CQLCircle>();
    circle->fMethod = subKind == 911 ? 1 : subKind == 913 ? 2 : 0;
    SetUpShape(circle.get(), r, CQLCircle::kTypeId, false, true);
    ReadRoundPoints(circle.get(), r, true);
    const float radius = ReadLengthOrFloat(r, 62, 148);
    circle->SetRadii(radius, radius);
    FinishShape(std::move(circle), r.fClassic);
}

void ImportPictureArc(const PictRecordView& r, int subKind)
{
    if (!Usable(r, 74, 160))
        return EmptyFillList();
    auto arc = std::make_unique<CQLEArcShape>();
    arc->fMethod = subKind == 915 ? 2 : 0;
    // Sub-kind 915 makes type 23 with method 2, and any other sub-kind type 21 with method 0.
    SetUpShape(arc.get(), r, subKind == 915 ? 23 : 21, true, true);
    ReadRoundPoints(arc.get(), r, false);
    const float radius = ReadLengthOrFloat(r, 62, 148);
    arc->SetRadii(radius, radius);
    arc->fStartAngle = ReadAngle(r, 66, 152);
    arc->fEndAngle = ReadAngle(r, 70, 156);
    FinishShape(std::move(arc), r.fClassic);
}

void ImportPictureEllipticalArc(const PictRecordView& r)
{
    if (!Usable(r, 78, 168))
        return EmptyFillList();
    auto arc = std::make_unique<CQLEArcShape>();
    // Comes before SetUpShape, so the type 22 and the record's pen, fill and angle are set last
    // and stand.
    arc->InitAsEllipticalArc();
    arc->fMethod = 3;
    SetUpShape(arc.get(), r, 22, true, true);
    ReadRoundPoints(arc.get(), r, false);
    // The version-6 layout stores the two radii in the opposite order, so they are swapped here as
    // in the ellipse reader.
    if (r.fClassic)
        arc->SetRadii(float(ReadClassicLength(r, 62)), float(ReadClassicLength(r, 66)));
    else
        arc->SetRadii(r.Coordinate(152), r.Coordinate(148));
    arc->fStartAngle = ReadAngle(r, 70, 156);
    arc->fEndAngle = ReadAngle(r, 74, 160);
    FinishShape(std::move(arc), r.fClassic);
}

void ImportPictureEllipse(const PictRecordView& r, int subKind)
{
    if (!Usable(r, 46, 132))
        return EmptyFillList();
    auto ellipse = std::make_unique<CQLEllipse>();
    ellipse->fMethod = subKind == 917 ? 1 : 0;
    if (r.fClassic) {
        SetUpShape(ellipse.get(), r, CQLEllipse::kTypeId, false, true);
        ellipse->SetShapeDBPoint(0, PointAt(r, 38));
        ellipse->SetRadii(float(ReadClassicLength(r, 30)), float(ReadClassicLength(r, 34)));
    } else {
        // The pen is adjusted alone; the record's fill is taken as it is.
        SetUpShape(ellipse.get(), r, CQLEllipse::kTypeId, false, false);
        // The set-up above was told of no fill and so cleared the current one; neither this
        // ellipse nor the next shape can take it.
        ellipse->SetFillModel(HeadFill(r));
        ellipse->SetShapeDBPoint(0, PointAt(r, 124));
        ellipse->SetRadii(r.Coordinate(120), r.Coordinate(116));
    }
    FinishShape(std::move(ellipse), r.fClassic);
}

namespace {

// Classic vertex lists start at 32, version-6 ones at 120; no point is read past the record.
size_t VertexCount(const PictRecordView& r)
{
    // The count follows from the record's size: a classic record of 80 bytes holds (80 - 32) / 8 =
    // 6 points. Left-over bytes are ignored, and the comparison keeps the unsigned subtraction
    // from wrapping.
    const size_t first = r.fClassic ? 32 : 120;
    return r.fSize > first ? (r.fSize - first) / 8 : 0;
}

} // namespace

void ImportPictureCurve(const PictRecordView& r, int subKind)
{
    // The classic minimum of 31 reaches just past the closed flag at 30, so a record may have no
    // points at all.
    if (!Usable(r, 31, 120))
        return EmptyFillList();
    std::unique_ptr<CQLPolygonShape> curve;
    int type = 0;
    switch (subKind) {
    case 904:
        curve = std::make_unique<CQLSpecificBezierShape>(0, false);
        type = CQLSpecificBezierShape::kTypeId;
        break;
    case 921:
        curve = std::make_unique<CQLFreeSplineShape>();
        type = CQLFreeSplineShape::kTypeId;
        break;
    case 922:
        curve = std::make_unique<CQLPolySplineShape>();
        type = CQLPolySplineShape::kTypeId;
        break;
    case 923:
        curve = std::make_unique<CQLCubicShape>();
        type = CQLCubicShape::kTypeId;
        break;
    default:
        return EmptyFillList();
    }
    PictImportState& s = State();
    const size_t n = VertexCount(r);
    curve->SetSurfaceManager(s.fLayer);
    // The point count and the closed flag are set before the principal vertex count is asked for
    // below, as that count decides the point types.
    curve->SetNumShapePoints(long(n));
    curve->fShapeType = type;
    s.fLastShape = curve.get();
    if (r.fClassic) {
        curve->SetClosed(r.U8(30) != 0);
    } else {
        curve->fAngle = r.Angle(kV6Angle);
        curve->SetClosed(r.U8(116) != 0);
    }
    const long v = curve->GetPrincipalVertexCount();
    PenModel pen = HeadPen(r);
    FillModel fill = HeadFill(r);
    AdjustPicturePenAndFill(pen, &fill);
    curve->SetPenModel(pen);
    curve->SetFillModel(fill);
    TakePendingPenStyle(curve.get());
    const size_t first = r.fClassic ? 32 : 120;
    for (size_t i = 0; i < n; ++i) {
        // Each third point is a vertex and those between are control points of type 0. With 7
        // points and v = 2 the vertices are 0, 3 and 6; with v = 1 point 6 gets type 0 as well.
        const uint8_t pointType = (i % 3 == 0 && long(i) <= 3 * v) ? kVertexType : 0;
        curve->SetShapeDBPoint(long(i), PointAt(r, first + 8 * i, pointType));
    }
    if (subKind == 904) {
        // The path rebuilt from the points: a move, then a curve per three points.
        auto* source = static_cast<CQLSpecificBezierShape*>(curve.get());
        // A copy keeps the pen, fill and other settings, then drops its points and kinds so they
        // can be appended anew from the source.
        auto path = std::make_unique<CQLSpecificBezierShape>(*source);
        path->SetNumShapePoints(0);
        path->fKinds.SetCount(0);
        if (n > 0) {
            path->AppendMoveTo(source->GetShapePoint(0));
            // Seven points give curves from 1 to 3 and from 4 to 6. With six points the last two
            // do not fill a curve and are left out.
            for (size_t i = 1; i + 2 < n; i += 3) {
                path->AppendCurveTo(source->GetShapePoint(long(i)),
                    source->GetShapePoint(long(i + 1)), source->GetShapePoint(long(i + 2)));
            }
        }
        // Moved to the new path before the assignment below destroys the shape it pointed to.
        s.fLastShape = path.get();
        curve = std::move(path);
    }
    FinishShape(std::move(curve), r.fClassic);
}

void ImportPicturePolygon(const PictRecordView& r, int subKind)
{
    if (!Usable(r, 31, 120))
        return EmptyFillList();
    PictImportState& s = State();
    const size_t n = VertexCount(r);
    const int type = subKind == 919 ? CQLPolygonShape::kFreehandTypeId : CQLPolygonShape::kTypeId;
    auto polygon = std::make_unique<CQLPolygonShape>(type, long(n));
    polygon->SetSurfaceManager(s.fLayer);
    polygon->SetNumShapePoints(long(n));
    polygon->fShapeType = type;
    s.fLastShape = polygon.get();
    PenModel pen = HeadPen(r);
    bool closed = false;
    if (r.fClassic) {
        closed = r.U8(30) != 0;
    } else {
        polygon->fAngle = r.Angle(kV6Angle);
        closed = r.U8(116) != 0;
        // Set before the pen is adjusted and given to the polygon; classic polygons keep their
        // converted ratios.
        pen.fEndCapRatio[0] = pen.fEndCapRatio[1] = 100;
    }
    FillModel fill = HeadFill(r);
    AdjustPicturePenAndFill(pen, &fill);
    polygon->SetPenModel(pen);
    polygon->SetFillModel(fill);
    polygon->SetClosed(closed);
    TakePendingPenStyle(polygon.get());
    const size_t first = r.fClassic ? 32 : 120;
    for (size_t i = 0; i < n; ++i)
        polygon->SetShapeDBPoint(long(i), PointAt(r, first + 8 * i));
    FinishShape(std::move(polygon), r.fClassic);
}

// Builds the shape without adding it to a layer; the caller owns the result and gets null for an
// unusable record. The fill list is read here but not emptied, so the caller must do that
// afterwards.
CQLShape* BuildPictureParallelShape(const PictRecordView& r, int subKind)
{
    if (!Usable(r, 44, 172))
        return nullptr;
    PictImportState& s = State();
    const bool line = subKind == 926;
    std::unique_ptr<CQLShape> shape;
    ParallelAttr* attr = nullptr;
    CQLPolygonShape* polygon = nullptr;
    // Sub-kind 926 is a line and anything else a polygon. The attribute pointer leads into the
    // shape just made and is valid only while that shape lives.
    if (line) {
        auto* made = new CQLParallelLine;
        attr = &made->fParallelAttr;
        shape.reset(made);
    } else {
        auto* made = new CQLParallelPolygon;
        attr = &made->fParallelAttr;
        polygon = made;
        shape.reset(made);
    }
    shape->SetSurfaceManager(s.fLayer);
    shape->fShapeType = line ? CQLParallelLine::kTypeId : CQLParallelPolygon::kTypeId;
    s.fLastShape = shape.get();
    TakePendingPenStyle(shape.get());
    PenModel pen = r.fClassic ? ConvertPicturePen(r.fData + kClassicPen, s.fDocument)
                              : ReadVersion6Pen(r, kV6Pen);
    AdjustPicturePenAndFill(pen, nullptr);
    shape->SetPenModel(pen);
    shape->fAngle = r.fClassic ? float(r.Fixed(kClassicAngle)) : r.Angle(6);

    // Points: classic from 44, version-6 from 172.
    const size_t first = r.fClassic ? 44 : 172;
    // The version-6 count leaves out four bytes more than the offset of the first point: 224 bytes
    // give (224 - 176) / 8 = 6 points, from 172 to 220.
    const size_t n = r.fClassic ? (r.fSize - 44) / 8 : (r.fSize >= 176 ? (r.fSize - 176) / 8 : 0);
    ParallelAttr band;
    if (r.fClassic) {
        const std::vector<uint8_t> colors = LegacyColorEntries(s.fDocument);
        LegacyParallelAttr legacy;
        // The word at 32 becomes the high half and the one at 30 the low half: 5 and 1 give
        // 0x00050001. The line branch below reads the same two words as fill index and kind.
        legacy.fFillCode = int32_t(uint32_t(r.U16(32)) << 16 | r.U16(30));
        legacy.fWidth = r.I32(34);
        legacy.fFlags = r.U16(38);
        band = ParallelAttr(legacy, colors.empty() ? nullptr : colors.data(),
            colors.size() / FillModel::kColorEntrySize);
        // The width is a bare length, so the unit ratio and the metric factor are applied to it by
        // hand.
        band.fWidth = band.fWidth * UnitRatioFactor() * MetricCorrectionFactor();
    } else {
        band.fFillModel = ReadVersion6Fill(r, 120);
        // The reads must keep this order; a double, four bytes and an int32 fill the 16 bytes
        // exactly.
        PictDataCursor cursor(r.fData + 148, 16);
        band.fWidth = PictRecordView::SaneCoordinate(float(cursor.ReadDouble()));
        band.fAlignment = int8_t(cursor.ReadByte());
        band.fEndCaps = int8_t(cursor.ReadByte());
        band.fCorner = int8_t(cursor.ReadByte());
        band.fExtraFlags = int8_t(cursor.ReadByte());
        band.fReserved = cursor.ReadInt32();
    }
    if (line) {
        if (r.fClassic) {
            shape->SetFillModel(ConvertPictureFill(r.I16(30), r.I16(32), s.fDocument));
            if (band.fFillModel.fFillType != 0)
                band.fFillModel = FirstPictureFill(s.fFillList);
        }
        *attr = band;
        // Lines interleave their points: 0, 3, 6 and so on are vertices, and the two after each
        // belong to type 0x90. Polygons store all their vertices first instead.
        for (size_t i = 0; i < n; ++i)
            shape->SetShapeDBPoint(
                long(i), PointAt(r, first + 8 * i, i % 3 == 0 ? kVertexType : 0x90));
    } else {
        FillModel fill = r.fClassic ? ConvertPictureFill(r.I16(26), r.I16(28), s.fDocument)
                                    : ReadVersion6Fill(r, kV6Fill);
        // The interior takes its fill from FirstPictureFill and the band from LastPictureFill,
        // both out of the same list, and each only if the record's own fill type there is not 0.
        if (fill.fFillType != 0)
            fill = FirstPictureFill(s.fFillList);
        shape->SetFillModel(fill);
        polygon->SetClosed((r.fClassic ? r.U8(42) : r.U8(168)) != 0);
        if (band.fFillModel.fFillType != 0)
            band.fFillModel = LastPictureFill(s.fFillList);
        *attr = band;
        polygon->SetNumShapePoints(long(n));
        // A third of the points are vertices: of 12, points 0 to 3 are vertices and 4 to 11 get
        // type 0x90.
        polygon->SetPrincipalVertexCount(long(n / 3));
        for (size_t i = 0; i < n; ++i)
            shape->SetShapeDBPoint(
                long(i), PointAt(r, first + 8 * i, i < n / 3 ? kVertexType : 0x90));
    }
    shape->RecalcExtents();
    if (r.fClassic)
        ApplyMetricCorrection(shape.get());
    return shape.release();
}

void ImportPictureParallel(const PictRecordView& r, int subKind)
{
    PictImportState& s = State();
    std::unique_ptr<CQLShape> shape(BuildPictureParallelShape(r, subKind));
    if (!shape)
        return EmptyFillList();
    // The parallel shape is only a model for the wall and is freed once the wall exists. Its
    // metric correction was already made while building.
    std::unique_ptr<CQLWall> wall(CQLWall::CreateFromParallelShape(shape.get()));
    shape.reset();
    // The builder left this pointing to the shape just freed.
    s.fLastShape = nullptr;
    if (!wall)
        return;
    s.fLastShape = wall.get();
    wall->SetSurfaceManager(s.fLayer);
    AddPictureShape(s.fLayer, wall.release());
    EmptyFillList();
}

// Makes no shape: the frame waits in the import state and replaces an earlier one. A record that
// is too short leaves the earlier frame in place.
void ReadPictureTextFrame(const PictRecordView& r)
{
    PictImportState& s = State();
    if (!r.fData || r.fSize < (r.fClassic ? 32u : 144u))
        return;
    auto frame = std::make_unique<PictTextFrame>();
    if (r.fClassic) {
        const double scale = s.fImportScale * UnitRatioFactor();
        // Sides are rounded to whole units before scaling, so 10.6 with a scale of 2 gives 22, not
        // 21.2.
        auto side = [&](size_t at) { return float(Fix2Long(r.I32(at)) * scale); };
        frame->fAngle = float(r.Fixed(6));
        frame->fTop = side(10);
        frame->fLeft = side(14);
        frame->fBottom = side(18);
        frame->fRight = side(22);
        frame->fFit = r.U8(26);
        for (int i = 0; i < 4; ++i)
            frame->fKept[i] = r.U8(28 + size_t(i));
        frame->fFill = ConvertPictureFill(r.I16(32), r.I16(34), s.fDocument);
        // The pen needs the bytes up to 56; a shorter record keeps the default pen.
        if (r.Has(40, 16))
            frame->fPen = ConvertPicturePen(r.fData + 40, s.fDocument);
        // Must follow the two conversions above, which would otherwise overwrite the opacities.
        if (r.fSize < 144) {
            frame->fFill.fOpacity = -1;
            frame->fPen.fOpacity = -1;
        }
    } else {
        frame->fAngle = r.Angle(8);
        frame->fTop = r.Coordinate(12);
        frame->fLeft = r.Coordinate(16);
        frame->fBottom = r.Coordinate(20);
        frame->fRight = r.Coordinate(24);
        frame->fFit = r.U8(28);
        for (int i = 0; i < 4; ++i)
            frame->fKept[i] = r.U8(30 + size_t(i));
        frame->fFill = ReadVersion6Fill(r, 36);
        frame->fPen = ReadVersion6Pen(r, 64);
    }
    s.fTextFrame = std::move(frame);
}

void ImportPictureText(const PictRecordView& r)
{
    using namespace PictStyledText;
    if (!r.fData || r.fSize < kCharsOffset || !State().fLayer)
        return;
    // Both lengths are signed. Negative ones are refused before the casts to size_t, where -1
    // would turn into a huge number.
    const int16_t t = r.I16(kLengthOffset);
    const int32_t styles = r.I32(kStylesLengthOffset);
    // Only the main layout, whose lengths fit the record.
    if (t < 0 || styles < 2 || kCharsOffset + size_t(t) + size_t(styles) > r.fSize)
        return;
    const std::vector<uint8_t> chars(r.fData + kCharsOffset, r.fData + kCharsOffset + size_t(t));
    // The style bytes start right after the last character, so this offset depends on the checked
    // text length.
    const std::vector<uint8_t> table
        = MakeStyleRunTable(r.fData + kCharsOffset + size_t(t), size_t(styles));
    // The shape has to be made before the styles, as the second call is given only the text and
    // the table.
    MakePictureTextShape(t, chars.data(), CPoint(1, 1), CPoint(1, 1));
    ApplyPictureTextStyles(t, chars.data(), &table);
}

bool ReadPictureBitmapRecord(PictBitmapRecord& out, const PictRecordView& r)
{
    if (!r.fData || r.fSize < PictBitmapRecord::kFixedSize)
        return false;
    // The fields are read in stored order without offsets, so no read may be moved. They fill the
    // 218 fixed bytes: 68 up to the end of the rectangle, then 28 for the fill, 72 for the pen and
    // 50 for the pixel map.
    PictDataCursor cursor(r.fData, r.fSize);
    out.fVersion = cursor.ReadInt16();
    cursor.Skip(2);
    out.fFrameValue = cursor.ReadInt32();
    for (float& side : out.fBounds)
        side = cursor.ReadFloat();
    for (CoordPoint& corner : out.fCorners) {
        cursor.ReadPoint(corner);
        corner.v = PictRecordView::SaneCoordinate(corner.v);
        corner.h = PictRecordView::SaneCoordinate(corner.h);
    }
    out.fFrameValue2 = cursor.ReadInt32();
    cursor.ReadShortRectAsInt(out.fRect);
    cursor.ReadFillModel(out.fFill);
    cursor.ReadPenModel(out.fPen);
    cursor.ReadPixMap(out.fPixMap);
    // The colour table and what follows, but the last byte.
    const size_t rest = r.fSize - PictBitmapRecord::kFixedSize;
    out.fRest.assign(r.fData + PictBitmapRecord::kFixedSize,
        r.fData + PictBitmapRecord::kFixedSize + (rest > 0 ? rest - 1 : 0));
    // On false the output may be partly filled and must not be used. The version is not checked
    // here but in MakePictureBitmap.
    return !cursor.Overran();
}

bool ReadPictureGradientRecord(PictGradientRecord& out, const PictRecordView& r)
{
    out = PictGradientRecord();
    if (!r.fData || r.fSize < 16)
        return false;
    out.fOpacity = r.F32(0);
    out.fRadial = r.I32(4);
    out.fValues[0] = r.F32(8);
    out.fValues[1] = r.F32(12);
    // A 16-byte head is followed by stops of 20 bytes: 60 bytes give 2 stops and 4 ignored bytes.
    // A head alone is valid and gives no stops.
    const size_t count = (r.fSize - 16) / 20;
    out.fStops.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 16 + 20 * i;
        out.fStops.push_back(
            GradientStop {r.F32(at), r.F32(at + 4), r.F32(at + 8), r.F32(at + 12), r.F32(at + 16)});
    }
    return true;
}
