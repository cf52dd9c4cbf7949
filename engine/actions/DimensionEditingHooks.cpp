/*
 * Puts dimension handling in front of the editing hooks installed before it. Each hook function
 * tests the shape's class or type, deals with the dimensions it knows and passes other shapes to
 * the hook saved in gPrevious. Two further functions walk a document's layers to reformat
 * dimensions after a unit change. InstallDimensionEditingHooks must run before the hook functions
 * can be reached through the table.
 */
#include "engine/actions/DimensionEditingHooks.h"

#include "engine/actions/ChangeDimUnitsAction.h"
#include "engine/actions/DragAction.h"
#include "engine/actions/EditingSupport.h"
#include "engine/actions/ResizeAction.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/dimensions/CQLAngularDim.h"
#include "engine/dimensions/CQLCenterDim.h"
#include "engine/dimensions/CQLDimShape.h"
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/CQLLineDim.h"
#include "engine/dimensions/DimStd.h"
#include "engine/dimensions/DimensionEditServices.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/shapes/ShapeHelpers.h"

namespace {

constexpr int16_t kTiedFlag = 0x0001;

// Holds the hooks that were in place at installation. An entry stays null when there was none, so
// each use tests it first.
EditingHooks gPrevious;

bool IsLinearOrRadial(int32_t type)
{
    return type >= 65 && type <= 70;
}

// An untied text moves by its anchor. A tied text normally moves by its offset, but when its line
// is selected or the text has an owner, the anchor is set again to the middle of the line and the
// offset is kept, unless force is set. Invalidating before and after covers both the old and the
// new place.
void MoveDimensionText(CQLDimStr* text, CQLDimShape* line, const CoordPoint& d, bool force)
{
    text->Invalidate();
    if (!(text->fDimFlags & kTiedFlag)) {
        text->fAnchor.Offset(d);
    } else if ((!line->IsSelected() && !text->GetOwner()) || force) {
        text->fOffset.Offset(d);
    } else {
        text->fAnchor.SetCoordPoint(MidPoint(line->GetShapePoint(0), line->GetShapePoint(1)));
    }
    text->UpdatePlacement(false);
    text->Invalidate();
}

void DragAnnotation(DragAction* action, CQLShape* shape, const CoordPoint& offset)
{
    if (shape->fShapeType == CQLDimShape::kTypeId) {
        auto* line = dynamic_cast<CQLDimShape*>(shape);
        auto* text = line ? dynamic_cast<CQLDimStr*>(line->fDimStr) : nullptr;
        if (text && (text->fDimFlags & kTiedFlag)) {
            text->Invalidate();
            // The two changes cancel out, so the sum of anchor and offset stays the same: anchor
            // 10 and offset 2, dragged by 3, become 13 and -1, still 12.
            text->fAnchor.Offset(offset);
            text->fOffset.Offset(-offset);
            text->UpdatePlacement(false);
            text->Invalidate();
        }
        // A dimension line ends here even when its text is missing or untied, so the earlier hook
        // isn't called for it.
        return;
    }
    if (auto* text = dynamic_cast<CQLDimStr*>(shape)) {
        if (auto* line = dynamic_cast<CQLDimShape*>(text->fTarget)) {
            MoveDimensionText(text, line, offset, action && action->fLabelDrag);
            return;
        }
        // A text with no target, or with no earlier hook to pass it to, is moved here by its
        // anchor; otherwise it falls through to that hook.
        if (!text->fTarget || !gPrevious.fDragAnnotation) {
            text->Invalidate();
            text->fAnchor.Offset(offset);
            text->UpdatePlacement(false);
            text->Invalidate();
            return;
        }
    }
    if (gPrevious.fDragAnnotation)
        gPrevious.fDragAnnotation(action, shape, offset);
}

// Lengths in the standard and the angle text follow the layer; the layout is rebuilt.
bool RebuildAngular(CQLShape* shape)
{
    auto* angular = dynamic_cast<CQLAngularDim*>(shape);
    if (!angular)
        return false;
    angular->Invalidate();
    CQLAngularDim::RebuildGeometry(angular);
    angular->RecalcExtents();
    angular->Invalidate();
    return true;
}

// The factor is used just by the earlier hook; dimensions handled here are rebuilt from their
// current state instead.
void ChangeScale(CQLShape* shape, Layer* layer, double factor)
{
    if (RebuildAngular(shape))
        return;
    if (auto* dimension = dynamic_cast<CQLLineDim*>(shape);
        dimension && IsLinearOrRadial(shape->fShapeType)) {
        // Clears bits 8 to 11 and keeps the others, so 0x0A41 becomes 0x0041, before the value
        // text is made again.
        dimension->fDimFlags = int16_t(dimension->fDimFlags & ~0x0F00);
        CQLLineDim::UpdateValueText(layer, dimension);
        CQLLineDim::RebuildGeometry(dimension);
        return;
    }
    if (gPrevious.fChangeScale)
        gPrevious.fChangeScale(shape, layer, factor);
}

// Answers 0 for angular, center, linear and radial dimensions and 1 for dimension lines. The class
// tests run before the earlier hook gets its turn.
int ChangeDimUnits(CQLShape* shape, Layer* layer, uint16_t units)
{
    if (auto* angular = dynamic_cast<CQLAngularDim*>(shape)) {
        ConvertDimStdToUnits(angular->fStandard, units);
        RebuildAngular(angular);
        return 0;
    }
    if (auto* mark = dynamic_cast<CQLCenterDim*>(shape)) {
        mark->Invalidate();
        ConvertDimStdToUnits(mark->fStandard, units);
        mark->RecalcExtents();
        mark->Invalidate();
        return 0;
    }
    if (auto* dimension = dynamic_cast<CQLLineDim*>(shape);
        dimension && IsLinearOrRadial(shape->fShapeType)) {
        CQLLineDim::ChangeUnits(dimension, layer, units);
        return 0;
    }
    if (auto* line = dynamic_cast<CQLDimShape*>(shape)) {
        CQLDimShape::UpdateDimStr(layer, line);
        return 1;
    }
    if (gPrevious.fChangeDimUnits)
        return gPrevious.fChangeDimUnits(shape, layer, units);
    return shape->fShapeType == CQLDimShape::kTypeId ? 1 : 0;
}

void ReformatDocumentDimensions(CDocument* document, uint16_t units)
{
    if (!document)
        return;
    for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext()) {
        ChangeDimUnitsAction action(layer, units);
        action.ApplyToLayer(true);
    }
}

} // namespace

void InstallDimensionEditingHooks()
{
    // Works on a copy of the whole table, because SetEditingHooks replaces every entry and the
    // ones not set here must survive.
    EditingHooks hooks = GetEditingHooks();
    // On a second installation the table already holds this function. Saving it as the previous
    // hook would make it call itself without end.
    if (hooks.fDragAnnotation != DragAnnotation)
        gPrevious.fDragAnnotation = hooks.fDragAnnotation;
    if (hooks.fChangeScale != ChangeScale)
        gPrevious.fChangeScale = hooks.fChangeScale;
    if (hooks.fChangeDimUnits != ChangeDimUnits)
        gPrevious.fChangeDimUnits = hooks.fChangeDimUnits;
    hooks.fDragAnnotation = DragAnnotation;
    hooks.fChangeScale = ChangeScale;
    hooks.fChangeDimUnits = ChangeDimUnits;
    SetEditingHooks(hooks);
    CDocument::SetDimensionUnitsWalk(&ReformatDocumentDimensions);
    DimensionEditServices edits = GetDimensionEditServices();
    edits.fResizeFlag = [](ResizeAction* action) { return action ? action->fFlag : uint8_t(0); };
    SetDimensionEditServices(edits);
}

void ReformatAngularDimensions(CDocument* document)
{
    if (!document)
        return;
    for (Layer* layer = document->GetFirstLayer(); layer; layer = layer->GetNext())
        for (CQLShape* shape = layer->GetFirstShape(); shape; shape = shape->fNext)
            RebuildAngular(shape);
    CQLPNotificationCenter::GetInstance()->PostNotification(
        "DBDocumentAngDimUnitsDidChange", document, nullptr);
}
