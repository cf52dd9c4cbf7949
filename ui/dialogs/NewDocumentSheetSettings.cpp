/*
 * Keeps the one record that the New Document window edits and turns it into the choices for a
 * blank drawing. Build copies the stored settings and replaces the number of places, scale or page
 * set-up where the stored one cannot be used. The record is made on the first request and then
 * shared by reference, so edits stay visible to later callers until it is reset.
 */
#include "ui/dialogs/NewDocumentSheetSettings.h"

#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/Units.h"
#include "engine/document/DocumentPreferences.h"
#include "engine/document/NewDocumentSettings.h"
#include "engine/document/PrintInfoRecords.h"

#include <memory>

namespace {

std::unique_ptr<NewDocumentSheetSettings>& Slot()
{
    static std::unique_ptr<NewDocumentSheetSettings> record;
    return record;
}

std::unique_ptr<NewDocumentSheetSettings> Build()
{
    auto s = std::make_unique<NewDocumentSheetSettings>();
    const NewDocumentSettings& stored = GetNewDocumentSettings();
    const DocUnits& units = stored.fSettings.fUnits;
    s->fUnits = units.fDefUnits;
    // Only 0 to 4 places are taken over; a stored 7 or -1 becomes 2.
    s->fPlaces = units.fDefPlaces >= 0 && units.fDefPlaces <= 4 ? units.fDefPlaces : 2;
    s->fUnitType = UnitTypeForUnits(s->fUnits);
    s->fIsMetric = s->fUnitType == 2;
    // The list follows the units so that the index names a scale of the right kind.
    if (s->fIsMetric)
        s->fScaleTable.SetMetric();
    else
        s->fScaleTable.SetEnglish();
    s->fScaleTable.ClearCustomScale();
    s->fResolution = GetUnitResolution(s->fUnits, false);
    const int32_t count = s->fScaleTable.GetList().fCount;
    int32_t index = units.fDefScaleIndex;
    LongRatio ratio = s->fScaleTable.GetScale(index);
    // Scale indices start at 1. An index outside the list, an invalid ratio or the placeholder
    // entry falls back to entry 6 of the metric list or entry 4 of the English one.
    if (index < 1 || index > count || !IsValidLongRatio(ratio)
        || (ratio.fN == kPlaceholderScale.fN && ratio.fD == kPlaceholderScale.fD)) {
        index = s->fIsMetric ? 6 : 4;
        ratio = s->fScaleTable.GetScale(index);
    }
    s->fScaleRatio = ratio;
    // The index is looked up again from the ratio, so that it names the entry the list itself
    // finds for it.
    const int32_t found = s->fScaleTable.FindScale(ratio, false);
    s->fScaleIndex = int16_t(found >= 1 && found <= count ? found : 4);
    // Without a stored page set-up, the one a new drawing has.
    if (!UnflattenPageLayout(stored.fSettings.fPageFormat, &s->fPrintInfo))
        s->fPrintInfo = DefaultPageLayout();
    const bool custom = GetDocumentPreferences().GetUseCustomColors();
    for (int i = 0; i < kInterfaceColorCount; ++i)
        s->fColors[i] = stored.fInterfaceColors[i];
    s->fColorUsageMask = custom ? 0xF : 0;
    return s;
}

} // namespace

// The reference is good until ResetNewDocumentSheetSettings destroys the record; do not hold it
// across a reset.
NewDocumentSheetSettings& GetNewDocumentSheetSettings()
{
    std::unique_ptr<NewDocumentSheetSettings>& record = Slot();
    if (!record)
        record = Build();
    return *record;
}

void ResetNewDocumentSheetSettings()
{
    Slot().reset();
}

InterfaceColor LoadNewDocumentInterfaceColor(int which)
{
    DocumentPreferences& preferences = GetDocumentPreferences();
    return preferences.GetUseCustomColors() ? preferences.GetCustomColor(which)
                                            : GetBuiltInInterfaceColor(which);
}

NewDocumentChoices MakeNewDocumentChoices(const NewDocumentSheetSettings& settings)
{
    NewDocumentChoices c;
    c.fMetric = settings.fIsMetric;
    c.fUnitCode = settings.fUnits;
    c.fPlaces = uint16_t(settings.fPlaces);
    c.fResolution = uint16_t(settings.fResolution);
    c.fHideMetricUnits = settings.fHideMetricUnits;
    c.fScale = settings.fScaleRatio;
    // Only the low four bits pass, the same ones Build sets while custom colours are on.
    c.fInterfaceColorFlags = int16_t(settings.fColorUsageMask & 0xF);
    for (int i = 0; i < kInterfaceColorCount; ++i)
        c.fInterfaceColors[i] = settings.fColors[i];
    return c;
}
