/*
 * Supplies the starting values of a new document and the fallbacks for callers without one. Some
 * functions fill units, layers and attributes in place; others hand out copies of a document's
 * pen, fill or dimension settings, so changing the result leaves the document alone. The loaders
 * take dash styles, patterns and palette from bundle resources and report a missing one by null or
 * false.
 */
#include "engine/document/DocumentDefaults.h"

#include "engine/dimensions/DimUnitDS.h"
#include "engine/document/CDocument.h"
#include "engine/document/ColorList.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/DrawingAttributes.h"
#include "engine/document/Layer.h"
#include "engine/document/LocalizedString.h"
#include "engine/document/PatternList.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/DrawingDefaults.h"
#include "engine/stream/QLMemoryStream.h"
#include "engine/text/TextParams.h"

#include "platform/foundation/Bundle.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Bounds the dash index in InitPenModelFromDocument as well as the table LoadDefaultDashStyles
// allocates, so a document's table must hold at least this many entries.
constexpr int kDashTableEntries = 16;
constexpr int kPaletteVersion = 7;
// Lengths here count 254 to the inch: 254 / 8 = 31.75.
constexpr double kEighthInch = 31.75;

std::optional<QByteArray> Resource(const char* name)
{
    return Bundle::mainBundle().dataForResource(QString::fromLatin1(name), QStringLiteral("data"));
}

// A stream over the resource's bytes, which it does not own.
QLMemoryStream StreamOver(QByteArray& bytes)
{
    // The byte array must outlive the stream, so the loaders below keep it in a local declared
    // before the stream.
    return QLMemoryStream(bytes.data(), int32_t(bytes.size()), false);
}

bool IsMetricDocument(CDocument* document)
{
    return UnitTypeForUnits(document->GetUnits()) == 2;
}

} // namespace

bool InitDefaultDocUnits(DocUnits& units)
{
    const bool metric = IsMetricMeasurementSystem();
    units.fDefUnits = metric ? kUnitMillimetres : kUnitFeetFractionalInches;
    units.fDefPlaces = 2;
    units.fDefAngleUnits = 1;
    units.fDefAnglePlaces = 1;
    const int16_t resolution = GetUnitResolution(units.fDefUnits, false);
    units.fDefResolution.v = resolution;
    units.fDefResolution.h = resolution;
    // Both positions mean 1:1, which stands at 6 in the metric list and at 4 in the English one.
    units.fDefScaleIndex = metric ? kMetricDefaultScaleIndex : 4;
    units.fDefSnapIndex = metric ? 4 : 2;
    return metric;
}

void InitDefaultLayerList(LayerRecordList& records)
{
    records.clear();
    LayerStruct layer;
    layer.fName = GetLocalizedString("Layer-1");
    layer.fScaleIndex = 4;
    layer.fScale = LongRatio {1, 1};
    layer.fSnapIndex = 2;
    layer.fFlags = 0x3F;
    AppendLayerRecord(records, layer);
}

void InitDrawingAttributes(DrawingAttributes& a, const DocUnits* units)
{
    InitWhiteFillModel(a.fFillModel);
    InitDefaultPenModel(&a.fPenModel);
    InitDefaultTextParams(a.fTextParams);
    // Reset before the single fields below, so those not named there take their defaults and keep
    // nothing from earlier use.
    a.fParallelAttr = ParallelAttr {};
    InitWhiteFillModel(a.fParallelAttr.fFillModel);
    a.fParallelAttr.fWidth = kEighthInch;
    a.fParallelAttr.fAlignment = 2;
    a.fParallelAttr.fEndCaps = 3;

    a.fPrintOptions = 0;
    a.fAngleSnap = 0;
    a.fCarried16 = 1;
    a.fDashIndex = 0;
    a.fCarriedByte1 = 1;
    a.fShowGridLines = 1;
    a.fHideText = 0;
    a.fShowRulers = 0;
    a.fSnapToObject = 1;
    a.fStandardRulers = 1;
    a.fHidePageBreaks = 0;
    a.fPenStyle = 0;
    a.fCarriedValue2 = 2;
    a.fCarriedValue3 = 1;
    a.fCarriedValue4 = 2;
    // Without units the three lengths keep the values they had. A resolution of 72 makes each 72 *
    // 254 / 72 * 0.25 = 63.5, a quarter of 254.
    if (units) {
        const float quarterInch = float(units->fDefResolution.h * 254.0 / 72.0 * 0.25);
        a.fCarriedLength1 = quarterInch;
        a.fCarriedLength2 = quarterInch;
        a.fCarriedLength3 = quarterInch;
    }
    a.fInterfaceColorFlags = 0;
    a.fDimEndCapRatio1 = 100;
    a.fDimEndCapRatio2 = 100;
    a.fHideMetricUnits = 1;
    a.fPrintBackground = 0;
    a.fShowGuideLines = 1;
    a.fSmartSnap = 1;
    a.fSnapToGuides = 1;
    a.fDimEndMark1 = 6;
    a.fDimEndMark2 = 6;
    a.fDimensionMode = 0;
    a.fHideClippedTextBounds = GetDocumentPreferences().GetHideClippedTextBounds() ? 1 : 0;
}

void InitPenModelFromDocument(PenModel& pen, CDocument* document, bool keepLineEnds)
{
    if (!document) {
        InitDefaultPenModel(&pen);
    } else {
        pen = *document->GetPenModel();
        const int index = document->fAttributes.fDashIndex;
        // The dash copied with the document's pen is dropped in favour of the table's entry; it
        // stays empty when the index lies outside 0 to 15.
        pen.fDash = DashStyle {};
        if (document->fDashTable && index >= 0 && index < kDashTableEntries)
            pen.fDash = document->fDashTable[index];
    }
    if (!keepLineEnds)
        pen.SetEndCaps(0, 0);
}

void InitWhiteFillModel(FillModel& fill)
{
    fill = FillModel(1, 1, 1.0f, 1.0f);
}

FillModel GetDocumentFillModel(CDocument* document)
{
    if (document)
        return *document->GetFillModel();
    FillModel white;
    InitWhiteFillModel(white);
    return white;
}

DDimFormat GetDocumentDimFormat(CDocument* document, int index)
{
    if (!document || index < 0 || index > 2)
        return DDimFormat {};
    const DimensionSettings& s = document->fDimensionSettings;
    DDimFormat format
        = IsMetricDocument(document) ? s.fMetricFormats[index] : s.fEnglishFormats[index];
    // Cleared in the copy only; the document's own format keeps its switch.
    format.fUseDimensionLabel = 0;
    return format;
}

DimStd GetDocumentDimStd(CDocument* document)
{
    if (!document)
        return DimStd {};
    const DimensionSettings& s = document->fDimensionSettings;
    return IsMetricDocument(document) ? s.fMetricStd : s.fEnglishStd;
}

DimStd GetLayerDimStd(Layer* layer)
{
    if (!layer || !layer->GetDocument())
        return DimStd {};
    const DimensionSettings& s = layer->GetDocument()->fDimensionSettings;
    // The layer's units choose the standard, so a metric layer in an English document takes the
    // document's metric standard.
    return UnitTypeForUnits(layer->GetUnits()) == 2 ? s.fMetricStd : s.fEnglishStd;
}

DashStyle* LoadDefaultDashStyles()
{
    const std::optional<QByteArray> bytes = Resource("gdash");
    if (!bytes)
        return nullptr;
    auto* table = new DashStyle[kDashTableEntries];
    // The resource is copied as raw memory, so its layout must match DashStyle byte for byte. The
    // cap keeps a longer resource from running past the table.
    const size_t n = std::min<size_t>(size_t(bytes->size()), sizeof(DashStyle) * kDashTableEntries);
    std::memcpy(static_cast<void*>(table), bytes->constData(), n);
    return table;
}

bool LoadDefaultPatterns(TDynamicArray<CGenericPattern*>& patterns)
{
    std::optional<QByteArray> bytes = Resource("gpat");
    if (!bytes)
        return false;
    QLMemoryStream stream = StreamOver(*bytes);
    try {
        ReadPatternListFromStream(patterns, stream);
    } catch (const LException&) {
        return false;
    }
    return true;
}

bool LoadDefaultPalette(std::vector<ColorInfo>& palette)
{
    std::optional<QByteArray> bytes = Resource("gpalette");
    if (!bytes)
        return false;
    QLMemoryStream stream = StreamOver(*bytes);
    try {
        // Version 7 selects the older list form with 16-bit components. A presence word of 0
        // returns true with nothing appended, and entries read before a failure stay in the
        // palette.
        ReadColorListFromStream(stream, palette, kPaletteVersion, true);
    } catch (const LException&) {
        return false;
    }
    return true;
}
