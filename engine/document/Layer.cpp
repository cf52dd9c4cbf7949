/*
 * Keeps a layer's shapes in a linked list from back to front, together with its selection, scale
 * and snap grid. Questions that depend on the document or its frame are passed on, with a default
 * answer when either is absent. Linking and unlinking advance fShapeGeneration, so the shape index
 * is rebuilt on its next use, while the optional spatial index is updated, given pending shapes or
 * dropped. Observers of extents and pen changes keep these indexes current. The selection is an
 * ordered array with a count per shape beside it, and both must change together.
 */
#include "engine/document/Layer.h"

#include "engine/core/CQLPNotificationCenter.h"
#include "engine/dimensions/Units.h"
#include "engine/document/CDocument.h"
#include "engine/document/DocumentNotifications.h"
#include "engine/document/LayerShapeIndex.h"
#include "engine/document/LayerSpatialIndex.h"
#include "engine/document/StdFrame.h"
#include "engine/document/ValueShapeQueries.h"
#include "engine/geometry/GridDivisions.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/GridSnap.h"
#include "engine/shapes/LineEnds.h"
#include "engine/shapes/PenExtents.h"

#include <algorithm>
#include <cstring>

namespace {

// The kind marker of a grid list after which snap indexes count from 1.
constexpr int64_t kSnapListShiftedMarker = 128;

// Shapes that recompute their own extents when they join a layer.
bool RecalculatesOwnExtents(int32_t type)
{
    return type == 1 || type == 3 || type == 4 || (type >= 65 && type <= 70) || type == 72
        || (type >= 100 && type <= 102);
}

constexpr int32_t kBitmapTypeId = 48;

// Counts the extent changes of shapes that do not name their layer: each makes every index
// stale.
uint64_t gLooseExtentsGeneration = 0;

// The layers that keep a spatial index; each follows every extents change. Never destroyed:
// layers may outlive the other statics.
std::vector<Layer*>& gIndexedLayers = *new std::vector<Layer*>;
// Switching this off drops no index. Those already built go on following changes, so they can
// answer again once it is switched back on.
bool gUseSpatialIndexes = true;

// Marks the index of the layer of a shape whose extents changed as stale.
class ExtentsObserver : public CQLPObserver {
public:
    void ProcessNotification(const char*, void* object, NotificationUserInfo*) override
    {
        auto* shape = static_cast<CQLShape*>(object);
        // A shape without a layer as its surface manager could belong to any list, so the shared
        // counter is advanced and each layer's shape index becomes stale.
        if (auto* layer = shape ? dynamic_cast<Layer*>(shape->GetSurfaceManager()) : nullptr)
            layer->MarkShapeIndexStale();
        else
            ++gLooseExtentsGeneration;
        // A shape can be linked into a layer that it does not name, as AddShape with attach false
        // does, so each layer with a spatial index is told.
        if (shape) {
            for (Layer* layer : gIndexedLayers)
                layer->FollowShapeExtents(shape);
        }
    }
};

// Has the spatial indexes read a shape's pen again.
class PenObserver : public CQLPObserver {
public:
    void ProcessNotification(const char*, void* object, NotificationUserInfo*) override
    {
        if (auto* shape = static_cast<CQLShape*>(object)) {
            for (Layer* layer : gIndexedLayers)
                layer->FollowShapeExtents(shape);
        }
    }
};

// Never destroyed: they outlive every layer and the notification centre.
ExtentsObserver* gExtentsObserver = nullptr;
PenObserver* gPenObserver = nullptr;

void ObserveExtents()
{
    // Registration happens once, when the first index is needed; a second one would handle each
    // change twice.
    if (gExtentsObserver)
        return;
    gExtentsObserver = new ExtentsObserver;
    CQLPNotificationCenter::GetInstance()->AddObserver(
        gExtentsObserver, "ShapeExtentsDidChange", nullptr);
    // The end marks widen what the spatial index keeps of a shape.
    gPenObserver = new PenObserver;
    for (const char* name : {"PenModelDidChange", "PenWidthDidChange", "PenEndCap1DidChange",
             "PenEndCap2DidChange", "PenEndCap1RatioDidChange", "PenEndCap2RatioDidChange"})
        CQLPNotificationCenter::GetInstance()->AddObserver(gPenObserver, name, nullptr);
}

// The value shapes attached to a shape follow it, and it them.
bool IsAreaValue(CQLShape* s)
{
    return s && s->fShapeType == kAreaValueTypeId;
}
bool IsPerimeterValue(CQLShape* s)
{
    return s && s->fShapeType == kPerimeterValueTypeId;
}

} // namespace

Layer::Layer() = default;

Layer::~Layer()
{
    // Also takes the layer out of gIndexedLayers. Otherwise the observers would call through a
    // pointer to a destroyed layer.
    DropSpatialIndex();
}

void Layer::PostNotification(const char* name)
{
    CQLPNotificationCenter::GetInstance()->PostNotification(name, this, nullptr);
}

StdFrame* Layer::GetFrame() const
{
    return fDocument ? fDocument->GetFrame() : nullptr;
}

// --- Surface manager and globals

float Layer::GetZoom()
{
    StdFrame* frame = GetFrame();
    return frame ? frame->GetZoom() : 1.0f;
}

float Layer::UnitRatioValue() const
{
    return float(fUnitRatio.fN) / float(fUnitRatio.fD);
}

float Layer::GetScale()
{
    return GetZoom() * UnitRatioValue();
}

float Layer::GetDrawingScale()
{
    // The unit ratio, unless a subclass answers a scale of its own: then that over the zoom.
    const float own = UnitRatioValue();
    const float zoom = GetZoom();
    const float scale = GetScale();
    // In the base class both sides multiply the same two floats, so the exact comparison holds and
    // the ratio is returned without a rounding division. With zoom 2 and ratio 1/4, a scale of 0.5
    // answers 0.25; a subclass scale of 3 answers 1.5.
    if (scale == zoom * own || zoom == 0)
        return own;
    return scale / zoom;
}

uint16_t Layer::GetUnits()
{
    return fDocument ? fDocument->GetUnits() : 0;
}

int Layer::GetAngleUnits()
{
    return fDocument ? fDocument->GetAngleUnits() : 0;
}

int Layer::GetAnglePlaces()
{
    return fDocument ? fDocument->GetAnglePlaces() : 0;
}

CoordRect Layer::GetTransform()
{
    StdFrame* frame = GetFrame();
    return frame ? frame->GetVisibleRectInLayerUnits() : CoordRect();
}

void Layer::InvalidateRect(const CRect& r)
{
    if (StdFrame* frame = GetFrame())
        frame->InvalidateRect(r);
}

void Layer::InvalidateSelectionRect(const CRect& r)
{
    if (StdFrame* frame = GetFrame())
        frame->InvalidateSelectionRect(r);
}

bool Layer::IsTextHidden()
{
    return fTextHidden != 0;
}

bool Layer::IsHideClippedTextBounds()
{
    return fDocument && fDocument->IsHideClippedTextBounds();
}

TDynamicArray<CGenericPattern*>* Layer::GetPatternList()
{
    // Without a document callers still get a list to read, unlike the colour and bitmap lists,
    // which are null then.
    return fDocument ? fDocument->GetPatternList() : &fNoPatterns;
}

std::vector<ColorInfo>* Layer::GetColorList()
{
    return fDocument ? &fDocument->fColors : nullptr;
}

CRetainCollection* Layer::GetBitmapList()
{
    return fDocument ? fDocument->GetBitmapList() : nullptr;
}

BitmapListElem* Layer::FindBitmapElem(uint32_t id)
{
    CRetainCollection* list = GetBitmapList();
    return list ? list->Get(id) : nullptr;
}

bool Layer::PutBitmapElem(uint32_t* id, BitmapListElem* element)
{
    CRetainCollection* list = GetBitmapList();
    if (!list || !id)
        return false;
    BitmapListElem* held = list->Get(*id);
    // An id already taken by another element is not overwritten: the element is added under a new
    // id, which is written back. Callers must therefore read *id again afterwards.
    if (held && held != element)
        *id = list->Add(element);
    else
        list->Set(*id, element);
    return true;
}

BitmapListElem* Layer::TakeBitmapElem(uint32_t id)
{
    CRetainCollection* list = GetBitmapList();
    return list ? list->Remove(id) : nullptr;
}

bool Layer::IsHideMetricUnits()
{
    return fDocument && fDocument->fAttributes.fHideMetricUnits == 1;
}

double Layer::GetUnitConversion(int)
{
    if (!fDocument)
        return 1.0;
    const uint16_t units = fDocument->GetUnits();
    UnitConversionMemo& m = fUnitConversionMemo;
    // The stored value is compared with all it was computed from, so code that assigns fScale or
    // fUnitRatio directly need not clear it. A remembered scale with a zero denominator never
    // counts as a match.
    if (m.units != units || m.scale.fN != fScale.fN || m.scale.fD != fScale.fD
        || m.unitRatio.fN != fUnitRatio.fN || m.unitRatio.fD != fUnitRatio.fD || m.scale.fD == 0) {
        m.value = ComputeUnitConversion(units, ComputeUnitScale(), false, false, false);
        m.units = units;
        m.scale = fScale;
        m.unitRatio = fUnitRatio;
    }
    return m.value;
}

LongRatio Layer::GetActiveLayerScale()
{
    Layer* active = fDocument ? fDocument->GetActiveLayer() : nullptr;
    return active ? active->fScale : LongRatio {1, 1};
}

LongRatio Layer::GetActiveLayerUnitRatio()
{
    Layer* active = fDocument ? fDocument->GetActiveLayer() : nullptr;
    return active ? active->fUnitRatio : LongRatio {1, 1};
}

bool Layer::GetZoomLineWeights()
{
    StdFrame* frame = GetFrame();
    return frame && frame->GetZoomLineWeights();
}

bool Layer::GetDrawFlag()
{
    StdFrame* frame = GetFrame();
    // Drawing counts as on without a frame, whereas the neighbouring switches answer false then.
    return !frame || frame->GetDrawFlag();
}

bool Layer::GetHideLineStyles()
{
    StdFrame* frame = GetFrame();
    return frame && frame->GetHideLineStyles();
}

// --- Identity

void Layer::SetDocument(CDocument* document)
{
    if (document == fDocument)
        return;
    fDocument = document;
    // The ratio depends on the document's units and the frame's resolution, so it is worked out
    // again for the new document. With a null document the old ratio stays.
    RecomputeUnitRatio();
}

void Layer::SetName(const std::string& name)
{
    if (name == fName)
        return;
    fName = name;
    PostNotification(kLayerDidChangeName);
}

void Layer::SetActiveMark(bool active)
{
    // Only the layer's own mark changes here: nothing is posted and the document is not told.
    fFlags = active ? uint16_t(fFlags | kActiveFlag) : uint16_t(fFlags & ~kActiveFlag);
}

// --- Scale and snap

int32_t Layer::GetScaleIndex(bool includeCustom)
{
    if (!fDocument)
        return 0;
    const CScaleTable* table = fDocument->GetScaleTable();
    if (includeCustom)
        return table->FindScale(fScale, false);
    return FindScaleIndex(table->GetList(), fScale, nullptr, false);
}

namespace {

// The unit ratio a scale takes in a document, false when the scale is refused.
bool UnitRatioFor(const Layer& layer, LongRatio scale, LongRatio* out)
{
    if (!IsValidLongRatio(scale))
        return false;
    CDocument* document = layer.GetDocument();
    // No document means no units to compute with: a valid scale is accepted with the present
    // ratio, and SetDocument computes the right one later.
    if (!document) {
        *out = layer.fUnitRatio;
        return true;
    }
    const uint16_t units = document->GetUnits();
    StdFrame* frame = document->GetFrame();
    // Without a frame yet, the resolution the frame will take: the launch-time one.
    const int16_t resolution = frame ? frame->GetUnitResolution() : GetUnitResolution(units, false);
    return ComputeScaleUnitRatio(scale, resolution, units, out);
}

} // namespace

bool Layer::SetScale(LongRatio scale)
{
    // The validity test keeps an invalid scale that equals the present one from being reported as
    // a success; it goes on and is refused below.
    if (LongRatiosEqual(fScale, scale) && IsValidLongRatio(scale))
        return true;
    return SetScaleAndNotify(scale);
}

bool Layer::SetScaleAndNotify(LongRatio scale)
{
    // Computed into a local first, so a refused scale leaves both fields untouched. Observers of
    // the notification find the scale and the ratio already matching.
    LongRatio unitRatio {1, 1};
    if (!UnitRatioFor(*this, scale, &unitRatio))
        return false;
    fScale = scale;
    fUnitRatio = unitRatio;
    PostNotification(kLayerDidChangeScale);
    return true;
}

void Layer::RecomputeUnitRatio()
{
    if (!fDocument)
        return;
    LongRatio unitRatio {1, 1};
    // A ratio that cannot be expressed keeps the previous one.
    if (UnitRatioFor(*this, fScale, &unitRatio))
        fUnitRatio = unitRatio;
}

LongRatio Layer::ComputeUnitScale() const
{
    return ::ComputeUnitScale(fUnitRatio, fScale, fDocument ? fDocument->GetUnits() : uint16_t(0));
}

void Layer::SetSnapIndex(int16_t index)
{
    fSnapIndex = index;
    UpdateSnapGrid();
}

// Hands the frame the step that fSnapIndex selects among the grid divisions for the present units
// and scale. Without divisions the frame keeps its old step, but the notification is still posted.
void Layer::UpdateSnapGrid()
{
    StdFrame* frame = GetFrame();
    if (!frame)
        return;
    GridDivisions divisions {};
    const double screen = GetLaunchScreenValues().ScreenResolution;
    BuildGridDivisions(divisions, int16_t(fDocument->GetUnits()), fScale, -2, 1,
        float(CDocument::GetDefResolution(fDocument)), 0.7f, float(1.01 * screen));
    if (divisions.fCount > 0) {
        int64_t index = fSnapIndex;
        // With the marker set, index 2 reads level 3. A negative index stays negative and so
        // selects no level.
        if (divisions.fMajorIndex == kSnapListShiftedMarker && index >= 0)
            ++index;
        // An index outside the levels leaves the step at 0/1.
        LongRatio step {0, 1};
        if (index >= 0 && index < divisions.fCount)
            step = divisions.fLevelRatio[index];
        // Set with a zero origin first, because the snap step and origin read back below are the
        // frame's own results for this step.
        frame->SetUnitRatio(step, CoordPoint());
        SnapGridRecord grid;
        grid.fGrid.fNumerator = frame->GetSnapStep().fN;
        grid.fGrid.fDenominator = frame->GetSnapStep().fD;
        grid.fOrigin = frame->GetSnapOrigin();
        const CoordPoint origin = frame->GetRulerOrigin();
        CoordPoint snapped = origin;
        SnapPointToGrid(&snapped, grid);
        // Moves the grid so that the ruler origin lies on it. If an origin of 9 snaps to 8, the
        // offset is 1, and the grid point at 8 moves to 9.
        frame->SetUnitRatio(step, origin - snapped);
    }
    PostNotification(kLayerSnapDidChange);
}

// --- Shape list

const LayerShapeIndex& Layer::GetShapeIndex()
{
    // Must come before the index is built, or an extents change after the first build would go
    // unnoticed.
    ObserveExtents();
    if (!fShapeIndex)
        fShapeIndex = std::make_unique<LayerShapeIndex>();
    // Either counter having moved makes the index stale: the first for this layer, the second for
    // shapes that name no layer. The rebuild happens in place, so a reference returned earlier
    // shows the new contents.
    if (fIndexGeneration != fShapeGeneration || fIndexLooseGeneration != gLooseExtentsGeneration) {
        fShapeIndex->Build(fFirstShape);
        fIndexGeneration = fShapeGeneration;
        fIndexLooseGeneration = gLooseExtentsGeneration;
    }
    return *fShapeIndex;
}

// For changes to the list too wide to follow shape by shape, such as moving whole runs between
// layers. Single shapes go through NoteLinked and NoteUnlinked, which keep the spatial index.
void Layer::ShapesDidChange()
{
    ++fShapeGeneration;
    DropSpatialIndex();
}

void Layer::NoteLinked(CQLShape* shape)
{
    ++fShapeGeneration;
    // Insertion waits until the next query, so neighbours added one after another can go in as a
    // single run.
    if (fSpatialIndex)
        fSpatialPending.insert(shape);
}

void Layer::NoteUnlinked(CQLShape* shape)
{
    ++fShapeGeneration;
    if (fSpatialIndex) {
        // A shape left pending after it is unlinked would have no neighbours and not be an end of
        // the list, and the next flush would drop the whole index over it.
        fSpatialPending.erase(shape);
        fSpatialIndex->Remove(shape);
    }
}

// Index, pending shapes and the entry in gIndexedLayers go together. fSpatialRequests is kept, so
// a layer that has had an index builds the next one at the first query.
void Layer::DropSpatialIndex()
{
    if (!fSpatialIndex)
        return;
    fSpatialIndex.reset();
    fSpatialPending.clear();
    gIndexedLayers.erase(
        std::remove(gIndexedLayers.begin(), gIndexedLayers.end(), this), gIndexedLayers.end());
}

// Needs an existing index. Brings the pending shapes into it, or drops it and answers false when
// their places cannot be worked out.
bool Layer::FlushSpatialIndex()
{
    LayerSpatialIndex& index = *fSpatialIndex;
    for (CQLShape* shape : fSpatialPending) {
        // An earlier run may have included this shape already. With A and D held and B and C
        // pending in the list A B C D, the run B to C goes in at the first of the two and the
        // second is skipped.
        if (index.Contains(shape))
            continue;
        // The run of shapes not yet held around this one, bounded by held shapes or the ends
        // of the list.
        CQLShape* first = shape;
        while (first->fPrev && !index.Contains(first->fPrev))
            first = first->fPrev;
        CQLShape* last = shape;
        while (last->fNext && !index.Contains(last->fNext))
            last = last->fNext;
        // A run that stops without a neighbour must stop at an end of this layer's list; otherwise
        // the shape is not properly linked here.
        if ((!first->fPrev && first != fFirstShape) || (!last->fNext && last != fLastShape)
            || !index.InsertRun(first, last)) {
            // This clears the set being walked and frees the index, so the loop must not go on.
            DropSpatialIndex();
            return false;
        }
    }
    fSpatialPending.clear();
    return true;
}

void Layer::UseSpatialIndexes(bool use)
{
    gUseSpatialIndexes = use;
}

// Answers only from an index that already exists and never builds one. On false the caller has to
// find the order another way.
bool Layer::GetListOrder(const CQLShape* shape, uint64_t* order)
{
    return gUseSpatialIndexes && fSpatialIndex && FlushSpatialIndex()
        && fSpatialIndex->GetOrder(shape, order);
}

bool Layer::SortInListOrder(std::vector<CQLShape*>* shapes, bool frontToBack)
{
    if (!gUseSpatialIndexes || !fSpatialIndex || !FlushSpatialIndex())
        return false;
    fSpatialIndex->SortInListOrder(shapes, frontToBack);
    return true;
}

void Layer::FollowShapeExtents(CQLShape* shape)
{
    if (fSpatialIndex)
        fSpatialIndex->Update(shape);
}

bool Layer::CollectShapesMeeting(const CoordRect& r, bool frontToBack, std::vector<CQLShape*>* out)
{
    // Cleared before anything can fail, so on false the caller gets an empty list rather than old
    // results.
    out->clear();
    if (!ReadySpatialIndex(r))
        return false;
    fSpatialIndex->Collect(r, frontToBack, out);
    return true;
}

Layer::IndexWalk Layer::VisitShapesMeeting(const CoordRect& r, bool frontToBack,
    const std::function<bool(CQLShape*)>& visit, const CQLShape* startAt)
{
    // A visit inside a visit finds the index as the outer one left it.
    if (fSpatialVisits == 0 && !ReadySpatialIndex(r))
        return IndexWalk::kUnanswered;
    if (!fSpatialIndex)
        return IndexWalk::kUnanswered;
    // While the count is above zero, nested visits skip the preparation step, which could flush or
    // rebuild the index that the outer walk is reading.
    ++fSpatialVisits;
    const bool finished = fSpatialIndex->Visit(r, frontToBack, visit, startAt);
    --fSpatialVisits;
    return finished ? IndexWalk::kFinished : IndexWalk::kStopped;
}

bool Layer::CollectValuesMeeting(const CoordRect& r, std::vector<CQLShape*>* out)
{
    out->clear();
    // Uses an index only if there is one; these calls do not count towards building it.
    if (!gUseSpatialIndexes || !fSpatialIndex || !FlushSpatialIndex())
        return false;
    fSpatialIndex->CollectValues(r, out);
    return true;
}

bool Layer::ReadySpatialIndex(const CoordRect& r)
{
    if (!gUseSpatialIndexes)
        return false;
    // After a failed flush the query goes on to build a fresh index from the list below.
    if (fSpatialIndex && !FlushSpatialIndex())
        DropSpatialIndex();
    if (!fSpatialIndex) {
        // A single walk costs no more than building the index: build it once asked again.
        if (++fSpatialRequests < 2)
            return false;
        ObserveExtents();
        fSpatialIndex = std::make_unique<LayerSpatialIndex>();
        fSpatialIndex->Build(fFirstShape);
        // An index that did not take in every shape would silently leave some out of its answers,
        // so it is discarded and the caller walks the list.
        if (fSpatialIndex->GetCount() != CountShapes(this)) {
            fSpatialIndex.reset();
            return false;
        }
        gIndexedLayers.push_back(this);
    }
    // A search that would answer every shape: the caller walks the list.
    return !fSpatialIndex->Covers(r);
}

// Only sets the outer links of the run and the ends of the list; the links inside must already be
// right. Index bookkeeping is left to the caller, through NoteLinked or ShapesDidChange.
void Layer::LinkRun(CQLShape* first, CQLShape* last, CQLShape* prev, CQLShape* next)
{
    first->fPrev = prev;
    last->fNext = next;
    if (prev)
        prev->fNext = first;
    else
        fFirstShape = first;
    if (next)
        next->fPrev = last;
    else
        fLastShape = last;
}

void Layer::UnlinkRun(CQLShape* first, CQLShape* last)
{
    CQLShape* prev = first->fPrev;
    CQLShape* next = last->fNext;
    // Without a previous shape the head moves only if this run really is the head. A shape already
    // out of the list has no neighbours and is neither end, so unlinking it again leaves the list
    // alone.
    if (prev)
        prev->fNext = next;
    else if (fFirstShape == first)
        fFirstShape = next;
    if (next)
        next->fPrev = prev;
    else if (fLastShape == last)
        fLastShape = prev;
    // The outer links are cleared but those inside stay, so the run can still be walked from first
    // to last.
    first->fPrev = nullptr;
    last->fNext = nullptr;
}

void Layer::LinkFirst(CQLShape* shape)
{
    LinkRun(shape, shape, nullptr, fFirstShape);
    NoteLinked(shape);
}

void Layer::LinkLast(CQLShape* shape)
{
    LinkRun(shape, shape, fLastShape, nullptr);
    NoteLinked(shape);
}

void Layer::Unlink(CQLShape* shape)
{
    NoteUnlinked(shape);
    UnlinkRun(shape, shape);
}

void Layer::LinkBefore(CQLShape* shape, CQLShape* reference)
{
    if (!shape)
        return;
    // With nothing to go behind, the shape becomes the frontmost.
    if (!reference) {
        LinkLast(shape);
        return;
    }
    LinkRun(shape, shape, reference->fPrev, reference);
    NoteLinked(shape);
}

void Layer::LinkAfter(CQLShape* shape, CQLShape* reference)
{
    if (!shape)
        return;
    // With nothing to go in front of, the shape becomes the rearmost, the opposite end from
    // LinkBefore.
    if (!reference) {
        LinkFirst(shape);
        return;
    }
    LinkRun(shape, shape, reference, reference->fNext);
    NoteLinked(shape);
}

void Layer::LinkByMode(CQLShape* shape, CQLShape* reference, int mode)
{
    // AddShape passes its whole flag word, so only the low two bits choose the place.
    switch (mode & 3) {
    case kAddAtBack:
        LinkFirst(shape);
        break;
    case kAddInFront:
        LinkLast(shape);
        break;
    case kAddBehind:
        LinkBefore(shape, reference);
        break;
    default:
        LinkAfter(shape, reference);
        break;
    }
}

void Layer::AddShape(CQLShape* shape, CQLShape* reference, int flags, bool attach)
{
    if (!shape)
        return;
    if (flags & kAddResetDatum)
        shape->SetDatumKind(0);
    // A joining shape is unlocked whatever its state was. RelinkShape passes over locked shapes,
    // so a locked one could not be removed again.
    shape->SetLocked(false);
    if (attach)
        shape->SetSurfaceManager(this);
    PenModel& pen = shape->fPenModel;
    // A closed outline has no ends to carry caps.
    if (pen.HasEndCap2() && shape->IsClosed())
        pen.SetEndCaps(0, 0);
    if (!shape->fPrev && !shape->fNext && !shape->IsContainer()) {
        const int32_t type = shape->fShapeType;
        if (RecalculatesOwnExtents(type)) {
            shape->RecalcExtents();
        } else if (type == kBitmapTypeId) {
            shape->SetExtents(shape->ComputeExtents());
        } else {
            CoordRect grown;
            // Grows the extents the shape came with by its pen, so they should arrive as bare
            // geometry; extents that already include the pen would grow twice.
            InflateRectForPen(&grown, pen, shape->GetExtents(), GetDrawingScale());
            shape->SetExtents(grown);
        }
    }
    // The old selection goes before the new shape is linked and selected, so the new one is not
    // deselected with it.
    if (!(flags & kAddKeepSelection))
        DeselectAll();
    LinkByMode(shape, reference, flags);
    if ((flags & kAddSelect) && !shape->GetOwner())
        SelectShape(shape, false);
    if ((flags & 0x30) == kAddInvalidate)
        InvalidateShape(shape);
    PostNotification(kObjectCountDidChange);
}

void Layer::AppendShape(CQLShape* shape)
{
    if (!shape)
        return;
    LinkLast(shape);
    // A shape that arrives with its selected flag set is not yet in fSelection; this brings the
    // two into agreement.
    if (shape->IsSelected())
        SelectShape(shape, false);
    shape->SetSurfaceManager(this);
    PostNotification(kObjectCountDidChange);
}

void Layer::MoveShape(CQLShape* shape, CQLShape* reference, int mode)
{
    // A shape placed beside itself would be linked to itself once unlinked.
    if (!shape || shape == reference)
        return;
    // Unlinking first lets the neighbours of the reference close up before they are read. The
    // selection is untouched.
    Unlink(shape);
    LinkByMode(shape, reference, mode);
}

void Layer::UnlinkShape(CQLShape* shape)
{
    if (!shape)
        return;
    // Only the selection list is changed; the shape keeps its own selected flag, and nothing is
    // posted.
    RemoveFromSelection(shape);
    Unlink(shape);
}

// Works both ways: with a position map it puts the shape back, with null it takes the shape out.
// Locked shapes are refused together with their members, the same rule as in RecordPositions and
// CollectRemovable.
bool Layer::RelinkShape(CQLShape* shape, ShapePositionMap* positions, bool recurse)
{
    if (!shape || shape->IsLocked())
        return false;
    if (positions) {
        auto it = positions->find(shape);
        if (it == positions->end()) {
            // Nowhere recorded: in front of all rather than over the list.
            LinkLast(shape);
        } else {
            const ShapePositions where = it->second;
            // Recorded neighbours may themselves still be out. If B and C left A B C D, B goes
            // back between A and C, then C between B and D, and the chain is whole again; C first
            // works as well. The rest of the list must be as the removal left it.
            LinkRun(shape, shape, where.fPrev, where.fNext);
            NoteLinked(shape);
        }
    } else {
        RemoveFromSelection(shape);
        Unlink(shape);
    }
    if (!shape->GetOwner())
        shape->Invalidate();
    // Members have places of their own in the layer's list, so each is moved separately.
    if (recurse && shape->IsContainer()) {
        const long n = shape->GetShapeCount();
        for (long i = 0; i < n; ++i)
            RelinkShape(shape->GetShape(i), positions, recurse);
    }
    return true;
}

void Layer::RecordPositions(CQLShape* shape, ShapePositionMap* positions, bool recurse)
{
    if (!shape || !positions || shape->IsLocked())
        return;
    (*positions)[shape] = ShapePositions {shape->fPrev, shape->fNext};
    if (recurse && shape->IsContainer()) {
        const long n = shape->GetShapeCount();
        for (long i = 0; i < n; ++i)
            RecordPositions(shape->GetShape(i), positions, recurse);
    }
}

namespace {

// The shapes a removal takes out of the selection: those that are not locked and, with
// recurse, the members of such containers.
void CollectRemovable(CQLShape* shape, bool recurse, ShapeArray& out)
{
    if (!shape || shape->IsLocked())
        return;
    out.Append(shape);
    if (recurse && shape->IsContainer()) {
        const long n = shape->GetShapeCount();
        for (long i = 0; i < n; ++i)
            CollectRemovable(shape->GetShape(i), recurse, out);
    }
}

} // namespace

void Layer::RemoveShape(CQLShape* shape, ShapePositionMap* positions, bool recurse)
{
    if (!shape)
        return;
    // Has to precede the unlinking, which clears the links recorded here.
    RecordPositions(shape, positions, recurse);
    // One pass over the selection for the shape and all its members.
    ShapeArray leaving;
    CollectRemovable(shape, recurse, leaving);
    RemoveFromSelection(leaving, nullptr);
    if (RelinkShape(shape, nullptr, recurse))
        PostNotification(kObjectCountDidChange);
}

void Layer::RemoveShapes(ShapeArray* shapes, ShapePositionMap* positions, bool recurse)
{
    if (!shapes)
        return;
    // Every position is recorded before anything moves, so that putting the shapes back in
    // any order restores the list.
    for (CQLShape* shape : *shapes)
        RecordPositions(shape, positions, recurse);
    ShapeArray leaving;
    for (CQLShape* shape : *shapes)
        CollectRemovable(shape, recurse, leaving);
    RemoveFromSelection(leaving, nullptr);
    bool removed = false;
    // RelinkShape stands first so that it runs for each shape; with removed first, the || would
    // skip the rest after one success.
    for (CQLShape* shape : *shapes)
        removed = RelinkShape(shape, nullptr, recurse) || removed;
    if (removed)
        PostNotification(kObjectCountDidChange);
}

void Layer::InsertShape(CQLShape* shape, ShapePositionMap* positions, bool recurse)
{
    if (!shape)
        return;
    // The map must not be null here, since RelinkShape takes null as a request to remove.
    RelinkShape(shape, positions, recurse);
    PostNotification(kObjectCountDidChange);
}

void Layer::InsertShapes(ShapeArray* shapes, ShapePositionMap* positions, bool recurse)
{
    if (!shapes || shapes->GetCount() == 0)
        return;
    for (CQLShape* shape : *shapes)
        RelinkShape(shape, positions, recurse);
    PostNotification(kObjectCountDidChange);
}

namespace {

// Calls move(source, first, last) for each listed layer but into that holds shapes, once both
// layers are marked changed; true when it called it at all.
template <class Move>
bool MoveEachLayersRun(Layer* into, const std::vector<Layer*>& layers, const Move& move)
{
    bool moved = false;
    for (Layer* source : layers) {
        if (!source || source == into || !source->fFirstShape)
            continue;
        CQLShape* first = source->fFirstShape;
        CQLShape* last = source->fLastShape;
        // Both lists are about to change in bulk, so neither layer may go on using an index built
        // before.
        into->ShapesDidChange();
        source->ShapesDidChange();
        move(source, first, last);
        moved = true;
    }
    return moved;
}

} // namespace

void Layer::MergeShapesFromLayers(const std::vector<Layer*>& layers)
{
    const auto link = [this](Layer*, CQLShape* first, CQLShape* last) {
        // The source layer keeps its fFirstShape and fLastShape. With X Y here and A B in the
        // source, the list becomes X Y A B while the source still names A and B, which is how
        // ReturnMergedShapes finds the run. Those end shapes must not change in between.
        LinkRun(first, last, fLastShape, nullptr);
        for (CQLShape* s = first; s; s = s == last ? nullptr : s->fNext)
            s->SetSurfaceManager(this);
    };
    if (MoveEachLayersRun(this, layers, link))
        PostNotification(kObjectCountDidChange);
}

void Layer::ReturnMergedShapes(const std::vector<Layer*>& layers)
{
    const auto unlink = [this](Layer* source, CQLShape* first, CQLShape* last) {
        UnlinkRun(first, last);
        // UnlinkRun has cleared the link after last, so this walk ends there without a test.
        for (CQLShape* s = first; s; s = s->fNext)
            s->SetSurfaceManager(source);
    };
    if (MoveEachLayersRun(this, layers, unlink))
        PostNotification(kObjectCountDidChange);
}

// --- Selection

void Layer::AppendToSelection(CQLShape* shape)
{
    // Array and counts are changed as a pair. The array keeps the order of selection, and the
    // counts tell whether a shape is in it without a search.
    fSelection.Append(shape);
    fSelectionCounts.Add(shape);
}

bool Layer::RemoveFromSelection(CQLShape* shape)
{
    if (!fSelectionCounts.Contains(shape))
        return false;
    CQLShape** begin = fSelection.begin();
    const uint64_t count = fSelection.GetCount();
    // Takes out the first occurrence only and keeps the order: removing B from A B C B leaves A C
    // B, with one B still counted.
    for (uint64_t i = 0; i < count; ++i) {
        if (begin[i] != shape)
            continue;
        std::memmove(static_cast<void*>(begin + i), begin + i + 1,
            size_t(count - i - 1) * sizeof(CQLShape*));
        fSelection.SetCount(count - 1);
        fSelectionCounts.Remove(shape);
        return true;
    }
    return false;
}

void Layer::RemoveFromSelection(
    const ShapeArray& shapes, const std::function<void(CQLShape*)>& removed)
{
    if (fSelectionCounts.Size() == 0 || shapes.GetCount() == 0)
        return;
    if (shapes.GetCount() == 1) {
        if (RemoveFromSelection(shapes[0]) && removed)
            removed(shapes[0]);
        return;
    }
    // How many occurrences of each shape to take out: one per listing, as far as there are.
    ShapeCountMap pending;
    for (CQLShape* shape : shapes) {
        // For B listed three times but selected twice, the test passes at 0 and 1 and fails at 2,
        // so two are taken out.
        if (fSelectionCounts.Count(shape) > pending.Count(shape))
            pending.Add(shape);
    }
    if (pending.Size() == 0)
        return;
    uint64_t kept = 0;
    const uint64_t count = fSelection.GetCount();
    for (uint64_t i = 0; i < count; ++i) {
        CQLShape* shape = fSelection[i];
        if (pending.Remove(shape)) {
            fSelectionCounts.Remove(shape);
            // Called while the array is being compacted, so the callback must not change the
            // selection.
            if (removed)
                removed(shape);
            continue;
        }
        // Kept shapes slide down over the removed ones in a single pass, in their old order.
        fSelection[kept++] = shape;
    }
    fSelection.SetCount(kept);
}

void Layer::ResetDuplicateOffset()
{
    if (StdFrame* frame = GetFrame())
        frame->ResetDuplicateOffset();
}

void Layer::InvalidateShape(CQLShape* shape)
{
    // The rectangle is converted by the layer the shape names, which need not be this one.
    auto* layer = dynamic_cast<Layer*>(shape->GetSurfaceManager());
    if (!layer)
        return;
    const CRect r = layer->ModelToSurfaceRect(shape->GetRedrawBounds());
    if (ShapeInvalidationBatch* batch = ShapeInvalidationBatch::Current())
        batch->Add(layer, r);
    else
        layer->InvalidateRect(r);
}

namespace {

// A count rather than a flag, so nested SelectionOnlyChange objects keep the state on until the
// last one is gone.
int gSelectionOnlyChanges = 0;

// Past this many shapes, a change of selection alone repaints the marks over the whole view
// at once rather than shape by shape.
constexpr uint64_t kManySelectionMarks = 512;

// r grown by d on every side, saturating at the ends of the int range.
CRect Grown(const CRect& r, int d)
{
    const auto by = [d](int32_t v, int sign) {
        return int32_t(std::clamp<int64_t>(int64_t(v) + sign * int64_t(d), INT32_MIN, INT32_MAX));
    };
    return CRect(by(r.top, -1), by(r.left, -1), by(r.bottom, 1), by(r.right, 1));
}

} // namespace

SelectionOnlyChange::SelectionOnlyChange()
{
    ++gSelectionOnlyChanges;
}

SelectionOnlyChange::~SelectionOnlyChange()
{
    --gSelectionOnlyChanges;
}

bool SelectionOnlyChange::Active()
{
    return gSelectionOnlyChanges > 0;
}

bool Layer::MarksWholeView(uint64_t count) const
{
    // 512 shapes are still repainted one by one, 513 at once. The frame is part of the test, so
    // callers may use it without a check when this is true.
    return SelectionOnlyChange::Active() && count > kManySelectionMarks && GetFrame();
}

void Layer::InvalidateSelectionChange(CQLShape* shape, bool wholeView)
{
    const bool marks = SelectionOnlyChange::Active() && !shape->DrawsSelectedState();
    // The caller repaints all marks in one call after its loop. Shapes that draw their selected
    // state themselves still need their own repaint and go on.
    if (marks && wholeView)
        return;
    auto* layer = dynamic_cast<Layer*>(shape->GetSurfaceManager());
    if (!layer)
        return;
    // Selection marks reach outside the redraw bounds, so the rectangle is grown by that reach.
    const CRect r = Grown(
        layer->ModelToSurfaceRect(shape->GetRedrawBounds()), CQLShape::kSelectionMarkReach);
    if (ShapeInvalidationBatch* batch = ShapeInvalidationBatch::Current())
        batch->Add(layer, r, marks);
    else if (marks)
        layer->InvalidateSelectionRect(r);
    else
        layer->InvalidateRect(r);
}

void Layer::UnhighlightSelection()
{
    StdFrame* frame = GetFrame();
    if (!frame)
        return;
    const bool whole = MarksWholeView(fSelection.GetCount());
    const CoordRect update = frame->GetViewBoundsInLayerUnits();
    ShapeInvalidationBatch batch;
    for (CQLShape* shape : fSelection) {
        if (!shape || shape->TestFlags(CQLShape::kMemberFlag) || shape->SelectsByExtents())
            continue;
        CoordRect e = InsetCoordRect(shape->GetExtents(), GetEndMarksExtent(shape->fPenModel));
        e.Normalize();
        // Shapes outside the visible part have nothing on screen to repaint.
        if (CoordRectsIntersect(e, update))
            InvalidateSelectionChange(shape, whole);
    }
    if (whole)
        frame->InvalidateSelection();
}

void Layer::SelectShape(CQLShape* shape, bool redraw)
{
    if (!shape)
        return;
    shape->SetSelected(true);
    // There is no check for a shape listed already: a second call lists it twice, and the counts
    // record both.
    AppendToSelection(shape);
    PostNotification(kLayerSelectionDidChange);
    if (redraw)
        InvalidateSelectionChange(shape);
}

void Layer::SelectShapes(ShapeArray* shapes, bool redraw)
{
    if (shapes) {
        // One repaint for the union of what the shapes cover.
        ShapeInvalidationBatch batch;
        const bool whole = redraw && MarksWholeView(shapes->GetCount());
        fSelection.Reserve(fSelection.GetCount() + shapes->GetCount());
        fSelectionCounts.Reserve(fSelectionCounts.Size() + shapes->GetCount());
        for (CQLShape* shape : *shapes) {
            if (!shape)
                continue;
            shape->SetSelected(true);
            AppendToSelection(shape);
            if (redraw)
                InvalidateSelectionChange(shape, whole);
        }
        // The frame exists here, because MarksWholeView is only true with one.
        if (whole)
            GetFrame()->InvalidateSelection();
    }
    PostNotification(kLayerSelectionDidChange);
}

void Layer::DeselectShape(CQLShape* shape, bool redraw)
{
    if (!shape)
        return;
    shape->SetSelected(false);
    RemoveFromSelection(shape);
    PostNotification(kLayerSelectionDidChange);
    ResetDuplicateOffset();
    if (redraw)
        InvalidateSelectionChange(shape);
}

void Layer::DeselectShapes(ShapeArray* shapes)
{
    if (shapes) {
        ShapeInvalidationBatch batch;
        for (CQLShape* shape : *shapes) {
            if (shape)
                shape->SetSelected(false);
        }
        // Repaints just the shapes that were really in the selection, once for each occurrence
        // taken out.
        RemoveFromSelection(*shapes, [this](CQLShape* shape) { InvalidateSelectionChange(shape); });
    }
    PostNotification(kLayerSelectionDidChange);
}

void Layer::DeselectAll()
{
    if (fSelection.GetCount() == 0)
        return;
    // Reads the selection to know what to repaint, so it must run before the array is emptied.
    UnhighlightSelection();
    for (CQLShape* shape : fSelection)
        shape->SetSelected(false);
    fSelection.SetCount(0);
    fSelectionCounts.Clear();
    PostNotification(kLayerSelectionDidChange);
    ResetDuplicateOffset();
}

namespace {

// The area or perimeter value attached to a measured shape (null without shape).
CQLShape* AttachedValue(CQLShape* shape, bool area)
{
    if (!shape)
        return nullptr;
    return area ? shape->GetAttachedArea() : shape->GetAttachedPerimeter();
}

void SelectAttachedValue(Layer& layer, CQLShape* shape, bool area, bool redraw)
{
    CQLShape* value = AttachedValue(shape, area);
    // The IsSelected test keeps the value from being listed twice. A value with an owner is never
    // selected on its own.
    if (value && !value->IsSelected() && !value->GetOwner()
        && ((QueryDimFlags(value) & 1) || shape->GetOwner()))
        layer.SelectShape(value, redraw);
}

void DeselectAttachedValue(Layer& layer, CQLShape* shape, bool area, bool redraw)
{
    CQLShape* value = AttachedValue(shape, area);
    if (value && value->IsSelected())
        layer.DeselectShape(value, redraw);
}

} // namespace

void Layer::SelectPerimeterShape(CQLShape* shape, bool redraw)
{
    SelectAttachedValue(*this, shape, false, redraw);
}

void Layer::SelectAreaShape(CQLShape* shape, bool redraw)
{
    SelectAttachedValue(*this, shape, true, redraw);
}

void Layer::DeselectPerimeterShape(CQLShape* shape, bool redraw)
{
    DeselectAttachedValue(*this, shape, false, redraw);
}

void Layer::DeselectAreaShape(CQLShape* shape, bool redraw)
{
    DeselectAttachedValue(*this, shape, true, redraw);
}

// Does not toggle the shape itself. It reads the shape's present flag and brings the measured
// shape and attached values into line, so the shape's own state has to be set first.
void Layer::ToggleShapeSelection(CQLShape* shape)
{
    if (!shape)
        return;
    if (IsAreaValue(shape) || IsPerimeterValue(shape)) {
        CQLShape* measured = QueryMeasuredShape(shape);
        if (!measured)
            return;
        const bool area = IsAreaValue(shape);
        // An area value deselected while its measured shape is selected takes that shape and the
        // perimeter value out too. The branch below does the reverse. When value and measured
        // shape already agree, nothing happens.
        if (!shape->IsSelected() && measured->IsSelected()) {
            DeselectShape(measured, true);
            if (area)
                DeselectPerimeterShape(measured, true);
            else
                DeselectAreaShape(measured, true);
        } else if (shape->IsSelected() && !measured->IsSelected()) {
            SelectShape(measured, true);
            if (area)
                SelectPerimeterShape(measured, true);
            else
                SelectAreaShape(measured, true);
        }
        return;
    }
    if (shape->IsSelected()) {
        SelectAreaShape(shape, true);
        SelectPerimeterShape(shape, true);
    } else {
        DeselectAreaShape(shape, true);
        DeselectPerimeterShape(shape, true);
    }
}

LongRatio GetLayerScale(Layer* layer)
{
    // No layer counts as a scale of 1 to 1.
    return layer ? layer->fScale : LongRatio {1, 1};
}
