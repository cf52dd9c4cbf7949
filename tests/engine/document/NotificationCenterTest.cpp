/*
 * Drives the notification centre through subscribing, unsubscribing and posting, and compares who
 * was called, in what order and with which sender. Recorder observers append to the running
 * fixture's vector through a global pointer that they do not check for null, so posts that reach
 * them have to happen while a fixture is set up. The centre is one shared instance, so the tests
 * use names of their own and observers must be unsubscribed before they are destroyed. Several
 * tests change registrations from inside a handler; others cover the bridge that forwards postings
 * to a Qt object.
 */
#include "engine/core/CQLPCocoaObserver.h"
#include "engine/core/CQLPNotificationCenter.h"
#include "engine/core/QLPCocoaNotificationObserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Label and name are copied, so an entry outlives its observer and does not change when the caller
// rewrites the name buffer. The object is kept as an address to compare.
struct Call {
    std::string who;
    std::string name;
    void* object;
};

std::vector<Call>* gCalls = nullptr;

class Recorder : public CQLPObserver {
public:
    explicit Recorder(std::string who)
        : fWho(std::move(who))
    {
    }
    // The centre was given a raw pointer, so the registrations must go with the object. The two
    // null arguments drop them under every name, which also turns freeing a Recorder inside a
    // handler into an unsubscription during delivery.
    ~Recorder() override { UnsubscribeFromNotification(this, nullptr, nullptr); }
    void ProcessNotification(
        const char* name, void* object, NotificationUserInfo* userInfo) override
    {
        // Logged before the handler runs, so posts made by the handler appear after the call that
        // caused them.
        gCalls->push_back({fWho, name, object});
        if (fHandler)
            fHandler(userInfo);
    }
    std::string fWho;
    std::function<void(NotificationUserInfo*)> fHandler;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { gCalls = &calls; }
    void TearDown() override { gCalls = nullptr; }
    std::vector<std::string> Who() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.who);
        return out;
    }
    void Post(const char* name, void* object, NotificationUserInfo* info = nullptr)
    {
        CQLPNotificationCenter::GetInstance()->PostNotification(name, object, info);
    }
    std::vector<Call> calls;
    // The two serve as sender identities: their addresses are compared and their values are not
    // used.
    int senderA = 0;
    int senderB = 0;
};

TEST_F(NotificationCenterTest, OneInstance)
{
    EXPECT_EQ(CQLPNotificationCenter::GetInstance(), CQLPNotificationCenter::GetInstance());
    EXPECT_TRUE(CQLPNotificationCenter::IsAlive());
}

TEST_F(NotificationCenterTest, UnknownOrEmptyNameCallsNobody)
{
    Recorder r("r");
    Post("NobodyEverSubscribed", &senderA);
    // Leaves a name that had an observer and lost it, a different case from the name above that
    // had none.
    SubscribeToNotification(&r, "TestEmptied", nullptr);
    UnsubscribeFromNotification(&r, "TestEmptied", nullptr);
    Post("TestEmptied", &senderA);
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, NameIsReadAtEveryPost)
{
    // One buffer holding one name, then another, then a name first posted to nobody and
    // subscribed to after.
    Recorder r("r");
    SubscribeToNotification(&r, "TestBufferB", nullptr);
    // The buffer's address stays the same while its text changes, so a lookup that remembered the
    // pointer would find the wrong observers.
    char name[32] = "TestBufferA";
    Post(name, &senderA);
    EXPECT_TRUE(calls.empty());
    std::strcpy(name, "TestBufferB");
    Post(name, &senderA);
    EXPECT_EQ(Who(), std::vector<std::string>({"r"}));
    std::strcpy(name, "TestBufferLater");
    // Posted first to nobody: an empty result kept from this post would hide the subscription made
    // next.
    Post(name, &senderA);
    SubscribeToNotification(&r, "TestBufferLater", nullptr);
    Post(name, &senderA);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].name, "TestBufferLater");
    std::strcpy(name, "TestBufferA");
    Post(name, &senderA);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationCenterTest, SenderFilter)
{
    Recorder any("any"), onlyA("onlyA");
    SubscribeToNotification(&any, "TestFilter", nullptr);
    SubscribeToNotification(&onlyA, "TestFilter", &senderA);
    Post("TestFilter", &senderB);
    EXPECT_EQ(Who(), std::vector<std::string>({"any"}));
    EXPECT_EQ(calls[0].object, &senderB);
    EXPECT_EQ(calls[0].name, "TestFilter");

    calls.clear();
    Post("TestFilter", &senderA);
    EXPECT_EQ(calls.size(), 2u);

    // Subscribed both for any sender and for A: called twice for A.
    calls.clear();
    SubscribeToNotification(&onlyA, "TestFilter", nullptr);
    Post("TestFilter", &senderA);
    // The filters differ, so the new registration is not a duplicate: one call for any plus two
    // for onlyA make 3.
    EXPECT_EQ(calls.size(), 3u);
    Post("OtherName", &senderA);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(NotificationCenterTest, EqualRegistrationStaysSingle)
{
    Recorder r("r");
    SubscribeToNotification(&r, "TestTwice", &senderA);
    // Same observer, name and sender as the line above, so nothing is added. One removal is then
    // enough to silence the observer.
    SubscribeToNotification(&r, "TestTwice", &senderA);
    Post("TestTwice", &senderA);
    EXPECT_EQ(calls.size(), 1u);
    UnsubscribeFromNotification(&r, "TestTwice", &senderA);
    Post("TestTwice", &senderA);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(NotificationCenterTest, RemovalBySenderAndByName)
{
    Recorder r("r");
    SubscribeToNotification(&r, "TestRemove", nullptr);
    SubscribeToNotification(&r, "TestRemove", &senderA);
    SubscribeToNotification(&r, "TestRemove", &senderB);
    SubscribeToNotification(&r, "TestRemoveOther", nullptr);

    // With a sender only that registration goes; the null-filter one stays.
    UnsubscribeFromNotification(&r, "TestRemove", &senderA);
    Post("TestRemove", &senderA);
    EXPECT_EQ(calls.size(), 1u);

    // With a null sender every registration under the name goes.
    calls.clear();
    UnsubscribeFromNotification(&r, "TestRemove", nullptr);
    // Sent from senderB because both registrations left under the name would have matched it.
    Post("TestRemove", &senderB);
    EXPECT_TRUE(calls.empty());
    Post("TestRemoveOther", &senderB);
    EXPECT_EQ(calls.size(), 1u);

    // A null name removes the observer from every name.
    calls.clear();
    UnsubscribeFromNotification(&r, nullptr, nullptr);
    Post("TestRemoveOther", &senderB);
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, ObserverRemovedAndFreedDuringDeliveryIsNotCalled)
{
    // Delivery order within a set is unspecified: whichever handler runs first removes and
    // frees the other, which must then not be called.
    auto x = std::make_unique<Recorder>("x");
    auto y = std::make_unique<Recorder>("y");
    // Captured by reference so that the reset empties the test's own pointer; the destructor of
    // the freed Recorder unsubscribes it while the post is still running.
    x->fHandler = [&](NotificationUserInfo*) { y.reset(); };
    y->fHandler = [&](NotificationUserInfo*) { x.reset(); };
    SubscribeToNotification(x.get(), "TestFree", nullptr);
    SubscribeToNotification(y.get(), "TestFree", nullptr);
    Post("TestFree", nullptr);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(NotificationCenterTest, RemovedAndAddedAgainDuringDeliveryIsNotCalledForIt)
{
    Recorder x("x"), y("y");
    // Shared by both handlers. Without it the second post would again remove and add the other
    // observer and again end with one call instead of two.
    bool first = true;
    auto swap = [&](Recorder& other) {
        // The address is copied into the handler because the parameter other is gone by the time
        // the handler runs.
        return [&, o = &other](NotificationUserInfo*) {
            if (!first)
                return;
            first = false;
            // The new registration looks just like the removed one, yet the running post must not
            // deliver to it; the next post does.
            UnsubscribeFromNotification(o, "TestReadd", nullptr);
            SubscribeToNotification(o, "TestReadd", nullptr);
        };
    };
    x.fHandler = swap(y);
    y.fHandler = swap(x);
    SubscribeToNotification(&x, "TestReadd", nullptr);
    SubscribeToNotification(&y, "TestReadd", nullptr);
    Post("TestReadd", nullptr);
    EXPECT_EQ(calls.size(), 1u);
    calls.clear();
    Post("TestReadd", nullptr);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationCenterTest, AddedDuringDeliveryWaitsForNextPost)
{
    Recorder x("x"), late("late");
    x.fHandler
        = [&](NotificationUserInfo*) { SubscribeToNotification(&late, "TestLate", nullptr); };
    SubscribeToNotification(&x, "TestLate", nullptr);
    Post("TestLate", nullptr);
    EXPECT_EQ(Who(), std::vector<std::string>({"x"}));
    calls.clear();
    x.fHandler = nullptr;
    Post("TestLate", nullptr);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationCenterTest, NestedPostIsDeliveredBeforeOuterContinues)
{
    Recorder outer("outer"), inner("inner");
    int depth = 0;
    outer.fHandler = [&](NotificationUserInfo*) {
        // The nested TestOuter post comes back here with depth 1 and posts nothing, which ends the
        // recursion.
        if (depth++ == 0) {
            Post("TestInner", nullptr);
            Post("TestOuter", nullptr); // re-entrant post of the same name
        }
    };
    SubscribeToNotification(&outer, "TestOuter", nullptr);
    SubscribeToNotification(&inner, "TestInner", nullptr);
    Post("TestOuter", nullptr);
    EXPECT_EQ(Who(), std::vector<std::string>({"outer", "inner", "outer"}));
}

TEST_F(NotificationCenterTest, UserInformationIsPassedThrough)
{
    Recorder r("r");
    uint64_t index = 7;
    // The values are untyped pointers to the caller's variables, so the handler must know the type
    // behind the key, and index has to live until the post returns.
    NotificationUserInfo info {{"Index", &index}};
    uint64_t seen = 0;
    r.fHandler = [&](NotificationUserInfo* u) {
        ASSERT_NE(u, nullptr);
        seen = *static_cast<uint64_t*>(u->at("Index"));
    };
    SubscribeToNotification(&r, "TestInfo", nullptr);
    Post("TestInfo", nullptr, &info);
    EXPECT_EQ(seen, 7u);
}

// Adds one entry per call to each of the three lists, so equal positions describe the same call.
// lastInfo keeps its earlier content when a call brings no user information.
class UIObject : public QObject, public QLPCocoaNotificationObserver {
public:
    void processNotification(
        const QString& name, void* fromObject, const QVariantMap* userInfo) override
    {
        names << name;
        objects.push_back(fromObject);
        hadInfo.push_back(userInfo != nullptr);
        if (userInfo)
            lastInfo = *userInfo;
    }
    QStringList names;
    std::vector<void*> objects;
    std::vector<bool> hadInfo;
    QVariantMap lastInfo;
};

TEST_F(NotificationCenterTest, CocoaObserverForwardsToItsObject)
{
    UIObject ui;
    CQLPCocoaObserver* observer = CreateCocoaObserver(&ui, "TestCocoa", &senderA);
    ASSERT_NE(observer, nullptr);
    // The name was passed at creation, so the observer is already subscribed. The one reference
    // belongs to the caller, who gives it up with Release.
    EXPECT_EQ(observer->fRefCount, 1);

    Post("TestCocoa", &senderB);
    Post("TestCocoa", &senderA);
    ASSERT_EQ(ui.names.size(), 1);
    EXPECT_EQ(ui.names[0], QStringLiteral("TestCocoa"));
    EXPECT_EQ(ui.objects[0], &senderA);
    EXPECT_FALSE(ui.hadInfo[0]); // no user information: no dictionary, not an empty one

    int layer = 0;
    uint64_t index = 3;
    NotificationUserInfo info {{"LayerKey", &layer}, {"Index", &index}};
    Post("TestCocoa", &senderA, &info);
    ASSERT_TRUE(ui.hadInfo.back());
    // QVariantMap keeps its keys sorted, so Index comes first although LayerKey was listed first.
    EXPECT_EQ(
        ui.lastInfo.keys(), QStringList({QStringLiteral("Index"), QStringLiteral("LayerKey")}));
    EXPECT_EQ(ui.lastInfo.value(QStringLiteral("Index")).value<void*>(), &index);
    EXPECT_EQ(ui.lastInfo.value(QStringLiteral("LayerKey")).value<void*>(), &layer);

    CQLPCocoaObserver::Release(observer);
    Post("TestCocoa", &senderA);
    EXPECT_EQ(ui.names.size(), 2); // nothing after the release
}

TEST_F(NotificationCenterTest, CocoaObserverOfVanishedObjectSendsNothing)
{
    auto ui = std::make_unique<UIObject>();
    CQLPCocoaObserver* observer = CreateCocoaObserver(ui.get(), nullptr, nullptr);
    SubscribeToNotification(observer, "TestGone", nullptr);
    ui.reset();
    EXPECT_EQ(observer->UIObject(), nullptr);
    // There is no record left to inspect: the test is that the post gets through without touching
    // the destroyed object.
    Post("TestGone", &senderA);
    CQLPCocoaObserver::Release(observer);
}

TEST_F(NotificationCenterTest, CocoaObserverReleasedByAnEarlierHandlerGetsNothing)
{
    UIObject ui;
    CQLPCocoaObserver* observer = CreateCocoaObserver(&ui, "TestRelease", nullptr);
    Recorder killer("killer");
    killer.fHandler = [&](NotificationUserInfo*) {
        // The second post runs this handler again, and the reference may be given up once only.
        if (observer) {
            CQLPCocoaObserver::Release(observer);
            observer = nullptr;
        }
    };
    SubscribeToNotification(&killer, "TestRelease", nullptr);
    Post("TestRelease", nullptr);
    // Either the UI object ran before the killer, or it was never reached.
    EXPECT_LE(ui.names.size(), 1);
    ui.names.clear();
    Post("TestRelease", nullptr);
    EXPECT_TRUE(ui.names.isEmpty());
}

TEST(ObserverHolderTest, Description)
{
    // The addresses are made up and not followed; 16 and 32 come back in decimal.
    CQLPObserverHolder holder(reinterpret_cast<CQLPObserver*>(16), reinterpret_cast<void*>(32));
    EXPECT_EQ(holder.Description(), "observer: 16 fromObject: 32");
}

} // namespace
