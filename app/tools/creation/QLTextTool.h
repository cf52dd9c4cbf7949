#pragma once

#include "app/tools/framework/QLFrameSelectingTool.h"
#include "engine/geometry/CoordRect.h"

#include <QVariantMap>

#include <memory>

class CQLShape;
class CQLText;
class QLPObjCNotificationObserver;
class QObject;
class UndoManager;

// Makes texts by a click or a drag on empty space and opens unlocked texts for typing where
// they lie. With the parameter "handleType" 21 it links the text "shape" to the next text
// clicked (or to a new one) and finishes.
class QLTextTool : public QLFrameSelectingTool, public QLParametrizedTool {
public:
    QLTextTool(QLDocumentScreenView* view, StdFrame* frame);
    ~QLTextTool() override;

    int64_t toolType() const override { return 31; }
    bool supportsToolId(int64_t id) const override { return id == 31; }
    unsigned cursorMode() const override { return 0; }
    bool allowClickToStartShape() const override { return false; }
    Cursor currentCursorForFlagModifiers(quint64 flags) override;

    void activate() override;
    void finish() override;
    bool doItsStuff(const ToolEvent& event) override;

    CQLText* beginTextInRect(const CoordRect& rect, bool addOnLayer);
    // point is in the active layer; none puts the insertion point where the editor likes.
    void openTextShape(CQLText* text, const CoordPoint* point);
    void endActiveText();
    // The ungrouped text under a point of the active layer, or none.
    CQLText* checkOnText(const CoordPoint& point);

    void updateSketcherBlock(GenericSketcherBlock* block, const CoordPoint& point) override;
    void invalidateOverlayViewRectForRect(const CoordRect& rect);
    void overlayViewDrawRect(
        QLOverlayView* view, const QRectF& rect, GraphicsContext& context) override;

    void processNotification(const QString& name, void* fromObject);
    // Ends the editing; the tool stays current.
    void swatchesColorWillBeginEditing()
    {
        if (m_activeTextShape)
            endActiveText();
    }

    void subscribeToLayerSelectionNotifications();
    void unsubscribeFromLayerSelectionChangesNotifications();
    void subscribeToEditingModeNotificationsForShape(CQLText* text);
    void unsubscribeFromEditingModeNotificationsForShape(CQLText* text);
    static void setFontSizeLimit();
    static void clearFontSizeLimit();

    bool isInLinkingMode() const;
    // Cuts a text chain after (handle 21) or before (handle 20) the text "shape" of "layer".
    static void performAuxiliaryHandleActionWitParammeters(const QVariantMap& params);

    QVariantMap parameters() const override { return m_parameters; }
    void setParameters(const QVariantMap& parameters) override { m_parameters = parameters; }
    CQLText* activeTextShape() const { return m_activeTextShape; }
    void setActiveTextShape(CQLText* text) { m_activeTextShape = text; }
    FrameSelectSketcherBlock* feedbackParams() const { return m_feedbackParams; }
    void setFeedbackParams(FrameSelectSketcherBlock* block) { m_feedbackParams = block; }
    const CoordRect& feedbackExtent() const { return m_feedbackExtent; }
    bool newObjectCreation() const { return m_newObjectCreation; }
    void setNewObjectCreation(bool on) { m_newObjectCreation = on; }

private:
    // A text named by a parameter, only while it is a shape of the active layer.
    CQLText* textParameter(const char* key) const;
    bool linkToText(CQLText* hit);
    void linkToNewTextInRect(CoordRect rect, bool dragged, const CoordPoint& point);
    void selectOnly(CQLShape* a, CQLShape* b = nullptr);
    void startTypingGroup();
    // Closes this editing's group; answers whether it left edits since it began.
    bool endTypingGroup();

    QVariantMap m_parameters;
    CQLText* m_activeTextShape = nullptr;
    bool m_newObjectCreation = false;
    FrameSelectSketcherBlock* m_feedbackParams = nullptr;
    CoordRect m_feedbackExtent;
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<QLPObjCNotificationObserver> m_notificationsObserver;
    // The undo manager an existing text's typing goes to while it is edited, and how many
    // steps it held when the editing began.
    UndoManager* m_typingUndo = nullptr;
    int m_undoCountAtOpen = 0;
    bool m_typingGroupOpen = false;
};

// Makes the tools controller build QLTextTool for id 31 and gives it the text tool's queries.
void RegisterTextTool();
