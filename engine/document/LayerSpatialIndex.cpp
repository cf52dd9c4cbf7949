#include "engine/document/LayerSpatialIndex.h"

#include "engine/document/ValueShapeQueries.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"
#include "engine/text/CQLText.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell coordinates beyond this put a shape aside.
constexpr double kMaxCell = double(1 << 30);
// The order step between neighbours of a fresh list.
constexpr uint64_t kOrderStep = uint64_t(1) << 32;

bool IsPlaceable(const CoordRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top)
        && std::isfinite(r.bottom) && r.left <= r.right && r.top <= r.bottom;
}

double Size(const CoordRect& r)
{
    return std::max(double(r.right) - double(r.left), double(r.bottom) - double(r.top));
}

// The cell of x: i with i * s <= x < (i + 1) * s exactly (the products are exact in the wide
// type for the cells kept), so that a shape no larger than s reaches at most the next cell.
double CellIndex(double x, double s)
{
    const long double wide = static_cast<long double>(s);
    long double i = std::floor(static_cast<long double>(x) / wide);
    if (i * wide > x)
        i -= 1;
    else if ((i + 1) * wide <= x)
        i += 1;
    return double(i);
}

uint64_t CellKey(double ix, double iy)
{
    return (uint64_t(int64_t(ix) + (int64_t(1) << 31)) << 32)
        | uint64_t(uint32_t(int64_t(iy) + (int64_t(1) << 31)));
}

// What the index keeps of a shape: its extents grown by how far its end marks may reach past
// them. Texts highlight their links beyond their extents: they are always answered.
CoordRect IndexedBox(CQLShape* shape)
{
    if (shape->fShapeType == CQLText::kTypeId)
        return kEmptyBounds;
    CoordRect r = shape->GetExtents();
    const float reach = GetEndMarksExtent(shape->fPenModel);
    if (reach > 0)
        r = InsetCoordRect(r, -reach);
    return r;
}

bool Meets(const CoordRect& e, const CoordRect& r)
{
    // Without branches: & where && would be.
    return (e.left <= r.right) & (e.right >= r.left) & (e.top <= r.bottom) & (e.bottom >= r.top);
}

using Keyed = std::vector<std::pair<uint64_t, CQLShape*>>;

// Sorts by the keys, which are all different, in ascending order: a byte at a time from the
// lowest, skipping the bytes all keys share. A few keys go to std::sort.
void SortByKey(Keyed* keyed)
{
    const size_t n = keyed->size();
    if (n < 256) {
        std::sort(keyed->begin(), keyed->end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        return;
    }
    std::array<std::array<uint32_t, 256>, 8> counts {};
    for (const auto& k : *keyed) {
        for (int d = 0; d < 8; ++d)
            ++counts[size_t(d)][(k.first >> (8 * d)) & 0xff];
    }
    Keyed spare(n);
    Keyed* from = keyed;
    Keyed* to = &spare;
    for (int d = 0; d < 8; ++d) {
        std::array<uint32_t, 256>& count = counts[size_t(d)];
        if (count[(from->front().first >> (8 * d)) & 0xff] == n)
            continue;
        uint32_t at = 0;
        for (uint32_t& c : count) {
            const uint32_t here = c;
            c = at;
            at += here;
        }
        for (const auto& k : *from)
            (*to)[count[(k.first >> (8 * d)) & 0xff]++] = k;
        std::swap(from, to);
    }
    if (from != keyed)
        keyed->swap(*from);
}

} // namespace

float LayerSpatialIndex::CellSize(int level) const
{
    return std::ldexp(fBase, level);
}

const LayerSpatialIndex::Entry* LayerSpatialIndex::Find(const CQLShape* shape) const
{
    const auto it = fIds.find(shape);
    return it == fIds.end() ? nullptr : &fEntries[it->second];
}

void LayerSpatialIndex::Build(CQLShape* first)
{
    fEntries.clear();
    fFree.clear();
    fIds.clear();
    for (Level& level : fLevels) {
        level.fCells.clear();
        level.fCount = 0;
    }
    fAside = Cell();
    fValues.clear();
    fHasBounds = false;

    std::vector<double> sizes;
    uint64_t n = 0;
    for (CQLShape* s = first; s; s = s->fNext) {
        ++n;
        const CoordRect e = IndexedBox(s);
        if (IsPlaceable(e) && Size(e) > 0)
            sizes.push_back(Size(e));
    }
    // Cells the size of a middling shape: most shapes then lie in the two smallest sizes.
    fBase = 1;
    if (!sizes.empty()) {
        auto at = sizes.begin() + ptrdiff_t(sizes.size() / 2);
        std::nth_element(sizes.begin(), at, sizes.end());
        fBase = float(std::clamp(*at, 1e-4, 1e6));
    }
    fBuiltCount = n;
    fEntries.reserve(size_t(n));
    fIds.reserve(size_t(n));
    const uint64_t step = std::min(kOrderStep, UINT64_MAX / (n + 2));
    uint64_t order = 0;
    for (CQLShape* s = first; s; s = s->fNext) {
        if (fIds.count(s))
            break; // a list that runs into itself
        const uint32_t id = uint32_t(fEntries.size());
        Entry entry;
        entry.fShape = s;
        entry.fBox = IndexedBox(s);
        entry.fOrder = order += step;
        fEntries.push_back(entry);
        fIds.emplace(s, id);
        Locate(id);
    }
    // Each level's cells made at once: at most one per shape.
    std::array<size_t, kLevels> counts {};
    for (const Entry& e : fEntries) {
        if (e.fLevel != kAside)
            ++counts[size_t(e.fLevel)];
    }
    for (int level = 0; level < kLevels; ++level)
        fLevels[size_t(level)].fCells.reserve(counts[size_t(level)]);
    for (uint32_t id = 0; id < fEntries.size(); ++id)
        Insert(id);
    fBuiltAside = fAside.fIds.size();
}

bool LayerSpatialIndex::NeedsRebuild() const
{
    const uint64_t count = GetCount();
    return count > 8 * fBuiltCount + 4096 || fAside.fIds.size() > 2 * fBuiltAside + count / 8 + 64;
}

void LayerSpatialIndex::Locate(uint32_t id)
{
    Entry& e = fEntries[id];
    e.fLevel = kAside;
    if (!IsPlaceable(e.fBox))
        return;
    const double size = Size(e.fBox);
    int level = 0;
    // With room for the rounding of size: a shape is surely no larger than its cell.
    while (level < kLevels && size > double(CellSize(level)) * (1 - 1e-9))
        ++level;
    if (level == kLevels)
        return;
    const double s = CellSize(level);
    const double ix = CellIndex(double(e.fBox.left), s);
    const double iy = CellIndex(double(e.fBox.top), s);
    if (std::fabs(ix) < kMaxCell && std::fabs(iy) < kMaxCell) {
        e.fLevel = level;
        e.fCell = CellKey(ix, iy);
    }
}

void LayerSpatialIndex::Insert(uint32_t id)
{
    Entry& e = fEntries[id];
    Cell* cell = &fAside;
    if (e.fLevel != kAside) {
        Level& level = fLevels[size_t(e.fLevel)];
        cell = &level.fCells[e.fCell];
        ++level.fCount;
        if (!fHasBounds) {
            fBounds = e.fBox;
            fHasBounds = true;
        } else {
            fBounds
                = CoordRect(std::min(fBounds.top, e.fBox.top), std::min(fBounds.left, e.fBox.left),
                    std::max(fBounds.bottom, e.fBox.bottom), std::max(fBounds.right, e.fBox.right));
        }
    }
    // Orders only grow along a cell's list while shapes come in list order.
    if (!cell->fIds.empty() && fEntries[cell->fIds.back()].fOrder >= e.fOrder)
        cell->fSorted = false;
    e.fSlot = uint32_t(cell->fIds.size());
    cell->fIds.push_back(id);
    cell->fBoxes.push_back(e.fBox);
    if (e.fShape->fShapeType == kAreaValueTypeId || e.fShape->fShapeType == kPerimeterValueTypeId)
        fValues.insert(id);
}

void LayerSpatialIndex::Place(uint32_t id)
{
    Locate(id);
    Insert(id);
}

void LayerSpatialIndex::Unplace(uint32_t id)
{
    const Entry& e = fEntries[id];
    Cell* cell = &fAside;
    Level* level = nullptr;
    std::unordered_map<uint64_t, Cell>::iterator at;
    if (e.fLevel != kAside) {
        level = &fLevels[size_t(e.fLevel)];
        at = level->fCells.find(e.fCell);
        if (at == level->fCells.end())
            return;
        cell = &at->second;
    }
    std::vector<uint32_t>& ids = cell->fIds;
    const uint32_t moved = ids.back();
    if (moved != id)
        cell->fSorted = false;
    ids[e.fSlot] = moved;
    cell->fBoxes[e.fSlot] = cell->fBoxes.back();
    fEntries[moved].fSlot = e.fSlot;
    ids.pop_back();
    cell->fBoxes.pop_back();
    fValues.erase(id);
    if (level) {
        --level->fCount;
        if (ids.empty())
            level->fCells.erase(at);
    }
}

bool LayerSpatialIndex::InsertRun(CQLShape* first, CQLShape* last)
{
    if (!first || !last)
        return false;
    const Entry* prev = first->fPrev ? Find(first->fPrev) : nullptr;
    const Entry* next = last->fNext ? Find(last->fNext) : nullptr;
    if ((first->fPrev && !prev) || (last->fNext && !next))
        return false;
    const bool before = prev != nullptr;
    const bool after = next != nullptr;
    const uint64_t lo = before ? prev->fOrder : 0;
    const uint64_t hi = after ? next->fOrder : UINT64_MAX;

    std::vector<uint32_t> run;
    for (CQLShape* s = first;; s = s->fNext) {
        if (!s || fIds.count(s))
            return false;
        uint32_t id;
        if (!fFree.empty()) {
            id = fFree.back();
            fFree.pop_back();
        } else {
            id = uint32_t(fEntries.size());
            fEntries.emplace_back();
        }
        Entry& entry = fEntries[id];
        entry = Entry();
        entry.fShape = s;
        entry.fBox = IndexedBox(s);
        fIds.emplace(s, id);
        run.push_back(id);
        if (s == last)
            break;
    }

    const uint64_t k = run.size();
    const uint64_t gap = hi > lo ? hi - lo : 0;
    uint64_t step = gap / (k + 1);
    if (!after || !before)
        step = std::min(step, kOrderStep);
    if (step == 0) {
        for (uint32_t id : run)
            Place(id);
        CQLShape* head = first;
        while (head->fPrev)
            head = head->fPrev;
        Relabel(head);
        // Relabelling keeps the order of what was held; the run's cells are sorted again.
        for (uint32_t id : run) {
            const Entry& e = fEntries[id];
            if (e.fLevel == kAside)
                fAside.fSorted = false;
            else
                fLevels[size_t(e.fLevel)].fCells[e.fCell].fSorted = false;
        }
        return true;
    }
    for (uint64_t i = 0; i < k; ++i) {
        fEntries[run[i]].fOrder = (before || !after) ? lo + step * (i + 1) : hi - step * (k - i);
        Place(run[i]);
    }
    return true;
}

void LayerSpatialIndex::Relabel(CQLShape* first)
{
    const uint64_t step = UINT64_MAX / (uint64_t(fIds.size()) + 2);
    uint64_t order = 0;
    for (CQLShape* s = first; s; s = s->fNext) {
        const auto it = fIds.find(s);
        if (it != fIds.end())
            fEntries[it->second].fOrder = order += step;
    }
}

void LayerSpatialIndex::Remove(CQLShape* shape)
{
    const auto it = fIds.find(shape);
    if (it == fIds.end())
        return;
    const uint32_t id = it->second;
    Unplace(id);
    fIds.erase(it);
    fEntries[id] = Entry();
    fFree.push_back(id);
}

void LayerSpatialIndex::Update(CQLShape* shape)
{
    const auto it = fIds.find(shape);
    if (it == fIds.end())
        return;
    Entry& e = fEntries[it->second];
    const CoordRect box = IndexedBox(shape);
    if (box == e.fBox)
        return;
    Unplace(it->second);
    e.fBox = box;
    Place(it->second);
}

template <typename Fn> void LayerSpatialIndex::ForCellsMeeting(int index, const CoordRect& r, Fn&& fn)
{
    Level& level = fLevels[size_t(index)];
    if (level.fCount == 0)
        return;
    const double s = CellSize(index);
    // A shape starts at most one cell before the rectangle.
    const double x0 = std::max(CellIndex(double(r.left), s) - 1, -kMaxCell);
    const double x1 = std::min(CellIndex(double(r.right), s), kMaxCell);
    const double y0 = std::max(CellIndex(double(r.top), s) - 1, -kMaxCell);
    const double y1 = std::min(CellIndex(double(r.bottom), s), kMaxCell);
    if (x1 < x0 || y1 < y0)
        return;
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > double(level.fCells.size())) {
        for (auto& [key, cell] : level.fCells)
            fn(cell);
        return;
    }
    for (double x = x0; x <= x1; ++x) {
        for (double y = y0; y <= y1; ++y) {
            const auto it = level.fCells.find(CellKey(x, y));
            if (it != level.fCells.end())
                fn(it->second);
        }
    }
}

void LayerSpatialIndex::CollectLevel(
    int index, const CoordRect& r, std::vector<uint32_t>* ids) const
{
    // The walk over the cells changes none of them.
    const_cast<LayerSpatialIndex*>(this)->ForCellsMeeting(index, r, [&](const Cell& cell) {
        // Every id is written and kept only when its box meets r: whether one does is no
        // better foretold than a coin.
        const size_t n = cell.fIds.size();
        size_t kept = ids->size();
        ids->resize(kept + n);
        uint32_t* out = ids->data();
        const uint32_t* in = cell.fIds.data();
        const CoordRect* boxes = cell.fBoxes.data();
        for (size_t i = 0; i < n; ++i) {
            out[kept] = in[i];
            kept += size_t(Meets(boxes[i], r));
        }
        ids->resize(kept);
    });
}

void LayerSpatialIndex::SortCell(Cell* cell)
{
    if (cell->fSorted)
        return;
    std::vector<uint32_t>& ids = cell->fIds;
    std::sort(ids.begin(), ids.end(),
        [&](uint32_t a, uint32_t b) { return fEntries[a].fOrder < fEntries[b].fOrder; });
    for (uint32_t slot = 0; slot < ids.size(); ++slot) {
        fEntries[ids[slot]].fSlot = slot;
        cell->fBoxes[slot] = fEntries[ids[slot]].fBox;
    }
    cell->fSorted = true;
}

bool LayerSpatialIndex::Visit(const CoordRect& r, bool frontToBack,
    const std::function<bool(CQLShape*)>& visit, const CQLShape* startAt)
{
    // One cursor a cell, each at the next entry of its cell to answer (cells are in list
    // order: a walk from the front reads them from their ends); the heap gives the cursor
    // nearest the walk's start.
    struct Cursor {
        const uint32_t* ids;
        const CoordRect* boxes;
        ptrdiff_t at; // from the front: one past the entry
        ptrdiff_t end;
        bool aside;
    };
    const bool finite = !std::isnan(r.left) && !std::isnan(r.right) && !std::isnan(r.top)
        && !std::isnan(r.bottom);
    uint64_t from = frontToBack ? UINT64_MAX : 0;
    if (startAt) {
        if (const Entry* e = Find(startAt))
            from = e->fOrder;
    }
    std::vector<Cursor> cursors;
    auto add = [&](Cell& cell, bool aside) {
        SortCell(&cell);
        const std::vector<uint32_t>& ids = cell.fIds;
        if (frontToBack) {
            // Entries at or behind from.
            const auto stop = std::upper_bound(ids.begin(), ids.end(), from,
                [&](uint64_t order, uint32_t id) { return order < fEntries[id].fOrder; });
            cursors.push_back({ids.data(), cell.fBoxes.data(), stop - ids.begin(), 0, aside});
        } else {
            const auto begin = std::lower_bound(ids.begin(), ids.end(), from,
                [&](uint32_t id, uint64_t order) { return fEntries[id].fOrder < order; });
            cursors.push_back(
                {ids.data(), cell.fBoxes.data(), begin - ids.begin(), ptrdiff_t(ids.size()), aside});
        }
    };
    add(fAside, true);
    if (finite) {
        for (int level = 0; level < kLevels; ++level)
            ForCellsMeeting(level, r, [&](Cell& cell) { add(cell, false); });
    }
    auto slot = [&](const Cursor& c) { return frontToBack ? c.at - 1 : c.at; };
    auto current = [&](const Cursor& c) { return c.ids[slot(c)]; };
    // Moves the cursor to an entry that meets r; false at the end of its cell.
    auto settle = [&](Cursor& c) {
        const ptrdiff_t step = frontToBack ? -1 : 1;
        while (c.at != c.end && !c.aside && !Meets(c.boxes[slot(c)], r))
            c.at += step;
        return c.at != c.end;
    };
    auto later = [&](size_t a, size_t b) {
        const uint64_t oa = fEntries[current(cursors[a])].fOrder;
        const uint64_t ob = fEntries[current(cursors[b])].fOrder;
        return frontToBack ? oa < ob : oa > ob;
    };
    std::vector<size_t> heap;
    for (size_t i = 0; i < cursors.size(); ++i) {
        if (settle(cursors[i]))
            heap.push_back(i);
    }
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        Cursor& c = cursors[heap.back()];
        const uint32_t id = current(c);
        c.at += frontToBack ? -1 : 1;
        if (settle(c))
            std::push_heap(heap.begin(), heap.end(), later);
        else
            heap.pop_back();
        if (!visit(fEntries[id].fShape))
            return false;
    }
    return true;
}

void LayerSpatialIndex::CollectValues(const CoordRect& r, std::vector<CQLShape*>* out) const
{
    out->clear();
    for (uint32_t id : fValues) {
        const Entry& e = fEntries[id];
        if (e.fLevel == kAside || Meets(e.fBox, r))
            out->push_back(e.fShape);
    }
}

void LayerSpatialIndex::Collect(
    const CoordRect& r, bool frontToBack, std::vector<CQLShape*>* out) const
{
    out->clear();
    std::vector<uint32_t> ids(fAside.fIds.begin(), fAside.fIds.end());
    if (!std::isnan(r.left) && !std::isnan(r.right) && !std::isnan(r.top)
        && !std::isnan(r.bottom)) {
        for (int level = 0; level < kLevels; ++level)
            CollectLevel(level, r, &ids);
    }
    // Each entry is read once and the sort runs over its own copies of the keys: entries met
    // in a search lie far apart.
    // From the front the keys go reversed, so that one ascending sort serves both ways.
    Keyed keyed(ids.size());
    const uint64_t flip = frontToBack ? UINT64_MAX : 0;
    constexpr size_t kAhead = 16;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i + kAhead < ids.size()) {
            const char* ahead = reinterpret_cast<const char*>(&fEntries[ids[i + kAhead]]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + sizeof(Entry) - 1);
        }
        const Entry& e = fEntries[ids[i]];
        keyed[i] = {e.fOrder ^ flip, e.fShape};
    }
    SortByKey(&keyed);
    out->reserve(keyed.size());
    for (const auto& k : keyed)
        out->push_back(k.second);
}

bool LayerSpatialIndex::Covers(const CoordRect& r) const
{
    if (!fHasBounds)
        return true;
    return r.top <= fBounds.top && r.left <= fBounds.left && r.bottom >= fBounds.bottom
        && r.right >= fBounds.right;
}

bool LayerSpatialIndex::GetOrder(const CQLShape* shape, uint64_t* order) const
{
    const Entry* e = Find(shape);
    if (e)
        *order = e->fOrder;
    return e != nullptr;
}

void LayerSpatialIndex::SortInListOrder(std::vector<CQLShape*>* shapes, bool frontToBack) const
{
    std::vector<std::pair<uint64_t, CQLShape*>> keyed;
    keyed.reserve(shapes->size());
    for (CQLShape* s : *shapes) {
        if (const Entry* e = Find(s))
            keyed.emplace_back(e->fOrder, s);
    }
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        return frontToBack ? a.first > b.first : a.first < b.first;
    });
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    shapes->clear();
    for (const auto& [order, s] : keyed)
        shapes->push_back(s);
}
