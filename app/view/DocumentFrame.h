#pragma once

#include "app/view/GridTable.h"
#include "engine/document/StdFrame.h"
#include "engine/geometry/CPoint.h"
#include "engine/geometry/CRect.h"
#include "engine/geometry/CoordPoint.h"
#include "engine/geometry/CoordRect.h"
#include "engine/geometry/TDynamicArray.h"

#include <cstdint>
#include <memory>
#include <optional>

class FrameViewHost;
class IS;
class Layer;

// An interface colour as three floats.
struct FrameColor {
    float fRed = 0;
    float fGreen = 0;
    float fBlue = 0;
};

// The frame of one document window: the engine's view state (zoom, pages, snap grid, ruler
// origin, Duplicate offset) with the zoom and scroll of a view host, the page layout, the
// grid table and the drawing of background, grid, page breaks, layers and selection.
class DocumentFrame : public StdFrame {
public:
    DocumentFrame(
        CDocument* document, const DrawingSize& size, bool showGrid, bool takeViewPreferences);
    ~DocumentFrame() override;

    // Replaces the document's frame with a new document frame and sets its drawing size.
    static DocumentFrame* Install(
        CDocument* document, const DrawingSize& size, bool showGrid, bool takeViewPreferences);
    // The document's frame factory: a new document frame.
    static StdFrame* Make(
        CDocument* document, const DrawingSize& size, bool showGrid, bool takeViewPreferences);
    // Makes every document created from now on get a document frame.
    static void InstallFactory();

    void ProcessNotification(
        const char* name, void* object, NotificationUserInfo* userInfo) override;

    // Rebuilds the grid table when the switch changes.
    void SetStandardRulers(bool standard);
    // Posts "FrameShowRulersDidChange".
    void SetShowRulers(bool show) override;

    // --- Owner view

    // Not owned; lays the view out when it changes. Scrolling and the visible rectangle need a
    // view host; any other view only receives repaint requests.
    void SetOwnerView(FrameOwnerView* view) override;
    FrameViewHost* GetOwnerView() const { return fHost; }

    // --- Zoom and scroll

    // Multiplies the zoom by factor. With pointIsOrigin the view scrolls to point; otherwise
    // point is the centre of interest in the old view coordinates, kept at the visible
    // centre. Posts "DocumentZoomDidChange".
    void ZoomBy(CPoint point, bool pointIsOrigin, float factor) override;
    // About the centre of the visible rectangle.
    void ZoomCentered(float factor);
    int16_t GetMaxZoomCode() const { return fMaxZoomCode; }
    // Takes the document's extent, recomputes the largest zoom and lays the view out again.
    void UpdateExtentAndMaxZoom();
    // Makes the view a square one page larger than the drawing on every side, the drawing
    // centred in it.
    void UpdateViewFrame();
    // The visible origin remembered at the last zoom change, and whether the previous zoom
    // can be restored.
    CPoint GetLastZoomOrigin() const { return fLastZoomOrigin; }
    bool IsPreviousZoomAvailable() const { return fPreviousZoomAvailable; }
    void SetPreviousZoomAvailable(bool available) { fPreviousZoomAvailable = available; }

    // --- Pages and sizes

    // The base's page counts, then the extent and the largest zoom.
    void SetDrawingSizeInPages(int32_t pages) override;
    // The printable page in surface units at zoom 1.
    CRect GetPageSize();
    // Page n counted from 0, row by row; multiplied by the zoom when zoomed.
    CRect GetPageRect(int n, bool zoomed) override;
    // With a layer, the extent of its selection at the active layer's drawing scale; without,
    // the extent of the shown layers' shapes that meet rect (in document units).
    CoordRect GetContentBounds(CoordRect rect, Layer* layer, float tolerance);
    // GetContentBounds is not empty: printing skips empty pages.
    bool PageHasContent(CoordRect rect, Layer* layer, float tolerance) override;
    CoordRect GetExtent() const { return fExtent; }
    CoordRect GetZoomedExtent() const { return fZoomedExtent; }

    // --- View geometry

    CRect GetVisibleRect() const override;
    // The visible rectangle within the zoomed extent.
    CRect GetVisibleDrawingRect() const;
    CoordRect GetZoomedExtentInLayerUnits();
    // The visible drawing rectangle in the active layer's units, grown by 1 on every side.
    CoordRect GetVisibleRectInLayerUnits() override;
    // The window's frame on the main screen, flipped: top, left, bottom, right.
    void GetWindowRect(int16_t out[4]) const;

    // --- Rulers

    // p in the active layer's units; posts "RulerOriginDidChange" when it changes.
    void SetRulerOrigin(CoordPoint p) override;

    // --- View switches

    bool GetUseCrossCursor() const { return fUseCrossCursor; }
    // Posts "FrameUseCrossCursorDidChange".
    void SetUseCrossCursor(bool on);
    bool GetShowCursorPosition() const { return fShowCursorPosition; }
    void SetShowCursorPosition(bool on) { fShowCursorPosition = on; }

    // --- Drawing

    // Paints the dirty rectangle (surface units): background, grid, page breaks, the layers
    // of the mask and the selection on screen; off screen the background by backgroundMode
    // (0 the background colour, 1 white, else none), the print grid and crop marks, and the
    // layers.
    void Draw(IS* is, CRect dirty, int backgroundMode, bool activeLayerOnly) override;
    // What Draw draws but the selection's marks, and those marks alone (on screen).
    void DrawUnderSelection(IS* is, CRect dirty, int backgroundMode, bool activeLayerOnly);
    void DrawSelection(IS* is, CRect dirty);
    // Whether DrawSelection has anything to draw or take away.
    bool HasSelectionMarks() const;
    void UpdateGridTable();
    void BuildGridTable(GridTable& table, float zoom);
    void ComputeGridDivisions(GridDivisions& table, float zoom);
    void DrawGrid(IS* is, CRect dirty, bool forPrint);
    void DrawBackground(IS* is, CRect rect, const FrameColor& color);
    void DrawPageBreaks(IS* is, CRect pageSize, CRect dirty);
    FrameColor GetBackgroundColor() const;
    FrameColor GetGridColor() const;
    const GridTable& GetGridTable() const { return fGridTable; }

private:
    void ObserveActiveLayerScale();
    Layer* ActiveLayer() const;
    // Runs the drawing visitor over the layers of the mask; false when a layer failed.
    bool DrawLayers(IS* is, const CoordRect& modelRect, uint16_t mask);
    void HighlightSelection(IS* is, const CoordRect& dirty, const CRect& surfaceDirty);

    FrameViewHost* fHost = nullptr;
    CoordRect fExtent;
    CoordRect fZoomedExtent;
    // The bounds the selection was last drawn by, on the surface, while it was too dense for
    // its handles.
    std::optional<CRect> fDrawnDenseBounds;
    int16_t fMaxZoomCode = 0;
    GridTable fGridTable;
    std::unique_ptr<GridTable> fPrintGridTable;
    uint8_t fUseCrossCursor = 0;
    uint8_t fShowCursorPosition = 0;
    CPoint fLastZoomOrigin;
    bool fPreviousZoomAvailable = false;
    Layer* fObservedLayer = nullptr;
};

// From (0, 0) to the bottom right of the extent of every shape of the layer.
CoordRect GetLayerSelectionExtents(DocumentFrame* frame, Layer* layer);
