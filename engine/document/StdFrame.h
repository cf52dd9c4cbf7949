#pragma once

#include "engine/core/CQLPObserver.h"
#include "engine/geometry/CPoint.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/LongRatio.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>

class CDocument;
class IS;
class Layer;

// The view a frame draws into: its bounds in flipped view coordinates and its repaint requests.
class FrameOwnerView {
public:
    virtual ~FrameOwnerView();
    virtual CRect GetBounds() const = 0;
    virtual void SetNeedsDisplay() = 0;
    virtual void SetNeedsDisplayInRect(const CRect& r) = 0;
    // Only the selection's marks change in r: the shapes under them draw as they did.
    virtual void SetSelectionNeedsDisplayInRect(const CRect& r) { SetNeedsDisplayInRect(r); }
    virtual void SetSelectionNeedsDisplay() { SetNeedsDisplay(); }
};

// The size of a drawing: pages down in the low 16 bits, across in the high 16 bits, and the
// unit resolution of the document's unit system.
struct DrawingSize {
    int32_t fPages = 0x00010001;
    int16_t fUnitResolution = 72;
};

// One guide of a frame: its kind flags (bit 0 set for a vertical guide) and its position in
// model units.
struct FrameGuide {
    uint8_t fFlags = 0;
    float fPosition = 0;
};

// The view state of one document window as the engine sees it: zoom, page counts, the snap
// grid, the ruler origin, the offset of the next Duplicate and the view switches. The window
// side's full frame derives from it and overrides the virtual members.
class StdFrame : public CQLPObserver {
public:
    StdFrame(CDocument* document, const DrawingSize& size, bool showGrid, bool takeViewPreferences);
    ~StdFrame() override;

    void ProcessNotification(
        const char* name, void* object, NotificationUserInfo* userInfo) override;

    CDocument* GetDocument() const { return fDocument; }
    virtual void SetHomeZoom(float zoom) { fHomeZoom = zoom; }
    virtual float GetHomeZoom() const { return fHomeZoom; }
    // The switches below are kept in the document; false without one.
    virtual bool GetStandardRulers() const;
    virtual bool GetShowRulers() const;
    virtual void SetShowRulers(bool show);
    virtual bool GetShowGuides() const;
    virtual void SetShowGuides(bool show);
    virtual float GetZoom() { return fZoom; }
    virtual float GetPreviousZoom() const { return fPreviousZoom; }
    virtual void SetZoom(float zoom) { fZoom = zoom; }
    // Multiplies the zoom by factor; the window side also lays out and scrolls its view.
    virtual void ZoomBy(CPoint point, bool pointIsOrigin, float factor);
    // The visible part of the view; all zero without one.
    virtual CRect GetVisibleRect() const { return CRect(); }
    // The scroll position read from a file, {top, left}.
    void SetSavedScrollPosition(CPoint p) { fSavedScroll = p; }
    CPoint GetSavedScrollPosition() const { return fSavedScroll; }

    // Not owned.
    virtual void SetOwnerView(FrameOwnerView* view) { fOwnerView = view; }
    FrameOwnerView* GetOwnerView() const { return fOwnerView; }
    // All zero without a view.
    CRect GetViewBounds() const;
    // The view's bounds divided by the active layer's scale.
    CoordRect GetViewBoundsInLayerUnits();
    // The visible area in the active layer's units, grown by one model unit on every side; the
    // layers' visible area.
    virtual CoordRect GetVisibleRectInLayerUnits();
    void InvalidateRect(const CRect& r);
    void InvalidateView();
    // Repaints of the selection's marks alone.
    void InvalidateSelectionRect(const CRect& r);
    void InvalidateSelection();

    int16_t GetUnitResolution() const { return fUnitResolution; }
    void SetUnitResolution(int16_t resolution) { fUnitResolution = resolution; }
    // The snap step from a step in document units (a zero denominator counts as 1) and the
    // grid's origin; resets the duplicate offset.
    void SetUnitRatio(LongRatio step, const CoordPoint& origin);
    LongRatio GetSnapStep() const { return fSnapStep; }
    LongRatio GetUnitRatio() const { return fUnitRatio; }
    CoordPoint GetSnapOrigin() const { return fSnapOrigin; }
    // In the active layer's units; (0, 0) without an active layer.
    CoordPoint GetRulerOrigin();
    // p in the active layer's units, stored in model units; the layer's snap grid follows.
    // (0, 0) without an active layer.
    virtual void SetRulerOrigin(CoordPoint p);

    // One snap step in document units on both axes, or (10, 10) without a step.
    void ResetDuplicateOffset();
    void SetLastDuplicateOffset(const CoordPoint& offset) { fDuplicateOffset = offset; }
    CoordPoint GetLastDuplicateOffset() const { return fDuplicateOffset; }
    void SetLastDuplicateValid(bool valid) { fDuplicateValid = valid; }
    bool IsLastDuplicateValid() const { return fDuplicateValid; }

    // Low 16 bits down, high 16 bits across; each axis holds at most 1224 points of pages,
    // and at least one page.
    virtual void SetDrawingSizeInPages(int32_t pages);
    int32_t GetDrawingSizeInPages() const;
    int16_t GetPagesDown() const { return fPagesDown; }
    int16_t GetPagesAcross() const { return fPagesAcross; }

    // Page n counted from 0, row by row, multiplied by the zoom when zoomed; all zero here.
    virtual CRect GetPageRect(int n, bool zoomed);
    // Whether a shown layer has a shape in rect (document units), or with a layer whether it
    // has a selection; false here.
    virtual bool PageHasContent(CoordRect rect, Layer* layer, float tolerance);
    // Draws the document for the surface rectangle (background mode 0 the background colour,
    // 1 white, else none); nothing here.
    virtual void Draw(IS* is, CRect dirty, int backgroundMode, bool activeLayerOnly);

    // In list order; the file keeps them.
    TDynamicArray<FrameGuide>& GetGuides() { return fGuides; }
    const TDynamicArray<FrameGuide>& GetGuides() const { return fGuides; }

    bool GetZoomLineWeights() const { return fZoomLineWeights; }
    bool GetHideLineStyles() const { return fHideLineStyles; }
    bool GetDrawFlag() const { return fDrawFlag; }

    CDocument* fDocument;
    LongRatio fSnapStep {1, 1};
    LongRatio fUnitRatio {1, 1};
    CoordPoint fSnapOrigin;
    uint8_t fShowGrid = 0;
    int16_t fPagesDown = 1;
    int16_t fPagesAcross = 1;
    int16_t fUnitResolution = 72;
    CoordPoint fDuplicateOffset;
    uint8_t fDuplicateValid = 0;
    CoordPoint fRulerOrigin; // model units
    CPoint fSavedScroll;
    FrameOwnerView* fOwnerView = nullptr;
    uint8_t fZoomLineWeights = 0;
    uint8_t fHideLineStyles = 0;
    uint8_t fDrawFlag = 1;
    float fZoom = 1;
    float fPreviousZoom = 1;
    float fHomeZoom = 1;
    TDynamicArray<FrameGuide> fGuides;

    StdFrame(const StdFrame&) = delete;
    StdFrame& operator=(const StdFrame&) = delete;
};
