/*
 * Keeps an ordered, selectable list of shared profiles, loads it from the user defaults at
 * construction and saves it through the list writer. The entries, each a profile with its selected
 * flag, are the source; the plain profile list and the set of selected positions are derived from
 * them. An edit changes the entries, rebuilds both and then posts an edition that tells listeners
 * what changed. Loading runs on the pool and joins on the main thread; saves asked for earlier
 * wait for it, while edits are accepted at once.
 */
#include "Vellora/profiles/ProfileManager.h"

#include "Corvane/foundation/coding/JSONDecoder.h"
#include "Corvane/foundation/collections/ArrayHelpers.h"
#include "Corvane/foundation/collections/IndexSetHelpers.h"
#include "Platform/foundation/Diagnostics.h"
#include "Platform/foundation/MainThread.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/foundation/WorkPool.h"

#include <QtCore/QThreadPool>

#include <algorithm>
#include <string>
#include <utility>

namespace vellora {

namespace {

// The profiles of a stored list that decode on their own, in their order; none
// when the value is no JSON array.
std::vector<std::shared_ptr<Profile>> decodableProfiles(const QByteArray& data)
{
    std::vector<std::shared_ptr<Profile>> profiles;
    try {
        const corvane::Json list = corvane::JSONDecoder::parse(data);
        if (!list.is_array())
            return profiles;
        for (std::size_t index = 0; index < list.size(); ++index) {
            // Each element has its own try, so a broken one does not end the loop: of three
            // elements with the second broken, the first and third are returned.
            try {
                profiles.push_back(std::make_shared<Profile>(corvane::JsonCoding<ProfileRecord>::decode(list[index], corvane::coding::indexPath({}, index))));
            } catch (const std::exception&) {
                // Left out; the list as it was is kept aside.
            }
        }
    } catch (const std::exception&) {
        // Not JSON: no profile of it decodes.
    }
    return profiles;
}

} // namespace

const std::string& ProfileManager::didChangeProfilesNotification()
{
    static const std::string name = "ProfileManagerDidChangeProfilesNotification";
    return name;
}

const std::string& ProfileManager::userDefaultsKey()
{
    return ProfileListWriter::userDefaultsKey();
}

ProfileManager& ProfileManager::shared()
{
    static ProfileManager manager;
    return manager;
}

// What reading on the pool thread hands over to the main thread. When the whole list decodes, only
// the profiles are filled; otherwise either the copy's path or the reason there is none is set
// too.
struct ProfileManager::StoredList {
    std::vector<std::shared_ptr<Profile>> profiles;
    std::optional<QString> setAsideFile;
    std::optional<QString> setAsideFailure;
    std::optional<QString> storeFailure;
    // The stored value as it was, while it did not decode and is not yet copied aside.
    std::optional<QByteArray> unkeptStoredList;
};

ProfileManager::ProfileManager()
{
    // Only a weak handle goes along, so a manager destroyed before the list arrives is not
    // touched.
    platform::workPool().start([alive = std::weak_ptr<ProfileManager*>(lifetime)] {
        // The capture runs readStoredList here on the pool thread, before its result is passed to
        // the main thread.
        platform::MainThread::async([alive, stored = readStoredList()]() mutable {
            if (const auto manager = alive.lock())
                (*manager)->joinStoredList(std::move(stored));
        });
    });
}

ProfileManager::StoredList ProfileManager::readStoredList()
{
    StoredList stored;
    const std::optional<QByteArray> data = platform::UserDefaults::standard().dataForKey(userDefaultsKey());
    if (!data)
        return stored;
    try {
        stored.profiles = decodeProfiles(*data);
        return stored;
    } catch (const std::exception& error) {
        // One profile that does not decode costs only itself.
        stored.profiles = decodableProfiles(*data);
        std::string kept;
        try {
            stored.setAsideFile = ProfileListWriter::setAside(*data);
            kept = "the list as it was is kept in " + stored.setAsideFile->toStdString();
        } catch (const std::exception& failure) {
            stored.unkeptStoredList = *data;
            stored.setAsideFailure = QString::fromStdString(failure.what());
            kept = std::string("the list as it was could not be copied aside (") + failure.what() + ") and stays stored until it is";
        }
        platform::reportDiagnostic(platform::DiagnosticStream::standardError,
            std::string("The stored profiles could not all be read (") + error.what() + "); " + std::to_string(stored.profiles.size())
                + " could; " + kept);
    }
    // The list as it was is safe in its copy: the profiles that could be read
    // take its place, so that the next start reads them without a word.
    if (stored.setAsideFile) {
        try {
            // Stored directly, as this is already a pool thread and saves wait until the list has
            // joined. With five stored profiles and one broken, the copy has all five and the
            // stored list then has four.
            ProfileListWriter::store(records(stored.profiles));
        } catch (const std::exception& failure) {
            stored.storeFailure = QString::fromStdString(failure.what());
            platform::reportDiagnostic(platform::DiagnosticStream::standardError,
                std::string("The profiles that could be read could not be stored (") + failure.what() + ")");
        }
    }
    return stored;
}

void ProfileManager::joinStoredList(StoredList stored)
{
    unreportedSetAsideFile = std::move(stored.setAsideFile);
    unreportedSetAsideFailure = std::move(stored.setAsideFailure);
    unreportedStoreFailure = std::move(stored.storeFailure);
    // Comes before the waiters below run, since a waiting save would otherwise store over the list
    // that has no copy yet.
    if (stored.unkeptStoredList)
        writer.keepBeforeWriting(std::move(*stored.unkeptStoredList));
    // Set before the change is posted: a listener that saves in answer is served at once, with the
    // stored profiles already in the list.
    isLoaded = true;
    if (!stored.profiles.empty()) {
        const int loadedCount = static_cast<int>(stored.profiles.size());
        // The stored profiles go ahead of those added while loading, whose selection moves with
        // them: with two loaded, a selected position 0 becomes 2.
        insertUnselected(stored.profiles, 0);
        postChange(corvane::SelectableArrayEdition::insert(loadedCount, 0));
    }
    // Taken out first, so the loop does not run over a vector that changes; work that comes in
    // meanwhile runs at once, as isLoaded is set.
    for (const auto& work : std::exchange(loadWaiters, {}))
        work();
}

void ProfileManager::whenLoaded(std::function<void()> work)
{
    if (isLoaded)
        work();
    else
        loadWaiters.push_back(std::move(work));
}

void ProfileManager::save(SaveCompletion completion)
{
    // Stored before the list is read, the list would lose the stored profiles.
    // The waiters are the manager's own: they never outlive it.
    whenLoaded([this, completion = std::move(completion)] { writeList(completion); });
}

void ProfileManager::writeList(const SaveCompletion& completion)
{
    // The values are copied now, so the pool thread does not read the shared profiles, and later
    // edits wait for the next save. The completion runs even if the manager is gone by then.
    writer.write(records(profileList), [alive = std::weak_ptr<ProfileManager*>(lifetime), completion](const ProfileListWriter::Outcome& outcome) {
        const auto manager = alive.lock();
        // This write has made the copy that failed at loading, so the earlier failure no longer
        // needs telling.
        if (manager && outcome.setAsideFile) {
            (*manager)->unreportedSetAsideFile = outcome.setAsideFile;
            (*manager)->unreportedSetAsideFailure.reset();
        }
        if (completion)
            completion(outcome.failure);
    });
}

std::vector<std::shared_ptr<Profile>> ProfileManager::loadProfiles()
{
    const std::optional<QByteArray> data = platform::UserDefaults::standard().dataForKey(userDefaultsKey());
    return data ? decodeProfiles(*data) : std::vector<std::shared_ptr<Profile>>();
}

std::vector<std::shared_ptr<Profile>> ProfileManager::decodeProfiles(const QByteArray& data)
{
    std::vector<std::shared_ptr<Profile>> profiles;
    for (auto& record : corvane::JSONDecoder().decode<std::vector<ProfileRecord>>(data))
        profiles.push_back(std::make_shared<Profile>(std::move(record)));
    return profiles;
}

std::optional<corvane::SelectableArrayEdition> ProfileManager::edition(const platform::Notification& note)
{
    return corvane::SelectableArrayEdition::edition(note);
}

// Hands the path over once: a second call gives nothing until another copy is reported.
std::optional<QString> ProfileManager::takeUnreportedSetAsideFile()
{
    return std::exchange(unreportedSetAsideFile, std::nullopt);
}

std::optional<QString> ProfileManager::takeUnreportedSetAsideFailure()
{
    return std::exchange(unreportedSetAsideFailure, std::nullopt);
}

std::optional<QString> ProfileManager::takeUnreportedStoreFailure()
{
    return std::exchange(unreportedStoreFailure, std::nullopt);
}

// Replaces the whole list and clears the selection, since the flags go with the old entries.
void ProfileManager::setProfiles(const std::vector<std::shared_ptr<Profile>>& profiles)
{
    entries.clear();
    insertUnselected(profiles, 0);
    postChange(corvane::SelectableArrayEdition::reload(selectedPositions));
}

void ProfileManager::setSelection(const platform::IndexSet& selection)
{
    applySelection(selection);
    postChange(corvane::SelectableArrayEdition::reload(selectedPositions));
}

void ProfileManager::setEntries(const std::vector<Entry>& newEntries)
{
    entries = newEntries;
    updateProfilesAndSelection();
    postChange(corvane::SelectableArrayEdition::reload(selectedPositions));
}

void ProfileManager::append(const std::vector<std::shared_ptr<Profile>>& profiles)
{
    insert(profiles, count());
}

void ProfileManager::insert(const std::vector<std::shared_ptr<Profile>>& profiles, int at)
{
    // A position equal to the count is valid and appends; one outside 0 to the count is ignored
    // without a notification.
    if (profiles.empty() || at < 0 || at > count())
        return;
    insertUnselected(profiles, at);
    postChange(corvane::SelectableArrayEdition::insert(static_cast<int>(profiles.size()), at));
}

void ProfileManager::prepend(const std::vector<std::shared_ptr<Profile>>& profiles)
{
    insert(profiles, 0);
}

void ProfileManager::replaceProfile(int at, const std::shared_ptr<Profile>& profile)
{
    if (at < 0 || at >= count())
        return;
    // The flag stays, so the new profile is selected if the old one was.
    entries[static_cast<std::size_t>(at)].profile = profile;
    updateProfilesAndSelection();
    postChange(corvane::SelectableArrayEdition::replace(at));
}

void ProfileManager::remove(const platform::IndexSet& positions)
{
    if (positions.isEmpty())
        return;
    corvane::remove(entries, positions);
    updateProfilesAndSelection();
    postChange(corvane::SelectableArrayEdition::remove(positions));
}

void ProfileManager::removeSelectedProfiles()
{
    // A copy: removing rebuilds the selection the edition must still name.
    remove(platform::IndexSet(selectedPositions));
}

void ProfileManager::removeAllProfiles()
{
    if (entries.empty())
        return;
    remove(platform::IndexSet(platform::IndexRange{0, count()}));
}

void ProfileManager::move(const platform::IndexSet& from, int to)
{
    if (from.isEmpty())
        return;
    corvane::move(entries, from, to);
    updateProfilesAndSelection();
    postChange(corvane::SelectableArrayEdition::move(from, to));
}

void ProfileManager::moveSelectedProfiles(int to)
{
    // A copy, as for removal: the rebuild would change the positions before the edition names
    // them.
    move(platform::IndexSet(selectedPositions), to);
}

void ProfileManager::sort(const std::function<bool(const Profile&, const Profile&)>& comesBefore)
{
    if (entries.empty())
        return;
    // Whole entries are sorted, so selected profiles stay selected at their new positions, and
    // equal ones keep their order. Listeners get a reload with those positions.
    std::stable_sort(entries.begin(), entries.end(),
        [&](const Entry& left, const Entry& right) { return comesBefore(*left.profile, *right.profile); });
    updateProfilesAndSelection();
    postChange(corvane::SelectableArrayEdition::reload(selectedPositions));
}

void ProfileManager::reverse()
{
    if (entries.empty())
        return;
    std::reverse(entries.begin(), entries.end());
    updateProfilesAndSelection();
    postChange(corvane::SelectableArrayEdition::reload(selectedPositions));
}

void ProfileManager::select(const platform::IndexSet& selection)
{
    if (selection == selectedPositions)
        return;
    postChange(applySelection(selection));
}

void ProfileManager::selectFirstProfile()
{
    if (!entries.empty())
        select(platform::IndexSet(0));
}

void ProfileManager::selectLastProfile()
{
    if (!entries.empty())
        select(platform::IndexSet(count() - 1));
}

// Steps from the first selected position and stops at the start: in a list of six with {3, 4}
// selected, a step of 5 gives max(-2, 0) and selects only 0. Without a selection nothing happens.
void ProfileManager::selectPrevious(long long by)
{
    if (const auto first = selectedPositions.first())
        selectOnly(std::max(*first - boundedStep(by), 0LL));
}

void ProfileManager::selectNext(long long by)
{
    if (const auto last = selectedPositions.last())
        selectOnly(std::min(*last + boundedStep(by), count() - 1LL));
}

void ProfileManager::selectAllProfiles()
{
    select(platform::IndexSet(platform::IndexRange{0, count()}));
}

void ProfileManager::deselectAllProfiles()
{
    select(platform::IndexSet());
}

corvane::SelectableArrayEdition ProfileManager::applySelection(const platform::IndexSet& selection)
{
    // Positions outside the list are dropped here: with three profiles, {1, 7} selects only 1. The
    // edition is therefore made from the rebuilt set.
    for (int position = 0; position < count(); ++position)
        entries[static_cast<std::size_t>(position)].isSelected = selection.contains(position);
    updateProfilesAndSelection();
    return corvane::SelectableArrayEdition::select(selectedPositions);
}

void ProfileManager::postChange(const corvane::SelectableArrayEdition& edition)
{
    platform::NotificationCenter::defaultCenter().post(didChangeProfilesNotification(), this, edition.userInfo());
}

std::shared_ptr<Profile> ProfileManager::firstSelectedProfile() const
{
    const auto first = selectedPositions.first();
    return first ? profileList[static_cast<std::size_t>(*first)] : nullptr;
}

std::shared_ptr<Profile> ProfileManager::lastSelectedProfile() const
{
    const auto last = selectedPositions.last();
    return last ? profileList[static_cast<std::size_t>(*last)] : nullptr;
}

std::shared_ptr<Profile> ProfileManager::singleSelectedProfile() const
{
    const auto single = corvane::singleIndex(selectedPositions);
    return single ? profileList[static_cast<std::size_t>(*single)] : nullptr;
}

std::vector<std::shared_ptr<Profile>> ProfileManager::selectedProfiles() const
{
    return corvane::at(profileList, selectedPositions);
}

// Stricter than selectPrevious, which stops at the start of the list: from position 3, a step of 5
// is refused here but selects 0 there.
bool ProfileManager::canSelectPrevious(long long by) const
{
    const auto first = selectedPositions.first();
    return first && *first - boundedStep(by) >= 0;
}

bool ProfileManager::canSelectNext(long long by) const
{
    const auto last = selectedPositions.last();
    return last && *last + boundedStep(by) <= count() - 1LL;
}

// For ten profiles the bounds are -22 and 22; from any position, 0 to 9, a step that large still
// lands outside the list.
long long ProfileManager::boundedStep(long long by) const
{
    // Any step beyond the list's length selects the same end, so bounding it
    // first keeps the arithmetic from overflowing.
    return std::clamp(by, -2LL * count() - 2, 2LL * count() + 2);
}

// Must follow each change of the entries and come before postChange, as the selection queries read
// the derived lists. Entries A, B and C with B selected give the list A, B, C and the positions
// {1}.
void ProfileManager::updateProfilesAndSelection()
{
    profileList.clear();
    selectedPositions = platform::IndexSet();
    for (std::size_t position = 0; position < entries.size(); ++position) {
        profileList.push_back(entries[position].profile);
        if (entries[position].isSelected)
            selectedPositions.insert(static_cast<int>(position));
    }
}

// The position must be from 0 to the count; entries from there on move up with their flags. The
// new entries are collected before the rebuild clears profileList, so setProfiles may be given the
// manager's own list.
void ProfileManager::insertUnselected(const std::vector<std::shared_ptr<Profile>>& profiles, int at)
{
    std::vector<Entry> inserted;
    for (const auto& profile : profiles)
        inserted.push_back(Entry{false, profile});
    entries.insert(entries.begin() + at, inserted.begin(), inserted.end());
    updateProfilesAndSelection();
}

// A negative step can lead past the other end, as selectPrevious(-1) does from the last position,
// and is then ignored. The check also keeps the narrowing to int lossless.
void ProfileManager::selectOnly(long long position)
{
    if (position < 0 || position >= count())
        return;
    select(platform::IndexSet(static_cast<int>(position)));
}

} // namespace vellora
