/*
 * Checks in-process notification subscribers, for one name or for every pairing of several names
 * and senders, together with the weak references they rely on. A test configures a subscriber,
 * posts through a local center and compares what a recorder collected; without a queue, delivery
 * happens during the post itself. Name and sender filter are read when subscribing, so later
 * changes wait for the next subscription. Targets and senders are never kept alive by a
 * subscriber, and their death silences delivery.
 */
#include "Corvane/foundation/dispatch/MultiNoteSubscriber.h"
#include "Corvane/foundation/dispatch/NoteSubscriber.h"
#include "Corvane/foundation/collections/WeakValue.h"

#include <QtCore/QObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using corvane::MultiNoteSubscriber;
using corvane::NoteSubscriber;
using corvane::OpaqueWeakValue;
using platform::Notification;
using platform::NotificationCenter;

namespace {

// Stands for the object that posts a note. Its address is what the center filters on, and the
// label makes the origin readable in the recorded text.
struct Sender {
    std::string label;
};

// A target that records what its handler received.
struct Recorder {
    std::vector<std::string> seen;
};

// The sender arrives as an untyped pointer, so the cast is valid only while tests using this
// handler post a Sender or null. A note "Changed" from the sender "model" is recorded as "Changed
// from model", and one without a sender as the bare name.
auto record = [](Recorder& recorder, const Notification& note) {
    const auto* sender = static_cast<const Sender*>(note.sender);
    recorder.seen.push_back(note.name + (sender ? " from " + sender->label : ""));
};

} // namespace

TEST(NoteSubscriberDeathTest, StopsOnProgrammingErrorsWithTheirMessages)
{
    NotificationCenter center;
    auto target = std::make_shared<Recorder>();
    // The missing name must be caught when subscribing, before any registration is made.
    EXPECT_DEATH(
        {
            NoteSubscriber subscriber(center);
            subscriber.subscribe(target, record);
        },
        "Notification name has not been set\\.");
    // Here the name is present, so the first subscribe succeeds and only the repeated one is the
    // error under test.
    EXPECT_DEATH(
        {
            NoteSubscriber subscriber(center);
            subscriber.name = "Changed";
            subscriber.subscribe(target, record);
            subscriber.subscribe(target, record);
        },
        "Subcriber is already observing\\.");
}

TEST(NoteSubscriber, ObservesAgainAfterUnsubscribe)
{
    NotificationCenter center;
    auto target = std::make_shared<Recorder>();
    NoteSubscriber subscriber(center);
    // Unsubscribing before any subscription must be harmless and must not prevent the one that
    // follows.
    subscriber.unsubscribe();
    subscriber.name = "First";
    subscriber.subscribe(target, record);
    subscriber.name = "Second"; // no effect on the running registration
    center.post("First", nullptr);
    center.post("Second", nullptr);

    subscriber.unsubscribe();
    // This falls between two registrations and must leave no trace. Of the five posts, only the
    // first one and the last one are recorded: the former under the old name, the latter after the
    // new subscription has picked up "Second".
    center.post("First", nullptr);
    subscriber.subscribe(target, record);
    center.post("First", nullptr);
    center.post("Second", nullptr);

    EXPECT_EQ(target->seen, (std::vector<std::string>{"First", "Second"}));
}

TEST(NoteSubscriber, HoldsTargetAndSenderWeakly)
{
    NotificationCenter center;
    auto target = std::make_shared<Recorder>();
    auto sender = std::make_shared<Sender>(Sender{"model"});
    NoteSubscriber subscriber(center);
    subscriber.name = "Changed";
    subscriber.object = sender;
    subscriber.subscribe(target, record);

    // Both counts remain 1, so the test's own pointers are the only owners even while the
    // subscription is running.
    EXPECT_EQ(target.use_count(), 1);
    EXPECT_EQ(sender.use_count(), 1);
    // Reading the value yields a temporary owning pointer that is gone at the end of the
    // statement, so it does not disturb the later resets.
    EXPECT_EQ(subscriber.object.value(), sender);
    center.post("Changed", sender.get());
    EXPECT_EQ(target->seen, (std::vector<std::string>{"Changed from model"}));

    target.reset();
    center.post("Changed", sender.get()); // the target is gone: nothing is called
    sender.reset();
    // The sender reference empties by itself when the object dies; no call on the subscriber is
    // needed.
    EXPECT_EQ(subscriber.object.value(), nullptr);
    subscriber.unsubscribe();
}

TEST(NoteSubscriber, SenderFilterIsFixedWhenSubscribing)
{
    NotificationCenter center;
    auto target = std::make_shared<Recorder>();
    auto observed = std::make_shared<Sender>(Sender{"observed"});
    auto other = std::make_shared<Sender>(Sender{"other"});

    NoteSubscriber filtered(center);
    filtered.name = "Changed";
    filtered.object = observed;
    filtered.subscribe(target, record);
    // Both posts carry the right name and differ only in sender, so the single recorded entry is
    // due to the sender filter alone.
    center.post("Changed", other.get());
    center.post("Changed", observed.get());
    EXPECT_EQ(target->seen, (std::vector<std::string>{"Changed from observed"}));
    // Left running, this subscription would record the observed sender a second time in the second
    // half and spoil the expected list.
    filtered.unsubscribe();

    // A sender already gone at subscribe time means every sender.
    target->seen.clear();
    auto gone = std::make_shared<Sender>(Sender{"gone"});
    NoteSubscriber unfiltered(center);
    unfiltered.name = "Changed";
    unfiltered.object = gone;
    // The order matters: the sender dies after it is assigned but before subscribe reads it, so no
    // filter is left to apply and both remaining senders get through.
    gone.reset();
    unfiltered.subscribe(target, record);
    center.post("Changed", other.get());
    center.post("Changed", observed.get());
    EXPECT_EQ(target->seen, (std::vector<std::string>{"Changed from other", "Changed from observed"}));
    unfiltered.unsubscribe();
}

TEST(NoteSubscriber, ANewObjectAtADeadSendersAddressIsNotTakenForIt)
{
    NotificationCenter center;
    auto target = std::make_shared<Recorder>();
    Sender storage{"reused"};
    // Only the lifetime of this integer matters, not its value: it controls when the sender counts
    // as dead.
    auto owner = std::make_shared<int>();
    NoteSubscriber subscriber(center);
    subscriber.name = "Changed";
    // The aliasing constructor points at storage but shares the owner's lifetime. Resetting the
    // owner therefore expires the weak reference while the address stays valid, which reproduces a
    // reused address without depending on the allocator.
    subscriber.object = std::shared_ptr<Sender>(owner, &storage);
    subscriber.subscribe(target, record);
    center.post("Changed", &storage);

    owner.reset(); // the observed sender dies; its address now stands for another object
    // The address still equals the one registered, so a comparison of pointers alone would deliver
    // this note. The expired reference has to stop it, leaving just the first entry.
    center.post("Changed", &storage);

    EXPECT_EQ(target->seen, (std::vector<std::string>{"Changed from reused"}));
    subscriber.unsubscribe();
}

TEST(NoteSubscriber, DeliversThroughItsQueueWhileTheTargetLives)
{
    NotificationCenter center;
    std::vector<std::function<void()>> pending;
    auto target = std::make_shared<Recorder>();
    NoteSubscriber subscriber(center);
    subscriber.name = "Changed";
    // This queue only stores the work, so the test decides when each delivery runs and can change
    // things between posting and handling.
    subscriber.queue = [&](std::function<void()> work) { pending.push_back(std::move(work)); };
    subscriber.subscribe(target, record);

    center.post("Changed", nullptr, {{"Edition", 1}});
    // Posting merely queues one piece of work; the handler is reached when that work is called two
    // lines below.
    EXPECT_TRUE(target->seen.empty());
    ASSERT_EQ(pending.size(), 1u);
    pending[0]();
    EXPECT_EQ(target->seen, (std::vector<std::string>{"Changed"}));

    center.post("Changed", nullptr);
    // The second note is queued while the target is alive and run after it is gone. The finished
    // work is still stored in the vector, so the expired pointer also shows that it holds no
    // owning reference to the target.
    std::weak_ptr<Recorder> watched = target;
    target.reset();
    pending[1]();
    EXPECT_TRUE(watched.expired());
    subscriber.unsubscribe();
}

TEST(NoteSubscriber, AcceptsAQtObjectAsTarget)
{
    NotificationCenter center;
    // A QObject is passed as a plain pointer without shared ownership, so the subscriber has to
    // notice its deletion in another way.
    auto* target = new QObject;
    int calls = 0;
    NoteSubscriber subscriber(center);
    subscriber.name = "Changed";
    subscriber.subscribe(target, [&](QObject& receiver, const Notification&) {
        EXPECT_EQ(&receiver, target);
        ++calls;
    });
    center.post("Changed", nullptr);
    // The subscription is still running when the target is deleted. The next post must not reach
    // the handler, so the count stays at 1.
    delete target;
    center.post("Changed", nullptr);
    EXPECT_EQ(calls, 1);
    subscriber.unsubscribe();
}

TEST(MultiNoteSubscriberDeathTest, StopsOnProgrammingErrorsWithTheirMessages)
{
    NotificationCenter center;
    auto target = std::make_shared<Recorder>();
    auto sender = std::make_shared<Sender>();
    // Senders are supplied so that the missing names are the only mistake; the next case turns
    // this around.
    EXPECT_DEATH(
        {
            MultiNoteSubscriber subscriber(center);
            subscriber.objects = {sender};
            subscriber.subscribe(target, record);
        },
        "Notification names have not been set\\.");
    EXPECT_DEATH(
        {
            MultiNoteSubscriber subscriber(center);
            subscriber.names = {"Changed"};
            subscriber.subscribe(target, record);
        },
        "Notification objects have not been set\\.");
    // With names and senders both set, the first subscribe goes through and the second must stop
    // the program.
    EXPECT_DEATH(
        {
            MultiNoteSubscriber subscriber(center);
            subscriber.names = {"Changed"};
            subscriber.objects = {sender};
            subscriber.subscribe(target, record);
            subscriber.subscribe(target, record);
        },
        "Subcribers are already observing\\.");
}

TEST(MultiNoteSubscriber, RegistersEveryNameSenderPairAndUnsubscribesThemAll)
{
    NotificationCenter center;
    auto target = std::make_shared<Recorder>();
    std::vector<std::shared_ptr<Sender>> senders;
    for (const auto* label : {"a", "b", "c"})
        senders.push_back(std::make_shared<Sender>(Sender{label}));
    auto stranger = std::make_shared<Sender>(Sender{"stranger"});

    MultiNoteSubscriber subscriber(center);
    // Two names and three senders make six pairs to observe.
    subscriber.names = {"Frames", "Edition"};
    // The list is filled from the shared pointers, yet the counts checked below stay at 1, as the
    // subscriber keeps weak references.
    subscriber.objects.assign(senders.begin(), senders.end());
    subscriber.subscribe(target, record);
    EXPECT_EQ(target.use_count(), 1);
    EXPECT_EQ(senders[0].use_count(), 1);

    // Posts three names from four senders, twelve notes in all. Six match a registered pair; the
    // name "Other" and the sender "stranger" each test one half of the filter. Delivery is
    // immediate, so the record follows the posting order, name by name.
    const auto postAll = [&] {
        for (const auto* name : {"Frames", "Edition", "Other"}) {
            for (const auto& sender : senders)
                center.post(name, sender.get());
            center.post(name, stranger.get());
        }
    };
    postAll();
    EXPECT_EQ(target->seen, (std::vector<std::string>{"Frames from a", "Frames from b", "Frames from c", "Edition from a", "Edition from b", "Edition from c"}));

    // One call must remove all six registrations, since any that remained would show up when the
    // same twelve notes are posted again.
    subscriber.unsubscribe();
    target->seen.clear();
    postAll();
    EXPECT_TRUE(target->seen.empty());

    // Stopped, it can start again.
    subscriber.subscribe(target, record);
    // The names and senders set earlier are still in place after unsubscribing, so a single
    // matching pair is enough to show that the subscription works again.
    center.post("Edition", senders[1].get());
    EXPECT_EQ(target->seen, (std::vector<std::string>{"Edition from b"}));
    subscriber.unsubscribe();
}

TEST(WeakValue, ReadsNothingOnceTheObjectIsGone)
{
    auto object = std::make_shared<Sender>(Sender{"x"});
    // The typed and the opaque form watch the same object, and the count of 1 below shows that
    // neither owns it.
    corvane::WeakValue<Sender> typed(object);
    OpaqueWeakValue opaque(object);
    EXPECT_EQ(typed.value(), object);
    EXPECT_EQ(opaque.value(), object);
    EXPECT_EQ(object.use_count(), 1);

    object.reset();
    EXPECT_EQ(typed.value(), nullptr);
    EXPECT_EQ(opaque.value(), nullptr);
    // A default-constructed reference never had an object and reads as null, just like one whose
    // object has died.
    EXPECT_EQ(OpaqueWeakValue().value(), nullptr);
}
