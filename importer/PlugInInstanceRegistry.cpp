/*
 * Keeps one process-wide map from factory identifier to instance count, and each of the three
 * operations holds its mutex for the whole lookup and change.
 */
#include "importer/PlugInInstanceRegistry.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex lock;
    std::map<PlugInUUID, int64_t> counts;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

namespace PlugInInstanceRegistry {

void AddInstanceForFactory(const PlugInUUID& factory)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    ++r.counts[factory];
}

void RemoveInstanceForFactory(const PlugInUUID& factory)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    const auto it = r.counts.find(factory);
    if (it == r.counts.end())
        return;
    // An entry goes when its count reaches zero, so two adds and two removes leave none and the
    // map holds live factories only.
    if (--it->second <= 0)
        r.counts.erase(it);
}

int64_t InstanceCountForFactory(const PlugInUUID& factory)
{
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    const auto it = r.counts.find(factory);
    return it == r.counts.end() ? 0 : it->second;
}

} // namespace PlugInInstanceRegistry
