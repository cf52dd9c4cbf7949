/*
 * Keeps bitmap elements under 32-bit ids and owns them: replacing or clearing releases and then
 * deletes an element, while Remove hands it to the caller.
 */
#include "engine/document/CRetainCollection.h"

#include "engine/geometry/LException.h"
#include "engine/shapes/BitmapListElem.h"

CRetainCollection::~CRetainCollection()
{
    Clear();
}

// An empty collection starts at id 0; ids 0, 1 and 5 are followed by 6. The size check guarantees
// a free id, so the search ends.
uint32_t CRetainCollection::Add(BitmapListElem* element)
{
    uint32_t id = 0;
    if (!fElements.empty()) {
        if (fElements.size() > size_t(UINT32_MAX))
            LException::Throw(kErrMemFull); // every id in use
        // Past the largest id, wrapping round to the first id not in use.
        id = fElements.rbegin()->first;
        while (fElements.count(id))
            ++id;
    }
    fElements.emplace(id, element);
    return id;
}

void CRetainCollection::Set(uint32_t id, BitmapListElem* element)
{
    auto [it, inserted] = fElements.try_emplace(id, element);
    // Storing the same pointer again must not delete it.
    if (!inserted && it->second != element) {
        it->second->Release();
        delete it->second;
        it->second = element;
    }
}

// The collection keeps ownership; an unknown id gives null.
BitmapListElem* CRetainCollection::Get(uint32_t id) const
{
    const auto it = fElements.find(id);
    return it == fElements.end() ? nullptr : it->second;
}

BitmapListElem* CRetainCollection::Remove(uint32_t id)
{
    const auto it = fElements.find(id);
    if (it == fElements.end())
        return nullptr;
    BitmapListElem* element = it->second;
    fElements.erase(it);
    return element;
}

void CRetainCollection::Clear()
{
    for (auto& [id, element] : fElements) {
        element->Release();
        delete element;
    }
    fElements.clear();
}
