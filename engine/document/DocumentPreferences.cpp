/*
 * Answers what a new document starts with by handing each question to the built-in defaults, or by
 * reporting that nothing is stored. Callers reach the answers through GetDocumentPreferences,
 * which prefers an installed object over one shared factory object.
 */
#include "engine/document/DocumentPreferences.h"

#include "engine/document/DocSettings.h"
#include "engine/document/DocumentDefaults.h"
#include "engine/document/StdFrame.h"

namespace {

// Only the pointer is kept, so an installed object must be taken out with a null
// SetDocumentPreferences before it is destroyed.
DocumentPreferences* gInstalled = nullptr;

} // namespace

DocumentPreferences::~DocumentPreferences() = default;

bool DocumentPreferences::LoadScaleTablePreference(CScaleTable&)
{
    return false;
}

void DocumentPreferences::LoadLayersPreference(DocSettings& settings)
{
    InitDefaultLayerList(settings.fLayers);
}

void DocumentPreferences::LoadDocUnitsFromPreferences(DocSettings& settings, bool)
{
    // True here means a metric system; otherwise the layer records stay as they are.
    if (!InitDefaultDocUnits(settings.fUnits))
        return;
    // front() needs a record, so an empty list first gets a default one.
    if (settings.fLayers.empty())
        AppendLayerRecord(settings.fLayers, LayerStruct {});
    settings.fLayers.front().fScaleIndex = kMetricDefaultScaleIndex;
}

void DocumentPreferences::LoadPatternsPreference(TDynamicArray<CGenericPattern*>& patterns)
{
    LoadDefaultPatterns(patterns);
}

void DocumentPreferences::LoadPalettePreference(std::vector<ColorInfo>& palette)
{
    LoadDefaultPalette(palette);
}

DashStyle* DocumentPreferences::LoadDashTablePreference()
{
    return LoadDefaultDashStyles();
}

void DocumentPreferences::ApplyPreferencesToDocument(DrawingAttributes&) { }

void DocumentPreferences::InitNewDocumentSettingsFromPreferences(
    DocSettings& settings, bool& showRulers, bool& showGrid, DrawingSize& size)
{
    InitDefaultDocumentSettings(settings, showRulers, showGrid);
    // A 1 in each 16-bit half, which makes one page.
    size.fPages = 0x00010001;
}

bool DocumentPreferences::LoadPrintSettingsPreference(DocSettings&)
{
    return false;
}

bool DocumentPreferences::LoadFlatPageFormatPreference(DocSettings&, bool)
{
    return false;
}

bool DocumentPreferences::LoadLayerCustomScalesPreference(CustomScaleList&)
{
    return false;
}

bool DocumentPreferences::GetUseCustomColors()
{
    return false;
}

InterfaceColor DocumentPreferences::GetCustomColor(int which)
{
    return GetBuiltInInterfaceColor(which);
}

bool DocumentPreferences::GetHideClippedTextBounds()
{
    return false;
}

DocumentPreferences& GetDocumentPreferences()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static DocumentPreferences factory;
    return gInstalled ? *gInstalled : factory;
}

void SetDocumentPreferences(DocumentPreferences* preferences)
{
    gInstalled = preferences;
}
