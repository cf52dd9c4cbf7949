#pragma once

#include "engine/core/CQLPObserver.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One registration: an observer, and the one sender it listens to (null: any sender).
// Reference counted: the observer set holds one reference, a delivery in progress another.
class CQLPObserverHolder {
public:
    CQLPObserverHolder(CQLPObserver* observer, void* object)
        : fObserver(observer)
        , fObject(object)
    {
    }
    virtual ~CQLPObserverHolder();

    void Retain() { ++fRefCount; }
    void Release()
    {
        if (--fRefCount == 0)
            delete this;
    }
    std::string Description() const;

    CQLPObserver* fObserver; // null once the registration is removed
    void* fObject;
    int32_t fRefCount = 1;
};

// The engine's one notification centre: per name, the set of observers registered for it,
// each optionally for one sender only. Delivery is synchronous and re-entrant.
class CQLPNotificationCenter {
public:
    static CQLPNotificationCenter* GetInstance();
    // False once the instance has been destroyed at exit.
    static bool IsAlive();

    virtual ~CQLPNotificationCenter();

    void AddObserver(CQLPObserver* observer, const char* name, void* object);
    // A null name: every name. A null object: every registration of the observer under the
    // name, whatever its sender.
    void RemoveObserver(CQLPObserver* observer, const char* name, void* object);
    void PostNotification(const char* name, void* object, NotificationUserInfo* userInfo);

    CQLPNotificationCenter(const CQLPNotificationCenter&) = delete;
    CQLPNotificationCenter& operator=(const CQLPNotificationCenter&) = delete;

private:
    CQLPNotificationCenter();

    struct HolderHash {
        size_t operator()(const CQLPObserverHolder* h) const
        {
            return size_t(reinterpret_cast<uintptr_t>(h->fObserver)
                + reinterpret_cast<uintptr_t>(h->fObject));
        }
    };
    struct HolderEqual {
        bool operator()(const CQLPObserverHolder* a, const CQLPObserverHolder* b) const
        {
            return a && b && a->fObserver == b->fObserver && a->fObject == b->fObject;
        }
    };
    using ObserverSet = std::unordered_set<CQLPObserverHolder*, HolderHash, HolderEqual>;

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using Table = std::unordered_map<std::string, ObserverSet, NameHash, std::equal_to<>>;

    static void RemoveFromSet(ObserverSet& set, const CQLPObserverHolder& probe);
    // The observers registered under name; null when nothing ever was.
    ObserverSet* Find(const char* name);

    Table fTable;
    // The names looked up last, by where their text lies, and what they found (null: no
    // entry). An entry is taken only while the text there is still the same; the table's
    // sets never move or go, and the entries are forgotten when a name is added.
    struct Recent {
        const char* name = nullptr;
        std::string text;
        ObserverSet* set = nullptr;
    };
    std::array<Recent, 4> fRecent;
    size_t fNextRecent = 0;
    // One copy buffer per nesting level of delivery, kept for reuse.
    std::deque<std::vector<CQLPObserverHolder*>> fDeliveryCopies;
    size_t fDeliveryDepth = 0;
};

void SubscribeToNotification(CQLPObserver* observer, const char* name, void* object);
void UnsubscribeFromNotification(CQLPObserver* observer, const char* name, void* object);

// While one lives, a change is going over many objects, each telling of its own part: an
// observer that needs only the whole can wait for the end instead of answering every part.
class NotificationBurst {
public:
    NotificationBurst();
    ~NotificationBurst();
    NotificationBurst(const NotificationBurst&) = delete;
    NotificationBurst& operator=(const NotificationBurst&) = delete;

    static bool Active();
    // Runs done once when the outermost burst ends (one per key: a later one replaces it).
    static void WhenOver(const void* key, std::function<void()> done);
    // Drops what the key asked to be run.
    static void Forget(const void* key);
};
