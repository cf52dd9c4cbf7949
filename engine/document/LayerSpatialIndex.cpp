#include "engine/document/LayerSpatialIndex.h"

#include "engine/document/ValueShapeQueries.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/LineEnds.h"
#include "engine/text/CQLText.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// The order step between neighbours of a fresh list.
constexpr uint64_t kOrderStep = uint64_t(1) << 32;

bool IsPlaceable(const CoordRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top)
        && std::isfinite(r.bottom) && r.left <= r.right && r.top <= r.bottom;
}

bool HasNaN(const CoordRect& r)
{
    return std::isnan(r.left) || std::isnan(r.right) || std::isnan(r.top) || std::isnan(r.bottom);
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

bool BoxMeets(const CoordRect& e, const CoordRect& r)
{
    // Without branches: & where && would be.
    return (e.left <= r.right) & (e.right >= r.left) & (e.top <= r.bottom) & (e.bottom >= r.top);
}

bool Inside(const CoordRect& e, const CoordRect& r)
{
    return e.left >= r.left && e.right <= r.right && e.top >= r.top && e.bottom <= r.bottom;
}

CoordRect Union(const CoordRect& a, const CoordRect& b)
{
    return CoordRect(std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
        std::max(a.right, b.right));
}

// One axis of a leaf: step q of the grid lies at base + q * step. The step is a power of two,
// so that q * step is exact and every place works out the same value with one rounding; the
// grid's 256 steps reach past the leaf's far edge.
struct Axis {
    double base;
    double step;
};

// The power of two that ldexp(1.0, ilogb(x)) gives for a positive x: a normal x's exponent
// alone, without the library's calls.
double PowerOfTwoOf(double x)
{
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const uint64_t exponent = bits >> 52;
    if (exponent == 0 || exponent >= 0x7ff)
        return std::ldexp(1.0, std::ilogb(x));
    return std::bit_cast<double>(exponent << 52);
}

Axis AxisOf(float lo, float hi)
{
    const double base = lo;
    const double width = double(hi) - base;
    double step = width > 0 ? PowerOfTwoOf(width / 255)
                            : PowerOfTwoOf(std::max(std::fabs(base), 1e-300)) * 0x1p-30;
    while (!(base + step > base) || !(base + 256 * step > double(hi)))
        step *= 2;
    return {base, step};
}

// The last grid step at or before t, from -1 (t before the grid) to 256 (t past it).
int Threshold(const Axis& a, double t)
{
    if (!(t >= a.base))
        return -1;
    const double f = std::floor((t - a.base) / a.step);
    int q = f >= 256 ? 256 : int(f);
    while (q > 0 && a.base + q * a.step > t)
        --q;
    while (q < 256 && a.base + (q + 1) * a.step <= t)
        ++q;
    return q;
}

// A box inside its leaf as the grid steps at or before each edge: each edge x then lies in
// [step q, step q + 1).
std::array<uint8_t, 4> Quantize(const Axis& x, const Axis& y, const CoordRect& box)
{
    auto q = [](const Axis& a, float v) { return uint8_t(std::clamp(Threshold(a, v), 0, 255)); };
    return {q(x, box.left), q(y, box.top), q(x, box.right), q(y, box.bottom)};
}

// A search rectangle in one leaf's grid: the step of each of its edges.
struct LeafQuery {
    int right, left, bottom, top;
    LeafQuery(const CoordRect& leaf, const CoordRect& r)
    {
        const Axis x = AxisOf(leaf.left, leaf.right);
        const Axis y = AxisOf(leaf.top, leaf.bottom);
        right = Threshold(x, r.right);
        left = Threshold(x, r.left);
        bottom = Threshold(y, r.bottom);
        top = Threshold(y, r.top);
    }
};

enum class Verdict { kOut, kIn, kUnsure };

// An edge x in [step q, step q + 1) against a bound t in [step Q, step Q + 1): x <= t when
// q < Q, x > t when q > Q; on the same step only the edge itself can tell.
Verdict Judge(const std::array<uint8_t, 4>& b, const LeafQuery& q)
{
    const int l = b[0], t = b[1], r = b[2], bo = b[3];
    if ((l > q.right) | (r < q.left) | (t > q.bottom) | (bo < q.top))
        return Verdict::kOut;
    if ((l < q.right) & (r > q.left) & (t < q.bottom) & (bo > q.top))
        return Verdict::kIn;
    return Verdict::kUnsure;
}

// Whether a packed shape meets r: its coarse box b tells, or failing that its own box.
bool PackedMeets(
    const std::array<uint8_t, 4>& b, CQLShape* s, const LeafQuery& q, const CoordRect& r)
{
    const Verdict v = Judge(b, q);
    return v == Verdict::kIn || (v == Verdict::kUnsure && BoxMeets(IndexedBox(s), r));
}

// The cell of a point on a Hilbert curve through a 65536-square grid.
uint32_t HilbertKey(uint32_t x, uint32_t y)
{
    uint32_t d = 0;
    for (uint32_t s = 1u << 15; s > 0; s >>= 1) {
        const uint32_t rx = (x & s) ? 1 : 0;
        const uint32_t ry = (y & s) ? 1 : 0;
        d += s * s * ((3 * rx) ^ ry);
        if (ry == 0) {
            if (rx == 1) {
                x = 0xffff - x;
                y = 0xffff - y;
            }
            std::swap(x, y);
        }
    }
    return d;
}

// Sorts by the keys in ascending order, keeping the order of equal keys, a digit at a time from
// the lowest: over the bits in which the keys differ when those are few (the keys of a search,
// a whole number of order steps apart), else a byte at a time skipping the bytes all keys
// share. A few keys spread wide go to std::stable_sort.
template <typename T> void SortByKey(std::vector<std::pair<uint64_t, T>>* keyed)
{
    const size_t n = keyed->size();
    if (n < 2)
        return;
    const uint64_t first = keyed->front().first;
    uint64_t differ = 0;
    for (const auto& k : *keyed)
        differ |= k.first ^ first;
    if (differ == 0)
        return;
    const int low = std::countr_zero(differ);
    const int span = std::bit_width(differ) - low;
    // Narrower digits for fewer keys, so that the buckets cost no more than the keys.
    const int widest = n < 1024 ? 8 : 11;
    const int digits = (span + widest - 1) / widest;
    if (digits > 3 && n < 256) {
        std::stable_sort(keyed->begin(), keyed->end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        return;
    }
    std::vector<std::pair<uint64_t, T>> spare(n);
    auto* from = keyed;
    auto* to = &spare;
    // One digit's pass: count holds how many keys each of its values has.
    const auto pass = [&](uint32_t* count, size_t buckets, int shift) {
        uint32_t at = 0;
        for (size_t b = 0; b < buckets; ++b) {
            const uint32_t here = count[b];
            count[b] = at;
            at += here;
        }
        const uint64_t mask = buckets - 1;
        std::pair<uint64_t, T>* out = to->data();
        for (const auto& k : *from)
            out[count[(k.first >> shift) & mask]++] = k;
        std::swap(from, to);
    };
    if (digits <= 3) {
        const int width = (span + digits - 1) / digits;
        const size_t buckets = size_t(1) << width;
        std::array<std::array<uint32_t, 2048>, 3> counts;
        for (int d = 0; d < digits; ++d)
            std::fill_n(counts[size_t(d)].begin(), buckets, 0);
        for (const auto& k : *keyed) {
            const uint64_t v = k.first >> low;
            for (int d = 0; d < digits; ++d)
                ++counts[size_t(d)][(v >> (width * d)) & (buckets - 1)];
        }
        for (int d = 0; d < digits; ++d)
            pass(counts[size_t(d)].data(), buckets, low + width * d);
    } else {
        std::array<std::array<uint32_t, 256>, 8> counts {};
        for (const auto& k : *keyed) {
            for (int d = 0; d < 8; ++d)
                ++counts[size_t(d)][(k.first >> (8 * d)) & 0xff];
        }
        for (int d = 0; d < 8; ++d) {
            if (counts[size_t(d)][(first >> (8 * d)) & 0xff] != n)
                pass(counts[size_t(d)].data(), 256, 8 * d);
        }
    }
    if (from != keyed)
        keyed->swap(*from);
}

// Cell coordinates beyond this make a loose shape wide.
constexpr double kMaxCell = double(1 << 30);

uint64_t CellKey(double ix, double iy)
{
    return (uint64_t(int64_t(ix) + (int64_t(1) << 31)) << 32)
        | uint64_t(uint32_t(int64_t(iy) + (int64_t(1) << 31)));
}

double BoxSize(const CoordRect& r)
{
    return std::max(double(r.right) - double(r.left), double(r.bottom) - double(r.top));
}

template <typename T> void Release(std::vector<T>* v)
{
    std::vector<T>().swap(*v);
}

} // namespace

// --- Ids and the table

CQLShape* LayerSpatialIndex::ShapeOf(uint32_t id) const
{
    return id < PackedCount() ? fShapes[id] : fLoose[id - PackedCount()].fShape;
}

uint64_t& LayerSpatialIndex::OrderOf(uint32_t id)
{
    return id < PackedCount() ? fOrders[id] : fLoose[id - PackedCount()].fOrder;
}

uint64_t LayerSpatialIndex::OrderOf(uint32_t id) const
{
    return id < PackedCount() ? fOrders[id] : fLoose[id - PackedCount()].fOrder;
}

size_t LayerSpatialIndex::Home(const CQLShape* shape) const
{
    const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(shape)) * 0x9E3779B97F4A7C15ull;
    return size_t((static_cast<unsigned __int128>(h) * fTable.size()) >> 64);
}

size_t LayerSpatialIndex::FindSlot(const CQLShape* shape) const
{
    if (fTable.empty() || !shape)
        return SIZE_MAX;
    const size_t n = fTable.size();
    for (size_t at = Home(shape);; at = at + 1 == n ? 0 : at + 1) {
        const uint32_t id = fTable[at];
        if (id == kNone)
            return SIZE_MAX;
        if (ShapeOf(id) == shape)
            return at;
    }
}

uint32_t LayerSpatialIndex::FindId(const CQLShape* shape) const
{
    const size_t at = FindSlot(shape);
    return at == SIZE_MAX ? kNone : fTable[at];
}

void LayerSpatialIndex::AddId(const CQLShape* shape, uint32_t id)
{
    // Kept at most four fifths full.
    if ((uint64_t(fCount) + 1) * 5 > uint64_t(fTable.size()) * 4)
        ResizeTable(size_t(fCount) * 2 + 16);
    const size_t n = fTable.size();
    size_t at = Home(shape);
    while (fTable[at] != kNone)
        at = at + 1 == n ? 0 : at + 1;
    fTable[at] = id;
    ++fCount;
}

void LayerSpatialIndex::SetId(const CQLShape* shape, uint32_t id)
{
    const size_t at = FindSlot(shape);
    if (at != SIZE_MAX)
        fTable[at] = id;
}

void LayerSpatialIndex::DropId(const CQLShape* shape)
{
    size_t i = FindSlot(shape);
    if (i == SIZE_MAX)
        return;
    // The entries after it that would no longer be found move back into the gap.
    const size_t n = fTable.size();
    for (size_t j = i;;) {
        j = j + 1 == n ? 0 : j + 1;
        if (fTable[j] == kNone)
            break;
        const size_t home = Home(ShapeOf(fTable[j]));
        const bool reached = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (!reached) {
            fTable[i] = fTable[j];
            i = j;
        }
    }
    fTable[i] = kNone;
    --fCount;
}

void LayerSpatialIndex::ResizeTable(size_t held)
{
    // Three fifths full: a search for a shape not held ends soon.
    std::vector<uint32_t>(std::max<size_t>(16, held * 5 / 3 + 1), kNone).swap(fTable);
    fCount = 0;
    const size_t n = fTable.size();
    auto add = [&](const CQLShape* shape, uint32_t id) {
        size_t at = Home(shape);
        while (fTable[at] != kNone)
            at = at + 1 == n ? 0 : at + 1;
        fTable[at] = id;
        ++fCount;
    };
    for (uint32_t id = 0; id < PackedCount(); ++id) {
        if (fShapes[id])
            add(fShapes[id], id);
    }
    for (uint32_t i = 0; i < fLoose.size(); ++i)
        add(fLoose[i].fShape, PackedCount() + i);
}

// --- Building and packing

void LayerSpatialIndex::Build(CQLShape* first)
{
    Release(&fShapes);
    Release(&fOrders);
    Release(&fBoxes);
    Release(&fNodes);
    Release(&fNodeOrders);
    Release(&fLevelStarts);
    Release(&fLoose);
    Release(&fTable);
    Release(&fLooseWide);
    fLooseCells.clear();
    fLooseCell = 0;
    fEmptySlots = 0;
    fAsideCount = 0;
    fCount = 0;
    fValues.clear();
    fHasBounds = false;
    // Every shape loose first, then all packed at once.
    std::vector<Item> items;
    for (CQLShape* s = first; s; s = s->fNext) {
        if (Contains(s))
            break; // a list that runs into itself
        AddLoose(s, 0, IndexedBox(s));
    }
    const uint64_t step = std::min(kOrderStep, UINT64_MAX / (uint64_t(fCount) + 2));
    items.resize(fLoose.size());
    for (size_t i = 0; i < fLoose.size(); ++i)
        items[i] = {fLoose[i].fShape, step * (i + 1), fLoose[i].fBox};
    Pack(&items);
}

void LayerSpatialIndex::PackAgainIfNeeded()
{
    const uint32_t loose = uint32_t(fLoose.size()) - fAsideCount;
    if (loose <= 256 + fCount / 16 && fEmptySlots <= 1024 + PackedCount() / 4)
        return;
    std::vector<Item> items;
    items.reserve(fCount);
    for (uint32_t id = 0; id < PackedCount(); ++id) {
        if (CQLShape* s = fShapes[id])
            items.push_back({s, fOrders[id], IndexedBox(s)});
    }
    for (const Loose& l : fLoose)
        items.push_back({l.fShape, l.fOrder, l.fBox});
    Pack(&items);
}

void LayerSpatialIndex::Pack(std::vector<Item>* items)
{
    std::vector<Item>& all = *items;
    Release(&fShapes);
    Release(&fOrders);
    Release(&fBoxes);
    Release(&fNodes);
    Release(&fNodeOrders);
    Release(&fLevelStarts);
    ++fLayout;
    fEmptySlots = 0;
    fHasBounds = false;
    std::vector<Loose> aside;
    std::vector<uint32_t> placed;
    placed.reserve(all.size());
    for (uint32_t i = 0; i < all.size(); ++i) {
        if (IsPlaceable(all[i].fBox)) {
            placed.push_back(i);
            Grow(all[i].fBox);
        } else {
            aside.push_back({all[i].fShape, all[i].fOrder, all[i].fBox});
        }
    }
    fLoose.swap(aside);
    Release(&aside);
    fAsideCount = uint32_t(fLoose.size());

    const size_t n = placed.size();
    if (n > 0) {
        // Along the curve by the boxes' centres, the much larger boxes apart from the rest so
        // that they widen no leaf of small ones.
        std::vector<float> sizes(n);
        for (size_t i = 0; i < n; ++i) {
            const CoordRect& b = all[placed[i]].fBox;
            sizes[i] = float(std::max(double(b.right) - b.left, double(b.bottom) - b.top));
        }
        auto middle = sizes.begin() + ptrdiff_t(n / 2);
        std::nth_element(sizes.begin(), middle, sizes.end());
        const double typical = std::max(double(*middle), 1e-30);
        Release(&sizes);
        // Cells that hold most shapes moved or added later.
        fLooseCell = 4 * typical;
        const double x0 = fBounds.left, y0 = fBounds.top;
        const double w = double(fBounds.right) - x0, h = double(fBounds.bottom) - y0;
        const double kx = w > 0 ? 65535 / w : 0, ky = h > 0 ? 65535 / h : 0;
        // Boxes up to twice the typical size go along the curve together; a larger one goes
        // with those of about its width and its height, each within a power of two. A leaf of
        // long lines at every slant would be as wide as the longest of them every way, and a
        // search would open it almost anywhere. Widths and heights with too few boxes to lie
        // close along the curve go by the larger side alone.
        const auto octave
            = [&](double d) { return d > typical ? 1 + std::min(14, std::ilogb(d / typical)) : 0; };
        std::vector<uint16_t> kinds(n);
        std::array<uint32_t, 256> alike {};
        for (size_t i = 0; i < n; ++i) {
            const CoordRect& b = all[placed[i]].fBox;
            const double bw = double(b.right) - b.left, bh = double(b.bottom) - b.top;
            if (std::max(bw, bh) > 2 * typical) {
                kinds[i] = uint16_t(16 * octave(bw) + octave(bh));
                ++alike[kinds[i]];
            }
        }
        constexpr uint32_t kAlikeEnough = 256;
        std::vector<std::pair<uint64_t, uint32_t>> keyed(n);
        for (size_t i = 0; i < n; ++i) {
            const CoordRect& b = all[placed[i]].fBox;
            const double size = std::max(double(b.right) - b.left, double(b.bottom) - b.top);
            uint64_t kind = 0;
            if (size > 2 * typical) {
                kind = alike[kinds[i]] >= kAlikeEnough
                    ? 16 + kinds[i]
                    : 1 + uint64_t(std::min(14, std::ilogb(size / (2 * typical))));
            }
            const double cx = (double(b.left) + b.right) / 2, cy = (double(b.top) + b.bottom) / 2;
            const auto gx = uint32_t(std::clamp((cx - x0) * kx, 0.0, 65535.0));
            const auto gy = uint32_t(std::clamp((cy - y0) * ky, 0.0, 65535.0));
            keyed[i] = {(kind << 32) | HilbertKey(gx, gy), placed[i]};
        }
        Release(&placed);
        Release(&kinds);
        SortByKey(&keyed);

        fShapes.resize(n);
        fOrders.resize(n);
        fBoxes.resize(n);
        const size_t leaves = (n + kLeaf - 1) / kLeaf;
        size_t nodes = leaves;
        for (size_t level = leaves; level > 1; level = (level + kLeaf - 1) / kLeaf)
            nodes += (level + kLeaf - 1) / kLeaf;
        fNodes.reserve(nodes);
        for (size_t leaf = 0; leaf < leaves; ++leaf) {
            const size_t begin = leaf * kLeaf, end = std::min(n, begin + kLeaf);
            CoordRect box = all[keyed[begin].second].fBox;
            for (size_t slot = begin + 1; slot < end; ++slot)
                box = Union(box, all[keyed[slot].second].fBox);
            fNodes.push_back(box);
            const Axis ax = AxisOf(box.left, box.right), ay = AxisOf(box.top, box.bottom);
            for (size_t slot = begin; slot < end; ++slot) {
                const Item& item = all[keyed[slot].second];
                fShapes[slot] = item.fShape;
                fOrders[slot] = item.fOrder;
                fBoxes[slot] = Quantize(ax, ay, item.fBox);
            }
        }
        fLevelStarts.push_back(0);
        for (size_t start = 0, count = leaves; count > 1;) {
            for (size_t j = 0; j < count; j += kLeaf) {
                CoordRect box = fNodes[start + j];
                for (size_t k = j + 1; k < std::min(count, j + kLeaf); ++k)
                    box = Union(box, fNodes[start + k]);
                fNodes.push_back(box);
            }
            start += count;
            count = (count + kLeaf - 1) / kLeaf;
            fLevelStarts.push_back(uint32_t(start));
        }
        SetNodeOrders();
    }
    fLooseCells.clear();
    Release(&fLooseWide);
    for (uint32_t i = 0; i < fLoose.size(); ++i)
        FileLoose(i);
    ResizeTable(fCount);
}

// --- Edits

void LayerSpatialIndex::Grow(const CoordRect& box)
{
    fBounds = fHasBounds ? Union(fBounds, box) : box;
    fHasBounds = true;
}

std::vector<uint32_t>* LayerSpatialIndex::LooseListOf(const CoordRect& box)
{
    if (!(fLooseCell > 0) || !IsPlaceable(box) || BoxSize(box) > fLooseCell)
        return &fLooseWide;
    const double ix = std::floor(double(box.left) / fLooseCell);
    const double iy = std::floor(double(box.top) / fLooseCell);
    if (!(std::fabs(ix) < kMaxCell && std::fabs(iy) < kMaxCell))
        return &fLooseWide;
    return &fLooseCells[CellKey(ix, iy)];
}

void LayerSpatialIndex::FileLoose(uint32_t index)
{
    std::vector<uint32_t>* list = LooseListOf(fLoose[index].fBox);
    fLoose[index].fAt = uint32_t(list->size());
    list->push_back(index);
}

void LayerSpatialIndex::UnfileLoose(uint32_t index)
{
    std::vector<uint32_t>* list = LooseListOf(fLoose[index].fBox);
    const uint32_t at = fLoose[index].fAt;
    const uint32_t moved = list->back();
    (*list)[at] = moved;
    fLoose[moved].fAt = at;
    list->pop_back();
    if (list->empty() && list != &fLooseWide) {
        const double ix = std::floor(double(fLoose[index].fBox.left) / fLooseCell);
        const double iy = std::floor(double(fLoose[index].fBox.top) / fLooseCell);
        fLooseCells.erase(CellKey(ix, iy));
    }
}

template <typename Fn> void LayerSpatialIndex::ForLooseMeeting(const CoordRect& r, Fn&& fn) const
{
    for (uint32_t i : fLooseWide)
        fn(fLoose[i]);
    if (fLooseCells.empty() || HasNaN(r))
        return;
    // A shape in a cell starts at most a cell before r: one more for the rounding.
    const double x0 = std::floor(double(r.left) / fLooseCell) - 2;
    const double x1 = std::floor(double(r.right) / fLooseCell);
    const double y0 = std::floor(double(r.top) / fLooseCell) - 2;
    const double y1 = std::floor(double(r.bottom) / fLooseCell);
    if (!(x1 >= x0 && y1 >= y0))
        return;
    if (!((x1 - x0 + 1) * (y1 - y0 + 1) <= double(fLooseCells.size()))) {
        for (const auto& [key, list] : fLooseCells) {
            for (uint32_t i : list)
                fn(fLoose[i]);
        }
        return;
    }
    for (double x = std::max(x0, -kMaxCell); x <= std::min(x1, kMaxCell); ++x) {
        for (double y = std::max(y0, -kMaxCell); y <= std::min(y1, kMaxCell); ++y) {
            const auto it = fLooseCells.find(CellKey(x, y));
            if (it == fLooseCells.end())
                continue;
            for (uint32_t i : it->second)
                fn(fLoose[i]);
        }
    }
}

void LayerSpatialIndex::AddLoose(CQLShape* shape, uint64_t order, const CoordRect& box)
{
    AddId(shape, PackedCount() + uint32_t(fLoose.size()));
    fLoose.push_back({shape, order, box, 0});
    FileLoose(uint32_t(fLoose.size() - 1));
    if (IsPlaceable(box))
        Grow(box);
    else
        ++fAsideCount;
    if (shape->fShapeType == kAreaValueTypeId || shape->fShapeType == kPerimeterValueTypeId)
        fValues.insert(shape);
}

void LayerSpatialIndex::RemoveLoose(uint32_t index)
{
    if (!IsPlaceable(fLoose[index].fBox))
        --fAsideCount;
    UnfileLoose(index);
    const uint32_t last = uint32_t(fLoose.size() - 1);
    if (index != last) {
        // The last takes its place, in its list too.
        (*LooseListOf(fLoose[last].fBox))[fLoose[last].fAt] = index;
        fLoose[index] = fLoose[last];
        SetId(fLoose[index].fShape, PackedCount() + index);
    }
    fLoose.pop_back();
}

bool LayerSpatialIndex::InsertRun(CQLShape* first, CQLShape* last)
{
    if (!first || !last)
        return false;
    const uint32_t prev = first->fPrev ? FindId(first->fPrev) : kNone;
    const uint32_t next = last->fNext ? FindId(last->fNext) : kNone;
    if ((first->fPrev && prev == kNone) || (last->fNext && next == kNone))
        return false;
    const bool before = prev != kNone;
    const bool after = next != kNone;
    const uint64_t lo = before ? OrderOf(prev) : 0;
    const uint64_t hi = after ? OrderOf(next) : UINT64_MAX;

    const size_t start = fLoose.size();
    for (CQLShape* s = first;; s = s->fNext) {
        if (!s || Contains(s))
            return false;
        AddLoose(s, 0, IndexedBox(s));
        if (s == last)
            break;
    }

    const uint64_t k = fLoose.size() - start;
    const uint64_t gap = hi > lo ? hi - lo : 0;
    uint64_t step = gap / (k + 1);
    if (!after || !before)
        step = std::min(step, kOrderStep);
    if (step == 0) {
        CQLShape* head = first;
        while (head->fPrev)
            head = head->fPrev;
        Relabel(head);
        return true;
    }
    for (uint64_t i = 0; i < k; ++i)
        fLoose[start + i].fOrder = (before || !after) ? lo + step * (i + 1) : hi - step * (k - i);
    return true;
}

void LayerSpatialIndex::Relabel(CQLShape* first)
{
    const uint64_t step = UINT64_MAX / (uint64_t(fCount) + 2);
    uint64_t order = 0;
    for (CQLShape* s = first; s; s = s->fNext) {
        const uint32_t id = FindId(s);
        if (id != kNone)
            OrderOf(id) = order += step;
    }
    ++fLayout;
    SetNodeOrders();
}

void LayerSpatialIndex::SetNodeOrders()
{
    fNodeOrders.assign(fNodes.size(), 0);
    const size_t n = PackedCount();
    for (size_t slot = 0; slot < n; ++slot) {
        if (fShapes[slot])
            fNodeOrders[slot / kLeaf] = std::max(fNodeOrders[slot / kLeaf], fOrders[slot]);
    }
    for (size_t level = 1; level < fLevelStarts.size(); ++level) {
        const size_t below = fLevelStarts[level - 1], start = fLevelStarts[level];
        for (size_t child = below; child < start; ++child) {
            uint64_t& parent = fNodeOrders[start + (child - below) / kLeaf];
            parent = std::max(parent, fNodeOrders[child]);
        }
    }
}

void LayerSpatialIndex::Remove(CQLShape* shape)
{
    const uint32_t id = FindId(shape);
    if (id == kNone)
        return;
    DropId(shape);
    if (id < PackedCount()) {
        fShapes[id] = nullptr;
        ++fEmptySlots;
    } else {
        RemoveLoose(id - PackedCount());
    }
    fValues.erase(shape);
}

void LayerSpatialIndex::Update(CQLShape* shape)
{
    const uint32_t id = FindId(shape);
    if (id == kNone)
        return;
    const CoordRect box = IndexedBox(shape);
    if (id >= PackedCount()) {
        const uint32_t index = id - PackedCount();
        Loose& l = fLoose[index];
        const bool was = IsPlaceable(l.fBox), is = IsPlaceable(box);
        UnfileLoose(index);
        l.fBox = box;
        FileLoose(index);
        fAsideCount = fAsideCount + (was ? 1 : 0) - (is ? 1 : 0);
        if (is)
            Grow(box);
        return;
    }
    const uint32_t leaf = id / kLeaf;
    const CoordRect& leafBox = fNodes[leaf];
    if (IsPlaceable(box) && Inside(box, leafBox)) {
        fBoxes[id] = Quantize(AxisOf(leafBox.left, leafBox.right),
            AxisOf(leafBox.top, leafBox.bottom), box);
        return;
    }
    // Out of its leaf: loose from now on.
    SetId(shape, PackedCount() + uint32_t(fLoose.size()));
    fLoose.push_back({shape, fOrders[id], box, 0});
    FileLoose(uint32_t(fLoose.size() - 1));
    fShapes[id] = nullptr;
    ++fEmptySlots;
    if (IsPlaceable(box))
        Grow(box);
    else
        ++fAsideCount;
}

// --- Searches

bool LayerSpatialIndex::Meets(uint32_t id, const CoordRect& r) const
{
    if (id >= PackedCount()) {
        const CoordRect& box = fLoose[id - PackedCount()].fBox;
        return !IsPlaceable(box) || BoxMeets(box, r);
    }
    return PackedMeets(fBoxes[id], fShapes[id], LeafQuery(fNodes[id / kLeaf], r), r);
}

void LayerSpatialIndex::Search(const CoordRect& r, Found* found) const
{
    found->clear();
    // Room for what a small rectangle finds, so that it is not grown a shape at a time.
    found->reserve(256);
    const bool finite = !HasNaN(r);
    ForLooseMeeting(r, [&](const Loose& l) {
        if (!IsPlaceable(l.fBox) || (finite && BoxMeets(l.fBox, r)))
            found->emplace_back(l.fOrder, l.fShape);
    });
    if (!finite || fNodes.empty())
        return;
    const size_t n = PackedCount();
    auto searchLeaf = [&](size_t leaf) {
        const CoordRect& box = fNodes[leaf];
        const size_t begin = leaf * kLeaf, end = std::min(n, begin + kLeaf);
        if (Inside(box, r)) {
            for (size_t slot = begin; slot < end; ++slot) {
                if (CQLShape* s = fShapes[slot])
                    found->emplace_back(fOrders[slot], s);
            }
            return;
        }
        const LeafQuery q(box, r);
        for (size_t slot = begin; slot < end; ++slot) {
            CQLShape* s = fShapes[slot];
            if (!s)
                continue;
            if (PackedMeets(fBoxes[slot], s, q, r))
                found->emplace_back(fOrders[slot], s);
        }
    };
    // From the root down: the nodes of a level are the groups of sixteen of the one below.
    const int top = int(fLevelStarts.size()) - 1;
    if (!BoxMeets(fNodes[fLevelStarts[size_t(top)]], r))
        return;
    if (top == 0) {
        searchLeaf(0);
        return;
    }
    std::vector<std::pair<int, uint32_t>> stack {{top, 0}};
    while (!stack.empty()) {
        const auto [level, node] = stack.back();
        stack.pop_back();
        const uint32_t below = fLevelStarts[size_t(level - 1)];
        const uint32_t count = fLevelStarts[size_t(level)] - below;
        const uint32_t end = std::min(count, (node + 1) * kLeaf);
        if (level == 1) {
            // The leaves met are asked for together, so that their reads from memory overlap,
            // then searched in their order.
            uint32_t met[kLeaf];
            uint32_t metCount = 0;
            for (uint32_t child = node * kLeaf; child < end; ++child) {
                if (!BoxMeets(fNodes[below + child], r))
                    continue;
                const size_t begin = size_t(child) * kLeaf;
                const size_t last = std::min(n, begin + kLeaf) - 1;
                __builtin_prefetch(&fShapes[begin]);
                __builtin_prefetch(&fShapes[last]);
                __builtin_prefetch(&fOrders[begin]);
                __builtin_prefetch(&fOrders[last]);
                __builtin_prefetch(&fBoxes[begin]);
                met[metCount++] = child;
            }
            for (uint32_t i = 0; i < metCount; ++i)
                searchLeaf(met[i]);
            continue;
        }
        // Pushed last to first, so that the walk reads the nodes in their order.
        for (uint32_t child = end; child-- > node * kLeaf;) {
            if (BoxMeets(fNodes[below + child], r))
                stack.emplace_back(level - 1, child);
        }
    }
}

void LayerSpatialIndex::CollectValues(const CoordRect& r, std::vector<CQLShape*>* out) const
{
    out->clear();
    for (const CQLShape* s : fValues) {
        const uint32_t id = FindId(s);
        if (id != kNone && Meets(id, r))
            out->push_back(ShapeOf(id));
    }
}

void LayerSpatialIndex::Collect(const CoordRect& r, bool frontToBack, std::vector<CQLShape*>* out)
{
    PackAgainIfNeeded();
    Found found;
    Search(r, &found);
    // From the front the keys go reversed, so that one ascending sort serves both ways.
    if (frontToBack) {
        for (auto& f : found)
            f.first = ~f.first;
    }
    SortByKey(&found);
    out->resize(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        (*out)[i] = found[i].second;
}

bool LayerSpatialIndex::Visit(const CoordRect& r, bool frontToBack,
    const std::function<bool(CQLShape*)>& visit, const CQLShape* startAt)
{
    uint64_t from = frontToBack ? UINT64_MAX : 0;
    if (startAt) {
        const uint32_t id = FindId(startAt);
        if (id != kNone)
            from = OrderOf(id);
    }
    PackAgainIfNeeded();
    if (frontToBack) {
        // The front-most shape that answers is found without reading every one behind it.
        bool walked = false;
        CQLShape* last = nullptr;
        if (!VisitFrontFirst(r, from, visit, &walked, &last))
            return false;
        if (walked)
            return true;
        // A visit laid the tree out again: the rest from behind the last one visited.
        if (last) {
            const uint32_t id = FindId(last);
            if (id == kNone || OrderOf(id) == 0)
                return true;
            from = OrderOf(id) - 1;
            PackAgainIfNeeded();
        }
    }
    Found found;
    Search(r, &found);
    // The walk goes over a copy: what the visits change of the index leaves it be.
    size_t kept = 0;
    for (const auto& f : found) {
        if (frontToBack ? f.first <= from : f.first >= from)
            found[kept++] = {frontToBack ? ~f.first : f.first, f.second};
    }
    found.resize(kept);
    SortByKey(&found);
    for (const auto& f : found) {
        if (!visit(f.second))
            return false;
    }
    return true;
}

bool LayerSpatialIndex::VisitFrontFirst(const CoordRect& r, uint64_t from,
    const std::function<bool(CQLShape*)>& visit, bool* walked, CQLShape** last)
{
    *walked = false;
    *last = nullptr;
    if (HasNaN(r) || fNodes.empty() || fNodeOrders.size() != fNodes.size())
        return true;
    // Nodes by the front-most shape they may hold, and shapes by their own order, the
    // greatest first: a shape taken from the top stands before all that is still to come.
    struct Pending {
        uint64_t order;
        CQLShape* shape; // none for a node
        int32_t level;
        uint32_t node; // within its level
    };
    std::vector<Pending> heap;
    heap.reserve(256);
    const auto before = [](const Pending& a, const Pending& b) { return a.order < b.order; };
    const auto push = [&](const Pending& p) {
        heap.push_back(p);
        std::push_heap(heap.begin(), heap.end(), before);
    };
    ForLooseMeeting(r, [&](const Loose& l) {
        if (l.fOrder <= from && (!IsPlaceable(l.fBox) || BoxMeets(l.fBox, r)))
            heap.push_back({l.fOrder, l.fShape, -1, 0});
    });
    std::make_heap(heap.begin(), heap.end(), before);
    const int top = int(fLevelStarts.size()) - 1;
    const uint32_t root = fLevelStarts[size_t(top)];
    if (BoxMeets(fNodes[root], r))
        push({fNodeOrders[root], nullptr, top, 0});
    const size_t n = PackedCount();
    const uint64_t layout = fLayout;
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), before);
        const Pending p = heap.back();
        heap.pop_back();
        if (p.shape) {
            if (!visit(p.shape))
                return false;
            *last = p.shape;
            if (fLayout != layout)
                return true;
            continue;
        }
        if (p.level == 0) {
            const CoordRect& box = fNodes[p.node];
            const size_t begin = size_t(p.node) * kLeaf, end = std::min(n, begin + kLeaf);
            const bool inside = Inside(box, r);
            const LeafQuery q(box, r);
            for (size_t slot = begin; slot < end; ++slot) {
                CQLShape* s = fShapes[slot];
                if (!s || fOrders[slot] > from)
                    continue;
                if (inside || PackedMeets(fBoxes[slot], s, q, r))
                    push({fOrders[slot], s, -1, 0});
            }
            continue;
        }
        const uint32_t below = fLevelStarts[size_t(p.level - 1)];
        const uint32_t count = fLevelStarts[size_t(p.level)] - below;
        const uint32_t end = std::min(count, (p.node + 1) * kLeaf);
        for (uint32_t child = p.node * kLeaf; child < end; ++child) {
            if (BoxMeets(fNodes[below + child], r))
                push({fNodeOrders[below + child], nullptr, p.level - 1, child});
        }
    }
    *walked = true;
    return true;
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
    const uint32_t id = FindId(shape);
    if (id != kNone)
        *order = OrderOf(id);
    return id != kNone;
}

void LayerSpatialIndex::SortInListOrder(std::vector<CQLShape*>* shapes, bool frontToBack) const
{
    std::vector<std::pair<uint64_t, CQLShape*>> keyed;
    keyed.reserve(shapes->size());
    for (CQLShape* s : *shapes) {
        const uint32_t id = FindId(s);
        if (id != kNone)
            keyed.emplace_back(OrderOf(id), s);
    }
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        return frontToBack ? a.first > b.first : a.first < b.first;
    });
    keyed.erase(std::unique(keyed.begin(), keyed.end()), keyed.end());
    shapes->clear();
    for (const auto& [order, s] : keyed)
        shapes->push_back(s);
}

size_t LayerSpatialIndex::GetBytes() const
{
    return fShapes.capacity() * sizeof(CQLShape*) + fOrders.capacity() * sizeof(uint64_t)
        + fBoxes.capacity() * 4 + fNodes.capacity() * sizeof(CoordRect)
        + fNodeOrders.capacity() * sizeof(uint64_t) + fLevelStarts.capacity() * sizeof(uint32_t)
        + fLoose.capacity() * sizeof(Loose) + fTable.capacity() * sizeof(uint32_t)
        + fLooseWide.capacity() * sizeof(uint32_t)
        + fLooseCells.size() * (sizeof(std::vector<uint32_t>) + 4 * sizeof(void*))
        + fLooseCells.bucket_count() * sizeof(void*) + fValues.size() * 2 * sizeof(void*)
        + fValues.bucket_count() * sizeof(void*);
}
