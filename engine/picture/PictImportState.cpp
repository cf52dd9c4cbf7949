/*
 * Turns a picture into shapes on a layer by way of one process-wide state. ConvertPictureToShapes
 * resets that state, hooks a builder into it and runs the parser; functions such as MakePicturePen
 * and MakePicturePolygon then find the layer, document and builder there instead of in arguments.
 * Paint and fill verbs only set the current fill, which the next polygon consumes. Finished shapes
 * pass through AddPictureShape, where attributes left pending by earlier records are applied.
 */
#include "engine/picture/PictImportState.h"

#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/CPixelPattern.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CRect.h"
#include "engine/picture/PicParser.h"
#include "engine/picture/PictRecordView.h"
#include "engine/picture/PictureGroups.h"
#include "engine/picture/QLPictBuilder.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLPolygonShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/SketcherBlocks.h"
#include "engine/shapes/StoredDBPoint.h"
#include "engine/stream/LStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

int16_t Big16(const uint8_t* p)
{
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}

// The pattern that a verb paints with, as a pattern of the document's list, or null for a
// uniform one.
std::unique_ptr<CPixelPattern> PatternFromRecord(const PicPattern& pattern)
{
    // A color pattern needs both the type and a pixel map; anything else is treated as an 8 by 8
    // one-bit tile.
    if (pattern.patType == 1 && pattern.patMap) {
        LegacyColorPattern legacy;
        legacy.pixMap = *pattern.patMap;
        std::vector<ColorSpec> table;
        if (pattern.colorTable) {
            for (const PicColorSpec& e : pattern.colorTable->entries)
                table.push_back(ColorSpec {int16_t(e.value), RGBColor {e.red, e.green, e.blue}});
        }
        // The legacy record only points into the local table and the caller's pattern, so both
        // must stay alive until the CPixelPattern constructor has run.
        legacy.table = table.empty() ? nullptr : table.data();
        // This is the last index, not the count: 256 entries give 255 and an empty table gives -1.
        legacy.lastIndex = int16_t(table.size()) - 1;
        legacy.data = pattern.patData.empty() ? nullptr : pattern.patData.data();
        legacy.dataSize = pattern.patData.size();
        return std::make_unique<CPixelPattern>(legacy);
    }
    uint8_t bits[8] = {};
    // The size test keeps the copy from reading past pattern data shorter than 8 bytes; the
    // classic pattern is used then.
    std::memcpy(bits, pattern.patData.size() >= 8 ? pattern.patData.data() : pattern.pat1Data, 8);
    auto tile = std::make_unique<CPixelPattern>(bits);
    // A tile reduced to one pixel has no pattern to show, and the null result makes
    // PictureFillFromPattern use the foreground color.
    if (tile->fWidth <= 1 && tile->fHeight <= 1)
        return nullptr;
    return tile;
}

// The 1-based index of the pattern in the document's list, appended when missing.
int PatternIndexInDocument(std::unique_ptr<CPixelPattern> pattern)
{
    PictImportState& s = GetPictImportState();
    // Without a list or a document the result is 0, which is no valid index here, and the pattern
    // is freed on return.
    TDynamicArray<CGenericPattern*>* list = s.fLayer ? s.fLayer->GetPatternList() : nullptr;
    if (!list || !s.fDocument)
        return 0;
    for (uint64_t i = 0; i < list->GetCount(); ++i) {
        if ((*list)[i] && (*list)[i]->IsEqual(*pattern))
            return int(i + 1);
    }
    // The document takes ownership. The result relies on this same list having grown: with three
    // patterns present, the new one goes in at position 3 and 4 is returned.
    s.fDocument->InsertPattern(pattern.release(), list->GetCount());
    return int(list->GetCount());
}

void ResetFill(FillModel& fill)
{
    // Only type and index are cleared; the color and opacity keep their last values.
    fill.fFillType = 0;
    fill.fFillIndex = 0;
}

} // namespace

PictImportState& GetPictImportState()
{
    // Built on the first call and kept until the process ends, so whatever a conversion does not
    // reset carries over to the next one.
    static PictImportState state;
    return state;
}

void ConvertPictureToShapes(Layer* layer, LStream* source)
{
    PictImportState& s = GetPictImportState();
    // Tested before anything is changed, so a nested call leaves the running conversion's state
    // intact.
    if (s.fRunning || !layer || !source)
        return;
    s.fRunning = true;
    s.fLayer = layer;
    s.fDocument = layer->GetDocument();
    // Scale, pending text and flags get their former values back afterwards; the group, shape and
    // index members are simply emptied.
    const double savedScale = s.fImportScale;
    const int32_t savedTextPending = s.fTextPending;
    const uint16_t savedFlags = s.fFlags;
    s.fImportScale = 1;
    s.fTextPending = 0;
    s.fCurrentFill = FillModel(1, 0, 0.0f, 1.0f);
    s.fSelectionGathered = 0;
    s.fSelectionShapes.clear();
    s.fPendingBitmap = nullptr;
    // Attributes left pending by an earlier picture do not reach this one's shapes.
    s.fDatumPending = 0;
    s.fPendingObjectInfo.reset();
    s.fPenStylePending = false;
    s.fPendingValueLabel.reset();
    s.fBitmapIndex.clear();
    s.fBitmapIndexBuilt = false;
    s.fGradientIndex.clear();
    s.fGradientIndexBuilt = false;
    ResetPictureDataBlocks();
    s.fFlags = 0;
    s.fFillList.clear();
    auto restore = [&] {
        // The builder lives inside the try block and is already destroyed when this runs, so the
        // pointer must not outlast it.
        s.fBuilder = nullptr;
        s.fFlags = savedFlags;
        s.fTextPending = savedTextPending;
        s.fImportScale = savedScale;
        s.fGroup = nullptr;
        s.fGroupMemberCount = 0;
        s.fGroupDepth = 0;
        s.fLastShape = nullptr;
        s.fTextShape = nullptr;
        s.fSelectionShapes.clear();
        s.fBitmapIndex.clear();
        s.fBitmapIndexBuilt = false;
        s.fGradientIndex.clear();
        s.fGradientIndexBuilt = false;
        s.fRunning = false;
    };
    try {
        QLPictBuilder builder(s.fDocument);
        // Set before parsing, because the pen and fill helpers fetch their patterns through this
        // pointer. The parser is declared after the builder and is therefore destroyed before it.
        s.fBuilder = &builder;
        std::unique_ptr<PicParserImpl> parser = PicParserImpl::Create(&builder);
        parser->ParsePicture(source, source->GetLength());
        ResetPictureDataBlocks();
        s.fPendingBitmap = nullptr;
    } catch (...) {
        // An exception is passed on once the state is clean. Shapes already added are not removed
        // here.
        ResetPictureDataBlocks();
        s.fPendingBitmap = nullptr;
        restore();
        throw;
    }
    restore();
}

void AddPictureShape(Layer* layer, CQLShape* shape)
{
    PictImportState& s = GetPictImportState();
    if (!shape)
        return;
    if (!layer) {
        // The function takes over the shape, so it must be deleted when there is no layer to
        // receive it.
        delete shape;
        return;
    }
    // A shape that joins the open group still goes on to the layer below. While drawing is
    // ignored, only the group step is skipped.
    if ((s.fFlags & PictImportState::kGroupOpen) && !(s.fFlags & PictImportState::kIgnoreDrawing))
        AddToOpenPictureGroup(shape);
    layer->AddShape(shape, nullptr, 173, true);
    AfterAddPictureShape(shape);
}

void AfterAddPictureShape(CQLShape* shape)
{
    PictImportState& s = GetPictImportState();
    ApplyPictureObjectInfo(shape);
    if (s.fDatumPending == 1) {
        // SetDatum gets the address of a local copy, so a write through it cannot reach the shared
        // state.
        int kind = s.fDatumKind;
        shape->SetDatum(s.fDatumPoint, &kind);
        shape->SetLocked(s.fDatumLocked != 0);
        // The datum is meant for one shape; left pending, it would be applied to the following
        // shapes too.
        s.fDatumPending = 0;
    }
    // For type 53, or while kMetaPolyOpen is set, the label is not attached here and waits for a
    // later shape.
    if (shape->fShapeType != 53 && !(s.fFlags & PictImportState::kMetaPolyOpen))
        AttachPendingValueLabel(shape);
}

void MakePicturePen(PenModel& pen)
{
    PictImportState& s = GetPictImportState();
    InitDefaultPenModel(&pen);
    // The pattern is owned here, and the custom deleter frees it on every way out; a null pointer
    // is not passed to the deleter.
    std::unique_ptr<PicPattern, void (*)(PicPattern*)> pattern(
        s.fBuilder ? s.fBuilder->GetPenPattern() : nullptr, FreePicPattern);
    // Only a color pattern becomes a patterned pen. One-bit pen patterns end in the solid black
    // below, whatever the foreground color is.
    if (pattern && pattern->patType == 1 && pattern->patMap) {
        if (std::unique_ptr<CPixelPattern> tile = PatternFromRecord(*pattern)) {
            pen.fFillType = 2;
            pen.fFillIndex = PatternIndexInDocument(std::move(tile));
            return;
        }
    }
    pen.fFillType = 1;
    pen.fRed = pen.fGreen = pen.fBlue = 0;
}

void PictureForeColorFill(FillModel& fill)
{
    PictImportState& s = GetPictImportState();
    InitWhiteFillModel(fill);
    const RGBColor fore = s.fBuilder ? s.fBuilder->GetForeColor() : RGBColor {};
    fill.fFillType = 1;
    // Scales 16-bit components to 0..1: 65535 gives 1.0 and 32768 gives about 0.5.
    fill.fRed = float(fore.red / 65535.0);
    fill.fGreen = float(fore.green / 65535.0);
    fill.fBlue = float(fore.blue / 65535.0);
    fill.fOpacity = 1;
}

void PictureFillFromPattern(FillModel& fill, int verb)
{
    PictImportState& s = GetPictImportState();
    fill.fFillType = 2;
    fill.fFillIndex = 1;
    PicPattern* raw = nullptr;
    // Verb 1 takes the pen pattern and verb 4 the fill pattern. Other verbs leave the pointer null
    // and so end in the foreground color.
    if (s.fBuilder && verb == 1)
        raw = s.fBuilder->GetPenPattern();
    else if (s.fBuilder && verb == 4)
        raw = s.fBuilder->GetFillPattern();
    std::unique_ptr<PicPattern, void (*)(PicPattern*)> pattern(raw, FreePicPattern);
    std::unique_ptr<CPixelPattern> tile = pattern ? PatternFromRecord(*pattern) : nullptr;
    if (!tile) {
        PictureForeColorFill(fill);
        return;
    }
    fill.fFillType = 2;
    fill.fFillIndex = PatternIndexInDocument(std::move(tile));
}

void SetPictureFillFromVerb(FillModel& fill, int verb)
{
    PictImportState& s = GetPictImportState();
    PictureFillFromPattern(fill, verb);
    AddToPictureFillList(s.fFillList, fill);
    // A capture request serves one fill: the value 1 copies this fill and is then cleared.
    if (s.fCaptureFill == 1) {
        s.fCapturedFill = fill;
        s.fCaptureFill = 0;
    }
}

namespace {

// Creates no shape. It records the fill of a paint (1) or fill (4) verb for a polygon to pick up
// later; frame, erase and invert leave the current fill alone.
void DrawPrimitive(int verb)
{
    PictImportState& s = GetPictImportState();
    if (s.fFlags & PictImportState::kIgnoreDrawing)
        return;
    if (verb == 1 || verb == 4)
        SetPictureFillFromVerb(s.fCurrentFill, verb);
}

} // namespace

void DrawPictureRect(int verb)
{
    // Like the round rectangle, oval, arc and polygon entries below, this passes on the verb
    // alone; no geometry is involved.
    DrawPrimitive(verb);
}

void DrawPictureRRect(int verb)
{
    DrawPrimitive(verb);
}

void DrawPictureOval(int verb)
{
    DrawPrimitive(verb);
}

void DrawPictureArc(int verb)
{
    DrawPrimitive(verb);
}

void DrawPicturePoly(int verb)
{
    DrawPrimitive(verb);
}

void DrawPictureRgn(int verb)
{
    if (verb != 1 && verb != 4)
        return;
    DrawPrimitive(verb);
}

void MakePicturePolygon(const uint8_t* record, size_t size, double scale)
{
    PictImportState& s = GetPictImportState();
    // Ten bytes are the least a record can have: the size word and the four int16 of the box.
    if ((s.fFlags & PictImportState::kNoPrimitives) || !record || size < 10 || !s.fLayer)
        return;
    // Point pairs of two int16 each after the size word and the box, never past the buffer.
    const int declared = Big16(record);
    const size_t held = std::min<size_t>(size, PictImportState::kPolygonBufferSize);
    // The smallest of declared size, given size and buffer size wins. A declared 22 gives (22 -
    // 10) / 4 = 3 points, a zero or negative size gives none, and 138 caps the count at 32.
    const size_t bytes = std::min<size_t>(declared > 10 ? size_t(declared) : 0, held);
    const size_t n = bytes >= 10 ? (bytes - 10) / 4 : 0;
    if (n < 2)
        return;
    // A scale of zero means unscaled; used as it is, it would collapse all points into one.
    if (scale == 0)
        scale = 1;
    auto point = [&](size_t i) {
        const uint8_t* p = record + 10 + 4 * i;
        CoordPoint q = s.fLayer->SurfaceToModelPoint(CPoint {Big16(p), Big16(p + 2)});
        q.v = float(q.v * scale);
        q.h = float(q.h * scale);
        return q;
    };
    CQLShape* shape = nullptr;
    // Two points make a line. This branch does not touch the current fill, so it stays available
    // for a later polygon.
    if (n == 2) {
        LongLineSkPBlock block;
        MakePicturePen(block.fPenModel);
        block.fStart = point(0);
        block.fEnd = point(1);
        shape = CreateLineShapeFromSketchBlock(&block);
    } else {
        PolySketchBlock block;
        MakePicturePen(block.fPenModel);
        block.fFillModel = s.fCurrentFill;
        // The fill is used up by this polygon. The reset must follow the copy, and it keeps the
        // next polygon from inheriting the fill.
        ResetFill(s.fCurrentFill);
        block.fClosed = (s.fFlags & PictImportState::kPolygonClosed) ? 1 : 0;
        const CRect box {
            Big16(record + 2), Big16(record + 4), Big16(record + 6), Big16(record + 8)};
        CoordRect extent = s.fLayer->SurfaceToModelRect(box);
        // The box gets the same factor as the vertices, so that the two still match.
        extent.top = float(extent.top * scale);
        extent.left = float(extent.left * scale);
        extent.bottom = float(extent.bottom * scale);
        extent.right = float(extent.right * scale);
        block.fExtent = extent;
        size_t count = n;
        // A repeated first point is dropped and closes the polygon even without the flag: A B C A
        // becomes three vertices, closed.
        if (point(0) == point(n - 1)) {
            --count;
            block.fClosed = 1;
        }
        for (size_t i = 0; i < count; ++i)
            block.fVertices.Append(point(i));
        auto* polygon = new CQLPolygonShape(block);
        polygon->SetSurfaceManager(s.fLayer);
        shape = polygon;
    }
    if (!shape)
        return;
    shape->SetSurfaceManager(s.fLayer);
    // Done before adding, because a pending datum is set on the shape only during the add and
    // would otherwise be scaled too.
    ApplyMetricCorrection(shape);
    AddPictureShape(s.fLayer, shape);
}

std::vector<FillModel>& GetPictureFillList()
{
    return GetPictImportState().fFillList;
}

int FindInPictureFillList(const std::vector<FillModel>& list, const FillModel& fill)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == fill)
            return int(i);
    }
    return -1;
}

void AddToPictureFillList(std::vector<FillModel>& list, const FillModel& fill)
{
    if (list.size() < PictImportState::kMaxFills && FindInPictureFillList(list, fill) <= 0)
        list.push_back(fill);
}

FillModel PictureFillAt(const std::vector<FillModel>& list, size_t position)
{
    if (position >= list.size())
        throw -50;
    return list[position];
}

FillModel FirstPictureFill(const std::vector<FillModel>& list)
{
    // An empty list yields a fixed fill here, where PictureFillAt would throw.
    if (list.empty())
        return FillModel(0, 0, 0.0f, 1.0f);
    return list.front();
}

FillModel LastPictureFill(const std::vector<FillModel>& list)
{
    if (list.empty())
        return FillModel(0, 0, 0.0f, 1.0f);
    return list.back();
}

DBPoint ToLayerPoint(uint8_t type, uint8_t flags, int32_t fixedV, int32_t fixedH)
{
    PictImportState& s = GetPictImportState();
    const LongRatio ratio = s.fLayer ? s.fLayer->GetUnitRatio() : LongRatio {1, 1};
    // A zero fN falls back to 1 instead of dividing by zero. With fD 2 and fN 1 the factor is 2,
    // so a stored 98304, which is 1.5 in 16.16, becomes 3.
    const double factor = ratio.fN != 0 ? double(ratio.fD) / double(ratio.fN) : 1.0;
    DBPoint point;
    point.fPoint.v = PictRecordView::SaneCoordinate(float(fixedV / 65536.0 * factor));
    point.fPoint.h = PictRecordView::SaneCoordinate(float(fixedH / 65536.0 * factor));
    point.fFlags = flags;
    point.fType = type;
    return point;
}

double MetricCorrectionFactor()
{
    PictImportState& s = GetPictImportState();
    if (!s.fDocument || s.fDocument->GetUnits() > 3)
        return 1.0;
    const LaunchScreenValues& screen = GetLaunchScreenValues();
    if (screen.MetricResolution == 0)
        return 1.0;
    // For example, resolutions of 72 and 28 give 72 / 71.12, about 1.012. The casts avoid integer
    // division.
    return double(screen.FractionalInchResolution) / (double(screen.MetricResolution) * 2.54);
}

void ApplyMetricCorrection(CQLShape* shape)
{
    const double f = MetricCorrectionFactor();
    // The exact comparison works because the cases without correction return the literal 1.0.
    if (!shape || f == 1.0)
        return;
    shape->ScaleGeometry(LongRatio {1, 1}, f);
    shape->fDatum.v = float(shape->fDatum.v * f);
    shape->fDatum.h = float(shape->fDatum.h * f);
}

int MapLegacyShapeType(int type)
{
    // The mapping cannot be reversed: 85 and 86 both become 69, and 12 passes through unchanged
    // while 13 also becomes 12.
    switch (type) {
    case 13:
        return 12;
    case 30:
        return 32;
    case 40:
        return 41;
    case 81:
        return 65;
    case 82:
        return 66;
    case 83:
        return 67;
    case 84:
        return 68;
    case 85:
    case 86:
        return 69;
    case 87:
        return 71;
    case 88:
        return 72;
    case 94:
        return 74;
    case 99:
        return 79;
    default:
        return type;
    }
}

void CollectShapeAndMembers(CQLShape* shape, std::vector<CQLShape*>& out)
{
    if (!shape)
        return;
    // Depth first without recursion: deep nesting in damaged data cannot exhaust the stack.
    std::vector<CQLShape*> pending {shape};
    while (!pending.empty()) {
        CQLShape* next = pending.back();
        pending.pop_back();
        out.push_back(next);
        const long n = next->IsContainer() ? next->GetShapeCount() : 0;
        // Members are pushed last to first so that the first one is popped next: a group G holding
        // A and B comes out as G, A, B.
        for (long i = n - 1; i >= 0; --i) {
            if (CQLShape* member = next->GetShape(i))
                pending.push_back(member);
        }
    }
}

void ApplyPictureLinks(const uint8_t* block, size_t length)
{
    PictImportState& s = GetPictImportState();
    if (!block || length < size_t(LinkRecord::kHeaderSize) || !s.fLayer)
        return;
    // The selection is expanded once per conversion, at the first link block. Later blocks use the
    // same list, so shapes selected after that are not in it.
    if (!s.fSelectionGathered) {
        for (CQLShape* shape : s.fLayer->GetSelection())
            CollectShapeAndMembers(shape, s.fSelectionShapes);
        s.fSelectionGathered = 1;
    }
    // A block that does not parse as a link record creates nothing.
    if (const std::optional<LinkRecord> record = LinkRecord::FromBytes(block, length))
        CreateLinkFromLegacyRecord(*record, s.fSelectionShapes, 7);
}
