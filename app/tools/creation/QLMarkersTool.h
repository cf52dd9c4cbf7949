#pragma once

#include "app/tools/creation/QLDatumView.h"
#include "app/tools/framework/QLModalMouseSketcherTool.h"
#include "engine/shapes/SketcherBlocks.h"

#include <QPointer>

#include <functional>
#include <memory>

class CQLLineShape;
class CQLShape;
class QLPObjCNotificationObserver;
class QObject;

// Three small tools by id: the datum tool (-453) moves the datum of the single selected
// shape to a clicked handle or point, repeated paste (-452) pastes the pasteboard at the
// click, and the marker tool (-451) places a small circle with a cross as one group.
class QLMarkersTool : public QLModalMouseSketcherTool {
public:
    // Pastes the general pasteboard into the layer at a point; answers whether it pasted.
    using PasteHandler = std::function<bool(Layer*, const CoordPoint&)>;
    static void setPasteFromGeneralPasteboard(PasteHandler handler);

    explicit QLMarkersTool(QLDocumentScreenView* view = nullptr, StdFrame* frame = nullptr);
    ~QLMarkersTool() override;

    bool supportsToolId(int64_t id) const override { return id >= -453 && id <= -451; }
    unsigned cursorMode() const override;
    Cursor currentCursorForFlagModifiers(quint64 flags) override;

    bool doItsStuff(const ToolEvent& event) override;
    bool doDatum(const ToolEvent& event);
    bool doPaste(const ToolEvent& event);
    bool doMarker(const ToolEvent& event);
    CQLLineShape* lLineNewCreation(LongLineSkPBlock* block);

    // The datum of one shape moved to its centre (centreMode) or to the handle under the
    // point or the point itself, as one "Edit Datum" step; false when the point is off the
    // shape.
    bool editDatum(
        Layer* layer, CQLShape* shape, const CoordPoint& point, bool centreMode, bool* hitHandle);

    void activate() override;
    void finish() override;
    void setupDatumView();
    void subscribeToDatumRelatedNotifications();
    void processNotification(const QString& name, void* object);

    std::optional<bool> validateMenuItem(UserInterfaceItem& item) override;
    void onDatum();

    QLDatumView* datumView() const { return m_datumView.data(); }
    void setDatumView(QLDatumView* view);
    bool observing() const { return m_observer != nullptr; }

private:
    CQLShape* singleSelectedShape() const;
    void dropObserver();

    QPointer<QLDatumView> m_datumView;
    std::unique_ptr<QObject> m_receiver;
    std::unique_ptr<QLPObjCNotificationObserver> m_observer;
};

// Makes the tools controller build QLMarkersTool for its ids.
void RegisterMarkersTool();
