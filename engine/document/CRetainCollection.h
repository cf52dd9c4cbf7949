#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

class BitmapListElem;

// A document's bitmap list: elements by id, in id order. The collection owns its elements.
class CRetainCollection {
public:
    using Map = std::map<uint32_t, BitmapListElem*>;

    CRetainCollection() = default;
    ~CRetainCollection();

    // Stores the element under the id after the largest in use (0 when empty) and returns it.
    uint32_t Add(BitmapListElem* element);
    // Replaces and frees an element already stored under the id.
    void Set(uint32_t id, BitmapListElem* element);
    // Null when the id is not in use.
    BitmapListElem* Get(uint32_t id) const;
    // Gives the element up to the caller; null when the id is not in use.
    BitmapListElem* Remove(uint32_t id);
    // Frees every element.
    void Clear();

    size_t Count() const { return fElements.size(); }
    const Map& Elements() const { return fElements; }

    CRetainCollection(const CRetainCollection&) = delete;
    CRetainCollection& operator=(const CRetainCollection&) = delete;

private:
    Map fElements;
};
