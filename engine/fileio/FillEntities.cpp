/*
 * Carries the colours and patterns that shapes use from one document's lists to another's. Writing
 * gathers the list entries the shapes refer to and stores each under its 0-based position. Reading
 * parses them into a map, and merging finds or adds each needed entry in the target document, then
 * rewrites the fills' 1-based indices. Merging walks the layer's shapes, so they must be on the
 * layer with their stored indices before it runs, and it must run once only.
 */
#include "engine/fileio/FillEntities.h"

#include "engine/document/CDocument.h"
#include "engine/document/FillRemapping.h"
#include "engine/document/Layer.h"
#include "engine/document/PatternList.h"
#include "engine/geometry/LException.h"
#include "engine/shapes/CQLShape.h"
#include "engine/stream/LStream.h"

#include <vector>

namespace {

// The least an entry can take, its 4-byte key included; used to bound the stored count.
constexpr int64_t kMinColorEntryBytes = 4 + 22;
constexpr int64_t kMinPatternEntryBytes = 4 + 16;

int32_t ReadEntryCount(LStream& stream, int64_t entrySize)
{
    int32_t count = 0;
    stream >> count;
    const int64_t remaining = int64_t(stream.GetLength()) - stream.GetMarker();
    // With 100 bytes left and entries of at least 26, a count of 4 is refused, as 100 / 26 gives
    // 3. The loops that follow thus never start on a count the stream cannot hold.
    if (count < 0 || (count > 0 && count > remaining / entrySize))
        LException::Throw(kErrReadError);
    return count;
}

int32_t ReadKey(LStream& stream, int32_t previous)
{
    int32_t key = 0;
    stream >> key;
    // Keys must rise strictly, which rules out duplicates. Callers start with previous = -1, so 0
    // is a valid first key.
    if (key < 0 || key <= previous)
        LException::Throw(kErrReadError);
    return key;
}

// Every fill model of the type among the layer's shapes and their members.
void ForEachModel(Layer* layer, FillType type, const std::function<void(FillModel*)>& visit)
{
    std::vector<CQLShape*> shapes;
    GatherGroupMembersAction gather([&shapes](CQLShape* s) { shapes.push_back(s); });
    for (CQLShape* s = layer->GetFirstShape(); s; s = s->fNext) {
        // Owned shapes are left to the walk from their owner; a fill visited twice would have its
        // new index taken for an old key.
        if (!s->GetOwner())
            gather.GatherFromShape(s);
    }
    for (CQLShape* s : shapes) {
        s->EnumerateFillModels([&](FillModel* fill, int*) {
            if (fill && fill->fFillType == type)
                visit(fill);
        });
    }
}

// The new 1-based index of a key, resolved by find (which answers 0 when the key has no
// entry) and cached.
void Remap(Layer* layer, FillType type, uint64_t listLength,
    const std::function<int32_t(int32_t key)>& resolve)
{
    // Each key is resolved once, because resolving may add to the document's list or give up a
    // pattern. Later fills with the same key share the answer.
    std::map<int32_t, int32_t> resolved;
    ForEachModel(layer, type, [&](FillModel* fill) {
        const int64_t k = int64_t(fill->fFillIndex) - 1;
        // An index of 0 gives k = -1, which refers to nothing, so the fill is cleared.
        if (k < 0 || k > INT32_MAX) {
            fill->fFillType = 0;
            fill->fFillIndex = 0;
            return;
        }
        auto it = resolved.find(int32_t(k));
        if (it == resolved.end())
            it = resolved.emplace(int32_t(k), resolve(int32_t(k))).first;
        if (it->second > 0) {
            // Without an entry, an index inside the list as it was before merging is kept. With
            // listLength = 5, index 5 (k = 4) stays and index 6 (k = 5) clears the fill, even if
            // the list has grown since.
            fill->fFillIndex = it->second;
        } else if (uint64_t(k) >= listLength) {
            fill->fFillType = 0;
            fill->fFillIndex = 0;
        }
    });
}

} // namespace

void WriteFillEntityToStream(LStream& stream, const TDynamicArray<CQLShape*>& shapes, FillType type)
{
    std::vector<CQLShape*> gathered;
    GatherFillTypeShapesAction gather([&gathered](CQLShape* s) { gathered.push_back(s); }, type);
    gather.GatherFromArray(shapes);
    // The map keeps one entry per position and walks them in rising order, as ReadKey demands. Its
    // pointers lead into the layer's lists, which must not change before the last entry is
    // written.
    std::map<int32_t, const CDocumentItem*> entries;
    for (CQLShape* s : gathered) {
        auto* layer = dynamic_cast<Layer*>(s->GetSurfaceManager());
        s->EnumerateFillModels([&](FillModel* fill, int*) {
            if (!fill || fill->fFillType != type)
                return;
            const int64_t k = int64_t(fill->fFillIndex) - 1;
            if (type == kColorFillType) {
                const std::vector<ColorInfo>* colors = layer ? layer->GetColorList() : nullptr;
                // A colour that cannot be found is left out, while a missing pattern below throws.
                // The throw comes before the count is written, so this function has put nothing in
                // the stream by then.
                if (!colors || k < 0 || uint64_t(k) >= colors->size())
                    return;
                entries.emplace(int32_t(k), &(*colors)[size_t(k)]);
            } else {
                TDynamicArray<CGenericPattern*>* patterns
                    = layer ? layer->GetPatternList() : nullptr;
                if (!patterns || k < 0 || uint64_t(k) >= patterns->GetCount()
                    || !(*patterns)[uint64_t(k)])
                    LException::Throw(kErrParam);
                entries.emplace(int32_t(k), (*patterns)[uint64_t(k)]);
            }
        });
    }
    stream << int32_t(entries.size());
    for (const auto& [key, item] : entries) {
        stream << key;
        item->WriteObjectToStream(stream);
    }
}

void ReadColorEntries(LStream& stream, ColorEntries& entries)
{
    const int32_t count = ReadEntryCount(stream, kMinColorEntryBytes);
    int32_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        previous = ReadKey(stream, previous);
        ColorInfo color;
        color.ReadObjectFromStream(stream, kFloatColorVersion);
        entries.emplace(previous, color);
    }
}

void ReadPatternEntries(LStream& stream, PatternEntries& entries)
{
    const int32_t count = ReadEntryCount(stream, kMinPatternEntryBytes);
    int32_t previous = -1;
    for (int32_t i = 0; i < count; ++i) {
        previous = ReadKey(stream, previous);
        std::unique_ptr<CGenericPattern> pattern = ReadPatternFromStream(stream);
        // A null pattern is dropped but its key still counts for the order; merging then treats it
        // as having no entry.
        if (pattern)
            entries.emplace(previous, std::move(pattern));
    }
}

void MergeColorEntries(Layer* layer, const ColorEntries& entries)
{
    CDocument* doc = layer ? layer->GetDocument() : nullptr;
    if (!doc)
        return;
    Remap(layer, kColorFillType, doc->GetColors().size(), [&](int32_t k) -> int32_t {
        const auto entry = entries.find(k);
        if (entry == entries.end())
            return 0;
        const std::vector<ColorInfo>& colors = doc->GetColors();
        // The same position is tried first, so merging into an unchanged list keeps the indices
        // even where equal colours occur twice.
        if (uint64_t(k) < colors.size() && !entry->second.IsDifferent(colors[size_t(k)]))
            return k + 1;
        if (const uint64_t found = FindColorIndex(entry->second, colors))
            return int32_t(found);
        const uint64_t length = colors.size();
        // Added at the end: in a list of 5 the colour goes to position 5 and the fill gets index
        // 6.
        doc->InsertColor(entry->second, length);
        return int32_t(length + 1);
    });
}

void MergePatternEntries(Layer* layer, PatternEntries& entries)
{
    CDocument* doc = layer ? layer->GetDocument() : nullptr;
    if (!doc)
        return;
    TDynamicArray<CGenericPattern*>* list = doc->GetPatternList();
    Remap(layer, kPatternFillType, list->GetCount(), [&](int32_t k) -> int32_t {
        const auto entry = entries.find(k);
        if (entry == entries.end() || !entry->second)
            return 0;
        const CGenericPattern& pattern = *entry->second;
        if (uint64_t(k) < list->GetCount() && (*list)[uint64_t(k)]
            && !pattern.IsDifferent(*(*list)[uint64_t(k)]))
            return k + 1;
        if (const uint64_t found = FindPatternIndex(pattern, *list))
            return int32_t(found);
        const uint64_t length = list->GetCount();
        // The document takes the pattern over and the entry is left null, so these entries cannot
        // supply the same pattern to a second merge.
        doc->InsertPattern(entry->second.release(), length);
        return int32_t(length + 1);
    });
}

void ReadPaletteFromStream(LStream& stream, Layer* layer)
{
    ColorEntries entries;
    // All entries are read before any is merged, so a throw while reading leaves the document's
    // colours and the fills as they were.
    ReadColorEntries(stream, entries);
    MergeColorEntries(layer, entries);
}

void ReadPatternsFromStream(LStream& stream, Layer* layer)
{
    PatternEntries entries;
    ReadPatternEntries(stream, entries);
    // Patterns no fill needed, or that the list already had, are freed with entries on return.
    MergePatternEntries(layer, entries);
}
