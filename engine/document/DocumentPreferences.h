#pragma once

#include "engine/document/CustomScale.h"
#include "engine/document/InterfaceColors.h"
#include "engine/geometry/TDynamicArray.h"

#include <vector>

class CGenericPattern;
class CScaleTable;
class ColorInfo;
struct DashStyle;
struct DocSettings;
struct DrawingAttributes;
struct DrawingSize;

// What a new document takes from the application's stored preferences. This base answers
// with the factory settings (nothing stored); the application installs its own preferences,
// whose loaders decide by their usage flags and the Option key whether the stored value
// applies and otherwise fall back to these answers.
class DocumentPreferences {
public:
    virtual ~DocumentPreferences();

    // The stored scale table; false when none applies.
    virtual bool LoadScaleTablePreference(CScaleTable& table);
    // The layer records: the built-in single layer.
    virtual void LoadLayersPreference(DocSettings& settings);
    // The units: the system's defaults (a metric system puts the first layer record at scale
    // index 6). force takes stored units even while the Option key is held.
    virtual void LoadDocUnitsFromPreferences(DocSettings& settings, bool force);
    // Appended to the list: the built-in patterns.
    virtual void LoadPatternsPreference(TDynamicArray<CGenericPattern*>& patterns);
    // Appended to the palette: the built-in palette.
    virtual void LoadPalettePreference(std::vector<ColorInfo>& palette);
    // A new table of 16 entries (array delete), or null: the built-in dash table.
    virtual DashStyle* LoadDashTablePreference();
    // The stored drawing defaults copied into the block: none.
    virtual void ApplyPreferencesToDocument(DrawingAttributes& attributes);

    // The settings of a new document that the Option key did not reset: the dimension
    // settings, the object-info names and the print data, the grid and rulers switches and
    // the drawing size in pages. Here the factory settings, one page.
    virtual void InitNewDocumentSettingsFromPreferences(
        DocSettings& settings, bool& showRulers, bool& showGrid, DrawingSize& size);
    // The stored print settings, and the stored page format (force: even while the Option
    // key is held), into the settings; false when none applies.
    virtual bool LoadPrintSettingsPreference(DocSettings& settings);
    virtual bool LoadFlatPageFormatPreference(DocSettings& settings, bool force);
    // The stored custom scales of layers by name; false, with the list untouched, when none
    // apply.
    virtual bool LoadLayerCustomScalesPreference(CustomScaleList& scales);

    virtual bool GetUseCustomColors();
    virtual InterfaceColor GetCustomColor(int which);
    virtual bool GetHideClippedTextBounds();
};

// The installed preferences, or the factory settings when none are installed.
DocumentPreferences& GetDocumentPreferences();
// Not owned; null goes back to the factory settings.
void SetDocumentPreferences(DocumentPreferences* preferences);
