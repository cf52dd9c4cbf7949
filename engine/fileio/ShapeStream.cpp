#include "engine/fileio/ShapeStream.h"

#include "engine/dimensions/CQLArea.h"
#include "engine/dimensions/CQLDimShape.h"
#include "engine/dimensions/CQLDimStr.h"
#include "engine/dimensions/CQLPerimeter.h"
#include "engine/document/CDocument.h"
#include "engine/document/Layer.h"
#include "engine/geometry/LException.h"
#include "engine/geometry/ShapeTypeIds.h"
#include "engine/shapes/CQLBitmap.h"
#include "engine/shapes/CQLGroupShape.h"
#include "engine/shapes/CQLLineShape.h"
#include "engine/shapes/CQLShape.h"
#include "engine/shapes/HashTable.h"
#include "engine/shapes/LinkedPoint.h"
#include "engine/shapes/ShapeIdentities.h"
#include "engine/stream/LStream.h"
#include "engine/stream/StreamRecordReader.h"

#include "engine/fileio/ShapeFactory.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int32_t kGroupTypeId = 51;
constexpr int32_t kMetaPolyTypeId = 53;
// The bitmap id written for a bitmap shape that shows no image of the list.
constexpr int32_t kNoBitmapId = -1;
// A property entry on the stream: key, form, data size, two values and the extra word.
constexpr int64_t kMinPropertyEntryBytes = 36;

uint64_t StoredBits(const void* p)
{
    return uint64_t(reinterpret_cast<uintptr_t>(p));
}

int64_t Remaining(LStream* stream)
{
    return int64_t(stream->GetLength()) - int64_t(stream->GetMarker());
}

// A count read from the stream that cannot fit in what is left of it is damage.
void CheckCount(LStream* stream, uint64_t count, int64_t minBytesEach)
{
    const int64_t left = Remaining(stream);
    if (left < 0 || count > uint64_t(left / minBytesEach))
        LException::Throw(kErrReadError);
}

CQLShape* Resolve(const HashTable& table, const void* stored)
{
    return table.FindShape(StoredBits(stored));
}

// A damaged stream can make a container its own member, directly or through others, or
// chain owners in a ring. The link that closes such a loop is dropped, so that every walk
// over groups and owners ends.
// The shapes given need hold only the containers and the shapes with an owner, in their
// order: no other shape can be part of a loop. The containers are noted in containers.
void BreakContainmentCycles(
    const std::vector<CQLShape*>& shapes, std::vector<CQLShape*>* containers)
{
    enum : uint8_t { kNew, kOpen, kDone };
    std::unordered_map<const CQLShape*, uint8_t> state;
    struct Frame {
        CQLShape* container;
        long next;
        long kept;
    };
    std::vector<Frame> stack;
    std::unordered_map<const CQLShape*, uint8_t> owners;
    std::vector<CQLShape*> path;
    // Member lists and owner links are repaired apart: neither walk reads what the other
    // changes, so one pass over the shapes does both.
    for (CQLShape* shape : shapes) {
        if (shape->IsContainer()) {
            if (containers)
                containers->push_back(shape);
            if (state.empty())
                state.reserve(shapes.size());
            if (state[shape] == kNew) {
                state[shape] = kOpen;
                stack.push_back({shape, 0, 0});
            }
        }
        while (!stack.empty()) {
            Frame& frame = stack.back();
            CQLShape* container = frame.container;
            if (frame.next < container->GetShapeCount()) {
                CQLShape* member = container->GetShape(frame.next++);
                uint8_t& seen = state[member];
                if (seen == kOpen)
                    continue;
                container->SetShape(frame.kept++, member);
                if (seen == kNew && member->IsContainer()) {
                    seen = kOpen;
                    stack.push_back({member, 0, 0});
                }
                continue;
            }
            if (frame.kept != container->GetShapeCount())
                container->SetShapeCount(frame.kept);
            state[container] = kDone;
            stack.pop_back();
        }

        // A shape without an owner closes no ring: the walk from it would end at once.
        if (!shape->fOwner)
            continue;
        path.clear();
        CQLShape* current = shape;
        while (current && owners[current] == kNew) {
            owners[current] = kOpen;
            path.push_back(current);
            current = current->fOwner;
        }
        if (current && owners[current] == kOpen)
            path.back()->fOwner = nullptr;
        for (CQLShape* walked : path)
            owners[walked] = kDone;
    }
}

// The labels and the containers are noted in their order, when asked for.
void ResolveReferences(const std::vector<CQLShape*>& shapes, const HashTable& table,
    std::vector<CQLShape*>* labels = nullptr, std::vector<CQLShape*>* containers = nullptr)
{
    // What the cycle walk visits, noted on the way: in a large drawing most shapes are plain
    // and free, and a second pass over all of them would fetch each from memory again.
    std::vector<CQLShape*> linked;
    for (CQLShape* shape : shapes) {
        for (PropListElem& entry : shape->fLinks) {
            if (entry.fKey == CQLShape::kAreaLinkKey)
                entry.fValue1 = int64_t(StoredBits(table.FindShape(uint64_t(entry.fValue1))));
            else if (entry.fKey == CQLShape::kPerimeterLinkKey)
                entry.fValue2 = int64_t(StoredBits(table.FindShape(uint64_t(entry.fValue2))));
        }
        shape->fOwner = Resolve(table, shape->fOwner);
        // A plain line, most of a drawing, is no container, dimension line, dimension text nor
        // label: the calls that look for those are spared for it.
        if (CQLLineShape::IsExactly(*shape)) {
            if (shape->fOwner)
                linked.push_back(shape);
            continue;
        }
        if (shape->fOwner || shape->IsContainer())
            linked.push_back(shape);
        if (labels && dynamic_cast<CQLDependentValueShape*>(shape))
            labels->push_back(shape);
        if (auto* string = dynamic_cast<CQLDimStr*>(shape))
            string->ResolveTarget(&table);
        else if (auto* line = dynamic_cast<CQLDimShape*>(shape))
            line->ResolveText(&table);
        const int32_t type = shape->fShapeType;
        if ((type == kGroupTypeId || type == kMetaPolyTypeId) && shape->IsContainer()) {
            const long count = shape->GetShapeCount();
            long kept = 0;
            for (long i = 0; i < count; ++i) {
                CQLShape* member = Resolve(table, shape->GetShape(i));
                if (member)
                    shape->SetShape(kept++, member);
            }
            if (kept != count)
                shape->SetShapeCount(kept);
        }
    }
    BreakContainmentCycles(linked, containers);
}

// An older area label carried its texts in a separate dimension string: the label takes the
// string's option word, font name, text, size and fill.
void TakeOverString(CQLDependentValueShape* label, CQLDimStr* string)
{
    label->fDimFlags = string->fDimFlags;
    label->fFontName = string->fFontName;
    label->fText = string->fText;
    label->fFontSize = string->fFontSize;
    label->SetFillModel(string->GetFillModel());
}

// The measured shapes of the labels, once every stored reference is a shape. Strings that
// older labels took over are collected in merged; each is claimed once.
void ResolveValueLabels(const std::vector<CQLShape*>& shapes, const HashTable& table,
    int16_t version, std::vector<CQLShape*>& merged, std::unordered_set<CQLShape*>& claimed)
{
    for (CQLShape* shape : shapes) {
        auto* label = dynamic_cast<CQLDependentValueShape*>(shape);
        if (!label)
            continue;
        const bool area = label->fShapeType == CQLArea::kTypeId;
        if (area && version <= 6 && label->fOlderStringIdentity != 0) {
            auto* string = dynamic_cast<CQLDimStr*>(table.FindShape(label->fOlderStringIdentity));
            if (string && claimed.insert(string).second) {
                TakeOverString(label, string);
                merged.push_back(string);
            }
        }
        label->fOlderStringIdentity = 0;
        CQLShape* measured
            = label->fMeasuredIdentity != 0 ? table.FindShape(label->fMeasuredIdentity) : nullptr;
        label->fMeasuredIdentity = 0;
        // A label measures a shape, not a label nor a string it took over.
        if (measured
            && (dynamic_cast<CQLDependentValueShape*>(measured) || claimed.contains(measured)))
            measured = nullptr;
        label->SetMeasuredShape(measured);
        if (!measured) {
            // Nothing to measure: a free label where it stands.
            label->SetLabelFlags(uint16_t(label->GetLabelFlags()
                & ~(CQLDependentValueShape::kAttachedFlag
                    | CQLDependentValueShape::kSelectsMeasuredFlag)));
            continue;
        }
        auto* group = dynamic_cast<CQLGroupShape*>(measured->GetOwner());
        bool joinGroup = label->IsRelative();
        if (area && !(label->GetLabelFlags() & CQLDependentValueShape::kAttachedFlag)) {
            label->SetLabelFlags(uint16_t(label->GetLabelFlags() | 0x0101));
            joinGroup = true;
        }
        if (joinGroup && group && label->GetOwner() != group) {
            if (CQLShape* container = label->GetOwner())
                container->RemoveShape(label);
            group->AddShape(label);
        }
        if (label->GetLinkKey() == CQLShape::kAreaLinkKey ? !measured->GetAttachedArea()
                                                          : !measured->GetAttachedPerimeter())
            label->EnterInLinkTable();
        measured->RecalcExtents();
        label->RecalcExtents();
        label->RefreshValue();
    }
}

// Area labels kept in a container other than their measured shape's leave it, and so do
// strings taken over by labels.
void CleanContainers(
    const std::vector<CQLShape*>& shapes, const std::unordered_set<CQLShape*>& claimed)
{
    for (CQLShape* shape : shapes) {
        if (!shape->IsContainer() || claimed.contains(shape))
            continue;
        const long count = shape->GetShapeCount();
        long kept = 0;
        for (long i = 0; i < count; ++i) {
            CQLShape* member = shape->GetShape(i);
            auto* label = dynamic_cast<CQLArea*>(member);
            CQLShape* measured = label ? label->GetMeasuredShape() : nullptr;
            const bool stray = (label && (!measured || measured->GetOwner() != shape))
                || (member && claimed.contains(member));
            if (stray) {
                if (member->GetOwner() == shape)
                    member->SetOwner(nullptr);
                continue;
            }
            shape->SetShape(kept++, member);
        }
        if (kept != count)
            shape->SetShapeCount(kept);
    }
}

// A fill naming a pattern the document does not have becomes a plain colour.
void RepairOlderFills(CQLShape* shape, int64_t patternCount)
{
    shape->EnumerateFillModels([patternCount](FillModel* fill, int* kind) {
        if (!fill || fill->fFillType != 2 || fill->fFillIndex <= patternCount)
            return;
        const bool pen = kind && *kind == 0; // 0 pen colour, 1 fill, 2 parallel-line fill
        const float c = pen ? 0.0f : 1.0f;
        fill->fFillType = 1;
        fill->fFillIndex = pen ? 2 : 1;
        fill->fRed = fill->fGreen = fill->fBlue = c;
        fill->fOpacity = 1;
    });
}

} // namespace

void WriteShapeRecord(
    LStream* stream, CQLShape* shape, int32_t serial, const BitmapIdMap* bitmapIds)
{
    SetShapeWriteIndex(shape, serial);
    auto* bitmap = bitmapIds ? dynamic_cast<CQLBitmap*>(shape) : nullptr;
    if (!bitmap) {
        shape->WriteToStream(stream);
        return;
    }
    // Its number in the written list; a shape without an element refers to no image.
    const int32_t id = bitmap->GetBitmapID();
    const auto it = bitmapIds->find(uint32_t(id));
    const bool listed = bitmap->GetBitmapElem() && it != bitmapIds->end();
    bitmap->SetBitmapID(listed ? int32_t(it->second) : kNoBitmapId);
    try {
        shape->WriteToStream(stream);
    } catch (...) {
        bitmap->SetBitmapID(id);
        throw;
    }
    bitmap->SetBitmapID(id);
}

void WriteLayerShapes(LStream* stream, Layer* layer, LayerRecordList* records,
    const BitmapIdMap* bitmapIds, int32_t* serial)
{
    ShapeIdentityScope identities;
    LayerStruct record(*layer);
    const uint64_t count = Layer::CountShapes(layer);
    ShapeIdentityScope::Reserve(count);
    ReserveShapeWriteIndices(count);
    const int32_t start = stream->GetMarker();
    record.fFileOffsets[0] = int64_t(count);
    record.fFileOffsets[1] = start;
    *stream << count;
    int32_t next = serial ? *serial : 0;
    // Each shape's places in the two numberings are fetched a few shapes ahead: in a large
    // drawing they are far apart, and waiting for each in turn would take most of the time.
    constexpr int kAhead = 8;
    CQLShape* ahead = layer->GetFirstShape();
    for (int i = 0; i < kAhead && ahead; ++i)
        ahead = ahead->fNext;
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext) {
        if (ahead) {
            PrefetchShapeWriteIndex(ahead);
            ShapeIdentityScope::Prefetch(ahead);
            ahead = ahead->fNext;
        }
        WriteShapeRecord(stream, s, next++, bitmapIds);
    }
    if (serial)
        *serial = next;
    record.fFileOffsets[2] = stream->GetMarker() - start;
    if (records)
        AppendLayerRecord(*records, record);
}

void WriteShapeArray(
    LStream* stream, const TDynamicArray<CQLShape*>& shapes, const BitmapIdMap* bitmapIds)
{
    ShapeIdentityScope identities;
    *stream << uint64_t(shapes.GetCount());
    for (uint64_t i = 0; i < shapes.GetCount(); ++i)
        WriteShapeRecord(stream, shapes[i], int32_t(i), bitmapIds);
}

CQLShape* ReadShapeFromStream(LStream* stream, Layer* layer, HashTable* table,
    CGlobalsManager* globals, TDynamicArray<CQLShape*>* allShapes, const TextCallback& callback)
{
    RequireTextCallback(callback);
    int32_t type = 0, recordLength = 0, infoLength = 0;
    StreamRecordReader(*stream, kMinShapeRecordBytes) >> type >> recordLength >> infoLength;
    std::unique_ptr<CQLShape> shape(CreateShapeObjectFromStream(stream, type, callback));
    if (!shape)
        LException::Throw(kErrMemFull);
    if (shape->HasObjectInfo()) {
        bool any = false;
        for (int i = 0; i < 5; ++i) {
            std::string text;
            *stream >> text;
            callback(text);
            any = any || !text.empty();
            shape->StoreObjectInfoField(i, std::move(text));
        }
        shape->SetObjectInfoPresent(any);
    }
    uint64_t count = 0;
    StreamRecordReader(*stream, 8) >> count;
    if (count != 0)
        CheckCount(stream, count, kMinPropertyEntryBytes);
    shape->ClearLinkTable();
    shape->fLinks.SetCount(count);
    for (uint64_t i = 0; i < count; ++i) {
        PropListElem& entry = shape->fLinks[i];
        entry = PropListElem();
        entry.fKey = 0;
        entry.fWide = 1;
        *stream >> entry;
    }
    const uint64_t identity = StoredBits(shape->fPrev);
    shape->fPrev = nullptr;
    if (table)
        table->Insert(identity, shape.get());
    CQLShape* read = shape.release();
    if (layer) {
        layer->AppendShape(read);
    }
    if (allShapes)
        allShapes->Append(read);
    if (globals && !read->GetSurfaceManager())
        read->SetSurfaceManager(globals);
    return read;
}

void ReadFromStream_AllShapes(LStream* stream, Layer* layer, TDynamicArray<CQLShape*>* allShapes,
    int16_t version, CGlobalsManager* globals, const TextCallback& callback)
{
    RequireTextCallback(callback);
    uint64_t count = 0;
    *stream >> count;
    if (count == 0)
        return;
    CheckCount(stream, count, kMinShapeRecordBytes);
    HashTable table(count);
    std::vector<CQLShape*> shapes;
    shapes.reserve(size_t(count));
    if (allShapes)
        allShapes->Reserve(allShapes->GetCount() + count);
    try {
        for (uint64_t i = 0; i < count; ++i)
            shapes.push_back(
                ReadShapeFromStream(stream, layer, &table, globals, allShapes, callback));
    } catch (...) {
        // The shapes read so far stay in the layer: none may keep a stored identity.
        ResolveReferences(shapes, table);
        throw;
    }
    RepairShapesRead(shapes, table, version, layer, [allShapes](const auto& gone) {
        if (!allShapes)
            return;
        for (CQLShape*& s : *allShapes) {
            if (gone.contains(s))
                s = nullptr;
        }
    });
}

void DiscardLinksOf(CDocument* doc)
{
    for (Layer* l = doc ? doc->GetFirstLayer() : nullptr; l; l = l->GetNext())
        UnlinkShapeChain(l->GetFirstShape());
}

void RepairShapesRead(const std::vector<CQLShape*>& read, const HashTable& table, int16_t version,
    Layer* layer, const ShapesDeletedCallback& deleted)
{
    std::vector<CQLShape*> shapes = read;
    // Labels and containers are few: the steps that concern only them walk only them.
    std::vector<CQLShape*> labelsRead;
    std::vector<CQLShape*> containersRead;
    ResolveReferences(shapes, table, &labelsRead, &containersRead);
    if (ContainerNestingDepth(containersRead) > kMaxGroupNesting)
        LException::Throw(kErrNestedTooDeep);
    std::vector<CQLShape*> merged;
    std::unordered_set<CQLShape*> claimed;
    ResolveValueLabels(labelsRead, table, version, merged, claimed);
    CleanContainers(containersRead, claimed);
    if (!merged.empty()) {
        // Out of every list before they go: nothing read may name them afterwards.
        for (CQLShape* s : shapes) {
            for (PropListElem& entry : s->fLinks) {
                if (entry.fKey == CQLShape::kAreaLinkKey
                    && claimed.contains(reinterpret_cast<CQLShape*>(intptr_t(entry.fValue1))))
                    entry.fValue1 = 0;
                else if (entry.fKey == CQLShape::kPerimeterLinkKey
                    && claimed.contains(reinterpret_cast<CQLShape*>(intptr_t(entry.fValue2))))
                    entry.fValue2 = 0;
            }
            if (claimed.contains(s->GetOwner()))
                s->SetOwner(nullptr);
            // A dimension line keeps no text that a label took over.
            if (auto* line = dynamic_cast<CQLDimShape*>(s); line && claimed.contains(line->fDimStr))
                line->fDimStr = nullptr;
        }
        std::erase_if(shapes, [&claimed](CQLShape* s) { return claimed.contains(s); });
        if (deleted)
            deleted(claimed);
        for (CQLShape* string : merged) {
            if (layer)
                layer->UnlinkShape(string);
            string->SetOwner(nullptr);
            delete string;
        }
    }
    if (version <= 7) {
        const int64_t patterns = layer ? int64_t(layer->GetPatternList()->GetCount()) : 0;
        for (CQLShape* s : shapes)
            RepairOlderFills(s, patterns);
    }
    // Then containers and then labels again, each from the last read to the first: they are
    // few, and noted on the way rather than found by two more walks.
    std::vector<CQLShape*> containers;
    std::vector<CQLShape*> labels;
    for (CQLShape* s : shapes) {
        s->RecalcExtents();
        if (s->IsContainer())
            containers.push_back(s);
        if (IsValueShapeTypeId(s->fShapeType))
            labels.push_back(s);
    }
    for (auto it = containers.rbegin(); it != containers.rend(); ++it)
        (*it)->RecalcExtents();
    for (auto it = labels.rbegin(); it != labels.rend(); ++it)
        (*it)->RecalcExtents();
}
