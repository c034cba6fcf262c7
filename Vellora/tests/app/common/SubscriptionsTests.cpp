/*
 * Checks that notifications are gathered into a later reload on the main thread, and that a table
 * of named actions runs, enables and validates them for a target. A post only schedules the
 * reload, so the tests process events before they expect one. The table tests use a small target
 * that counts its runs and records which items were passed on to it.
 */
#include "Vellora/app/common/ActionTable.h"
#include "Vellora/app/common/Subscriptions.h"

#include "testing/EventLoop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using vellora::Subscriptions;

namespace {

const std::string changeName = "SubscriptionsTestChange";

TEST(SubscriptionsTest, ABurstOfNotificationsGivesOneReloadAfterTheTurn)
{
    int reloads = 0;
    // Only the address matters: it identifies the sender, and the value is not used.
    int senderA = 0;
    Subscriptions subscriptions([&] { ++reloads; });
    subscriptions.subscribe({{changeName, &senderA}});
    for (int post = 0; post < 100; ++post)
        platform::NotificationCenter::defaultCenter().post(changeName, &senderA);
    EXPECT_EQ(reloads, 0) << "a reload never runs inside the poster's call";
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return reloads > 0; }));
    // The wait above stops at the first reload. One more pass lets a second one, if queued, run
    // and raise the count to 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 1);
}

TEST(SubscriptionsTest, FollowsOnlyItsSenderAndEndsWithItsOwner)
{
    int reloads = 0;
    int senderA = 0;
    int senderB = 0;
    {
        Subscriptions subscriptions([&] { ++reloads; });
        subscriptions.subscribe({{changeName, &senderA}});
        platform::NotificationCenter::defaultCenter().post(changeName, &senderB);
        QCoreApplication::processEvents();
        EXPECT_FALSE(subscriptions.coalescedReload().isScheduled());
        // With the call above this makes three subscriptions to the same name and sender, yet one
        // registration remains: count() gives 1 while subscribeCount() gives 3.
        subscriptions.subscribe({{changeName, &senderA}});
        subscriptions.subscribe({{changeName, &senderA}});
        EXPECT_EQ(subscriptions.count(), 1u) << "subscribing again replaces the registration";
        EXPECT_EQ(subscriptions.subscribeCount(), 3u);
    }
    // The subscriptions were destroyed at the end of the block, so this post must not reach the
    // lambda.
    platform::NotificationCenter::defaultCenter().post(changeName, &senderA);
    QCoreApplication::processEvents();
    EXPECT_EQ(reloads, 0);
}

TEST(SubscriptionsTest, ANotificationFromAnotherThreadReloadsOnTheMainThread)
{
    int senderA = 0;
    // A default-constructed id stands for no thread, which marks that the reload has not run yet.
    std::thread::id reloadThread;
    Subscriptions subscriptions([&] { reloadThread = std::this_thread::get_id(); });
    subscriptions.subscribe({{changeName, &senderA}});
    std::thread poster([&] { platform::NotificationCenter::defaultCenter().post(changeName, &senderA); });
    // The post has to return while the main thread is blocked here and processes no events, so it
    // cannot depend on the reload having run.
    poster.join();
    ASSERT_TRUE(vellora_testing::processEventsUntil([&] { return reloadThread != std::thread::id(); }));
    EXPECT_EQ(reloadThread, std::this_thread::get_id());
}

struct Counter {
    int runs = 0;
    bool allowed = true;
    // Mutable because answerNext() is const yet has to record the items it was asked about.
    mutable std::vector<QObject*> askedNext;
    void run(QObject*) { ++runs; }
    bool isAllowed() const { return allowed; }
    bool answerNext(QObject* item) const
    {
        askedNext.push_back(item);
        return true;
    }
};

TEST(ActionTableTest, RunsAnActionOnlyWhenItsTestPassesAtTheTimeItIsSent)
{
    const vellora::ActionTable<Counter> table{{"run:", &Counter::run, &Counter::isAllowed}};
    Counter counter;
    EXPECT_EQ(table.isEnabled(counter, "run:"), true);
    // The answer has three states: true or false from the action's own test, and nullopt for a
    // name the table does not hold.
    EXPECT_EQ(table.isEnabled(counter, "other:"), std::nullopt);
    EXPECT_TRUE(table.perform(counter, "run:", nullptr));
    // The same table now refuses the action, so the test is asked again at each call. Of the three
    // perform() calls only the first gets through, which leaves runs at 1.
    counter.allowed = false;
    EXPECT_EQ(table.isEnabled(counter, "run:"), false);
    EXPECT_FALSE(table.perform(counter, "run:", nullptr));
    EXPECT_FALSE(table.perform(counter, "other:", nullptr));
    EXPECT_EQ(counter.runs, 1);
}

TEST(ActionTableTest, AnItemWhoseActionIsNotInTheTableIsAnsweredByTheNextInLine)
{
    const vellora::ActionTable<Counter> table{{{"run:", &Counter::run, &Counter::isAllowed}}, &Counter::answerNext};
    const vellora::ActionTable<Counter> lastInLine{{"run:", &Counter::run, &Counter::isAllowed}};
    Counter counter;
    // The action's own test now says no while answerNext() says yes, so each result shows which of
    // them answered.
    counter.allowed = false;
    QObject runItem;
    runItem.setProperty("action", QByteArray("run:"));
    QObject otherItem;
    otherItem.setProperty("action", QByteArray("other:"));

    EXPECT_FALSE(table.validate(counter, &runItem)) << "the table's own test decides";
    EXPECT_TRUE(table.validate(counter, &otherItem));
    // Only otherItem was passed on; runItem was settled by the table and never reached
    // answerNext().
    EXPECT_EQ(counter.askedNext, std::vector<QObject*>{&otherItem});
    EXPECT_FALSE(lastInLine.validate(counter, &otherItem)) << "nothing next in line";
}

} // namespace
