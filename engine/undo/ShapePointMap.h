#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CQLShape;

// Which vertex of an old shape corresponds to which vertex of the shape that replaces it.
struct ShapePointMap {
    enum : int {
        kSameIndexes = 1, // both shapes have as many vertices: i to i
        kSameLinks = 2, // each linked vertex to the first new vertex on the same linked point
    };

    // Any other mode, or a missing shape, gives no pairs.
    ShapePointMap(CQLShape* oldShape, CQLShape* newShape, int mode);

    CQLShape* fOldShape;
    CQLShape* fNewShape;
    std::vector<std::pair<int64_t, int64_t>> fPairs; // {old index, new index}
};
