/*
 * Hands out the numbers that stand for shapes in records. The outermost scope creates the one
 * numbering and destroys it; scopes opened inside find it present and only share it.
 */
#include "engine/shapes/ShapeIdentities.h"

#include "engine/shapes/ShapeSlotTable.h"

#include <memory>

namespace {
struct Numbering {
    ShapeSlotTable<uint64_t> fIds;
    uint64_t fNext = 1;
};
std::unique_ptr<Numbering> gNumbering;
// Never reset, so unscoped calls do not repeat a number among themselves.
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
    if (gNumbering)
        gNumbering->fIds.Reserve(shapeCount);
}

void ShapeIdentityScope::Prefetch(const CQLShape* shape)
{
    if (gNumbering)
        gNumbering->fIds.Prefetch(shape);
}

uint64_t ShapeIdentityScope::IdentityOf(const CQLShape* shape)
{
    if (!shape)
        return 0;
    if (!gNumbering)
        return gUnscopedNext++;
    bool added = false;
    // A new slot starts at 0 and is numbered at once, before another lookup can grow the table and
    // move it.
    uint64_t& id = gNumbering->fIds.At(shape, &added);
    if (added)
        id = gNumbering->fNext++;
    return id;
}
