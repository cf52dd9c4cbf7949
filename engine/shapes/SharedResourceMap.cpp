/*
 * Owns one bitmap element per shape: Put takes ownership, Take hands it back, and the destructor
 * deletes what remains.
 */
#include "engine/shapes/SharedResourceMap.h"

#include "engine/shapes/BitmapListElem.h"

SharedResourceMap::~SharedResourceMap()
{
    for (auto& [shape, element] : fElements)
        delete element;
}

void SharedResourceMap::Put(CQLShape* shape, BitmapListElem* element)
{
    BitmapListElem*& slot = fElements[shape];
    // Storing the same element again must not delete it; for a new shape the slot is null and the
    // delete does nothing.
    if (slot != element)
        delete slot;
    slot = element;
}

BitmapListElem* SharedResourceMap::Take(CQLShape* shape)
{
    const auto it = fElements.find(shape);
    if (it == fElements.end())
        return nullptr;
    BitmapListElem* element = it->second;
    fElements.erase(it);
    return element;
}
