/*
 * Pins down who may disappear, and when, around an event. A handler stays connected as long as the
 * Subscription returned by Subscribe is held, and the tests end that link from each side: by
 * scope, by Reset, and by destroying the event, including while a raise is running.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {
using namespace Platform;

TEST(EventTest, SubscriptionEndsWithItsHolder) {
    Event<int> event;
    int sum = 0;
    {
        Subscription subscription = event.Subscribe([&](int v) { sum += v; });
        event.Raise(2);
        EXPECT_TRUE(event.HasSubscribers());
    }
    event.Raise(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(event.HasSubscribers());
}

TEST(EventTest, RaisingWithNoSubscribersDoesNothing) {
    Event<> event;
    event.Raise();
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(EventTest, HandlersMayUnsubscribeAndSubscribeWhileRaised) {
    Event<> event;
    std::vector<int> calls;
    Subscription first;
    Subscription second;
    Subscription late;
    first = event.Subscribe([&] {
        calls.push_back(1);
        // The lambda goes on using its captures after this, so the event must keep a running
        // handler alive until it returns.
        first.Reset();  // itself
        second.Reset(); // a later one: not called in this raise
        late = event.Subscribe([&] { calls.push_back(3); });
    });
    second = event.Subscribe([&] { calls.push_back(2); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    event.Raise();
    // By now only late is subscribed; it was added during the first raise but had to wait for this
    // one.
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(EventTest, AHandlerMayDestroyTheEventsOwnerWhileItIsRaised) {
    struct Owner {
        Event<> clicked;
    };
    auto owner = std::make_unique<Owner>();
    int later = 0;
    // Destroys the event from inside its own Raise, with the second handler still to be called.
    Subscription first = owner->clicked.Subscribe([&] { owner.reset(); });
    Subscription second = owner->clicked.Subscribe([&] { ++later; });
    owner->clicked.Raise();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 1) << "the raise in progress finishes on the core it started with";
}

TEST(EventTest, SubscriptionOutlivingItsEventIsHarmless) {
    Subscription subscription;
    {
        auto event = std::make_unique<Event<>>();
        subscription = event->Subscribe([] {});
        EXPECT_TRUE(subscription.Active());
    }
    EXPECT_FALSE(subscription.Active());
    // Resetting after the event has gone must do nothing.
    subscription.Reset();
}

} // namespace
