#include "engine/shapes/ShapeIdentities.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

namespace {
// From shapes to their numbers: open addressing over a power-of-two table, at most half full.
struct Numbering {
    struct Slot {
        const CQLShape* fShape = nullptr;
        uint64_t fId = 0;
    };
    std::vector<Slot> fSlots = std::vector<Slot>(64);
    size_t fUsed = 0;
    uint64_t fNext = 1;

    size_t Home(const CQLShape* shape) const
    {
        const uint64_t bits = uint64_t(reinterpret_cast<uintptr_t>(shape));
        return size_t((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & (fSlots.size() - 1);
    }
    void Resize(size_t size)
    {
        std::vector<Slot> old = std::move(fSlots);
        fSlots.assign(size, Slot());
        for (const Slot& s : old) {
            if (s.fShape)
                fSlots[Find(s.fShape)] = s;
        }
    }
    void Reserve(size_t count)
    {
        const size_t wanted = std::bit_ceil(std::max<size_t>(count, 32) * 2);
        if (wanted > fSlots.size())
            Resize(wanted);
    }
    // The shape's slot, or the free slot where it belongs.
    size_t Find(const CQLShape* shape) const
    {
        const size_t mask = fSlots.size() - 1;
        size_t i = Home(shape);
        while (fSlots[i].fShape && fSlots[i].fShape != shape)
            i = (i + 1) & mask;
        return i;
    }
    uint64_t IdentityOf(const CQLShape* shape)
    {
        size_t i = Find(shape);
        if (fSlots[i].fShape)
            return fSlots[i].fId;
        if ((fUsed + 1) * 2 > fSlots.size()) {
            Resize(fSlots.size() * 2);
            i = Find(shape);
        }
        fSlots[i] = {shape, fNext++};
        ++fUsed;
        return fSlots[i].fId;
    }
};
std::unique_ptr<Numbering> gNumbering;
uint64_t gUnscopedNext = 1;
} // namespace

ShapeIdentityScope::ShapeIdentityScope()
    : fOwnsNumbering(!gNumbering)
{
    if (fOwnsNumbering)
        gNumbering = std::make_unique<Numbering>();
}

ShapeIdentityScope::~ShapeIdentityScope()
{
    if (fOwnsNumbering)
        gNumbering.reset();
}

bool ShapeIdentityScope::IsOpen()
{
    return gNumbering != nullptr;
}

void ShapeIdentityScope::Reserve(uint64_t shapeCount)
{
    if (gNumbering && shapeCount < (uint64_t(1) << 40))
        gNumbering->Reserve(gNumbering->fUsed + size_t(shapeCount));
}

void ShapeIdentityScope::Prefetch(const CQLShape* shape)
{
    if (gNumbering)
        __builtin_prefetch(&gNumbering->fSlots[gNumbering->Home(shape)], 1);
}

uint64_t ShapeIdentityScope::IdentityOf(const CQLShape* shape)
{
    if (!shape)
        return 0;
    if (!gNumbering)
        return gUnscopedNext++;
    return gNumbering->IdentityOf(shape);
}
