/*
 * Drags a layer's selected shapes as one pasteboard item that is filled on request. Starting a
 * drag registers this object both as the item's data provider and as the session's source. Each
 * request comes back through provideDataForType, which builds that form from the selection as it
 * stands at that moment. When the session ends, the layer is dropped and the stored completion
 * runs.
 */
#include "app/view/QLDraggAndDropProvider.h"

#include "app/view/PasteboardOperations.h"
#include "app/view/QLCLibraryItemWrapper.h"
#include "app/view/QLCShapesArrayWrapper.h"
#include "engine/document/Layer.h"
#include "engine/geometry/CPoint.h"
#include "engine/text/CQLText.h"
#include "platform/appkit/DraggingInfo.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/PasteboardImage.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/text/TextStorage.h"

#include <QScreen>
#include <QWidget>

namespace {

CQLText* SingleText(Layer* layer)
{
    // A null layer, an empty selection and several selected shapes give null, as does a single
    // shape that is not a text.
    if (!layer || layer->GetSelectionCount() != 1)
        return nullptr;
    return dynamic_cast<CQLText*>(layer->GetSelection()[0]);
}

} // namespace

// The layer is borrowed, not owned, so it must stay alive while this object can still be asked for
// data.
QLDraggAndDropProvider::QLDraggAndDropProvider(Layer* layer)
    : fSourceLayer(layer)
{
}

QStringList QLDraggAndDropProvider::offeredTypes() const
{
    if (SingleText(fSourceLayer))
        return {PasteboardTypes::shapes(), PasteboardTypes::libraryItem(), PasteboardTypes::rtf(),
            PasteboardTypes::html(), PasteboardTypes::string(), PasteboardTypes::png()};
    return {PasteboardTypes::shapes(), PasteboardTypes::libraryItem(), PasteboardTypes::png()};
}

bool QLDraggAndDropProvider::doDraggAndDropForView(
    QWidget* view, QPointF viewPoint, std::function<void()> completion)
{
    if (!fSourceLayer || !fSourceLayer->HasSelection()) {
        if (completion)
            completion();
        return false;
    }
    // Stored before the session begins, so that it is in place whenever the end of the drag is
    // reported.
    fCompletion = std::move(completion);
    auto item = std::make_shared<PasteboardItem>();
    // shared_from_this() needs this object to be owned by a shared_ptr already; one on the stack
    // would throw here.
    item->setDataProvider(shared_from_this(), offeredTypes());

    // Both stay 0 when the view has no window or screen to take a size from.
    int32_t maxWidth = 0, maxHeight = 0;
    if (view && view->window() && view->window()->screen()) {
        const QRect frame = view->window()->screen()->geometry();
        maxWidth = frame.width();
        maxHeight = frame.height();
    }
    // CoordPoint takes the vertical coordinate first: a view point of x 30, y 40 is passed as 40,
    // 30.
    const CoordPoint mouse(float(viewPoint.y()), float(viewPoint.x()));
    CPoint origin;
    const QImage image
        = CreateSelectionDragImage(fSourceLayer, &mouse, maxWidth, maxHeight, &origin);
    DraggingItem dragging;
    dragging.writer = item;
    dragging.image = image;
    // CreateSelectionDragImage fills in origin along with the image, so the frame can be built
    // only after that call.
    dragging.draggingFrame = QRectF(origin.h, origin.v, image.width(), image.height());
    auto session
        = DraggingSession::beginDraggingSessionWithItems(view, {dragging}, viewPoint, this);
    if (session)
        session->setAnimatesToStartingPositionsOnCancelOrFail(true);
    return true;
}

unsigned QLDraggAndDropProvider::draggingSessionSourceOperationMaskForDraggingContext(
    DraggingSession&, DraggingContext)
{
    return DragOperationCopy;
}

void QLDraggAndDropProvider::draggingSessionEndedAtPointOperation(
    DraggingSession&, QPointF, unsigned)
{
    // The completion is moved out and the members are cleared before it runs. It may therefore
    // start a new drag with this object or release it, as no member is touched afterwards.
    std::function<void()> completion = std::move(fCompletion);
    fSourceLayer = nullptr;
    fCompletion = nullptr;
    if (completion)
        completion();
}

void QLDraggAndDropProvider::provideDataForType(
    Pasteboard* pasteboard, PasteboardItem& item, const QString& type)
{
    // The end of the drag clears the layer, which is what turns late requests away.
    if (!fSourceLayer)
        return;
    if (type == PasteboardTypes::shapes() || type == PasteboardTypes::libraryItem()) {
        QByteArray data;
        if (type == PasteboardTypes::shapes()) {
            QLCShapesArrayWrapper wrapper;
            if (wrapper.initWithSelectedShapesOnLayer(fSourceLayer))
                data = wrapper.data();
        } else {
            QLCLibraryItemWrapper wrapper;
            if (wrapper.initWithSelectedShapesOnLayer(fSourceLayer))
                data = wrapper.data();
        }
        // With nothing to write, the type is left without data rather than set to an empty array.
        if (data.isEmpty())
            return;
        if (pasteboard)
            pasteboard->setData(data, type);
        item.setData(data, type);
        return;
    }
    // The text forms share one path and differ only in the export kind. A selection whose first
    // shape is not a text yields no data and sets nothing.
    if (type == PasteboardTypes::rtf() || type == PasteboardTypes::html()
        || type == PasteboardTypes::string()) {
        const TextDocumentType kind = type == PasteboardTypes::rtf() ? TextDocumentType::Rtf
            : type == PasteboardTypes::html()                        ? TextDocumentType::Html
                                                                     : TextDocumentType::PlainText;
        const QByteArray data = dataOfTextObjectWithAttribute(kind);
        if (!data.isEmpty())
            item.setData(data, type);
        return;
    }
    if (type == PasteboardTypes::png()) {
        const QImage image = CreateSelectionThumbnail(fSourceLayer, 0, false);
        if (!image.isNull())
            item.setData(PasteboardImage::pngData(image), type);
    }
}

QByteArray QLDraggAndDropProvider::dataOfTextObjectWithAttribute(TextDocumentType type) const
{
    // This check makes index 0 below valid. Unlike SingleText, several selected shapes are
    // accepted and the first one decides.
    if (!fSourceLayer || !fSourceLayer->HasSelection())
        return {};
    auto* text = dynamic_cast<CQLText*>(fSourceLayer->GetSelection()[0]);
    TextStorage* storage = text ? text->GetChainTextStorage() : nullptr;
    if (!storage)
        return {};
    return TextExport::Data(storage->Attributed(), type);
}
