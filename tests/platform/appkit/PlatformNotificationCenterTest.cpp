/*
 * Exercises a notification center that matches each post against a name and a sender, where an
 * empty name or a null sender in a subscription fits whatever is posted. Observers are bare
 * addresses used as identities, so local ints serve. The handlers write into locals by reference
 * and have run by the time post returns, so the expectations can follow directly. The last test
 * changes the subscriptions from inside a handler.
 */
#include "platform/appkit/PlatformNotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PlatformNotificationCenterTest, DeliversByNameAndSenderInSubscriptionOrder)
{
    PlatformNotificationCenter center;
    int sender = 0;
    int otherSender = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    QStringList seen;
    center.addObserver(
        &a, QStringLiteral("EditColorNotification"), nullptr, [&](const PlatformNotification& n) {
            seen << QStringLiteral("a:") + n.userInfo.value("k").toString();
        });
    center.addObserver(&b, QString(), nullptr,
        [&](const PlatformNotification& n) { seen << QStringLiteral("b:") + n.name; });
    center.addObserver(&c, QStringLiteral("EditColorNotification"), &sender,
        [&](const PlatformNotification&) { seen << QStringLiteral("c"); });

    center.post(QStringLiteral("EditColorNotification"), &sender,
        {{QStringLiteral("k"), QStringLiteral("v")}});
    // All three fit: a takes any sender, b any name, and c asks for exactly this sender. The order
    // is that of subscription, not of how narrow the filter is.
    EXPECT_EQ(seen, (QStringList {"a:v", "b:EditColorNotification", "c"}));

    seen.clear();
    center.post(QStringLiteral("EditColorNotification"), &otherSender);
    // The other sender rules out c, and without user info the lookup of k gives an empty string,
    // hence the bare "a:".
    EXPECT_EQ(seen, (QStringList {"a:", "b:EditColorNotification"}));

    seen.clear();
    center.post(QStringLiteral("Unrelated"));
    EXPECT_EQ(seen, (QStringList {"b:Unrelated"}));
}

TEST(PlatformNotificationCenterTest, RemovingAnObserverRemovesAllItsSubscriptions)
{
    PlatformNotificationCenter center;
    int observer = 0;
    int keeper = 0;
    int sender = 0;
    int calls = 0;
    int kept = 0;
    center.addObserver(
        &observer, QStringLiteral("A"), nullptr, [&](const PlatformNotification&) { ++calls; });
    center.addObserver(
        &observer, QStringLiteral("B"), &sender, [&](const PlatformNotification&) { ++calls; });
    center.addObserver(
        &observer, QString(), nullptr, [&](const PlatformNotification&) { ++calls; });
    center.addObserver(
        &keeper, QStringLiteral("A"), nullptr, [&](const PlatformNotification&) { ++kept; });

    // Name and sender together pick out one subscription; the observer's other two stay.
    center.removeObserver(&observer, QStringLiteral("B"), &sender);
    center.post(QStringLiteral("B"), &sender);
    EXPECT_EQ(calls, 1); // only the any-name subscription

    center.removeObserver(&observer);
    center.post(QStringLiteral("A"));
    center.post(QStringLiteral("B"), &sender);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(center.subscriptionCount(), 1);
}

TEST(PlatformNotificationCenterTest, AnObserverRemovedDuringDeliveryIsNotCalledAfterwards)
{
    PlatformNotificationCenter center;
    struct Observer {
        int calls = 0;
    };
    auto doomed = std::make_unique<Observer>();
    Observer* doomedRaw = doomed.get();
    int first = 0;
    int late = 0;
    center.addObserver(&first, QStringLiteral("N"), nullptr, [&](const PlatformNotification&) {
        // The first handler removes and frees a later observer, and subscribes a new one.
        center.removeObserver(doomedRaw);
        // Freed only after the removal, and the null pointer then tells the second handler that it
        // was called too late.
        doomed.reset();
        center.addObserver(
            &late, QStringLiteral("N"), nullptr, [&](const PlatformNotification&) { ++late; });
    });
    center.addObserver(doomedRaw, QStringLiteral("N"), nullptr, [&](const PlatformNotification&) {
        ASSERT_TRUE(doomed) << "called after removal";
        ++doomed->calls;
    });
    center.post(QStringLiteral("N"));
    EXPECT_FALSE(doomed);
    EXPECT_EQ(late, 0); // subscribed during the post: not part of it
    center.post(QStringLiteral("N"));
    // The first handler subscribes late again during this post, but that subscription has to wait
    // in its turn, so the count is 1 and not 2.
    EXPECT_EQ(late, 1);
}

} // namespace
