#pragma once

#include "engine/dimensions/DimensionSettings.h"
#include "engine/document/InterfaceColors.h"
#include "engine/document/PreferenceValues.h"
#include "engine/stream/FillModel.h"
#include "engine/stream/ParallelAttr.h"
#include "engine/stream/PenModel.h"
#include "engine/text/TextParams.h"

#include <cstdint>
#include <string>

// Bits of the usage flag: which stored settings new documents take.
enum : int32_t {
    kUseStoredUnitsAndLayers = 0x01, // "DocUnits", "DocScaleTable", "Layer", "LayerCustomScaleInfo"
    kUseStoredDimEndMarks = 0x08,
    kUseStoredPrintSettings = 0x10, // "PrintSettings", "FlatPageFormat"
    kUseStoredColorsAndPatterns = 0x20, // "Palette", "Patterns", the whole parallel attributes
    kUseStoredPenAndDashes = 0x40, // "DashTable", the whole pen and its dash-menu item
};

// The application's settings and the defaults of new drawings, stored as the dictionary
// "Preferences" of the user defaults. Each field is named after its key.
class Preferences {
public:
    // The factory values (RestoreDefaults); nothing is loaded yet.
    Preferences();
    ~Preferences();

    // Every field to its factory value, the usage flag to 0 (the version stays); then posts
    // "AppPreferencesDidRestoreDefaults" with no object.
    void RestoreDefaults();
    // From the stored dictionary; without one, nothing changes. A stored value that cannot be
    // read leaves its field as it was. Both are defined beside the file records they use
    // (engine/fileio/PreferencesStorage.cpp).
    void Load();
    // The whole record replaces the stored dictionary, and the store is written at once.
    void Save() const;

    int32_t GetWindowAtStartup() const { return fWindowAtStartup; }
    void SetWindowAtStartup(int32_t window) { fWindowAtStartup = window; }
    uint8_t GetCrossCursor() const { return fCrossCursor; }
    uint8_t GetShowCursorPos() const { return fShowCursorPos; }
    uint8_t GetZoomLineWeightsOn() const { return fZoomLineWeightsOn; }
    uint8_t GetHideLineStyles() const { return fHideLineStyles; }
    uint8_t GetClickToStartShape() const { return fClickToStartShape; }
    uint8_t GetNotLinking() const { return fNotLinking; }
    uint8_t GetHideClippedTextBounds() const { return fHideClippedTextBounds; }
    void SetHideClippedTextBounds(uint8_t hide) { fHideClippedTextBounds = hide; }
    uint8_t GetUseCustomColors() const { return UseCustomColors; }
    InterfaceColor GetCustomBackgroundColor() const { return CustomBackgroundColor; }
    InterfaceColor GetCustomGridColor() const { return CustomGridColor; }
    InterfaceColor GetCustomGuidesColor() const { return CustomGuidesColor; }
    InterfaceColor GetCustomSmartSnapColor() const { return CustomSmartSnapColor; }
    int32_t GetNewDocumentType() const { return fNewDocumentType; }
    std::string GetSelectedTemplateName() const { return fSelectedTemplateName; }
    TextParams GetTextParams() const { return fTextParams; }
    uint8_t GetUseAutoSave() const { return UseAutoSave; }
    void SetUseAutoSave(uint8_t use) { UseAutoSave = use; }

    int16_t PrefVersion = 11;
    int32_t fWindowAtStartup = 0; // 0 welcome, 1 templates, 2 untitled drawing, 3 Open panel
    uint8_t fCrossCursor = 0;
    uint8_t fShowCursorPos = 0;
    uint8_t fZoomLineWeightsOn = 0;
    uint8_t fHideLineStyles = 0;
    int32_t fGridStyle = 0;
    uint8_t fClickToStartShape = 0;
    uint8_t fNotLinking = 0;
    uint8_t fStripLinksOnOpen = 0;
    uint8_t fHideClippedTextBounds = 0;
    uint8_t UseCustomColors = 0;
    InterfaceColor CustomBackgroundColor;
    InterfaceColor CustomGridColor;
    InterfaceColor CustomGuidesColor;
    InterfaceColor CustomSmartSnapColor;
    int32_t fNewDocumentType = 0; // 0 template chooser, 1 blank drawing, 2 the selected template
    std::string fSelectedTemplateName; // UTF-8
    uint8_t fIsUserTemplate = 0;
    uint8_t fHideGrid = 0;
    uint8_t fHidePageBreaks = 0;
    uint8_t fShowRulers = 0;
    uint8_t fStandardRulers = 0;
    int32_t CurrentSettingsUsageFlag = 0; // key "Current Settings Usage Flag"
    DimensionSettings fDocStds {};
    uint8_t fDimEndMark1 = 0;
    uint8_t fDimEndMark2 = 0;
    PreferencePoint fDrawingSize; // pages down (v) and across (h)
    PenModel fPenModel;
    int16_t fDashMenuItem = 0;
    int32_t fPenShape = 0; // stored as its low byte
    FillModel fFillModel;
    ParallelAttr fParallelAttr;
    TextParams fTextParams;
    uint8_t fSnapToObject = 0;
    uint8_t fSmartSnap = 0;
    uint8_t fShowGuides = 0;
    uint8_t fSnapToGuides = 0;
    std::string fFieldNames2;
    std::string fFieldNames3;
    std::string fFieldNames4;
    std::string fFieldNames5;
    int8_t PrintFlags = 0;
    uint8_t UseAutoSave = 0;
};

// The built-in interface colours: white background, black grid, red guides, green smart snap.
InterfaceColor GetDefaultBackgroundColor();
InterfaceColor GetDefaultGridColor();
InterfaceColor GetDefaultGuidesColor();
InterfaceColor GetDefaultSmartSnapColor();
