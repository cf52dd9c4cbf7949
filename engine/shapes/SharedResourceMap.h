#pragma once

#include <cstddef>
#include <map>

class BitmapListElem;
class CQLShape;

// What shapes taken out of a drawing gave up of the document's shared lists: for each shape,
// the bitmap element that left the bitmap list with it. An undo record owns the map; the
// elements it still holds when it goes are freed with it.
class SharedResourceMap {
public:
    SharedResourceMap() = default;
    ~SharedResourceMap();

    // Stores the element for the shape, freeing one stored before for it.
    void Put(CQLShape* shape, BitmapListElem* element);
    // Gives the shape's element up to the caller; null when none is stored.
    BitmapListElem* Take(CQLShape* shape);
    bool Holds(CQLShape* shape) const { return fElements.count(shape) != 0; }
    size_t Count() const { return fElements.size(); }

    SharedResourceMap(const SharedResourceMap&) = delete;
    SharedResourceMap& operator=(const SharedResourceMap&) = delete;

private:
    std::map<CQLShape*, BitmapListElem*> fElements;
};
