#pragma once

#include "Vellora/profiles/Profile.h"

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
// after the change). Only save() writes the stored value. A stored value that
// does not decode is never lost: it is copied to a dated file beside the
// settings, the copy is named once to the user, and only then are the
// profiles of it that decode stored in its place; while it cannot be copied,
// nothing is stored over it. Main thread only.
class ProfileManager {
public:
    struct Entry {
        bool isSelected = false;
        std::shared_ptr<Profile> profile;
    };

    static const std::string& didChangeProfilesNotification();
    static const std::string& userDefaultsKey();

    // Made on first use, loading the stored list.
    static ProfileManager& shared();
    // A manager loaded from the stored value now (the shared one is made this
    // way). A stored list that does not decode is copied aside whole, the
    // profiles of it that decode on their own are loaded, and once the copy
    // is written they are saved in its place.
    ProfileManager();

    const std::vector<std::shared_ptr<Profile>>& profiles() const { return profileList; }
    const platform::IndexSet& selection() const { return selectedPositions; }

    // Encodes the list and stores it, writing the settings file at once;
    // throws the encoder's error (the stored value is left as it was) or the
    // reason the file could not be written (the file is left as it was). A
    // stored list that did not decode and could not be copied aside at start
    // is copied aside first; while it cannot be, this throws and stores nothing.
    void save();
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
    // The stored value as it was, while it did not decode and is not yet
    // copied aside.
    std::optional<QByteArray> unkeptStoredList;
};

} // namespace vellora
