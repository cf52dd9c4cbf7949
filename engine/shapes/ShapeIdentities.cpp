#include "engine/shapes/ShapeIdentities.h"

#include <memory>

namespace {
struct Numbering {
    std::unordered_map<const CQLShape*, uint64_t> fIds;
    uint64_t fNext = 1;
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

uint64_t ShapeIdentityScope::IdentityOf(const CQLShape* shape)
{
    if (!shape)
        return 0;
    if (!gNumbering)
        return gUnscopedNext++;
    auto [it, added] = gNumbering->fIds.emplace(shape, gNumbering->fNext);
    if (added)
        ++gNumbering->fNext;
    return it->second;
}
