/*
 * Starts the arrays' shared allocation hook as std::realloc; replacements must return blocks that
 * std::free accepts.
 */
#include "engine/geometry/TDynamicArray.h"

namespace dynamic_array {
ReallocFunction gRealloc = [](void* block, size_t bytes) { return std::realloc(block, bytes); };
} // namespace dynamic_array
