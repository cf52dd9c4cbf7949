#pragma once

#include "engine/document/DocumentPreferences.h"

class Preferences;

// What new documents take from the preferences record and from the top-level keys of the
// user defaults ("DocUnits", "DashTable", "Palette", "Patterns", "DocScaleTable", "Layer",
// "LayerCustomScaleInfo", "PrintSettings", "FlatPageFormat"). Each group applies only while
// its bit of the record's usage flag is set and the Option key is up (a forced reader ignores
// the key); otherwise the factory answer of the base stands. Stored values that cannot be
// read also give the factory answer.
class NewDocumentPreferences : public DocumentPreferences {
public:
    // source gives the record each time it is needed.
    using RecordSource = Preferences& (*)();
    explicit NewDocumentPreferences(RecordSource source);

    // With a custom scale that no standard list holds: the stored list type and that scale.
    bool LoadScaleTablePreference(CScaleTable& table) override;
    // A record per stored layer dictionary, then the stored custom scales by name; no usable
    // layer gives the built-in single layer.
    void LoadLayersPreference(DocSettings& settings) override;
    // The stored 16-byte record in the machine's byte order (shorter data fills its front),
    // with the resolution of its unit family in both halves.
    void LoadDocUnitsFromPreferences(DocSettings& settings, bool force) override;
    void LoadPatternsPreference(TDynamicArray<CGenericPattern*>& patterns) override;
    void LoadPalettePreference(std::vector<ColorInfo>& palette) override;
    // Sixteen solid entries, the stored bytes (at most 256) over their front.
    DashStyle* LoadDashTablePreference() override;
    // The record's drawing defaults; the whole pen and parallel attributes, and the dimension
    // end marks, only with their bits.
    void ApplyPreferencesToDocument(DrawingAttributes& attributes) override;

    void InitNewDocumentSettingsFromPreferences(
        DocSettings& settings, bool& showRulers, bool& showGrid, DrawingSize& size) override;
    bool LoadPrintSettingsPreference(DocSettings& settings) override;
    bool LoadFlatPageFormatPreference(DocSettings& settings, bool force) override;
    bool LoadLayerCustomScalesPreference(CustomScaleList& scales) override;

    bool GetUseCustomColors() override;
    InterfaceColor GetCustomColor(int which) override;
    bool GetHideClippedTextBounds() override;

private:
    // The bit is set and the Option key is up (or force).
    bool Uses(int32_t bit, bool force = false) const;

    RecordSource fSource;
};
