/*
 * Turns clicks and drags into text editing: doItsStuff opens the text under the pointer, frames a
 * new one on empty space or, in linking mode, joins a text to the source's chain. The text being
 * edited is held in m_activeTextShape until endActiveText closes the editor and decides what undo
 * record the edit leaves. Typing in an existing text is gathered into one undo group that opens
 * before the editor does and closes after it. Zoom, layer, selection and swatch notifications come
 * back into the tool and end the editing, so subscriptions are dropped before the tool itself
 * changes the selection.
 */
#include "app/tools/creation/QLTextTool.h"

#include "app/tools/QLShowSizePalette.h"
#include "app/tools/creation/CreationToolSupport.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLOverlayView.h"
#include "app/tools/framework/QLToolsController.h"
#include "app/view/FrameNotifications.h"
#include "app/view/QLFontManager.h"
#include "app/view/QLPObjCNotificationObserver.h"
#include "engine/actions/DeleteAction.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/actions/TextEditMode.h"
#include "engine/core/QLPCocoaNotificationObserver.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/Layer.h"
#include "engine/document/StdFrame.h"
#include "engine/text/CQLText.h"
#include "engine/text/TextLayerServices.h"
#include "engine/text/TextParams.h"
#include "engine/undo/CUndoManager.h"
#include "engine/undo/DeleteSelectionUndoInfo.h"
#include "engine/undo/LinkTextShapesUndoInfo.h"
#include "engine/undo/ObjectCreateUndoInfo.h"
#include "engine/undo/TextCommands.h"
#include "engine/undo/UnlinkTextShapesUndoInfo.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/ModifierFlags.h"
#include "platform/appkit/ModifierKeysProvider.h"
#include "platform/appkit/PlatformNotificationCenter.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/FontManager.h"

#include <QObject>

#include <cmath>
#include <optional>
#include <unordered_set>

namespace {

constexpr const char kSwatchesColorWillBeginEditing[] = "QLSwatchesColorWillBeginEditing";
constexpr const char kShapeWillEnterTextEditMode[] = "ShapeWillEnterTextEditMode";
constexpr int kGrowingTextAddFlags = 169;

// Passes notifications on to the tool, which is not itself a QObject. It keeps a plain back
// pointer, so it must not outlive the tool that owns it.
class TextToolNotificationReceiver : public QObject, public QLPCocoaNotificationObserver {
public:
    explicit TextToolNotificationReceiver(QLTextTool* tool)
        : m_tool(tool)
    {
    }
    void processNotification(const QString& name, void* fromObject, const QVariantMap*) override
    {
        m_tool->processNotification(name, fromObject);
    }

private:
    QLTextTool* m_tool;
};

// Gives null for no shape, another shape type or a shape with an owner, so callers need just one
// null test.
CQLText* AsFreeText(CQLShape* shape)
{
    if (!shape || shape->fShapeType != CQLText::kTypeId || shape->GetOwner())
        return nullptr;
    return dynamic_cast<CQLText*>(shape);
}

// A shape pointer from the parameters, accepted only when it is one of the layer's shapes.
CQLShape* ShapeOfLayer(Layer* layer, const QVariant& value)
{
    // The address is compared but not dereferenced, so a pointer that matches none of the layer's
    // shapes gives null.
    const auto wanted = reinterpret_cast<CQLShape*>(value.value<quintptr>());
    if (!layer || !wanted)
        return nullptr;
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext)
        if (s == wanted)
            return s;
    return nullptr;
}

UndoManager* DocumentUndoOf(Layer* layer)
{
    CUndoManager* bridge = layer ? DocumentUndoManager(layer->GetDocument()) : nullptr;
    return bridge ? bridge->GetUndoManager() : nullptr;
}

float Distance(const CoordPoint& a, const CoordPoint& b)
{
    return float(std::hypot(double(a.h) - b.h, double(a.v) - b.v));
}

} // namespace

// Members are built in declaration order, so m_receiver has to stay declared before
// m_notificationsObserver, which takes its pointer here.
QLTextTool::QLTextTool(QLDocumentScreenView* view, StdFrame* frame)
    : QLFrameSelectingTool(view, frame)
    , m_receiver(std::make_unique<TextToolNotificationReceiver>(this))
    , m_notificationsObserver(std::make_unique<QLPObjCNotificationObserver>(m_receiver.get()))
{
    if (frame) {
        m_notificationsObserver->subscribeToNotification(kDocumentZoomDidChange, frame);
        if (CDocument* document = frame->GetDocument())
            m_notificationsObserver->subscribeToNotification(
                kDBDocumentActiveLayerWillChange, document);
    }
    // The lambda captures the bare tool pointer; the destructor has to remove the observer under
    // the same key.
    AppKitServices::notificationCenter().addObserver(this,
        QString::fromLatin1(kSwatchesColorWillBeginEditing), nullptr,
        [this](const PlatformNotification&) { swatchesColorWillBeginEditing(); });
}

QLTextTool::~QLTextTool()
{
    AppKitServices::notificationCenter().removeObserver(this);
    // The observer goes first because it holds a pointer to the receiver.
    m_notificationsObserver.reset();
    m_receiver.reset();
    // Normally endActiveText has closed the group; this covers a tool destroyed while it is open,
    // which would leave the undo manager one grouping level too deep.
    if (m_typingGroupOpen)
        endTypingGroup();
}

Cursor QLTextTool::currentCursorForFlagModifiers(quint64)
{
    return isInLinkingMode() ? QLCursors::linkText() : Cursor::iBeam();
}

bool QLTextTool::isInLinkingMode() const
{
    // A missing parameter converts to 0, so a tool without parameters is not in linking mode.
    return int16_t(m_parameters.value(QStringLiteral("handleType")).toInt()) == 21;
}

// The text is looked up anew at each call, so one that was deleted or lies on another layer yields
// null instead of an old pointer.
CQLText* QLTextTool::textParameter(const char* key) const
{
    return AsFreeText(ShapeOfLayer(activeLayer(), m_parameters.value(QString::fromLatin1(key))));
}

void QLTextTool::activate()
{
    QLFrameSelectingTool::activate();
    // Opens a text without a click. m_activeTextShape is not set here but in processNotification,
    // when the text announces that it enters editing.
    if (CQLText* text = textParameter("activatingShape"); text && !text->IsLocked())
        openTextShape(text, nullptr);
}

void QLTextTool::finish()
{
    if (m_activeTextShape)
        endActiveText();
    QLFrameSelectingTool::finish();
}

// Does nothing when the selection is already exactly the wanted one, which spares observers a
// needless change. With b null or equal to a, one selected shape is expected, otherwise two.
void QLTextTool::selectOnly(CQLShape* a, CQLShape* b)
{
    Layer* layer = activeLayer();
    if (!layer)
        return;
    const uint64_t wanted = b && b != a ? 2 : 1;
    const bool already = layer->GetSelectionCount() == wanted && layer->IsInSelection(a)
        && (!b || layer->IsInSelection(b));
    if (already)
        return;
    layer->DeselectAll();
    layer->SelectShape(a, true);
    if (b && b != a)
        layer->SelectShape(b, true);
}

bool QLTextTool::doItsStuff(const ToolEvent& event)
{
    // toolDidFinish may drop the last outside reference to the tool; this one keeps it alive until
    // the method returns.
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    QLFrameSelectingTool::doItsStuff(event);
    Layer* layer = activeLayer();
    if (!layer || !layer->GetDocument())
        return false;
    QLDocumentScreenView* v = view();
    CoordPoint p = layerPointForViewPoint(
        v ? v->convertPointFromEvent(event) : event.locationInWindow(), false);

    if (CQLText* hit = checkOnText(p)) {
        if (hit->IsLocked() || hit == m_activeTextShape)
            return false;
        // A refused link beeps and leaves the tool in linking mode for another try; a successful
        // one finishes the tool inside linkToText.
        if (isInLinkingMode()) {
            if (!linkToText(hit))
                Beep();
            return true;
        }
        // The old edit has to end first, since endActiveText clears m_activeTextShape and may
        // change the selection.
        if (m_activeTextShape)
            endActiveText();
        selectOnly(hit);
        m_activeTextShape = hit;
        openTextShape(hit, &p);
        return true;
    }

    // Holding Command keeps the first point where it was clicked instead of snapping it.
    const bool command
        = AppKitServices::modifierKeys().currentModifierFlags() & ModifierFlag::Command;
    if (!command)
        performSnapRoutinesForPoint(&p, 51, &event, 0);
    if (m_activeTextShape)
        endActiveText();
    // Ending the edit may have registered a record; the layer stays the active one.
    layer = activeLayer();
    if (!layer)
        return false;
    // In linking mode the selection is left alone here; linkToNewTextInRect selects the source
    // itself.
    if (!isInLinkingMode())
        layer->DeselectAll();

    CoordRect rect(p, p);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    palette.prepareToShowWithGlobalsManager(layer, v);
    const bool dragged = frameSelectWithFirstPoint(p, true, 0, &rect);
    palette.hide();
    // The block was lent by the drag through updateSketcherBlock. Without it overlayViewDrawRect
    // paints nothing.
    m_feedbackParams = nullptr;
    if (!dragged)
        rect = CoordRect(p, p);

    // One click or drag on empty space ends linking, even when the source text can no longer be
    // found and no link is made.
    if (isInLinkingMode()) {
        linkToNewTextInRect(rect, dragged, p);
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
        return false;
    }

    CQLText* text = beginTextInRect(rect, true);
    if (!text)
        return false;
    m_activeTextShape = text;
    setFontSizeLimit();
    // A new text's typing stays with its editor: the creation is the one step.
    EnterTextEditMode(text, v, true, nullptr, nullptr);
    // Tells endActiveText to register the creation if the text has content, or to remove the text
    // without a record if it is empty.
    m_newObjectCreation = true;
    return false;
}

bool QLTextTool::linkToText(CQLText* hit)
{
    Layer* layer = activeLayer();
    // A text that already has a predecessor is refused, and so is one of the source's own chain,
    // which would close a loop. In a chain A, B, C with source C, a click on A fails because both
    // start at A, although A has no predecessor.
    CQLText* source = textParameter("shape");
    if (!layer || !source || source == hit || hit->GetPrevLinkedText()
        || source->GetFirstLinkedText() == hit->GetFirstLinkedText())
        return false;
    selectOnly(source, hit);
    PerformCreationUndo(layer, new LinkTextShapesUndoInfo(layer, source, false, hit));
    if (QLToolDelegate* d = delegate())
        d->toolDidFinish(this);
    return true;
}

void QLTextTool::linkToNewTextInRect(CoordRect rect, bool dragged, const CoordPoint& point)
{
    Layer* layer = activeLayer();
    CQLText* source = textParameter("shape");
    if (!layer || !source)
        return;
    selectOnly(source);
    // A plain click gives the new text the source's size, measured along its sides so that a
    // rotated source counts with its true lengths. A source 100 wide and 40 high and a click at v
    // 10, h 20 give top 10, left 20, bottom 50, right 120.
    if (!dragged) {
        const float width = Distance(source->GetShapePoint(0), source->GetShapePoint(1));
        const float height = Distance(source->GetShapePoint(1), source->GetShapePoint(2));
        rect = CoordRect(point.v, point.h, point.v + height, point.h + width);
    }
    // The text is not added to the layer here but handed to the link record, with the flag that is
    // false when linking to an existing text.
    if (CQLText* text = beginTextInRect(rect, false))
        PerformCreationUndo(layer, new LinkTextShapesUndoInfo(layer, source, true, text));
}

CQLText* QLTextTool::checkOnText(const CoordPoint& point)
{
    // Just the one shape returned by the hit test counts: if it is not a free text, the answer is
    // null.
    return AsFreeText(HitShapeAtPoint(activeLayer(), point));
}

CQLText* QLTextTool::beginTextInRect(const CoordRect& rect, bool addOnLayer)
{
    Layer* layer = activeLayer();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    if (!document)
        return nullptr;
    const TextParams params = *document->GetDefaultTextParams();
    const double units = TextUnitsPerPoint(layer);
    // A units value of zero or less is replaced by 1.
    CQLText* text = NewTextShapeInRect(
        rect, params, float(units > 0 ? units : 1.0), layer->GetDrawingScale());
    if (!text)
        return nullptr;
    // Fill and pen are changed as copies and take effect through the setters. The pen gets the
    // default text colour, with alpha as its opacity.
    FillModel fill = text->GetFillModel();
    fill.fFillType = 0;
    text->SetFillModel(fill);
    PenModel pen = text->GetPenModel();
    pen.fRed = params.fColor.red;
    pen.fGreen = params.fColor.green;
    pen.fBlue = params.fColor.blue;
    pen.fOpacity = params.fColor.alpha;
    text->SetPenModel(pen);
    if (addOnLayer)
        layer->AddShape(
            text, nullptr, text->fFrameMode == 1 ? kCreateAddFlags : kGrowingTextAddFlags, true);
    return text;
}

// The group and the subscriptions have to be in place before EnterTextEditMode, so that the typing
// falls into the group and the text's own announcement is heard.
void QLTextTool::openTextShape(CQLText* text, const CoordPoint* point)
{
    if (!text)
        return;
    setFontSizeLimit();
    startTypingGroup();
    subscribeToEditingModeNotificationsForShape(text);
    std::optional<CoordPoint> click;
    if (point)
        if (Layer* layer = activeLayer()) {
            // The editor is given the click in surface coordinates, v first; the optional keeps
            // the point alive for the pointer passed below.
            const CPoint s = layer->ModelToSurfacePoint(*point);
            click = CoordPoint(float(s.v), float(s.h));
        }
    EnterTextEditMode(text, view(), false, click ? &*click : nullptr, nullptr);
}

void QLTextTool::startTypingGroup()
{
    if (m_typingGroupOpen)
        return;
    UndoManager* undo = DocumentUndoOf(activeLayer());
    // During an undo or redo no group is opened; endTypingGroup then reports no edits.
    if (!undo || undo->isUndoing() || undo->isRedoing())
        return;
    // What earlier events registered is a step of its own.
    while (undo->groupingLevel() > 0)
        undo->endUndoGrouping();
    m_typingUndo = undo;
    // Counted after older groups are closed and before the new one begins: 5 here and 6 at the end
    // mean that the typing left a step, 5 again that it left none.
    m_undoCountAtOpen = undo->undoCount();
    undo->beginUndoGrouping();
    m_typingGroupOpen = true;
}

bool QLTextTool::endTypingGroup()
{
    if (!m_typingGroupOpen)
        return false;
    // The state is cleared first, so a second call returns false. The saved manager is used only
    // if it is still the one of the active layer's document.
    m_typingGroupOpen = false;
    UndoManager* undo = m_typingUndo;
    m_typingUndo = nullptr;
    if (undo != DocumentUndoOf(activeLayer()) || !undo)
        return false;
    // An undo meanwhile has closed the group already.
    if (undo->groupingLevel() > 0 && !undo->isUndoing() && !undo->isRedoing())
        undo->endUndoGrouping();
    return undo->undoCount() > m_undoCountAtOpen;
}

void QLTextTool::endActiveText()
{
    CQLText* text = m_activeTextShape;
    if (!text)
        return;
    // Unsubscribing comes first because the selection changes below would otherwise re-enter this
    // method through processNotification while m_activeTextShape is still set.
    unsubscribeFromLayerSelectionChangesNotifications();
    unsubscribeFromEditingModeNotificationsForShape(text);
    // The editor is left before the group closes, so that anything it registers on leaving still
    // belongs to the typing step.
    ExitTextEditMode(text);
    clearFontSizeLimit();
    const bool edited = endTypingGroup();
    Layer* layer = activeLayer();

    if (layer && text->IsEmpty()) {
        // The creation of a new text has not been registered yet, so an empty one is taken off
        // without an undo record.
        if (m_newObjectCreation) {
            layer->DeselectShape(text, true);
            DeleteAction remove(layer);
            remove.ApplyToShape(text);
        } else {
            // Back to where the editing began, so that undoing the deletion restores the text
            // as it was; nothing older is touched.
            UndoManager* undo = DocumentUndoOf(layer);
            // With 5 steps at the start and 7 now, this undoes twice; canUndo stops it earlier if
            // the stack runs out.
            if (edited && undo)
                for (int n = undo->undoCount(); n > m_undoCountAtOpen && undo->canUndo(); --n)
                    undo->undo();
            // The undo steps may have changed the selection, so the text is selected again. If it
            // is locked, it drops out and nothing is deleted.
            selectOnly(text);
            Layer::DeselectLockedShapes(layer);
            if (layer->HasSelection())
                PerformCreationUndo(layer, new DeleteSelectionUndoInfo(layer));
        }
    } else if (layer && m_newObjectCreation) {
        // A new text with content is recorded here, after the typing. An existing one needs no
        // record, as its closed group is the step.
        PerformCreationUndo(layer, new ObjectCreateUndoInfo(layer, nullptr, kCreateAddFlags));
    }

    m_newObjectCreation = false;
    m_activeTextShape = nullptr;
    if (QLDocumentScreenView* v = view())
        v->setFocus(Qt::OtherFocusReason);
}

void QLTextTool::updateSketcherBlock(GenericSketcherBlock* base, const CoordPoint& point)
{
    QLFrameSelectingTool::updateSketcherBlock(base, point);
    auto* block = static_cast<FrameSelectSketcherBlock*>(base);
    if (!block)
        return;
    // The old outline is invalidated before the extent is overwritten and the new one after it;
    // otherwise traces of the old frame would stay on screen.
    if (overlayView() && m_feedbackParams)
        invalidateOverlayViewRectForRect(m_feedbackExtent);
    m_feedbackExtent = SpanRect(block->fAnchor, point);
    QLShowSizePalette& palette = QLShowSizePalette::sharedPalette();
    if (palette.isActive())
        palette.showRectSizeForLocation(point, m_feedbackExtent.right - m_feedbackExtent.left,
            m_feedbackExtent.bottom - m_feedbackExtent.top);
    m_feedbackParams = block;
    if (overlayView())
        invalidateOverlayViewRectForRect(m_feedbackExtent);
    else
        setupOverlayView();
}

void QLTextTool::invalidateOverlayViewRectForRect(const CoordRect& rect)
{
    Layer* layer = activeLayer();
    QLOverlayView* overlay = overlayView();
    if (!layer || !overlay)
        return;
    const CRect r = layer->ModelToSurfaceRect(rect);
    // One is added to each side because the outline is drawn half a unit inward from the pixel
    // edge: from left 10 to right 20 the last line covers 20 to 21, which needs a width of 11.
    const QPointF offset = scrollOffset();
    overlay->setNeedsDisplayInRect(QRectF(r.left - offset.x(), r.top - offset.y(),
        double(r.right) - r.left + 1, double(r.bottom) - r.top + 1));
}

void QLTextTool::overlayViewDrawRect(QLOverlayView*, const QRectF&, GraphicsContext& context)
{
    Layer* layer = activeLayer();
    if (!layer || !m_feedbackParams)
        return;
    const CRect r = layer->ModelToSurfaceRect(m_feedbackExtent);
    const QPointF offset = scrollOffset();
    context.SetShouldAntialias(false);
    context.SetRGBStrokeColor(0.5, 0.5, 0.5, 1);
    context.SetLineWidth(1);
    context.BeginPath();
    // The half unit centres the one-unit line on whole pixels, and the scroll offset turns surface
    // into overlay coordinates.
    context.AddRect(GRect {r.left - offset.x() + 0.5, r.top - offset.y() + 0.5,
        double(r.right) - r.left, double(r.bottom) - r.top});
    context.StrokePath();
}

void QLTextTool::processNotification(const QString& name, void* fromObject)
{
    const std::shared_ptr<QLTool> keep = weak_from_this().lock();
    if (name == QLatin1String(kShapeWillEnterTextEditMode)) {
        // The sender arrives as a void pointer, so it must have been posted as a CQLText pointer.
        auto* text = static_cast<CQLText*>(fromObject);
        if (!text)
            return;
        // Editing moves to a text of the chain without ending the typing group. The selection is
        // not observed while selectOnly changes it, or the change would end the editing just
        // begun.
        unsubscribeFromLayerSelectionChangesNotifications();
        selectOnly(text);
        m_activeTextShape = text;
        subscribeToLayerSelectionNotifications();
        return;
    }
    // The source is looked up on the active layer, so linking cannot go on once that layer
    // changes.
    if (name == QLatin1String(kDBDocumentActiveLayerWillChange) && isInLinkingMode()) {
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
        return;
    }
    // The tool stays current: only the editing ends.
    if (m_activeTextShape)
        endActiveText();
}

void QLTextTool::subscribeToLayerSelectionNotifications()
{
    if (Layer* layer = activeLayer())
        m_notificationsObserver->subscribeToNotification(kLayerSelectionDidChange, layer);
}

void QLTextTool::unsubscribeFromLayerSelectionChangesNotifications()
{
    m_notificationsObserver->unsubscribeFromNotification(kLayerSelectionDidChange, nullptr);
}

void QLTextTool::subscribeToEditingModeNotificationsForShape(CQLText* text)
{
    if (!text)
        return;
    // A chain is walked once even if its links should loop.
    std::unordered_set<CQLText*> seen;
    // The whole chain is observed from its first text, because editing may pass into a text before
    // or after the one opened.
    for (CQLText* t = text->GetFirstLinkedText(); t && seen.insert(t).second;
         t = t->GetNextLinkedText())
        m_notificationsObserver->subscribeToNotification(kShapeWillEnterTextEditMode, t);
}

void QLTextTool::unsubscribeFromEditingModeNotificationsForShape(CQLText*)
{
    m_notificationsObserver->unsubscribeFromNotification(kShapeWillEnterTextEditMode, nullptr);
}

// The limit sits in the shared font manager, beyond this tool, so each editing that sets it has to
// end with clearFontSizeLimit. Another kind of font manager is left untouched.
void QLTextTool::setFontSizeLimit()
{
    if (auto* fonts = dynamic_cast<QLFontManager*>(&FontManager::Shared()))
        fonts->setFontSizeLimit(QLFontManager::defaultFontSizeLimit());
}

void QLTextTool::clearFontSizeLimit()
{
    if (auto* fonts = dynamic_cast<QLFontManager*>(&FontManager::Shared()))
        fonts->setFontSizeLimit(0);
}

void QLTextTool::performAuxiliaryHandleActionWitParammeters(const QVariantMap& params)
{
    // The layer is used as given, so the caller must pass a live one; the shape is checked against
    // its list.
    auto* layer = reinterpret_cast<Layer*>(params.value(QStringLiteral("layer")).value<quintptr>());
    CQLText* shape = AsFreeText(ShapeOfLayer(layer, params.value(QStringLiteral("shape"))));
    if (!layer || !shape)
        return;
    const int16_t type = int16_t(params.value(QStringLiteral("handleType")).toInt());
    CQLText* next = shape->GetNextLinkedText();
    CQLText* previous = shape->GetPrevLinkedText();
    if (!((type == 21 && next) || (type == 20 && previous)))
        return;
    std::unordered_set<CQLText*> seen;
    // Checks the texts after the cut and gives up if one is locked or grouped. In a chain A, B, C
    // with shape B, type 21 checks C and cuts after B, while type 20 checks B and C and cuts after
    // A.
    for (CQLText* t = type == 21 ? next : shape; t && seen.insert(t).second;
         t = t->GetNextLinkedText())
        if (t->IsLocked() || t->GetOwner())
            return;
    PerformCreationUndo(layer, new UnlinkTextShapesUndoInfo(layer, type == 21 ? shape : previous));
}

void RegisterTextTool()
{
    QLToolsController::registerToolClass(QStringLiteral("QLTextTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLTextTool>(view, frame);
        });
    // For a shape that is not a free text the answer is false and hasNext is left unchanged.
    QLToolsController::setTextShapeQuery([](CQLShape* shape, bool* hasNext) {
        CQLText* text = AsFreeText(shape);
        if (text && hasNext)
            *hasNext = text->GetNextLinkedText() != nullptr;
        return text != nullptr;
    });
    QLToolsController::setTextToolAuxiliaryHandleAction(
        &QLTextTool::performAuxiliaryHandleActionWitParammeters);
}
