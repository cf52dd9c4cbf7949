/*
 * Creates, names, clears and deletes a document's layers, and decides which shapes may stay
 * selected, be edited or be moved. Layers and shapes sit in linked lists, so loops that delete
 * read the next link first. The selection rules share two building blocks from the unnamed
 * namespace: MayNotEdit for locks, and CountPointsLinkedTo for vertices whose links meet a
 * condition. The array functions work on a caller's ShapeArray, while the deselecting Layer
 * functions gather shapes first and hand them to DeselectShapes in one call. RemoveAndDeleteLayer
 * goes through Layer::Clear, which deletes shapes by way of DeleteLayerShapes.
 */
#include "engine/document/LayerHelpers.h"

#include "engine/document/CDocument.h"
#include "engine/document/StdFrame.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/ComplexPoints.h"
#include "engine/shapes/DBPoint.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/LinkedPoint.h"

#include "platform/foundation/Bundle.h"

#include <deque>
#include <unordered_set>

namespace {

bool IsRectangleType(int32_t type)
{
    return type >= 9 && type <= 11;
}

bool IsRadialOrAngularDimension(int32_t type)
{
    return type >= 69 && type <= 72;
}

// Takes in the types of IsRadialOrAngularDimension too, since 69 to 72 lies inside 65 to 72.
// DeselectUnmovableShapes therefore tests the narrower range first.
bool IsDimensionRelated(int32_t type)
{
    return (type >= 65 && type <= 72) || type == kAreaValueTypeId || type == kPerimeterValueTypeId
        || type == kDimensionStringTypeId || type == kDimensionLineTypeId;
}

// Whether one of the vertex's link targets, other than the shape itself, passes the test.
template <class Test> bool PointLinkedTo(const DBPoint* point, const CQLShape* self, Test test)
{
    if (!point)
        return false;
    LinkedPoint* link = point->GetLinkedPoint();
    if (!link)
        return false;
    for (const LinkFollower& f : *link->GetFollowers()) {
        if (f.fShape && f.fShape != self && test(f.fShape))
            return true;
    }
    return false;
}

// Counts points, not links: PointLinkedTo stops at the first follower that passes, so a vertex
// joined to two selected shapes adds one. Followers that belong to the shape itself are ignored,
// so links among its own vertices add nothing.
template <class Test> long CountPointsLinkedTo(CQLShape* shape, Test test)
{
    long count = 0;
    const long n = shape->GetNumShapePoints();
    for (long i = 0; i < n; ++i) {
        if (PointLinkedTo(shape->GetShapeDBPointConst(i), shape, test))
            ++count;
    }
    return count;
}

bool LinkedToSelected(CQLShape* s)
{
    return s->IsSelected();
}

// Enough of the shape's points are linked to selected shapes for it to follow them.
bool FollowsSelection(CQLShape* shape, long linked)
{
    if (IsRectangleType(shape->fShapeType))
        return linked >= 1;
    // Strictly more than half: with 4 points, 2 linked give 4 > 4 and fail, while 3 give 6 > 4 and
    // pass. A shape without points does not follow, since 0 > 0 is false.
    return linked * 2 > shape->GetNumShapePoints();
}

// The shared rules: locked shapes, shapes whose value labels are locked, area values of locked
// or held shapes, and (among several) shapes held by links to locked shapes.
bool MayNotEdit(CQLShape* shape, bool areaCheck, bool several)
{
    if (!shape)
        return false;
    if (shape->IsLocked() || shape->IsAttachedValueLocked())
        return true;
    if (areaCheck && shape->fShapeType == kAreaValueTypeId) {
        // An area value is refused for the state of the shape it measures, even when the value
        // itself is not locked.
        CQLShape* measured = QueryMeasuredShape(shape);
        if (measured && (measured->IsLocked() || HasPointLinkedToLockedShape(measured)))
            return true;
    }
    // A shape handled alone is not refused for its links. Callers take several from the count
    // before anything is removed, so the answer does not change as entries drop out.
    return several && HasPointLinkedToLockedShape(shape);
}

// Deletes the layer's shapes; locked ones too with includeLocked. Containers are emptied first
// so that each member, which the list holds in its own right, is deleted once.
void DeleteLayerShapes(Layer* layer, bool includeLocked)
{
    CQLShape* shape = layer->fFirstShape;
    while (shape) {
        CQLShape* next = shape->fNext;
        // kSkipFlag protects a shape just as a lock does, and includeLocked overrides both.
        const bool skip
            = !includeLocked && (shape->IsLocked() || (shape->fFlags & CQLShape::kSkipFlag));
        if (!skip) {
            if (shape->IsContainer())
                shape->SetShapeCount(0);
            shape->ClearLinkTable();
            shape->PrepareForDelete(layer);
            layer->ShapesDidChange();
            // Joins the neighbours around the shape, and moves the layer's head or tail where
            // there is no neighbour. Skipped shapes stay linked: of a, b and c with b locked, b
            // ends as both first and last shape.
            CQLShape* prev = shape->fPrev;
            if (prev)
                prev->fNext = next;
            else
                layer->fFirstShape = next;
            if (next)
                next->fPrev = prev;
            else
                layer->fLastShape = prev;
            delete shape;
        }
        shape = next;
    }
}

} // namespace

// --- Layer chain and actions

void DeleteAllLayers(CDocument* chain)
{
    if (!chain)
        return;
    for (Layer* layer = chain->fFirstLayer; layer;) {
        Layer* next = layer->fNext;
        if (layer->fFlags & Layer::kCloseMask)
            RemoveAndDeleteLayer(chain, layer, true);
        layer = next;
    }
    // A layer whose flags share no bit with the mask would be left behind with its shapes.
    while (chain->fFirstLayer)
        RemoveAndDeleteLayer(chain, chain->fFirstLayer, true);
}

void RemoveAndDeleteLayer(CDocument* chain, Layer* layer, bool deleteShapes)
{
    if (!layer)
        return;
    // Runs before the tests on the chain, so a layer that is not in the chain still has its
    // containers emptied, although it is not deleted.
    for (CQLShape* s = layer->fFirstShape; s; s = s->fNext) {
        if (s->IsContainer())
            s->SetShapeCount(0);
        if (s == layer->fLastShape)
            break;
    }
    if (!chain)
        return;
    bool inChain = false;
    for (Layer* l = chain->fFirstLayer; l && !inChain; l = l->fNext)
        inChain = l == layer;
    if (!inChain)
        return;
    // The active pointer would otherwise refer to freed memory after the delete. No successor is
    // chosen here, so the chain can be left without an active layer.
    if (chain->fActiveLayer == layer)
        chain->fActiveLayer = nullptr;
    chain->UnlinkLayer(layer);
    --chain->fLayerCount;
    // With deleteShapes, locked shapes go as well, because the same value is passed as
    // includeLocked. Without it, Clear leaves the shapes alone and drops just the selection data.
    Layer::Clear(layer, deleteShapes, deleteShapes);
    delete layer;
}

void Layer::Clear(Layer* layer, bool deleteShapes, bool includeLocked)
{
    if (!layer)
        return;
    if (deleteShapes)
        DeleteLayerShapes(layer, includeLocked);
    // The selection may still point to shapes deleted just above, so it is emptied after them and
    // its storage given back.
    layer->fSelection.SetCount(0);
    layer->fSelection.ShrinkToFit();
    layer->fSelectionCounts.Release();
}

uint64_t Layer::CountShapes(Layer* layer)
{
    uint64_t n = 0;
    if (layer) {
        for (CQLShape* s = layer->fFirstShape; s; s = s->fNext)
            ++n;
    }
    return n;
}

std::string MakeUniqueLayerName(const std::string& format, CDocument* chain)
{
    const QString key = QString::fromStdString(format);
    const std::string localized = Bundle::mainBundle().localizedString(key, key).toStdString();
    // The first "%d" alone is the hole; a later one would stay in the name as text.
    const size_t hole = localized.find("%d");
    if (localized.empty() || hole == std::string::npos)
        return std::string();
    const std::string head = localized.substr(0, hole);
    const std::string tail = localized.substr(hole + 2);
    // The names in use, once: the lowest free number is then found without rescanning.
    std::unordered_set<std::string> names;
    if (chain) {
        for (Layer* l = chain->fFirstLayer; l; l = l->fNext)
            names.insert(l->fName);
    }
    // Ends because a finite set of names cannot hold every number. With "Layer %d" as the format
    // and "Layer 1" and "Layer 3" in use, 1 is taken and 2 gives "Layer 2".
    for (uint64_t n = 1;; ++n) {
        std::string candidate = head + std::to_string(n) + tail;
        if (!names.count(candidate))
            return candidate;
    }
}

// --- Layers from layer records

void CDocument::CreateLayersFromRecords(
    LayerRecordList& records, CDocument* document, bool useDocumentTextHidden)
{
    if (!document)
        return;
    // Activation waits until the records are done. The loop just remembers the last layer that
    // carries kActiveFlag, and one SetActiveLayer call at the end switches to it, or to the first
    // layer when there is none.
    Layer* toActivate = nullptr;
    for (LayerStruct& record : records) {
        LongRatio scale = record.fScale;
        // A record without a usable scale takes its table entry, or 1:1.
        if (!IsValidLongRatio(scale)) {
            const LongRatio entry = document->GetScaleTable()->GetScale(record.fScaleIndex);
            scale = (IsValidLongRatio(entry) && !LongRatiosEqual(entry, kMissingScale))
                ? entry
                : LongRatio {1, 1};
        }
        Layer* layer = document->AddNewLayer(record.fName, false);
        // The record's own flags are kept in fSavedFlags while fFlags carries the active bit, so
        // they can be put back when a later record is active too. With active records A and B, A
        // returns to its record's flags and B is activated.
        if (record.fActive) {
            layer->fSavedFlags = record.fFlags;
            layer->fFlags = uint16_t(record.fFlags | Layer::kActiveFlag);
        } else {
            layer->fFlags = record.fFlags;
            layer->fSavedFlags = 0;
        }
        if (!layer->SetScale(scale))
            layer->SetScale(LongRatio {1, 1});
        layer->SetSnapIndex(int16_t(record.fSnapIndex));
        if (layer->fFlags & Layer::kActiveFlag) {
            layer->fFlags |= Layer::kShownFlags;
            // Only one layer can be the active one: an earlier candidate gets its flags back.
            if (toActivate) {
                toActivate->fFlags = toActivate->fSavedFlags;
                toActivate->fSavedFlags = 0;
            }
            toActivate = layer;
        }
        layer->fTextHidden = record.fTextHidden;
        // The document's setting is consulted just for records that do not hide their text; a
        // record that hides it keeps that.
        if (useDocumentTextHidden && !record.fTextHidden)
            layer->fTextHidden = document->fAttributes.fHideText;
    }
    if (toActivate && toActivate != document->fActiveLayer) {
        // Activation saves the flags the layer has: let them be those of its record.
        toActivate->fFlags = toActivate->fSavedFlags;
        toActivate->fSavedFlags = 0;
    }
    document->SetActiveLayer(toActivate ? toActivate : document->fFirstLayer);
}

// --- Shape arrays

bool RemoveShapeFromArray(ShapeArray* shapes, CQLShape* shape)
{
    if (!shapes)
        return false;
    const uint64_t count = shapes->GetCount();
    for (uint64_t i = 0; i < count; ++i) {
        if ((*shapes)[i] != shape)
            continue;
        // Shifts the tail down by one so that the order is kept: removing b from a, b, c, b gives
        // a, c, b.
        for (uint64_t j = i + 1; j < count; ++j)
            (*shapes)[j - 1] = (*shapes)[j];
        shapes->SetCount(count - 1);
        return true;
    }
    return false;
}

CQLShape* LookupShapeMapping(const ShapeArray* pairs, const CQLShape* shape)
{
    if (!pairs)
        return nullptr;
    const uint64_t count = pairs->GetCount();
    // Stepping by two compares sources alone, so a shape present just as a copy is not found. The
    // bound leaves out an unpaired last entry: of 5 entries, positions 0 and 2 are compared.
    for (uint64_t i = 0; i + 1 < count; i += 2) {
        if ((*pairs)[i] == shape)
            return (*pairs)[i + 1];
    }
    return nullptr;
}

void AppendShapeArray(const ShapeArray* source, ShapeArray* target)
{
    // Appending an array to itself would change it while the loop below walks it, so that case
    // does nothing.
    if (!source || !target || source == target)
        return;
    target->Reserve(target->GetCount() + source->GetCount());
    for (CQLShape* shape : *source)
        target->Append(shape);
}

bool RemoveShapesIf(ShapeArray* shapes, const ShapePredicate& predicate)
{
    if (!shapes)
        return true;
    // kept never passes i, so an entry is written to a slot that has already been read, and the
    // remaining entries keep their order. Null entries reach the predicate too, so it has to
    // accept them.
    uint64_t kept = 0;
    const uint64_t count = shapes->GetCount();
    for (uint64_t i = 0; i < count; ++i) {
        CQLShape* shape = (*shapes)[i];
        if (!predicate(shape))
            (*shapes)[kept++] = shape;
    }
    shapes->SetCount(kept);
    return kept == 0;
}

bool Layer::DeselectShapesIf(Layer* layer, ShapeArray* shapes, const ShapePredicate& predicate)
{
    if (!shapes)
        return true;
    if (layer) {
        // Matches are gathered before the deselection, so the loop does not walk an array that
        // DeselectShapes may be changing, as when the caller passes the layer's own selection.
        ShapeArray chosen;
        for (CQLShape* shape : *shapes) {
            if (predicate(shape))
                chosen.Append(shape);
        }
        if (chosen.GetCount())
            layer->DeselectShapes(&chosen);
    }
    return shapes->GetCount() == 0;
}

void Layer::GetSelectedShapes(Layer* layer, ShapeArray* out)
{
    if (!out)
        return;
    out->SetCount(0);
    if (!layer)
        return;
    out->Reserve(layer->fSelection.GetCount());
    // Walking the layer's list gives the result in list order, not in the order of selection;
    // fSelection serves just to size the storage.
    for (CQLShape* s = layer->fFirstShape; s; s = s->fNext) {
        if (s->IsSelected())
            out->Append(s);
    }
}

bool IsAttachedValueShape(CQLShape* shape)
{
    if (!shape)
        return false;
    switch (shape->fShapeType) {
    case kAreaValueTypeId:
    case kPerimeterValueTypeId:
        return true;
    case kDimensionStringTypeId: {
        CQLShape* target = QueryStringTarget(shape);
        if (target && target->fShapeType == kDimensionLineTypeId)
            return false;
        // This bit rules the string out even when it has a target.
        if (QueryDimFlags(shape) & 1)
            return false;
        // A string that labels another shape follows it.
        return target != nullptr;
    }
    default:
        return false;
    }
}

// --- Selection rules

bool HasPointLinkedToLockedShape(CQLShape* shape)
{
    return shape && shape->CountLockedLinks() > 0;
}

bool Layer::DeselectLockedShapes(Layer* layer)
{
    // An empty selection answers false here, so a true result means that this call took out the
    // last selected shape.
    if (!layer || layer->fSelection.GetCount() == 0)
        return false;
    const bool several = layer->fSelection.GetCount() > 1;
    ShapeArray dropped;
    for (CQLShape* shape : layer->fSelection) {
        if (MayNotEdit(shape, true, several))
            dropped.Append(shape);
    }
    if (dropped.GetCount())
        layer->DeselectShapes(&dropped);
    return layer->fSelection.GetCount() == 0;
}

void RemoveLockedShapes(ShapeArray* shapes, bool skipAreaCheck)
{
    if (!shapes)
        return;
    const bool several = shapes->GetCount() > 1;
    // Each decision depends on the entry alone, so one forward pass removes the same entries
    // as a walk from the last.
    RemoveShapesIf(shapes, [&](CQLShape* s) { return MayNotEdit(s, !skipAreaCheck, several); });
}

void RemoveUnmovableShapes(ShapeArray* shapes)
{
    // The link rule in RemoveLockedShapes needs more than one entry, so a lone shape linked to a
    // locked one survives this call. The second pass removes it.
    RemoveLockedShapes(shapes, false);
    RemoveShapesIf(shapes, [](CQLShape* s) { return HasPointLinkedToLockedShape(s); });
}

bool Layer::DeselectUnmovableShapes(Layer* layer)
{
    if (!layer)
        return false;
    ShapeArray dropped;
    const uint64_t count = layer->fSelection.GetCount();
    for (uint64_t i = 0; i < count; ++i) {
        CQLShape* shape = layer->fSelection[i];
        if (!shape || !shape->IsSelected())
            continue;
        const int32_t type = shape->fShapeType;
        // Radial and angular dimensions are dropped outright. The other dimension-related types
        // are dropped when at least one of their points is linked to an unselected shape.
        bool drop = IsRadialOrAngularDimension(type);
        if (!drop && IsDimensionRelated(type))
            drop = CountPointsLinkedTo(shape, [](CQLShape* s) { return !s->IsSelected(); }) > 0;
        if (drop) {
            // Later shapes see this one as no longer selected.
            shape->SetSelected(false);
            dropped.Append(shape);
        }
    }
    if (dropped.GetCount()) {
        layer->DeselectShapes(&dropped);
        layer->ResetDuplicateOffset();
    }
    // True means that something is still selected, the opposite sense to DeselectLockedShapes.
    return layer->fSelection.GetCount() != 0;
}

void Layer::SelectLinkedShapes(Layer* layer)
{
    if (!layer || layer->fSelection.GetCount() == 0)
        return;
    // A first pass over every shape from the back; after it, only the shapes linked to one
    // that was just selected can change their answer, so they alone are looked at again.
    std::deque<CQLShape*> pending;
    // A shape can wait in pending several times, because each link to it may add it again. The
    // first test turns it away once it is selected, so a shape adds its followers one time and the
    // queue runs empty.
    auto consider = [&](CQLShape* shape) {
        if (shape->IsSelected() || layer->IsInSelection(shape))
            return;
        if (!FollowsSelection(shape, CountPointsLinkedTo(shape, LinkedToSelected)))
            return;
        layer->SelectShape(shape, false);
        const long n = shape->GetNumShapePoints();
        for (long i = 0; i < n; ++i) {
            const DBPoint* point = shape->GetShapeDBPointConst(i);
            LinkedPoint* link = point ? point->GetLinkedPoint() : nullptr;
            if (!link)
                continue;
            for (const LinkFollower& f : *link->GetFollowers()) {
                if (f.fShape && f.fShape != shape && !f.fShape->IsSelected())
                    pending.push_back(f.fShape);
            }
        }
    };
    for (CQLShape* s = layer->fFirstShape; s; s = s->fNext)
        consider(s);
    while (!pending.empty()) {
        CQLShape* shape = pending.front();
        pending.pop_front();
        // Links can lead to shapes on other layers, and those are not selected here.
        if (shape->GetSurfaceManager() == layer)
            consider(shape);
    }
}

bool Layer::CountLinksWithinSelection(Layer* layer)
{
    if (!layer)
        return false;
    for (uint64_t i = layer->fSelection.GetCount(); i > 0; --i) {
        CQLShape* shape = layer->fSelection[i - 1];
        if (!shape)
            continue;
        const long n = shape->GetNumShapePoints();
        if (n < 0)
            return true;
        const long linked = CountPointsLinkedTo(shape, LinkedToSelected);
        // PointLinkedTo leaves out the shape itself, so linked counts the points joined to other
        // selected shapes. A rectangle type needs two of them here, against one in
        // FollowsSelection.
        if (IsRectangleType(shape->fShapeType) ? linked > 1 : linked * 2 > n)
            return true;
    }
    return false;
}

// --- Duplicate

void CalcDuplicateOffset(ShapeArray* shapes, CoordRect* extentsOut, CoordRect* offsetRangeOut,
    bool single, CQLShape* shape, StdFrame* frame)
{
    if (!shapes || shapes->GetCount() == 0) {
        if (offsetRangeOut)
            *offsetRangeOut = CoordRect();
        return;
    }
    CQLShape* first = single && shape ? shape : (*shapes)[0];
    CoordRect extents = InsetCoordRect(first->GetExtents(), -GetEndMarksExtent(first->fPenModel));
    if (!single) {
        for (uint64_t i = 1; i < shapes->GetCount(); ++i) {
            CQLShape* s = (*shapes)[i];
            if (!s || (s->fFlags & CQLShape::kSkipFlag))
                continue;
            const CoordRect e = s->IsDimension()
                ? s->GetExtents()
                : InsetCoordRect(s->GetExtents(), GetEndMarksExtent(s->fPenModel));
            extents.Union(e);
        }
    }
    if (extentsOut)
        *extentsOut = extents;
    if (!offsetRangeOut)
        return;
    // Each side of the range is the distance from the extents to the same side of the view. With a
    // view from 0 to 100 and extents from 20 to 50, left is -20 and right is 50, so horizontal
    // offsets between them keep a copy in view. Extents wider than the view give a left above the
    // right: 0 to 150 gives 0 and -50.
    CoordRect view;
    CDocument* document = frame ? frame->GetDocument() : nullptr;
    if (Layer* active = document ? document->GetActiveLayer() : nullptr)
        view = active->SurfaceToModelRect(frame->GetViewBounds());
    *offsetRangeOut = CoordRect(view.top - extents.top, view.left - extents.left,
        view.bottom - extents.bottom, view.right - extents.right);
}
