#pragma once

#include "engine/document/DocEntry.h"

#include "engine/dimensions/DimUnitDS.h"
#include "engine/dimensions/DimensionSettings.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocObjectInfo.h"
#include "engine/document/CRetainCollection.h"
#include "engine/document/CScaleTable.h"
#include "engine/document/ColorInfo.h"
#include "engine/document/DrawingAttributes.h"
#include "engine/document/InterfaceColors.h"
#include "engine/document/LayerStruct.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/stream/PenModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGenericPattern;
class DocumentUndo;
class Layer;
class PrintInfo;
class StdFrame;
struct DocSettings;
struct DrawingSize;
struct StoredPrintData;

// The engine's drawing: the chain of layers with the active layer, the units, the colour,
// pattern and bitmap lists, the dash table, the current drawing attributes, the scale table,
// the print settings, the frame it is viewed through and the undo bridge it is edited
// through. Every change is posted through the notification centre with the document as
// object.
class CDocument {
public:
    // The empty document a file reader fills: no frame, no layers. With a record, the print
    // settings are built from its page format and print settings data.
    explicit CDocument(const StoredPrintData* printData = nullptr);
    // A new drawing from the settings record (its layer records are used up): the frame, the
    // units, the dimension settings, the drawing defaults, the patterns, palette and dash
    // table of the preferences or the built-in ones, the interface colours and the layers.
    // useStoredPreferences is false while the Option key is held. Nothing is undoable yet.
    CDocument(
        DocSettings& settings, const DrawingSize& size, bool showGrid, bool useStoredPreferences);
    // Relies on Close for layers, shapes, patterns and the frame.
    virtual ~CDocument();

    // Replaces the frame with one made by the frame factory (a plain StdFrame without one),
    // then sets its drawing size.
    virtual void CreateFrame(const DrawingSize& size, bool showGrid, bool useStoredPreferences);
    // Makes the frame of every document created from now on; the window side installs one
    // that makes its full frame. nullptr restores the plain StdFrame.
    using FrameFactory = StdFrame* (*)(CDocument* document, const DrawingSize& size, bool showGrid,
        bool takeViewPreferences);
    static void SetFrameFactory(FrameFactory factory);
    static FrameFactory GetFrameFactory();
    // Releases the drawing's contents: print settings, patterns, every layer with its shapes,
    // the bitmap list, the dash table and the frame.
    virtual void Close();
    virtual CScaleTable* GetScaleTable() { return &fScaleTable; }
    // Copies the custom scale and the table type.
    virtual void SetScaleTable(const CScaleTable& table);

    StdFrame* GetFrame() const { return fFrame; }
    PrintInfo* GetPrintInfo() const { return fPrintSettings; }
    // Takes ownership.
    void SetPrintInfo(PrintInfo* info);
    DocumentUndo* GetUndoManager() const { return fUndoManager; }
    // Takes ownership.
    void SetUndoManager(DocumentUndo* manager);

    // --- Layers

    Layer* GetActiveLayer() const { return fActiveLayer; }
    int64_t GetLayerCount() const { return fLayerCount; }
    Layer* GetFirstLayer() const { return fFirstLayer; }
    Layer* GetLastLayer() const { return fLastLayer; }
    Layer* AddNewLayer(const std::string& name, bool sorted);
    // Puts a layer removed earlier back between the neighbours it still records.
    void InsertLayer(Layer* layer);
    // The caller owns the layer afterwards.
    void RemoveLayer(Layer* layer);
    void SetActiveLayer(Layer* layer);
    // Just above after, or at the bottom without it.
    void MoveLayer(Layer* layer, Layer* after);
    // Takes a layer of the chain out of it; the count and the layer's own links are left.
    void UnlinkLayer(Layer* layer);
    // Builds the layers the records describe and activates one.
    static void CreateLayersFromRecords(
        LayerRecordList& records, CDocument* document, bool useDocumentTextHidden);

    // --- Units

    uint16_t GetUnits() const { return fUnits.fDefUnits; }
    void SetDefaultUnits(uint16_t units);
    int GetAngleUnits() const { return DecodeAngleUnits(fUnits.fDefAngleUnits); }
    void SetAngleUnits(int angleUnits);
    int GetAnglePlaces() const { return fUnits.fDefAnglePlaces; }
    // The screen resolution of the unit system per inch (English) or per centimetre.
    static double GetDefResolution(const CDocument* document);

    // Copies the record's units and dimension settings in, sets the dimension units, picks the
    // scale list of the units, rebuilds the active layer's snap grid and takes the record's
    // object-info names. Nothing without a document.
    static void ApplySettings(CDocument* document, const DocSettings& settings);

    // --- Dimension units

    // Fills the distance display record for the unit code (the places whatever the code) with
    // the frame's unit resolution, then posts "DBDocumentDimUnitsDidChange".
    static void SetDimensionUnits(
        CDocument* document, int unitCode, int16_t places, bool skipReformat);
    DimUnitDS GetDimUnitDS() const { return fDimUnitDS; }
    // Reformats the dimensions of every layer after a unit change; installed by the actions.
    using DimensionUnitsWalk = void (*)(CDocument* document, uint16_t unitCode);
    static void SetDimensionUnitsWalk(DimensionUnitsWalk walk);
    DimensionSettings CopyDimensionSettings() const { return fDimensionSettings; }
    CDocObjectInfo* GetObjectInfo() const { return fObjectInfo.get(); }

    // --- Interface colours (background, grid and page breaks, guides, smart snap)

    int GetInterfaceColorFlags() const { return fAttributes.fInterfaceColorFlags; }
    void SetInterfaceColorFlags(int flags) { fAttributes.fInterfaceColorFlags = int16_t(flags); }
    // sRGB, alpha 1.
    QColor GetBackgroundColor() const;
    QColor GetGridColor() const;
    QColor GetGuidesColor() const;
    QColor GetSmartSnapColor() const;
    // Stored as sRGB components, converted first when needed; alpha is dropped. No
    // notification: the caller redraws.
    void SetBackgroundColor(const QColor& color);
    void SetGridColor(const QColor& color);
    void SetGuidesColor(const QColor& color);
    void SetSmartSnapColor(const QColor& color);

    // --- Current attributes and view switches

    FillModel* GetFillModel() { return &fAttributes.fFillModel; }
    PenModel* GetPenModel() { return &fAttributes.fPenModel; }
    const TextParams& GetTextParams() const { return fAttributes.fTextParams; }
    TextParams* GetDefaultTextParams() { return &fAttributes.fTextParams; }
    const ParallelAttr& GetParallelAttr() const { return fAttributes.fParallelAttr; }
    void SetFillModel(const FillModel& fill);
    float GetFillOpacity() const { return fAttributes.fFillModel.fOpacity; }
    void SetFillOpacity(float opacity);
    void SetPenModel(const PenModel& pen);
    void SetPenFillModel(const FillModel& fill);
    float GetPenOpacity() const { return fAttributes.fPenModel.fOpacity; }
    void SetPenOpacity(float opacity);
    int GetPenAlignment() const { return fAttributes.fPenModel.fAlignment; }
    void SetPenAlignment(int alignment);
    int GetPenStyle() const { return fAttributes.fPenStyle; }
    int GetPenEndCap1() const { return fAttributes.fPenModel.GetEndCap1(); }
    int GetPenEndCap2() const { return fAttributes.fPenModel.GetEndCap2(); }
    void SetPenEndCap1(int code);
    void SetPenEndCap2(int code);
    float GetPenEndCap1Ratio() const { return fAttributes.fPenModel.GetEndCap1Ratio(); }
    float GetPenEndCap2Ratio() const { return fAttributes.fPenModel.GetEndCap2Ratio(); }
    void SetPenEndCap1Ratio(float ratio);
    void SetPenEndCap2Ratio(float ratio);
    float GetParallelLineOpacity() const { return fAttributes.fParallelAttr.fFillModel.fOpacity; }
    void SetParallelLineFillModel(const FillModel& fill);
    void SetParallelLineOpacity(float opacity);
    int GetAngleSnap() const { return fAttributes.fAngleSnap; }
    void SetAngleSnap(int angleSnap);
    bool IsSnapToObject() const { return fAttributes.fSnapToObject; }
    void SetSnapToObject(bool on);
    bool IsSnapToGuides() const { return fAttributes.fSnapToGuides; }
    void SetSnapToGuides(bool on);
    bool IsSmartSnap() const { return fAttributes.fSmartSnap; }
    void SetSmartSnap(bool on);
    bool IsShowGridLines() const { return fAttributes.fShowGridLines; }
    void SetShowGridLines(bool on);
    bool IsShowPageBreaks() const { return !fAttributes.fHidePageBreaks; }
    void SetShowPageBreaks(bool on);
    bool IsShowGuideLines() const { return fAttributes.fShowGuideLines; }
    void SetShowGuideLines(bool on);
    bool IsHideClippedTextBounds() const { return fAttributes.fHideClippedTextBounds; }
    bool IsHideText() const { return fAttributes.fHideText != 0; }
    void SetHideText(bool on) { fAttributes.fHideText = on ? 1 : 0; }
    void SetHideClippedTextBounds(bool on);
    float GetDimEndCap1Ratio() const { return fAttributes.fDimEndCapRatio1 / 100.0f; }
    float GetDimEndCap2Ratio() const { return fAttributes.fDimEndCapRatio2 / 100.0f; }

    // --- Colour list (0-based positions)

    const std::vector<ColorInfo>& GetColors() const { return fColors; }
    void InsertColor(const ColorInfo& color, uint64_t index);
    void RemoveColor(uint64_t index);
    void ModifyColor(const ColorInfo& color, uint64_t index);

    // --- Pattern list (0-based positions; fills name patterns from 1)

    TDynamicArray<CGenericPattern*>* GetPatternList() { return &fPatterns; }
    // The list takes ownership.
    void InsertPattern(CGenericPattern* pattern, uint64_t index);
    // The caller keeps the pattern.
    void RemovePattern(uint64_t index);
    // The old pattern is not deleted.
    void ModifyPattern(CGenericPattern* pattern, uint64_t index);

    // The images of the bitmap shapes, by id.
    CRetainCollection* GetBitmapList() { return &fBitmaps; }

    // The page in points: the print settings' adjusted page rectangle, or 730 x 552 when it
    // is empty.
    CRect GetAdjustedPageRect() const;
    // The drawing area in model units: {0, 0, height, width}.
    CRect GetPageSize() const;

    StdFrame* fFrame = nullptr;
    DocUnits fUnits;
    DimensionSettings fDimensionSettings;
    DashStyle* fDashTable = nullptr; // 16 entries, owned
    InterfaceColor fInterfaceColors[4];
    Layer* fFirstLayer = nullptr;
    Layer* fLastLayer = nullptr;
    Layer* fActiveLayer = nullptr;
    int64_t fLayerCount = 0;
    TDynamicArray<CGenericPattern*> fPatterns;
    CRetainCollection fBitmaps;
    DimUnitDS fDimUnitDS;
    DrawingAttributes fAttributes;
    // The document entry list of the file, written back as read.
    std::vector<DocEntry> fDocEntries;
    std::vector<ColorInfo> fColors;
    CScaleTable fScaleTable;
    int16_t fWindowFrame[4] = {0, 0, 0, 0};
    std::unique_ptr<CDocObjectInfo> fObjectInfo;
    PrintInfo* fPrintSettings = nullptr;
    DocumentUndo* fUndoManager = nullptr;

    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

protected:
    // Links a layer just above after, or at the bottom without it.
    void LinkLayerAfter(Layer* layer, Layer* after);
    void Post(const char* name);
    void PostWithIndex(const char* name, uint64_t index);
    void PostWithLayer(const char* name, Layer* layer, Layer* previous);
    void RenumberPatternFills(uint64_t index, bool inserted);
};
