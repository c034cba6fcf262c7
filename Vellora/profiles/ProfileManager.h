#pragma once

#include "Vellora/profiles/Profile.h"
#include "Vellora/profiles/ProfileListWriter.h"

#include "Corvane/foundation/collections/SelectableArrayEdition.h"
#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/Notification.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellora {

// The user's saved profiles, shared by every document window: an ordered list
// with a selection, stored under "Profiles" in the standard user defaults as
// pretty-printed JSON data (the selection is not stored). Every change of the
// list or of the selection posts one "ProfileManagerDidChangeProfilesNotification"
// with the SelectableArrayEdition that describes it (carrying the selection
// after the change). Only save() writes the stored value. The list is read,
// decoded, encoded and written on a pool thread, so that no size of it holds
// the main loop; the manager itself changes on the main thread only. A stored
// value that does not decode is never lost: it is copied to a dated file
// beside the settings (once: a copy with the same contents is used again),
// the copy is named to the user, and only then are the profiles of it that
// decode stored in its place; while it cannot be copied, nothing is stored
// over it. Main thread only.
class ProfileManager {
public:
    struct Entry {
        bool isSelected = false;
        std::shared_ptr<Profile> profile;
    };

    static const std::string& didChangeProfilesNotification();
    static const std::string& userDefaultsKey();

    // Why a save did not store the list; nothing when it is on disk.
    using SaveCompletion = std::function<void(const std::optional<std::string>& failure)>;

    // Made on first use, starting to load the stored list.
    static ProfileManager& shared();
    // A manager that reads the stored value on a pool thread (the shared one
    // is made this way); the profiles read join the list at its start,
    // unselected, on the main thread, posted as one insertion. A stored list
    // that does not decode is copied aside whole, the profiles of it that
    // decode on their own are loaded, and once the copy is written they are
    // stored in its place.
    ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // Runs `work` on the main thread once the stored list has joined the
    // list: at once when it has.
    void whenLoaded(std::function<void()> work);

    const std::vector<std::shared_ptr<Profile>>& profiles() const { return profileList; }
    const platform::IndexSet& selection() const { return selectedPositions; }

    // Takes the list as it is now and stores it on a pool thread, writing the
    // settings file; saves asked while one is written join in one write of
    // the newest list. `completion` gets, on the main thread, the encoder's
    // error (the stored value is left as it was) or the reason the file could
    // not be written (the file is left as it was), or nothing once the list is
    // on disk. A save asked before the stored list is loaded is written after
    // it joins. A stored list that did not decode and could not be copied
    // aside at start is copied aside first; while it cannot be, the save fails
    // and stores nothing.
    void save(SaveCompletion completion = {});
    // The stored list; none stored (or not data) gives an empty list; throws the decoding error.
    static std::vector<std::shared_ptr<Profile>> loadProfiles();
    static std::optional<corvane::SelectableArrayEdition> edition(const platform::Notification& note);

    // The file a stored list that did not decode (wholly or in part) was
    // copied to, the first time it is asked for; nothing afterwards, or when
    // every list decoded.
    std::optional<QString> takeUnreportedSetAsideFile();
    // Why a stored list that did not decode could not be copied aside, the
    // first time it is asked for while it is still not copied; nothing
    // afterwards, or when it was copied.
    std::optional<QString> takeUnreportedSetAsideFailure();
    // Why the profiles that could be read of a list copied aside at start
    // could not be stored in its place (it stays stored, and is found again
    // at the next start), the first time it is asked for; nothing afterwards,
    // or when they were stored.
    std::optional<QString> takeUnreportedStoreFailure();

    void setProfiles(const std::vector<std::shared_ptr<Profile>>& profiles);
    void setSelection(const platform::IndexSet& selection);
    void setEntries(const std::vector<Entry>& entries);
    void append(const std::vector<std::shared_ptr<Profile>>& profiles);
    // Positions outside the list are refused (nothing happens).
    void insert(const std::vector<std::shared_ptr<Profile>>& profiles, int at);
    void prepend(const std::vector<std::shared_ptr<Profile>>& profiles);
    void replaceProfile(int at, const std::shared_ptr<Profile>& profile);
    void remove(const platform::IndexSet& positions);
    void removeSelectedProfiles();
    void removeAllProfiles();
    void move(const platform::IndexSet& from, int to);
    void moveSelectedProfiles(int to);
    // `comesBefore` is a strict ordering; each selection flag stays with its profile.
    void sort(const std::function<bool(const Profile&, const Profile&)>& comesBefore);
    void reverse();

    void select(const platform::IndexSet& selection);
    void selectFirstProfile();
    void selectLastProfile();
    void selectPrevious(long long by);
    void selectNext(long long by);
    void selectPreviousProfile() { selectPrevious(1); }
    void selectNextProfile() { selectNext(1); }
    void selectAllProfiles();
    void deselectAllProfiles();
    // Sets the flags from `selection` and gives the edition to post; the caller posts it.
    corvane::SelectableArrayEdition applySelection(const platform::IndexSet& selection);
    void postChange(const corvane::SelectableArrayEdition& edition);

    std::shared_ptr<Profile> firstSelectedProfile() const;
    std::shared_ptr<Profile> lastSelectedProfile() const;
    std::shared_ptr<Profile> singleSelectedProfile() const;
    std::vector<std::shared_ptr<Profile>> selectedProfiles() const;
    bool hasProfiles() const { return !profileList.empty(); }
    bool hasSelection() const { return !selectedPositions.isEmpty(); }
    bool canDeselectAll() const { return hasSelection(); }
    bool isSelectionEmpty() const { return selectedPositions.isEmpty(); }
    bool hasSingleSelection() const { return selectedPositions.count() == 1; }
    bool isAllSelected() const { return selectedPositions.count() == count(); }
    bool canSelectAll() const { return selectedPositions.count() != count(); }
    bool canSelectPrevious(long long by = 1) const;
    bool canSelectNext(long long by = 1) const;

private:
    struct StoredList;

    static StoredList readStoredList();
    static std::vector<std::shared_ptr<Profile>> decodeProfiles(const QByteArray& data);
    void joinStoredList(StoredList stored);
    void writeList(const SaveCompletion& completion);
    int count() const { return static_cast<int>(entries.size()); }
    long long boundedStep(long long by) const;
    void updateProfilesAndSelection();
    void insertUnselected(const std::vector<std::shared_ptr<Profile>>& profiles, int at);
    void selectOnly(long long position);

    std::vector<Entry> entries;
    std::vector<std::shared_ptr<Profile>> profileList;
    platform::IndexSet selectedPositions;
    std::optional<QString> unreportedSetAsideFile;
    std::optional<QString> unreportedSetAsideFailure;
    std::optional<QString> unreportedStoreFailure;

    bool isLoaded = false;
    std::vector<std::function<void()>> loadWaiters;
    ProfileListWriter writer;
    // Work handed back to the main thread runs only while the manager lives.
    std::shared_ptr<ProfileManager*> lifetime = std::make_shared<ProfileManager*>(this);
};

} // namespace vellora
