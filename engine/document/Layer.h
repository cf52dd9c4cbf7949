#pragma once

#include "engine/document/ShapeCountMap.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LongRatio.h"
#include "engine/geometry/TDynamicArray.h"
#include "engine/shapes/ShapeLayer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CDocument;
class CGenericPattern;
class CQLShape;
class CRetainCollection;
class LayerShapeIndex;
class LayerSpatialIndex;
class ColorInfo;
class StdFrame;

using ShapeArray = TDynamicArray<CQLShape*>;

// Where a shape stood in its layer's list before it was taken out.
struct ShapePositions {
    CQLShape* fPrev = nullptr;
    CQLShape* fNext = nullptr;
};
// Owned by the undo record that takes the shapes out and puts them back.
using ShapePositionMap = std::map<CQLShape*, ShapePositions>;

using ShapePredicate = std::function<bool(CQLShape*)>;

// While one lives, changes of selection are all that changes in the drawing: they repaint
// the selection's marks alone (past a few hundred shapes over the whole view at once), not
// the shapes under them. Other selection changes repaint the shapes' area, which the change
// they come with may need.
class SelectionOnlyChange {
public:
    SelectionOnlyChange();
    ~SelectionOnlyChange();
    SelectionOnlyChange(const SelectionOnlyChange&) = delete;
    SelectionOnlyChange& operator=(const SelectionOnlyChange&) = delete;
    static bool Active();
};

// One named list of a document's shapes, from back to front, with its drawing scale, snap
// step, flags and selection. Layers are chained in the document's order. The layer is also
// the surface manager of its shapes: through it they reach the document and its frame.
class Layer : public ShapeLayer {
public:
    // Flags.
    enum : uint16_t {
        kActiveFlag = 0x01,
        kVisibleFlag = 0x02,
        kNormalFlag = 0x10, // a visible layer without it is drawn grey
        kShownFlags = kVisibleFlag | kNormalFlag,
    };
    // Layer masks of the apply-to-layers walk.
    static constexpr uint16_t kActiveMask = 0x01;
    static constexpr uint16_t kDrawMask = 0xBF;
    static constexpr uint16_t kCloseMask = 0x1BF;

    // AddShape flags: the low two bits place the shape.
    enum : int {
        kAddAtBack = 0,
        kAddInFront = 1,
        kAddBehind = 2, // just behind the reference shape
        kAddInFrontOf = 3, // just in front of the reference shape
        kAddKeepSelection = 0x04,
        kAddSelect = 0x08,
        kAddInvalidate = 0x10,
        kAddResetDatum = 0x80,
    };
    // What object creation passes: in front, selected, invalidated, datum reset.
    static constexpr int kCreationFlags = 153;

    Layer();
    ~Layer() override;

    // --- Surface manager and globals

    // The frame's zoom; 1 without a frame.
    float GetZoom() override;
    float GetScale() override;
    // The unit ratio as a float.
    float GetDrawingScale() override;
    float UnitRatioValue() const;
    virtual uint16_t GetUnits();
    virtual int GetAngleUnits();
    virtual int GetAnglePlaces();
    // The frame's visible rectangle in layer units; empty without a frame.
    virtual CoordRect GetTransform();
    // Asks the frame's view to repaint a surface rectangle; nothing without a frame.
    void InvalidateRect(const CRect& r) override;
    void InvalidateSelectionRect(const CRect& r) override;
    virtual bool IsTextHidden();
    virtual bool IsHideClippedTextBounds();
    // Empty without a document.
    TDynamicArray<CGenericPattern*>* GetPatternList() override;
    // Null without a document.
    virtual std::vector<ColorInfo>* GetColorList();
    // Null without a document.
    virtual CRetainCollection* GetBitmapList();
    BitmapListElem* FindBitmapElem(uint32_t id) override;
    bool PutBitmapElem(uint32_t* id, BitmapListElem* element) override;
    BitmapListElem* TakeBitmapElem(uint32_t id) override;
    virtual bool IsHideMetricUnits();
    // The unit conversion for the document's unit code and ComputeUnitScale; 1 without a
    // document.
    double GetUnitConversion(int which = 0) override;
    // Of the document's active layer; 1:1 when there is none.
    virtual LongRatio GetActiveLayerScale();
    virtual LongRatio GetActiveLayerUnitRatio();
    // The frame's switches; off without a frame, the draw flag on.
    bool GetZoomLineWeights() override;
    virtual bool GetDrawFlag();
    bool GetHideLineStyles() override;

    // --- Identity

    void SetDocument(CDocument* document);
    CDocument* GetDocument() const { return fDocument; }
    StdFrame* GetFrame() const;
    // Posts "LayerDidChangeName" when the text differs.
    void SetName(const std::string& name);
    const std::string& GetName() const { return fName; }
    bool IsActive() const { return fFlags & kActiveFlag; }
    void SetActiveMark(bool active);
    void SetTextHidden(bool hidden) { fTextHidden = hidden ? 1 : 0; }
    uint16_t GetFlags() const { return fFlags; }
    void SetFlags(uint16_t flags) { fFlags = flags; }
    uint16_t GetSavedFlags() const { return fSavedFlags; }
    void SetSavedFlags(uint16_t flags) { fSavedFlags = flags; }
    Layer* GetPrev() const { return fPrev; }
    Layer* GetNext() const { return fNext; }

    // --- Scale and snap

    LongRatio GetScaleRatio() const { return fScale; }
    LongRatio GetUnitRatio() const { return fUnitRatio; }
    int16_t GetSnapIndex() const { return fSnapIndex; }
    // 0 without a document.
    int32_t GetScaleIndex(bool includeCustom);
    // Nothing for a ratio equal in value to the current one. A ratio with a zero term, or one
    // whose unit ratio does not fit, is refused: false, and nothing changes.
    bool SetScale(LongRatio scale);
    // Stores, recomputes and posts without comparing; refuses what SetScale refuses.
    bool SetScaleAndNotify(LongRatio scale);
    void RecomputeUnitRatio();
    LongRatio ComputeUnitScale() const;
    // Stores the index and always rebuilds the snap grid.
    void SetSnapIndex(int16_t index);
    void UpdateSnapGrid();

    // --- Shape list

    CQLShape* GetFirstShape() const { return fFirstShape; }
    CQLShape* GetLastShape() const { return fLastShape; }
    bool HasShapes() const { return fFirstShape != nullptr; }
    void AddShape(CQLShape* shape, CQLShape* reference, int flags, bool attach);
    // Reading files: in file order, at the front.
    void AppendShape(CQLShape* shape);
    // Just behind reference (or at the front without one); no notification.
    void LinkBefore(CQLShape* shape, CQLShape* reference);
    // Just in front of reference (or at the back without one); no notification.
    void LinkAfter(CQLShape* shape, CQLShape* reference);
    // Takes the shape out of the list and links it again by mode & 3, as AddShape places.
    void MoveShape(CQLShape* shape, CQLShape* reference, int mode);
    // Out of the selection (its selected flag kept) and out of the list; no notification.
    void UnlinkShape(CQLShape* shape);
    bool RelinkShape(CQLShape* shape, ShapePositionMap* positions, bool recurse);
    void RemoveShape(CQLShape* shape, ShapePositionMap* positions, bool recurse);
    void RemoveShapes(ShapeArray* shapes, ShapePositionMap* positions, bool recurse);
    void InsertShape(CQLShape* shape, ShapePositionMap* positions, bool recurse);
    void InsertShapes(ShapeArray* shapes, ShapePositionMap* positions, bool recurse);
    void MergeShapesFromLayers(const std::vector<Layer*>& layers);
    void ReturnMergedShapes(const std::vector<Layer*>& layers);
    // The index of the shapes' extents, rebuilt when the list or an extent changed since.
    const LayerShapeIndex& GetShapeIndex();
    // Marks the index stale: every change of the list, and "ShapeExtentsDidChange" of a
    // shape whose surface manager is the layer (of any other shape, every layer's index).
    // Called from outside the layer, it also drops the spatial index, as the list may have
    // changed behind the layer's back.
    void ShapesDidChange();
    // Marks only the index of GetShapeIndex stale: the extents of one of its shapes changed.
    void MarkShapeIndexStale() { ++fShapeGeneration; }
    // The shapes whose extents meet r (edges included), in list order from the back or from
    // the front, through the layer's spatial index, which follows every change of the list
    // and of the shapes' extents. False when the list is better walked: the index is built
    // on the second request and after a change it could not follow, and r holding every
    // shape would answer them all.
    bool CollectShapesMeeting(const CoordRect& r, bool frontToBack, std::vector<CQLShape*>* out);
    enum class IndexWalk { kUnanswered, kFinished, kStopped };
    // The same shapes one by one, reading no more of the index than the walk needs, until
    // visit answers false; from startAt on (in the walk's direction) when the index holds it.
    // Unanswered when the list is better walked, as for CollectShapesMeeting. visit must not
    // change the layer.
    IndexWalk VisitShapesMeeting(const CoordRect& r, bool frontToBack,
        const std::function<bool(CQLShape*)>& visit, const CQLShape* startAt = nullptr);
    // The area and perimeter values whose extents meet r, in no order; false without an
    // index.
    bool CollectValuesMeeting(const CoordRect& r, std::vector<CQLShape*>* out);
    // Off, every search walks the lists again (the indexes are still kept): for comparisons.
    static void UseSpatialIndexes(bool use);
    // Where a shape stands in the list by the spatial index, greater further to the front;
    // false without an index or for a shape it does not hold.
    bool GetListOrder(const CQLShape* shape, uint64_t* order);
    // Drops the shapes not in the list and repeated ones, and puts the rest in list order;
    // false (the array untouched) without an index.
    bool SortInListOrder(std::vector<CQLShape*>* shapes, bool frontToBack);
    // "ShapeExtentsDidChange" of a shape, whatever its surface manager: the spatial index
    // reads its extents again if it holds it.
    void FollowShapeExtents(CQLShape* shape);

    // --- Selection

    // In the order selected. Change it only through the layer.
    const ShapeArray& GetSelection() const { return fSelection; }
    // The live array, for walks that may change the selection as they go.
    ShapeArray* GetSelectionArray() { return &fSelection; }
    uint64_t GetSelectionCount() const { return fSelection.GetCount(); }
    bool HasSelection() const { return fSelection.GetCount() != 0; }
    bool IsInSelection(const CQLShape* shape) const { return fSelectionCounts.Contains(shape); }
    void SelectShape(CQLShape* shape, bool redraw);
    void SelectShapes(ShapeArray* shapes, bool redraw);
    void DeselectShape(CQLShape* shape, bool redraw);
    void DeselectShapes(ShapeArray* shapes);
    void DeselectAll();
    void SelectPerimeterShape(CQLShape* shape, bool redraw);
    void SelectAreaShape(CQLShape* shape, bool redraw);
    void DeselectPerimeterShape(CQLShape* shape, bool redraw);
    void DeselectAreaShape(CQLShape* shape, bool redraw);
    void ToggleShapeSelection(CQLShape* shape);

    // --- Helpers over layers and selections

    static void Clear(Layer* layer, bool deleteShapes, bool includeLocked);
    static uint64_t CountShapes(Layer* layer);
    static bool DeselectShapesIf(Layer* layer, ShapeArray* shapes, const ShapePredicate& predicate);
    static void GetSelectedShapes(Layer* layer, ShapeArray* out);
    static bool DeselectLockedShapes(Layer* layer);
    static bool DeselectUnmovableShapes(Layer* layer);
    static void SelectLinkedShapes(Layer* layer);
    static bool CountLinksWithinSelection(Layer* layer);

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    std::string fName;
    Layer* fPrev = nullptr;
    Layer* fNext = nullptr;
    CDocument* fDocument = nullptr;
    CQLShape* fFirstShape = nullptr;
    CQLShape* fLastShape = nullptr;
    uint16_t fFlags = 0;
    uint8_t fTextHidden = 0;
    LongRatio fScale {1, 1};
    LongRatio fUnitRatio {1, 1};
    int16_t fSnapIndex = 0;
    uint16_t fSavedFlags = 0;

protected:
    void PostNotification(const char* name);

private:
    friend class CDocument;

    // The last unit conversion and what it was worked out from: every stroke asks for it.
    struct UnitConversionMemo {
        uint16_t units = 0;
        LongRatio scale {0, 0};
        LongRatio unitRatio {0, 0};
        double value = 0;
    };
    UnitConversionMemo fUnitConversionMemo;

    void NoteLinked(CQLShape* shape);
    void NoteUnlinked(CQLShape* shape);
    void DropSpatialIndex();
    // Takes the shapes linked since into the spatial index; false when it had to be dropped.
    bool FlushSpatialIndex();
    // The spatial index made, brought up to date and worth asking for r.
    bool ReadySpatialIndex(const CoordRect& r);
    // Links first..last (already chained) between prev and next, either null at an end of the
    // list; unlinks first..last from between its neighbours. Neither notes the change.
    void LinkRun(CQLShape* first, CQLShape* last, CQLShape* prev, CQLShape* next);
    void UnlinkRun(CQLShape* first, CQLShape* last);
    void LinkFirst(CQLShape* shape);
    void LinkLast(CQLShape* shape);
    void Unlink(CQLShape* shape);
    void LinkByMode(CQLShape* shape, CQLShape* reference, int mode);
    void AppendToSelection(CQLShape* shape);
    bool RemoveFromSelection(CQLShape* shape);
    // Takes the first occurrence of each listed shape out of the selection in one pass.
    void RemoveFromSelection(
        const ShapeArray& shapes, const std::function<void(CQLShape*)>& removed);
    void RecordPositions(CQLShape* shape, ShapePositionMap* positions, bool recurse);
    void ResetDuplicateOffset();
    void InvalidateShape(CQLShape* shape);
    // The repaint a change of the shape's selection asks for: its area and its marks' reach,
    // or within a SelectionOnlyChange its marks alone, and the shape itself only where it
    // draws otherwise while selected. With wholeView the marks are asked for the whole view
    // apart.
    void InvalidateSelectionChange(CQLShape* shape, bool wholeView = false);
    // Whether a change of selection of count shapes asks for the marks of the whole view.
    bool MarksWholeView(uint64_t count) const;
    void UnhighlightSelection();

    ShapeArray fSelection;
    ShapeCountMap fSelectionCounts; // how often each shape stands in fSelection
    uint64_t fShapeGeneration = 1;
    uint64_t fIndexGeneration = 0;
    uint64_t fIndexLooseGeneration = 0;
    std::unique_ptr<LayerShapeIndex> fShapeIndex;
    std::unique_ptr<LayerSpatialIndex> fSpatialIndex;
    std::unordered_set<CQLShape*> fSpatialPending; // linked, not yet in the spatial index
    uint32_t fSpatialRequests = 0;
    uint32_t fSpatialVisits = 0;
    TDynamicArray<CGenericPattern*> fNoPatterns;
};

// A layer's drawing scale.
LongRatio GetLayerScale(Layer* layer);
