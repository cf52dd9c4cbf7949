#pragma once

#include "app/view/QLCDocumentView.h"
#include "engine/geometry/CPoint.h"
#include "engine/geometry/CoordPoint.h"
#include "platform/appkit/ActionSender.h"
#include "platform/appkit/ToolEvent.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>

class DocumentFrame;
class Layer;
class Pasteboard;
class QLRulerView;
class QMenu;
class UserInterfaceItem;

// One row of the ruler unit table: the document unit as the rulers know it.
struct RulerUnitInfo {
    QString name;
    QString abbreviation;
    QList<double> steps;
    bool fractional = false;
    double factor = 1;
};

// The engine side of the drawing area: draws the frame into the owner view, turns zoom
// commands into frame zoom steps, runs the Edit commands on the active layer through undo
// records, answers menu validation and registers the document's unit with the rulers.
class QLCDocumentScreenView : public QLCDocumentView {
public:
    explicit QLCDocumentScreenView(StdFrame* frame);
    ~QLCDocumentScreenView() override;

    // The frame lays the view out.
    void setOwnerView(QLDocumentView* view) override;
    // Background, the frame's drawing of the dirty rectangle at the zoom and the active
    // layer's scale, and a black border round the bounds.
    void drawRect(const QRectF& rect, GraphicsContext& context) override;
    void drawUnderSelection(const QRectF& rect, GraphicsContext& context) override;
    void drawSelection(const QRectF& rect, GraphicsContext& context) override;

    // Where the last click or context click happened, in the owner view's coordinates.
    QPointF lastMouseDownPoint() const { return m_lastMouseDownPoint; }
    void mouseDown(const ToolEvent& event);
    void controlLeftMouseDown(const ToolEvent& event);
    void rightMouseUp(const ToolEvent& event);
    // 1 nothing selected, 3 only text, 4 only bitmaps, 2 only other shapes, 5 a mix; 0
    // without an active layer.
    int contextMenuType() const;
    void showPopupMenuWithEvent(const ToolEvent& event);
    // Makes the contextual menu of a type for a document; the menu is shown and deleted.
    using ContextMenuProvider = std::function<QMenu*(int type, void* document)>;
    static void setContextMenuProvider(ContextMenuProvider provider);

    // --- Zoom

    double zoom() const;
    void setZoom(double zoom);
    double maxZoom() const;
    void zoomIn(const ActionSender& sender);
    void zoomOut(const ActionSender& sender);
    // One Zoom In (or Out) step about a point in view coordinates, which stays where it was in
    // the visible area.
    void zoomAtPoint(QPointF point, bool in);
    void zoom1To1(const ActionSender& sender);
    void onHomeView(const ActionSender& sender);
    void restorePreviousZoom(const ActionSender& sender);
    bool selectedObjsScreenZoomPoint(CPoint* point) const;
    QPointF defaultDocumentPosition() const;
    void scrollToDocumentArea();

    // --- Arrow keys and edit commands

    void moveRight(const ActionSender& sender);
    void moveLeft(const ActionSender& sender);
    void moveUp(const ActionSender& sender);
    void moveDown(const ActionSender& sender);
    void moveSelectionInLayer(Layer* layer, int horizontalStep, int verticalStep);

    // Copy, cut, paste and drops go through the pasteboard functions; paste places shapes at
    // the last mouse-down point, a drop at the drop point.
    void copy(const ActionSender& sender);
    void cut(const ActionSender& sender);
    void paste(const ActionSender& sender, bool unscaled);
    bool performDragOperation(Pasteboard& pasteboard, const QPointF& location);
    // A point of the owner view as a model point of the active layer (whole numbers, halves up).
    CoordPoint modelPointFromViewPoint(const QPointF& point) const;
    void deleteSelection(const ActionSender& sender);
    void duplicate(const ActionSender& sender);
    void duplicateWithoutOffset(const ActionSender& sender);
    void duplicateUnlocked(const ActionSender& sender);
    void duplicateUnlockedWithoutOffset(const ActionSender& sender);
    void selectAll(const ActionSender& sender);
    void selectNone(const ActionSender& sender);
    bool canPasteFromPasteboard() const;
    // Curves from the selected polygons and back, and the area and perimeter labels of the
    // selection, each as one undo step; a beep when nothing qualifies.
    void smooth(const ActionSender& sender);
    void unsmooth(const ActionSender& sender);
    void showArea(const ActionSender& sender);
    void hideArea(const ActionSender& sender);
    void showPerimeter(const ActionSender& sender);
    void hidePerimeter(const ActionSender& sender);

    // --- Switches

    bool gridLinesVisible() const;
    void showHideGridLines();
    bool pageBreaksVisible() const;
    void showHidePageBreaks();
    void showHideGuideLines(const ActionSender& sender);
    bool isCrossCursorActive() const;
    void toggleCrossCursor();
    bool isStandardRulers() const;
    void setStandardRulers(bool standard);
    bool isShowRulers() const;
    void setShowRulers(bool show);
    int angleSnap() const;
    bool isAngleSnapActive(int16_t value) const;
    bool isGridSnapActive(int16_t index) const;
    bool isSnapToObjectsActive() const;
    bool isSmartSnapActive() const;
    bool isSnapToGuidesActive() const;
    bool isBorderPositionActive(int16_t value) const;
    bool isGridTypeActive(int16_t value) const;
    void changeGridType(int16_t value);
    void toggleSnapToObjects();
    void toggleSmartSnap();
    void toggleSnapToGuides();
    void setAngleSnap(int16_t value);
    // The active layer's snap grid.
    void setGrid(int16_t index);
    // The document's default border position.
    void changeBorderPosition(int16_t value);

    // --- Selection questions

    Layer* currentActiveLayer() const;
    bool activeLayerHasSelection() const;
    bool activeLayerNotAllObjectsAreSelected() const;
    bool activeLayerSelectionHasSamePenStyle() const;
    bool hasSelectionWithoutLockedShapesAndVertexes() const;
    bool isExpandContractAvailable() const { return hasSelectionWithoutLockedShapesAndVertexes(); }
    bool isMoveAvailable() const { return hasSelectionWithoutLockedShapesAndVertexes(); }
    bool isRotateFlipAvailable() const { return hasSelectionWithoutLockedShapesAndVertexes(); }
    bool isEditDatumAvailable() const;
    // Some selected shape has an area with its label shown / has one and no label yet; the
    // same for perimeters.
    bool selectionHasAreaObject() const;
    bool selectionCanHasAreaObject() const;
    bool selectionHasPerimeterObject() const;
    bool selectionCanHasPerimeterObject() const;

    bool validateMenuItem(UserInterfaceItem& item) const;
    bool validateToolbarItem(UserInterfaceItem& item) const;

    // --- Rulers

    // Registers the document's unit when the unit or its on-screen size changed since the
    // last registration (shared by every screen view).
    void setupRulerUnitsIfNeeded();
    // The block is called with the unit table's row of the document's unit; not for other
    // codes.
    void getCurrentUnitInfo(const std::function<void(const RulerUnitInfo&)>& block) const;
    void updateRuler(QLRulerView* ruler);
    QPointF rulerOriginOffset() const;
    void setRulerOriginOffset(QPointF offset);
    double allowedRulerOffsetFor(double offset) const;
    // Forgets the last registration (tests).
    static void resetRulerRegistrationCache();

private:
    DocumentFrame* documentFrame() const;
    void registerRulerUnits(const RulerUnitInfo& info);
    void deleteSelectedShapes(int kind);
    void duplicateSelectionWith(bool force, bool withOffset);
    void convertSelection(bool toSpline);
    void changeValueLabels(bool area, bool show);

    QPointF m_lastMouseDownPoint;
};

// The row of the unit table for a unit code, or none.
bool RulerUnitInfoForCode(uint16_t code, RulerUnitInfo* out);
