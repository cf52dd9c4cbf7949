/*
 * Stores registrations by name and delivers each post synchronously to a snapshot of the observers
 * found under its name. AddObserver and RemoveObserver may be called from inside a handler:
 * reference-counted holders keep the snapshot readable, and each one is checked against the live
 * set just before its call. Lookups go through a small cache that AddObserver resets when a new
 * name enters the table. Separately, NotificationBurst counts nested bursts and runs the requests
 * left with WhenOver when the outermost one ends.
 */
#include "engine/core/CQLPNotificationCenter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// A plain bool needs no destruction, so IsAlive can still read it after the centre itself is gone.
bool gCenterAlive = false;
}

CQLPObserverHolder::~CQLPObserverHolder() = default;

std::string CQLPObserverHolder::Description() const
{
    char text[96];
    std::snprintf(text, sizeof text, "observer: %li fromObject: %li",
        long(reinterpret_cast<intptr_t>(fObserver)), long(reinterpret_cast<intptr_t>(fObject)));
    return text;
}

CQLPNotificationCenter::CQLPNotificationCenter()
{
    gCenterAlive = true;
}

CQLPNotificationCenter::~CQLPNotificationCenter()
{
    gCenterAlive = false;
    for (auto& [name, set] : fTable) {
        for (CQLPObserverHolder* holder : set)
            holder->Release();
        set.clear();
    }
}

CQLPNotificationCenter* CQLPNotificationCenter::GetInstance()
{
    static CQLPNotificationCenter center;
    return &center;
}

bool CQLPNotificationCenter::IsAlive()
{
    return gCenterAlive;
}

void CQLPNotificationCenter::AddObserver(CQLPObserver* observer, const char* name, void* object)
{
    if (!name)
        return;
    auto* holder = new CQLPObserverHolder(observer, object);
    auto it = fTable.find(std::string_view(name));
    if (it == fTable.end()) {
        it = fTable.emplace(std::string(name), ObserverSet()).first;
        // Find also remembers names that had no set; such a null would hide the set just made.
        // Null names never match, since posts with a null name return before the lookup.
        for (Recent& recent : fRecent)
            recent.name = nullptr;
    }
    // The holder starts with one reference. If it enters the set, this adds a second and the
    // Release below leaves the set's own; if an equal registration exists, that Release takes the
    // count from 1 to 0 and frees the duplicate.
    if (it->second.insert(holder).second)
        holder->Retain();
    holder->Release();
}

void CQLPNotificationCenter::RemoveFromSet(ObserverSet& set, const CQLPObserverHolder& probe)
{
    // Unhooked holders are cleared after they leave the set (the hash reads fObserver), so a
    // delivery that still holds one skips it.
    auto drop = [](CQLPObserverHolder* holder) {
        holder->fObserver = nullptr;
        holder->Release();
    };
    // The hash mixes observer and sender, so a search by observer alone cannot use it and has to
    // walk the whole set.
    if (!probe.fObject) {
        for (auto it = set.begin(); it != set.end();) {
            if ((*it)->fObserver == probe.fObserver) {
                CQLPObserverHolder* holder = *it;
                it = set.erase(it);
                drop(holder);
            } else {
                ++it;
            }
        }
        return;
    }
    // With a sender given only the registration for exactly that sender goes; one the same
    // observer made for any sender stays.
    auto it = set.find(const_cast<CQLPObserverHolder*>(&probe));
    if (it != set.end()) {
        CQLPObserverHolder* holder = *it;
        set.erase(it);
        drop(holder);
    }
}

void CQLPNotificationCenter::RemoveObserver(CQLPObserver* observer, const char* name, void* object)
{
    const CQLPObserverHolder probe(observer, object);
    if (name) {
        auto it = fTable.find(std::string_view(name));
        if (it != fTable.end())
            RemoveFromSet(it->second, probe);
        return;
    }
    for (auto& [key, set] : fTable)
        RemoveFromSet(set, probe);
}

CQLPNotificationCenter::ObserverSet* CQLPNotificationCenter::Find(const char* name)
{
    // Shapes post the same few names over and over, from the same literals.
    for (const Recent& recent : fRecent) {
        if (recent.name == name && std::strcmp(name, recent.text.c_str()) == 0)
            return recent.set;
    }
    auto it = fTable.find(std::string_view(name));
    ObserverSet* set = it == fTable.end() ? nullptr : &it->second;
    // Slots are refilled in turn, 0 to 3 and then 0 again, whichever was used last.
    Recent& recent = fRecent[fNextRecent];
    fNextRecent = (fNextRecent + 1) % fRecent.size();
    recent.name = name;
    recent.text = name;
    recent.set = set;
    return set;
}

void CQLPNotificationCenter::PostNotification(
    const char* name, void* object, NotificationUserInfo* userInfo)
{
    if (!name)
        return;
    ObserverSet* registered = Find(name);
    if (!registered || registered->empty())
        return;
    // Map nodes are stable and sets are never removed, so this reference outlives any
    // subscription made by a handler.
    ObserverSet& live = *registered;

    // A handler may post again, so each nesting level needs its own buffer: the outer post uses 0,
    // a post from its handler 1. Growing a deque at the end keeps references to its elements
    // valid, so the outer level's copy survives this.
    if (fDeliveryCopies.size() <= fDeliveryDepth)
        fDeliveryCopies.emplace_back();
    std::vector<CQLPObserverHolder*>& copy = fDeliveryCopies[fDeliveryDepth];
    // The snapshot fixes who can hear this post: a registration added by a handler waits for the
    // next one, and changes to the live set cannot upset the loop.
    copy.assign(live.begin(), live.end());
    for (CQLPObserverHolder* holder : copy)
        holder->Retain();

    struct Guard {
        CQLPNotificationCenter& center;
        std::vector<CQLPObserverHolder*>& copy;
        ~Guard()
        {
            for (CQLPObserverHolder* holder : copy)
                holder->Release();
            copy.clear();
            --center.fDeliveryDepth;
        }
    } guard {*this, copy};
    // Raised once the guard exists, which lowers it again and drops the references on every way
    // out, a handler's exception included.
    ++fDeliveryDepth;

    for (CQLPObserverHolder* holder : copy) {
        if (holder->fObject && holder->fObject != object)
            continue;
        if (!holder->fObserver)
            continue;
        // A handler that ran before may have removed this registration (and freed its
        // observer), or replaced it with an equal one made after the post began.
        auto found = live.find(holder);
        if (found == live.end() || *found != holder)
            continue;
        holder->fObserver->ProcessNotification(name, object, userInfo);
    }
}

void SubscribeToNotification(CQLPObserver* observer, const char* name, void* object)
{
    CQLPNotificationCenter::GetInstance()->AddObserver(observer, name, object);
}

void UnsubscribeFromNotification(CQLPObserver* observer, const char* name, void* object)
{
    CQLPNotificationCenter::GetInstance()->RemoveObserver(observer, name, object);
}

namespace {
int gBurstDepth = 0;
std::vector<std::pair<const void*, std::function<void()>>>& BurstEnds()
{
    // Built on first use, so it is ready whatever the order of static initialisation. A vector
    // keeps the requests in the order they were first made.
    static std::vector<std::pair<const void*, std::function<void()>>> ends;
    return ends;
}
} // namespace

NotificationBurst::NotificationBurst()
{
    ++gBurstDepth;
}

NotificationBurst::~NotificationBurst()
{
    // Inner bursts only lower the count; the one that brings it to 0 runs the requests.
    if (--gBurstDepth > 0)
        return;
    // What runs may start bursts of its own and ask again.
    while (!BurstEnds().empty()) {
        // Taken out before it runs, so a request made under the same key meanwhile is added as a
        // new entry and still runs. A burst inside the call ends at depth 0 too and empties the
        // list itself; this loop then finds nothing left.
        auto [key, done] = std::move(BurstEnds().front());
        BurstEnds().erase(BurstEnds().begin());
        if (done)
            done();
    }
}

bool NotificationBurst::Active()
{
    return gBurstDepth > 0;
}

// The request is only stored, even when no burst is active; it then waits until the next outermost
// burst ends. Replacing one keeps its old place in the order.
void NotificationBurst::WhenOver(const void* key, std::function<void()> done)
{
    auto& ends = BurstEnds();
    for (auto& [known, f] : ends) {
        if (known == key) {
            f = std::move(done);
            return;
        }
    }
    ends.emplace_back(key, std::move(done));
}

void NotificationBurst::Forget(const void* key)
{
    auto& ends = BurstEnds();
    ends.erase(std::remove_if(ends.begin(), ends.end(), [key](const auto& e) { return e.first == key; }),
        ends.end());
}
