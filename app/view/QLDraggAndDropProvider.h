#pragma once

#include "platform/appkit/DraggingSession.h"
#include "platform/appkit/PasteboardItem.h"
#include "platform/text/TextExport.h"

#include <QByteArray>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <memory>

class Layer;
class QWidget;

// Drags the selection of a layer out of the drawing view: one pasteboard item whose forms are
// made only when a receiver asks (the shapes, a library item and a picture; for a single text
// shape also RTF, HTML and plain text). The source allows copying only; once the drag has
// ended, late requests produce nothing.
class QLDraggAndDropProvider : public DraggingSource,
                               public PasteboardItemDataProvider,
                               public std::enable_shared_from_this<QLDraggAndDropProvider> {
public:
    explicit QLDraggAndDropProvider(Layer* layer);

    // Starts the drag; false, after calling the completion at once, when nothing is selected.
    // viewPoint is the mouse-down point in the view.
    bool doDraggAndDropForView(QWidget* view, QPointF viewPoint, std::function<void()> completion);

    // The types the item offers, in order.
    QStringList offeredTypes() const;

    unsigned draggingSessionSourceOperationMaskForDraggingContext(
        DraggingSession& session, DraggingContext context) override;
    void draggingSessionEndedAtPointOperation(
        DraggingSession& session, QPointF screenPoint, unsigned operation) override;
    void provideDataForType(
        Pasteboard* pasteboard, PasteboardItem& item, const QString& type) override;

    // The first selected shape's text in that form; empty when it is not a text shape.
    QByteArray dataOfTextObjectWithAttribute(TextDocumentType type) const;

    Layer* sourceLayer() const { return fSourceLayer; }
    void setSourceLayer(Layer* layer) { fSourceLayer = layer; }
    const std::function<void()>& draggCompletion() const { return fCompletion; }
    void setDraggCompletion(std::function<void()> completion)
    {
        fCompletion = std::move(completion);
    }

private:
    Layer* fSourceLayer;
    std::function<void()> fCompletion;
};
