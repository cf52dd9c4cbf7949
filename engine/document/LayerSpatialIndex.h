#pragma once

#include "engine/geometry/CoordRect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CQLShape;

// A layer's shapes by their extents in a loose grid of square cells at doubling sizes, and by
// their place in the list, kept up to date one shape at a time. The extents are taken grown by
// the reach of the shape's end marks. A shape lies in the one cell of the smallest size at
// least as large as its extents that holds its top-left corner; extents that are not a finite,
// ordered rectangle (or are too large or too far out) and texts are kept aside and always
// answered.
class LayerSpatialIndex {
public:
    // Reads the list from first on.
    void Build(CQLShape* first);

    uint32_t GetCount() const { return uint32_t(fIds.size()); }
    bool Contains(const CQLShape* shape) const { return fIds.count(shape) != 0; }

    // Takes in the shapes from first to last, linked in this order, none of them held yet;
    // their neighbours outside the run are held or are the ends of the list. False when the
    // run cannot be placed in order (a neighbour is not held): the index is then to be
    // rebuilt.
    bool InsertRun(CQLShape* first, CQLShape* last);
    // Nothing for a shape not held.
    void Remove(CQLShape* shape);
    // Reads the shape's extents and pen again; nothing for a shape not held.
    void Update(CQLShape* shape);
    // Whether the cells no longer fit the shapes: many more than when built, or many more
    // aside.
    bool NeedsRebuild() const;

    // Where a held shape stands in the list: greater is further to the front.
    bool GetOrder(const CQLShape* shape, uint64_t* order) const;
    // Drops the shapes not held and repeated ones, and puts the rest in list order from the
    // back, or from the front.
    void SortInListOrder(std::vector<CQLShape*>* shapes, bool frontToBack) const;

    // The shapes whose extents, as last read, meet r (edges included) and those kept aside,
    // in list order from the back, or from the front.
    void Collect(const CoordRect& r, bool frontToBack, std::vector<CQLShape*>* out) const;
    // The same shapes one by one, reading no more of the index than the walk needs, until
    // visit answers false; from startAt on when it is held (in the walk's direction). False
    // when visit stopped the walk.
    bool Visit(const CoordRect& r, bool frontToBack, const std::function<bool(CQLShape*)>& visit,
        const CQLShape* startAt = nullptr);
    // The area and perimeter values whose extents meet r, in no order.
    void CollectValues(const CoordRect& r, std::vector<CQLShape*>* out) const;
    // Whether r holds the extents of every shape placed in the cells (since the last build):
    // a search of r would then answer every shape, and a walk of the list is cheaper.
    bool Covers(const CoordRect& r) const;

private:
    static constexpr int kLevels = 40;
    static constexpr int kAside = -1;

    struct Entry {
        CQLShape* fShape = nullptr;
        CoordRect fBox;
        uint64_t fOrder = 0;
        uint64_t fCell = 0;
        uint32_t fSlot = 0;
        int32_t fLevel = kAside;
    };
    // Ids in list order unless fSorted is off; sorted again when a walk needs it. The boxes
    // beside them keep a search of the cell in one stretch of memory.
    struct Cell {
        std::vector<uint32_t> fIds;
        std::vector<CoordRect> fBoxes;
        bool fSorted = true;
    };
    struct Level {
        std::unordered_map<uint64_t, Cell> fCells;
        uint32_t fCount = 0;
    };

    float CellSize(int level) const;
    // Finds the cell of an entry, then files it there.
    void Locate(uint32_t id);
    void Insert(uint32_t id);
    void Place(uint32_t id);
    void Unplace(uint32_t id);
    // Spreads the order of the whole list again, from first on.
    void Relabel(CQLShape* first);
    const Entry* Find(const CQLShape* shape) const;
    void CollectLevel(int level, const CoordRect& r, std::vector<uint32_t>* ids) const;
    // Calls fn with every cell of the level that may hold a shape meeting r.
    template <typename Fn> void ForCellsMeeting(int level, const CoordRect& r, Fn&& fn);
    void SortCell(Cell* cell);

    std::vector<Entry> fEntries;
    std::vector<uint32_t> fFree;
    std::unordered_map<const CQLShape*, uint32_t> fIds;
    std::array<Level, kLevels> fLevels;
    Cell fAside;
    std::unordered_set<uint32_t> fValues;
    float fBase = 1;
    CoordRect fBounds; // grows with every placement, shrinks only when built again
    bool fHasBounds = false;
    uint64_t fBuiltCount = 0;
    uint64_t fBuiltAside = 0;
};
