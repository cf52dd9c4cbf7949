/*
 * Builds a new document from a DocSettings and the stored preferences, and applies other settings
 * to a document later. Both routes copy the units into the document first and then derive the
 * dimension unit data and the scale list from them, because those steps read fUnits. Setting the
 * dimension units can also run a walk shared by all documents, and it posts a notification. The
 * interface colours sit in one array and are converted to and from QColor on access.
 */
#include "engine/document/CDocument.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/document/BuiltInPatterns.h"
#include "engine/document/DocSettings.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/Layer.h"
#include "engine/document/PrintInfo.h"
#include "engine/document/StdFrame.h"

#include <QColor>

namespace {

constexpr int kPatternFill = 2;

// A fill type 2 that names no pattern of the list.
bool NamesMissingPattern(int32_t type, int32_t index, uint64_t count)
{
    // The sign is tested before the cast, so a negative index cannot turn into a huge unsigned
    // one. With 5 patterns, indexes 0 to 5 pass, while -1 and 6 count as missing.
    return type == kPatternFill && (index < 0 || uint64_t(index) > count);
}

// Reads fDefUnits from the document, so fUnits must be assigned before the call.
void SetScaleListForUnits(CDocument& document)
{
    if (IsEnglishUnits(document.fUnits.fDefUnits))
        document.fScaleTable.SetEnglish();
    else
        document.fScaleTable.SetMetric();
}

} // namespace

CDocument::CDocument(
    DocSettings& settings, const DrawingSize& size, bool showGrid, bool useStoredPreferences)
{
    // The empty state, as a reader's document starts.
    ResetDrawingAttributes(&fAttributes);
    fAttributes.fInterfaceColorFlags = kAllInterfaceColorFlags;
    try {
        fPrintSettings = new PrintInfo(&settings.fPageFormat, &settings.fPrintSettings);
        InitBuiltInPatterns();
        DocumentPreferences& preferences = GetDocumentPreferences();
        // The frame has to exist before SetDimensionUnits runs, which asks it for the unit
        // resolution.
        CreateFrame(size, showGrid, useStoredPreferences);
        fUnits = settings.fUnits;
        CScaleTable stored;
        if (useStoredPreferences && preferences.LoadScaleTablePreference(stored))
            SetScaleTable(stored);
        fDimensionSettings = settings.fDimensionSettings;
        SetDimensionUnits(this, fUnits.fDefUnits, fUnits.fDefPlaces, false);
        SetScaleListForUnits(*this);
        InitDrawingAttributes(fAttributes, &fUnits);
        fAttributes.fShowGridLines = showGrid ? 1 : 0;
        preferences.LoadPatternsPreference(fPatterns);
        if (useStoredPreferences)
            preferences.ApplyPreferencesToDocument(fAttributes);

        // The indexes can be checked only now, with the patterns loaded and the attributes filled
        // in. A fill, pen or band that names a missing pattern gets a fill model built here
        // instead.
        const uint64_t patterns = fPatterns.GetCount();
        if (NamesMissingPattern(
                fAttributes.fFillModel.fFillType, fAttributes.fFillModel.fFillIndex, patterns))
            fAttributes.fFillModel = FillModel(1, 1, 1.0f, 1.0f);
        PenModel& pen = fAttributes.fPenModel;
        if (NamesMissingPattern(pen.fFillType, pen.fFillIndex, patterns))
            pen.SetFillModel(FillModel(1, 2, 0.0f, 1.0f));
        FillModel& band = fAttributes.fParallelAttr.fFillModel;
        if (NamesMissingPattern(band.fFillType, band.fFillIndex, patterns))
            band = FillModel(1, 1, 1.0f, 1.0f);

        // Set a second time because fAttributes has been through InitDrawingAttributes and perhaps
        // the stored preferences since the first assignment.
        fAttributes.fInterfaceColorFlags = kAllInterfaceColorFlags;
        // Custom colours need both the caller's consent and the preference; otherwise each slot
        // gets its built-in colour.
        const bool custom = useStoredPreferences && preferences.GetUseCustomColors();
        for (int i = 0; i < kInterfaceColorCount; ++i)
            fInterfaceColors[i]
                = custom ? preferences.GetCustomColor(i) : GetBuiltInInterfaceColor(i);

        preferences.LoadPalettePreference(fColors);
        delete[] fDashTable;
        fDashTable = preferences.LoadDashTablePreference();

        CreateLayersFromRecords(settings.fLayers, this, false);
        // The caller's settings lose their layer records here, so a second document made from the
        // same DocSettings finds none.
        settings.fLayers.clear();
        if (fActiveLayer)
            fActiveLayer->SetSnapIndex(fActiveLayer->fSnapIndex);
        fObjectInfo = std::make_unique<CDocObjectInfo>(settings.fFieldNames);
        for (int16_t& side : fWindowFrame)
            side = 0;
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so Close is called
        // here before the exception goes on.
        Close();
        throw;
    }
}

// Carries over the units, dimension settings and field names only; layers, patterns and print
// settings stay as they are. A null document is ignored.
void CDocument::ApplySettings(CDocument* document, const DocSettings& settings)
{
    if (!document)
        return;
    document->fUnits = settings.fUnits;
    document->fDimensionSettings = settings.fDimensionSettings;
    SetDimensionUnits(document, document->fUnits.fDefUnits, document->fUnits.fDefPlaces, false);
    SetScaleListForUnits(*document);
    if (Layer* active = document->fActiveLayer)
        active->SetSnapIndex(active->fSnapIndex);
    // Replaces the whole object, so a pointer to the earlier fObjectInfo must not be kept across
    // this call.
    document->fObjectInfo = std::make_unique<CDocObjectInfo>(settings.fFieldNames);
}

namespace {
// One hook for all documents, null until SetDimensionUnitsWalk installs it; passing null there
// turns the walk off again.
CDocument::DimensionUnitsWalk gDimensionUnitsWalk = nullptr;
} // namespace

void CDocument::SetDimensionUnitsWalk(DimensionUnitsWalk walk)
{
    gDimensionUnitsWalk = walk;
}

// Refills fDimUnitDS, then runs the walk, then notifies, so the walk already finds the new unit
// data. skipReformat leaves out the walk but not the notification.
void CDocument::SetDimensionUnits(
    CDocument* document, int unitCode, int16_t places, bool skipReformat)
{
    if (!document)
        return;
    // A document without a frame takes the resolution that belongs to the unit code.
    const int16_t resolution = document->fFrame ? document->fFrame->GetUnitResolution()
                                                : GetUnitResolution(uint16_t(unitCode), false);
    FillDimUnitDS(document->fDimUnitDS, unitCode, places, resolution);
    if (!skipReformat && gDimensionUnitsWalk)
        gDimensionUnitsWalk(document, uint16_t(unitCode));
    CQLPNotificationCenter::GetInstance()->PostNotification(
        "DBDocumentDimUnitsDidChange", document, nullptr);
}

// --- Interface colours

QColor CDocument::GetBackgroundColor() const
{
    return ToPlatformColor(fInterfaceColors[kBackgroundInterfaceColor]);
}

QColor CDocument::GetGridColor() const
{
    return ToPlatformColor(fInterfaceColors[kGridInterfaceColor]);
}

QColor CDocument::GetGuidesColor() const
{
    return ToPlatformColor(fInterfaceColors[kGuidesInterfaceColor]);
}

QColor CDocument::GetSmartSnapColor() const
{
    return ToPlatformColor(fInterfaceColors[kSmartSnapInterfaceColor]);
}

// Like the other colour setters, changes only the stored slot and posts no notification, so
// telling views about it is up to the caller.
void CDocument::SetBackgroundColor(const QColor& color)
{
    fInterfaceColors[kBackgroundInterfaceColor] = FromPlatformColor(color);
}

void CDocument::SetGridColor(const QColor& color)
{
    fInterfaceColors[kGridInterfaceColor] = FromPlatformColor(color);
}

void CDocument::SetGuidesColor(const QColor& color)
{
    fInterfaceColors[kGuidesInterfaceColor] = FromPlatformColor(color);
}

void CDocument::SetSmartSnapColor(const QColor& color)
{
    fInterfaceColors[kSmartSnapInterfaceColor] = FromPlatformColor(color);
}
