#pragma once

#include "engine/geometry/CoordRect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CQLShape;

// A layer's shapes by their extents, and by their place in the list. The extents are taken
// grown by the reach of the shape's end marks. The shapes lie packed in a tree of boxes sorted
// along a curve through the plane, sixteen to a leaf, each kept as its box rounded out to a
// 256th of its leaf's; shapes added or moved out of their leaf since the tree was packed are
// kept loose beside it, with their boxes whole, until there are enough of them to pack the
// tree again. Extents that are not a finite, ordered rectangle and texts are kept aside and
// always answered.
class LayerSpatialIndex {
public:
    // Reads the list from first on.
    void Build(CQLShape* first);

    uint32_t GetCount() const { return fCount; }
    bool Contains(const CQLShape* shape) const { return FindId(shape) != kNone; }

    // Takes in the shapes from first to last, linked in this order, none of them held yet;
    // their neighbours outside the run are held or are the ends of the list. False when the
    // run cannot be placed in order (a neighbour is not held): the index is then to be
    // rebuilt.
    bool InsertRun(CQLShape* first, CQLShape* last);
    // Nothing for a shape not held.
    void Remove(CQLShape* shape);
    // Reads the shape's extents and pen again; nothing for a shape not held.
    void Update(CQLShape* shape);

    // Where a held shape stands in the list: greater is further to the front.
    bool GetOrder(const CQLShape* shape, uint64_t* order) const;
    // Drops the shapes not held and repeated ones, and puts the rest in list order from the
    // back, or from the front.
    void SortInListOrder(std::vector<CQLShape*>* shapes, bool frontToBack) const;

    // The shapes whose extents, as last read, meet r (edges included) and those kept aside,
    // in list order from the back, or from the front.
    void Collect(const CoordRect& r, bool frontToBack, std::vector<CQLShape*>* out);
    // The same shapes one by one until visit answers false; from startAt on when it is held
    // (in the walk's direction). False when visit stopped the walk.
    bool Visit(const CoordRect& r, bool frontToBack, const std::function<bool(CQLShape*)>& visit,
        const CQLShape* startAt = nullptr);
    // The area and perimeter values whose extents meet r, in no order.
    void CollectValues(const CoordRect& r, std::vector<CQLShape*>* out) const;
    // Whether r holds the extents of every shape placed (since the last build): a search of
    // r would then answer every shape, and a walk of the list is cheaper.
    bool Covers(const CoordRect& r) const;

    // The heap the index holds.
    size_t GetBytes() const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kLeaf = 16;

    // A shape kept loose, or aside when its box is not placeable; fAt is its place in its
    // cell, or among the wide ones.
    struct Loose {
        CQLShape* fShape = nullptr;
        uint64_t fOrder = 0;
        CoordRect fBox;
        uint32_t fAt = 0;
    };
    struct Item {
        CQLShape* fShape = nullptr;
        uint64_t fOrder = 0;
        CoordRect fBox;
        uint32_t fId = 0; // before packing
    };
    // Where the shapes of one search go: their order and themselves.
    using Found = std::vector<std::pair<uint64_t, CQLShape*>>;

    // Ids below the packed count are slots of the tree; the loose ones follow.
    uint32_t PackedCount() const { return uint32_t(fShapes.size()); }
    CQLShape* ShapeOf(uint32_t id) const;
    uint64_t& OrderOf(uint32_t id);
    uint64_t OrderOf(uint32_t id) const;

    // The table from shapes to ids: open addressing, linear probes.
    size_t Home(const CQLShape* shape) const;
    uint32_t FindId(const CQLShape* shape) const;
    size_t FindSlot(const CQLShape* shape) const;
    void AddId(const CQLShape* shape, uint32_t id);
    void SetId(const CQLShape* shape, uint32_t id);
    void DropId(const CQLShape* shape);
    void ResizeTable(size_t held);

    // Packs the placeable items into the tree and keeps the others loose; the table maps
    // every item's id before packing to its id after.
    void Pack(std::vector<Item>* items);
    void PackAgainIfNeeded();
    void AddLoose(CQLShape* shape, uint64_t order, const CoordRect& box);
    void RemoveLoose(uint32_t index);
    // The loose shapes lie in square cells by the corner of their boxes, unless their boxes
    // are larger than a cell or not placeable: those are wide, and every search reads them.
    std::vector<uint32_t>* LooseListOf(const CoordRect& box);
    void FileLoose(uint32_t index);
    void UnfileLoose(uint32_t index);
    template <typename Fn> void ForLooseMeeting(const CoordRect& r, Fn&& fn) const;
    void Grow(const CoordRect& box);
    // Spreads the order of the whole list again, from first on.
    void Relabel(CQLShape* first);

    // Whether the entry meets r (edges included): aside entries always do.
    bool Meets(uint32_t id, const CoordRect& r) const;
    void Search(const CoordRect& r, Found* found) const;
    // The shapes meeting r from the front, from the order from on, reading the tree's nodes by
    // the front-most shape they may hold, until visit answers false; none when r is not finite
    // or nothing is packed. Ended early (walked set to false) when a visit packed the index
    // again or relabelled its orders: *last is then the last shape visited.
    bool VisitFrontFirst(const CoordRect& r, uint64_t from,
        const std::function<bool(CQLShape*)>& visit, bool* walked, CQLShape** last);
    // The greatest order each node's shapes had when the orders were last given out.
    void SetNodeOrders();

    // The tree: one slot a shape (no shape once it went loose or was removed) with its order
    // and its box rounded out in its leaf's (left, top, right, bottom).
    std::vector<CQLShape*> fShapes;
    std::vector<uint64_t> fOrders;
    std::vector<std::array<uint8_t, 4>> fBoxes;
    // The boxes of the leaves, then of each level above, up to the root.
    std::vector<CoordRect> fNodes;
    // For each node, no shape under it stands further to the front.
    std::vector<uint64_t> fNodeOrders;
    std::vector<uint32_t> fLevelStarts;
    // Counts the packings and relabellings, which a walk of the tree cannot go on through.
    uint64_t fLayout = 0;
    uint32_t fEmptySlots = 0;

    std::vector<Loose> fLoose;
    uint32_t fAsideCount = 0;
    double fLooseCell = 0; // none until packed
    std::unordered_map<uint64_t, std::vector<uint32_t>> fLooseCells;
    std::vector<uint32_t> fLooseWide;

    std::vector<uint32_t> fTable;
    uint32_t fCount = 0;

    std::unordered_set<const CQLShape*> fValues;
    CoordRect fBounds; // grows with every placement, shrinks only when built again
    bool fHasBounds = false;
};
