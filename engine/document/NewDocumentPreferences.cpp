/*
 * Fills the settings of a new document from the preferences record and from values in the user
 * defaults. The loaders ask Uses whether their group is switched on, then fetch a typed value
 * through the Stored helpers; several hand over to the base class method when either step fails.
 * ApplyPreferencesToDocument and InitNewDocumentSettingsFromPreferences copy mostly from the
 * record itself. The layer loader also calls the scale table and custom scale loaders, so a change
 * to either reaches it. The record is fetched through fSource on each call, not kept.
 */
#include "engine/document/NewDocumentPreferences.h"

#include "engine/document/CScaleTable.h"
#include "engine/document/ColorList.h"
#include "engine/document/DocSettings.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/DrawingAttributes.h"
#include "engine/document/ModifierKeysQuery.h"
#include "engine/document/PatternList.h"
#include "engine/document/Preferences.h"
#include "engine/document/StdFrame.h"
#include "engine/dimensions/Units.h"
#include "engine/geometry/LException.h"
#include "engine/imaging/CGenericPattern.h"
#include "engine/stream/QLMemoryStream.h"

#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

constexpr int kDashTableEntries = 16;
constexpr int kPaletteVersion = 8;
constexpr size_t kDocUnitsSize = 16;

// Stored bytes are copied straight over a DocUnits, so its size and layout are part of the stored
// format. A change of size stops the build here.
static_assert(sizeof(DocUnits) == kDocUnitsSize && std::is_trivially_copyable_v<DocUnits>);

// The top-level value of the user defaults; false when it is absent or of another type.
template <typename T> bool Stored(const char* key, QMetaType::Type type, T& out)
{
    const QVariant value
        = UserDefaults::standardUserDefaults().objectForKey(QString::fromUtf8(key));
    // The type must match exactly and nothing is converted: a number stored as text counts as
    // absent. On false, out is untouched.
    if (value.typeId() != type)
        return false;
    out = value.value<T>();
    return true;
}

bool StoredData(const char* key, QByteArray& data)
{
    // The memory streams take their length as an int32_t, so larger data is refused before the
    // callers narrow its size.
    return Stored(key, QMetaType::QByteArray, data)
        && data.size() <= std::numeric_limits<int32_t>::max();
}

bool StoredDictionary(const char* key, QVariantMap& dictionary)
{
    return Stored(key, QMetaType::QVariantMap, dictionary);
}

bool StoredArray(const char* key, QVariantList& array)
{
    return Stored(key, QMetaType::QVariantList, array);
}

// The colour part of a pen as a fill model.
FillModel PenColor(const PenModel& pen)
{
    FillModel fill(
        pen.fFillType, pen.fFillIndex, RGBAColor {pen.fRed, pen.fGreen, pen.fBlue, pen.fOpacity});
    return fill;
}

} // namespace

NewDocumentPreferences::NewDocumentPreferences(RecordSource source)
    : fSource(source)
{
}

bool NewDocumentPreferences::Uses(int32_t bit, bool force) const
{
    // force overrides only the Option key; a cleared usage bit still answers false.
    return (fSource().CurrentSettingsUsageFlag & bit) != 0 && (force || !IsOptionKeyDown());
}

bool NewDocumentPreferences::LoadScaleTablePreference(CScaleTable& table)
{
    QVariantMap stored;
    if (!Uses(kUseStoredUnitsAndLayers) || !StoredDictionary("DocScaleTable", stored))
        return false;
    int32_t numerator, denominator, type;
    GetPrefInt("ScaleTableCustomScaleFN", numerator, stored, 1);
    GetPrefInt("ScaleTableCustomScaleFD", denominator, stored, 1);
    GetPrefInt("ScaleTableType", type, stored, 1);
    // Everything is built in a local table, so the caller's table stays as it was whenever the
    // answer is false.
    CScaleTable fresh;
    if (type == CScaleTable::kMetricTable)
        fresh.SetMetric();
    else if (type == CScaleTable::kEnglishTable)
        fresh.SetEnglish();
    fresh.SetCustomScale(LongRatio {numerator, denominator});
    if (!IsValidLongRatio(fresh.GetCustomScale()))
        return false; // a standard scale, or none: the stored type goes with it
    table = fresh;
    return true;
}

void NewDocumentPreferences::LoadLayersPreference(DocSettings& settings)
{
    LayerRecordList& records = settings.fLayers;
    QVariantList stored;
    if (!Uses(kUseStoredUnitsAndLayers) || !StoredArray("Layer", stored)) {
        InitDefaultLayerList(records);
        return;
    }
    // Cleared only once a stored array is in hand; from here the records come from that array or
    // from the built-in list.
    records.clear();
    for (const QVariant& element : stored) {
        // Elements of another type are skipped, not treated as damage: an array of one text and
        // two dictionaries gives two records.
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap layer = element.toMap();
        LayerStruct record;
        GetPrefInt("LayerScaleIndex", record.fScaleIndex, layer, 4);
        GetPrefInt("LayerScaleFN", record.fScale.fN, layer, 1);
        GetPrefInt("LayerScaleFD", record.fScale.fD, layer, 1);
        GetPrefInt("LayerSnapIndex", record.fSnapIndex, layer, 2);
        GetPrefInt("LayerActiveFlag", record.fActive, layer, 0);
        int16_t flags;
        GetPrefShort("LayerFlags", flags, layer, 63);
        // The flags are read as a signed short and reinterpreted, so a stored -32768 becomes
        // 0x8000.
        record.fFlags = uint16_t(flags);
        record.fName = GetPrefString("LayerName", layer);
        AppendLayerRecord(records, record);
    }
    if (records.empty()) {
        InitDefaultLayerList(records); // a document needs a layer
        return;
    }
    CScaleTable table;
    CustomScaleList scales;
    // Both loads must succeed. Without a valid custom scale in the stored scale table, the layers
    // keep the scales read above, even if a list of custom scales is stored.
    if (LoadScaleTablePreference(table) && LoadLayerCustomScalesPreference(scales))
        ApplyCustomScales(records, scales, table.GetTableType() == CScaleTable::kEnglishTable);
}

void NewDocumentPreferences::LoadDocUnitsFromPreferences(DocSettings& settings, bool force)
{
    QByteArray stored;
    if (!Uses(kUseStoredUnitsAndLayers, force) || !StoredData("DocUnits", stored)) {
        DocumentPreferences::LoadDocUnitsFromPreferences(settings, force);
        return;
    }
    DocUnits& units = settings.fUnits;
    // Shorter data replaces only the front: with 10 stored bytes, the last 6 of the 16 keep what
    // settings already held.
    std::memcpy(&units, stored.constData(), std::min(size_t(stored.size()), kDocUnitsSize));
    const LaunchScreenValues& screen = GetLaunchScreenValues();
    // This must follow the copy, because the unit family is read from the copied fDefUnits. The
    // resolution in the stored bytes is then overwritten in both directions.
    const int16_t resolution = IsEnglishUnits(units.fDefUnits) ? screen.FractionalInchResolution
                                                               : screen.MetricResolution;
    units.fDefResolution.v = resolution;
    units.fDefResolution.h = resolution;
}

void NewDocumentPreferences::LoadPatternsPreference(TDynamicArray<CGenericPattern*>& patterns)
{
    QByteArray stored;
    if (Uses(kUseStoredColorsAndPatterns) && StoredData("Patterns", stored)) {
        // Reading into a separate list keeps a half-read result away from the caller's patterns.
        TDynamicArray<CGenericPattern*> read;
        QLMemoryStream stream(stored.data(), int32_t(stored.size()), false);
        bool whole = false;
        try {
            ReadPatternListFromStream(read, stream);
            whole = true;
        } catch (const LException&) {
            DeletePatterns(read); // damaged: the built-in list instead
        }
        // A list read whole is final even when it is empty: nothing is appended and the base is
        // not asked. The palette loader differs here, as an empty result there goes to the base.
        if (whole) {
            uint64_t i = 0;
            try {
                for (; i < read.GetCount(); ++i)
                    patterns.Append(read[i]);
            } catch (...) {
                // Patterns before i already belong to the caller's list. If the append at i = 3 of
                // 5 throws, patterns 3 and 4 are still owned here and are deleted before the
                // exception goes on.
                for (; i < read.GetCount(); ++i)
                    delete read[i];
                throw;
            }
            return;
        }
    }
    DocumentPreferences::LoadPatternsPreference(patterns);
}

void NewDocumentPreferences::LoadPalettePreference(std::vector<ColorInfo>& palette)
{
    QByteArray stored;
    if (Uses(kUseStoredColorsAndPatterns) && StoredData("Palette", stored)) {
        std::vector<ColorInfo> read;
        QLMemoryStream stream(stored.data(), int32_t(stored.size()), false);
        try {
            ReadColorListFromStream(stream, read, kPaletteVersion, true);
        } catch (const LException&) {
            read.clear(); // damaged: the built-in palette instead
        }
        // Empty stands both for damaged data and for a stored palette without entries. Otherwise
        // the colours go after those the caller already has.
        if (!read.empty()) {
            palette.insert(palette.end(), read.begin(), read.end());
            return;
        }
    }
    DocumentPreferences::LoadPalettePreference(palette);
}

DashStyle* NewDocumentPreferences::LoadDashTablePreference()
{
    QByteArray stored;
    if (!Uses(kUseStoredPenAndDashes) || !StoredData("DashTable", stored))
        return DocumentPreferences::LoadDashTablePreference();
    // The array comes from new[] and passes to the caller.
    auto* table = new DashStyle[kDashTableEntries]; // each one solid
    // The smaller size bounds the copy at both ends: longer data is cut at the sixteenth entry,
    // and with shorter data the entries beyond it stay solid.
    const size_t n = std::min(size_t(stored.size()), sizeof(DashStyle) * kDashTableEntries);
    std::memcpy(static_cast<void*>(table), stored.constData(), n);
    return table;
}

void NewDocumentPreferences::ApplyPreferencesToDocument(DrawingAttributes& a)
{
    const Preferences& p = fSource();
    // The usage bits are tested directly below, not through Uses, so the Option key has no part in
    // this method.
    const int32_t usage = p.CurrentSettingsUsageFlag;
    a.fGridType = p.fGridStyle;
    a.fHidePageBreaks = p.fHidePageBreaks;
    a.fShowRulers = p.fShowRulers;
    a.fStandardRulers = p.fStandardRulers;
    a.fPrintOptions = int16_t(p.PrintFlags);
    // One bit of the print flags is also kept as a separate 0 or 1: flags of 0x0A give 1, flags of
    // 0x02 give 0.
    a.fPrintBackground = (p.PrintFlags & 0x08) ? 1 : 0;
    a.fShowGuideLines = p.fShowGuides;
    a.fFillModel = p.fFillModel;
    // Without the bit only the fill is taken, and the other parallel attributes keep the values
    // the caller passed in.
    if (usage & kUseStoredColorsAndPatterns)
        a.fParallelAttr = p.fParallelAttr;
    else
        a.fParallelAttr.fFillModel = p.fParallelAttr.fFillModel;
    if (usage & kUseStoredPenAndDashes) {
        a.fPenModel = p.fPenModel;
        a.fDashIndex = p.fDashMenuItem;
    } else {
        // Without the bit the pen takes its width, alignment and colour alone. Its other parts and
        // the dash index stay as they were in a.
        a.fPenModel.SetWidth(p.fPenModel.GetWidth());
        a.fPenModel.fAlignment = p.fPenModel.fAlignment;
        a.fPenModel.SetFillModel(PenColor(p.fPenModel));
    }
    a.fPenStyle = p.fPenShape;
    a.fSnapToObject = p.fSnapToObject;
    a.fSmartSnap = p.fSmartSnap;
    a.fSnapToGuides = p.fSnapToGuides;
    a.fTextParams = p.GetTextParams();
    // There is no other branch: without the bit both end marks keep their present values.
    if (usage & kUseStoredDimEndMarks) {
        a.fDimEndMark1 = p.fDimEndMark1;
        a.fDimEndMark2 = p.fDimEndMark2;
    }
}

void NewDocumentPreferences::InitNewDocumentSettingsFromPreferences(
    DocSettings& settings, bool& showRulers, bool& showGrid, DrawingSize& size)
{
    const Preferences& p = fSource();
    size.fPages = PackPreferencePoint(p.fDrawingSize);
    // The results of both loads are ignored on purpose of the flow here: a false answer does not
    // stop the remaining settings from being copied.
    LoadPrintSettingsPreference(settings);
    LoadFlatPageFormatPreference(settings, false);
    settings.fDimensionSettings = p.fDocStds;
    settings.fFieldNames[0] = p.fFieldNames2;
    settings.fFieldNames[1] = p.fFieldNames3;
    settings.fFieldNames[2] = p.fFieldNames4;
    settings.fFieldNames[3] = p.fFieldNames5;
    // The record stores the opposite sense, so a nonzero fHideGrid gives a false showGrid.
    showGrid = !p.fHideGrid;
    showRulers = p.fShowRulers != 0;
}

bool NewDocumentPreferences::LoadPrintSettingsPreference(DocSettings& settings)
{
    return Uses(kUseStoredPrintSettings) && StoredData("PrintSettings", settings.fPrintSettings);
}

bool NewDocumentPreferences::LoadFlatPageFormatPreference(DocSettings& settings, bool force)
{
    // The page format shares its usage bit with the print settings, but only this loader can be
    // forced past the Option key.
    return Uses(kUseStoredPrintSettings, force)
        && StoredData("FlatPageFormat", settings.fPageFormat);
}

bool NewDocumentPreferences::LoadLayerCustomScalesPreference(CustomScaleList& scales)
{
    QVariantList stored;
    if (!Uses(kUseStoredUnitsAndLayers) || !StoredArray("LayerCustomScaleInfo", stored))
        return false;
    // The caller's list is emptied only after the stored array is found; on false it is unchanged.
    // True may still come with an empty list, when no element is a dictionary.
    scales.clear();
    for (const QVariant& element : stored) {
        if (element.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap entry = element.toMap();
        CustomScale scale;
        GetPrefInt("LayerScaleFN", scale.fRatio.fN, entry, 1);
        GetPrefInt("LayerScaleFD", scale.fRatio.fD, entry, 1);
        scale.fName = GetPrefString("LayerName", entry);
        AppendCustomScale(scales, scale);
    }
    return true;
}

bool NewDocumentPreferences::GetUseCustomColors()
{
    return fSource().GetUseCustomColors() != 0;
}

InterfaceColor NewDocumentPreferences::GetCustomColor(int which)
{
    const Preferences& p = fSource();
    switch (which) {
    case kBackgroundInterfaceColor:
        return p.GetCustomBackgroundColor();
    case kGridInterfaceColor:
        return p.GetCustomGridColor();
    case kGuidesInterfaceColor:
        return p.GetCustomGuidesColor();
    case kSmartSnapInterfaceColor:
        return p.GetCustomSmartSnapColor();
    default:
        // Colours without a custom value in the record come from the built-in set.
        return GetBuiltInInterfaceColor(which);
    }
}

bool NewDocumentPreferences::GetHideClippedTextBounds()
{
    return fSource().GetHideClippedTextBounds() != 0;
}
