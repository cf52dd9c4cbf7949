/*
 * Builds the vertex index pairs once, in the constructor, either index to index or by looking up
 * the linked point that an old and a new vertex share.
 */
#include "engine/undo/ShapePointMap.h"

#include "engine/shapes/CQLShape.h"
#include "engine/shapes/DBPoint.h"

#include <unordered_map>

ShapePointMap::ShapePointMap(CQLShape* oldShape, CQLShape* newShape, int mode)
    : fOldShape(oldShape)
    , fNewShape(newShape)
{
    if (!oldShape || !newShape)
        return;
    const long oldCount = oldShape->GetNumShapePoints();
    const long newCount = newShape->GetNumShapePoints();
    if (mode == kSameIndexes) {
        // Unequal counts leave fPairs empty, with no partial match.
        if (oldCount != newCount)
            return;
        for (long i = 0; i < oldCount; ++i)
            fPairs.emplace_back(i, i);
    } else if (mode == kSameLinks) {
        // The first new vertex on each linked point, found in one pass.
        std::unordered_map<const LinkedPoint*, long> firstOnLink;
        for (long j = 0; j < newCount; ++j) {
            const DBPoint* p = newShape->GetShapeDBPointConst(j);
            // emplace ignores a key already present, so new vertices 2 and 5 on one point leave 2;
            // several old vertices may pair with it.
            if (p && p->Follows())
                firstOnLink.emplace(p->GetLinkedPoint(), j);
        }
        for (long i = 0; i < oldCount; ++i) {
            const DBPoint* p = oldShape->GetShapeDBPointConst(i);
            if (!p || !p->Follows())
                continue;
            if (auto it = firstOnLink.find(p->GetLinkedPoint()); it != firstOnLink.end())
                fPairs.emplace_back(i, it->second);
        }
    }
}
