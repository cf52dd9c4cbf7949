#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

class CQLShape;

// From shapes to values: open addressing over a power-of-two table that is at most half
// full, one slot per shape and no allocation per entry.
template <class Value> class ShapeSlotTable {
public:
    // The shape's value, or null when it has none.
    const Value* Find(const CQLShape* shape) const
    {
        if (fSlots.empty())
            return nullptr;
        const Slot& slot = fSlots[Place(shape)];
        return slot.fShape ? &slot.fValue : nullptr;
    }
    // The shape's value; a shape without one gets a value-initialised one, and added is set.
    Value& At(const CQLShape* shape, bool* added = nullptr)
    {
        if ((fUsed + 1) * 2 > fSlots.size())
            Rebuild(std::max<size_t>(64, fSlots.size() * 2));
        Slot& slot = fSlots[Place(shape)];
        const bool isNew = !slot.fShape;
        if (isNew) {
            slot.fShape = shape;
            ++fUsed;
        }
        if (added)
            *added = isNew;
        return slot.fValue;
    }
    void Erase(const CQLShape* shape)
    {
        if (fSlots.empty())
            return;
        size_t hole = Place(shape);
        if (!fSlots[hole].fShape)
            return;
        fSlots[hole] = Slot();
        --fUsed;
        // Later entries of the run move back into the hole unless their home lies after it.
        const size_t mask = fSlots.size() - 1;
        for (size_t next = (hole + 1) & mask; fSlots[next].fShape; next = (next + 1) & mask) {
            const size_t home = Home(fSlots[next].fShape);
            const bool stays
                = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
            if (stays)
                continue;
            fSlots[hole] = fSlots[next];
            fSlots[next] = Slot();
            hole = next;
        }
    }
    void Clear()
    {
        fSlots = std::vector<Slot>();
        fUsed = 0;
    }
    // Room for count more shapes, so that the table does not grow while they come.
    void Reserve(uint64_t count)
    {
        if (count >= (uint64_t(1) << 40))
            return;
        const size_t wanted = std::bit_ceil(std::max<size_t>(fUsed + size_t(count), 32) * 2);
        if (wanted > fSlots.size())
            Rebuild(wanted);
    }
    // Starts fetching the slot of a shape that is about to be looked up.
    void Prefetch(const CQLShape* shape) const
    {
        if (!fSlots.empty())
            __builtin_prefetch(&fSlots[Home(shape)], 1);
    }

private:
    struct Slot {
        const CQLShape* fShape = nullptr;
        Value fValue {};
    };
    size_t Home(const CQLShape* shape) const
    {
        const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(shape));
        return size_t((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (fSlots.size() - 1);
    }
    // The shape's slot, or the free slot where it belongs.
    size_t Place(const CQLShape* shape) const
    {
        const size_t mask = fSlots.size() - 1;
        size_t i = Home(shape);
        while (fSlots[i].fShape && fSlots[i].fShape != shape)
            i = (i + 1) & mask;
        return i;
    }
    void Rebuild(size_t size)
    {
        std::vector<Slot> old = std::move(fSlots);
        fSlots.assign(size, Slot());
        for (const Slot& s : old) {
            if (s.fShape)
                fSlots[Place(s.fShape)] = s;
        }
    }

    std::vector<Slot> fSlots;
    size_t fUsed = 0;
};
