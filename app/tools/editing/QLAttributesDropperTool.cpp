/*
 * Option-click reads a shape's attributes into one record shared by the whole program, and a plain
 * click applies that record to the clicked shape through an undo record. Because the record is a
 * static and not a tool member, what was picked up outlives the tool. Its filled flag guards it:
 * document defaults go in only while the flag is clear, so they cannot replace attributes picked
 * up later. Pattern indices are checked against the target's layer only when the attributes are
 * applied.
 */
#include "app/tools/editing/QLAttributesDropperTool.h"

#include "app/tools/editing/QLSelectPointTool.h"
#include "app/tools/editing/QLZoomTool.h"
#include "app/tools/framework/QLCursors.h"
#include "app/tools/framework/QLToolsController.h"
#include "engine/actions/ShapeKinds.h"
#include "engine/actions/TestPtOnShapeAction.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/CQLShape.h"
#include "engine/undo/ColorPatternUndoInfo.h"
#include "engine/undo/EyeDropperUndoInfo.h"
#include "engine/undo/TransformCommands.h"
#include "platform/appkit/AppKitServices.h"
#include "platform/appkit/Beeper.h"
#include "platform/appkit/ModifierFlags.h"

CopiedAttributes& SharedCopiedAttributes()
{
    static CopiedAttributes copied;
    return copied;
}

bool CopyDefaultAttributes(Layer* layer)
{
    CopiedAttributes& copied = SharedCopiedAttributes();
    CDocument* document = layer ? layer->GetDocument() : nullptr;
    // A filled record returns here untouched, which lets callers run this before every use without
    // losing a pick-up.
    if (copied.fFilled || !document)
        return false;
    ShapeAttributes& a = copied.fAttributes;
    a.fPenModel = *document->GetPenModel();
    a.fPenStyle = document->GetPenStyle();
    a.fFillModel = *document->GetFillModel();
    const ParallelAttr& parallel = document->GetParallelAttr();
    a.fParallelAttr.fFillModel = parallel.fFillModel;
    a.fParallelAttr.fWidth = parallel.fWidth;
    a.fParallelAttr.fAlignment = parallel.fAlignment;
    a.fParallelAttr.fEndCaps = parallel.fEndCaps;
    a.fParallelAttr.fCorner = parallel.fCorner;
    a.fParallelAttr.fExtraFlags = parallel.fExtraFlags;
    copied.fFilled = true;
    return true;
}

bool CopyShapeAttributes(CQLShape* shape, Layer* layer)
{
    if (!shape)
        return false;
    // This also sets the filled flag, which nothing below does.
    CopyDefaultAttributes(layer);
    shape->GetAttributes(&SharedCopiedAttributes().fAttributes);
    return true;
}

void ValidateCopiedAttributeIndices(ShapeAttributes* attributes, Layer* layer)
{
    if (!attributes)
        return;
    TDynamicArray<CGenericPattern*>* patterns = layer ? layer->GetPatternList() : nullptr;
    const int64_t count = patterns ? int64_t(patterns->GetCount()) : 0;
    auto check = [count](int32_t& type, int32_t index) {
        // An index equal to the count is kept: with 3 patterns, index 3 stays and index 4 turns
        // the fill type to 0. Without a layer the count is 0, so any positive index is cleared.
        if (type == 2 && count < index)
            type = 0;
    };
    check(attributes->fPenModel.fFillType, attributes->fPenModel.fFillIndex);
    check(attributes->fFillModel.fFillType, attributes->fFillModel.fFillIndex);
    check(attributes->fParallelAttr.fFillModel.fFillType,
        attributes->fParallelAttr.fFillModel.fFillIndex);
}

void QLAttributesDropperTool::activate()
{
    QLTool::activate();
    enableMouseMovementsProcessing();
}

void QLAttributesDropperTool::finish()
{
    disableMouseMovementsProcessing();
}

Cursor QLAttributesDropperTool::currentCursorForFlagModifiers(quint64 flags)
{
    return (flags & ModifierFlag::Option) ? QLCursors::dropperEmpty() : QLCursors::dropperFull();
}

void QLAttributesDropperTool::flagsChanged(const ToolEvent& event)
{
    // The cursor is touched only while the mouse is inside, since elsewhere it is not this tool's
    // to change.
    if (mouseEntered())
        updateCursorWithEvent(&event);
}

void QLAttributesDropperTool::processMouseMoveEvent(const ToolEvent& event)
{
    ReportMouseLPoint(this, event);
}

bool QLAttributesDropperTool::doItsStuff(const ToolEvent& event)
{
    const bool result = QLTool::doItsStuff(event);
    if (event.hasCommandModifier()) {
        if (QLToolDelegate* d = delegate())
            d->toolDidFinish(this);
        return result;
    }
    Layer* layer = activeLayer();
    if (!layer)
        return result;
    TestOnShapeQuery query;
    query.fPoint = LayerPointForEvent(*this, event);
    TestPtOnShapeAction test(layer, &query);
    test.ApplyToLayer(false);
    CQLShape* hit = query.fHitShape;
    if (!hit)
        return result;
    // The hit may lie deep inside a group; picking up reads the hit shape, while pouring goes to
    // its outermost owner.
    CQLShape* top = hit->GetTopOwner();
    CQLShape* target = top ? top : hit;
    if (initialEventHasOptionModifier()) {
        // A group, or a shape inside one, has no one set of attributes to pick up.
        if (target->fShapeType == kGroupKind)
            AppKitServices::beeper().beep();
        else
            CopyShapeAttributes(hit, layer);
        return result;
    }
    CopyDefaultAttributes(layer);
    // The record can still be unfilled here when the layer has no document to take defaults from;
    // there is then nothing to pour.
    if (target->IsLocked() || !SharedCopiedAttributes().fFilled) {
        AppKitServices::beeper().beep();
        return result;
    }
    // The check below changes a copy, so the shared record keeps its pattern index for a later
    // click on a layer with a longer pattern list.
    ShapeAttributes attributes = SharedCopiedAttributes().fAttributes;
    ValidateCopiedAttributeIndices(&attributes, layer);
    auto* record = new EyeDropperUndoInfo(layer);
    record->fTarget = target;
    record->fAttributes = attributes;
    PerformUndoInfoOnLayer(layer, record);
    return result;
}

void RegisterAttributesDropperTool()
{
    // Pattern edits renumber the picked-up attributes too, once something was picked up.
    SetCopiedAttributesSource([]() -> ShapeAttributes* {
        CopiedAttributes& copied = SharedCopiedAttributes();
        return copied.fFilled ? &copied.fAttributes : nullptr;
    });
    QLToolsController::registerToolClass(QStringLiteral("QLAttributesDropperTool"),
        [](QLDocumentScreenView* view, StdFrame* frame) -> std::shared_ptr<QLTool> {
            return std::make_shared<QLAttributesDropperTool>(view, frame);
        });
}
