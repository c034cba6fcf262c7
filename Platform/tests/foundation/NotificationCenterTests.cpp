/*
 * Posts notifications and records which observers run, in what order and with what information. An
 * observer filters by name, by sender, by both or by neither, an absent name or null sender
 * matching everything. Delivery happens inside post, so results are checked straight after it.
 */
#include "Platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, MatchesByNameAndSender)
{
    NotificationCenter center;
    // Only the addresses matter, as a sender is compared by identity.
    int senderA = 0, senderB = 0;
    std::vector<std::string> seen;
    center.addObserver(std::string("Changed"), nullptr, [&](const Notification&) { seen.push_back("any sender"); });
    center.addObserver(std::nullopt, &senderA, [&](const Notification&) { seen.push_back("any name from A"); });
    center.addObserver(std::string("Changed"), &senderB, [&](const Notification&) { seen.push_back("Changed from B"); });

    // Reaches the first two observers in the order they were added; the third wants sender B. The
    // next post matches none, having neither the name "Changed" nor sender A.
    center.post("Changed", &senderA, {{"Edition", 3}});
    center.post("Other", &senderB);
    center.post("Changed", &senderB);

    EXPECT_EQ(seen, (std::vector<std::string>{"any sender", "any name from A", "any sender", "Changed from B"}));
}

TEST(NotificationCenter, CarriesUserInfoOfAnyType)
{
    NotificationCenter center;
    int received = 0;
    center.addObserver(std::string("N"), nullptr, [&](const Notification& note) {
        ASSERT_NE(note.info<int>("Edition"), nullptr);
        EXPECT_EQ(note.info<std::string>("Edition"), nullptr);
        received = *note.info<int>("Edition");
    });
    center.post("N", nullptr, {{"Edition", 42}});
    // Also shows that the observer ran, since checks inside a handler that is never called cannot
    // fail.
    EXPECT_EQ(received, 42);
}

TEST(NotificationCenter, ObserversChangedDuringAPostAreSafe)
{
    NotificationCenter center;
    std::vector<std::string> seen;
    NotificationCenter::ObserverToken second = 0;
    center.addObserver(std::string("N"), nullptr, [&](const Notification&) {
        seen.push_back("first");
        // The token is captured by reference because it is assigned only after this handler is
        // added. Removed before its turn, the second observer is skipped, and the one added here
        // has to wait for a later post.
        center.removeObserver(second);
        center.addObserver(std::string("N"), nullptr, [&](const Notification&) { seen.push_back("added"); });
    });
    second = center.addObserver(std::string("N"), nullptr, [&](const Notification&) { seen.push_back("second"); });

    center.post("N", nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
}

TEST(NotificationCenter, RemovedObserverIsNotCalled)
{
    NotificationCenter center;
    int calls = 0;
    const auto token = center.addObserver(std::nullopt, nullptr, [&](const Notification&) { ++calls; });
    center.post("N", nullptr);
    center.removeObserver(token);
    // Removing the same token again has no effect.
    center.removeObserver(token);
    center.post("N", nullptr);
    EXPECT_EQ(calls, 1);
}
