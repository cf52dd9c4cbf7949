#pragma once

#include <cstdint>
#include <unordered_map>

class CQLShape;

// The identities written into shape records. One numbering lives while a scope is open
// (nested scopes share the outermost): the first shape asked for gets 1, the next 2, and so
// on, so records carry no memory addresses and readers use the numbers only as keys.
class ShapeIdentityScope {
public:
    ShapeIdentityScope();
    ~ShapeIdentityScope();

    // 0 for no shape. Outside every scope each call gives a fresh number.
    static uint64_t IdentityOf(const CQLShape* shape);
    static bool IsOpen();
    // Makes room in the open numbering for that many shapes more than it holds, so that it
    // does not grow while they are numbered. Nothing happens outside every scope.
    static void Reserve(uint64_t shapeCount);
    // Starts fetching the place of a shape that is about to be numbered.
    static void Prefetch(const CQLShape* shape);

    ShapeIdentityScope(const ShapeIdentityScope&) = delete;
    ShapeIdentityScope& operator=(const ShapeIdentityScope&) = delete;

private:
    bool fOwnsNumbering;
};
