/*
 * Declares the defaults keys for the launch statistics and updates their entries at launch. The
 * update compares the version stored by the previous launch with the running one, and the count it
 * has just raised decides whether this is the first launch. Each key is a function-local static,
 * built on first use, so code running during static initialisation can use it too.
 */
#include "Corvane/foundation/dates/LaunchStatistics.h"

#include "Corvane/foundation/files/BundleInformation.h"

#include <limits>

namespace corvane {

const EvaluedUserDefaultsKey<BundleVersionUDC>& UserDefaultsKeys::versionNumber()
{
    // With nothing stored, the version reads as 0.0.0, so a first launch of 1.0.0 also counts as
    // an update.
    static const EvaluedUserDefaultsKey<BundleVersionUDC> key("VersionNumber", BundleVersion::zero());
    return key;
}

const EvaluedUserDefaultsKey<IntUDC>& UserDefaultsKeys::launchesCount()
{
    static const EvaluedUserDefaultsKey<IntUDC> key("LaunchesCount", 0);
    return key;
}

const EvaluedUserDefaultsKey<BoolUDC>& UserDefaultsKeys::versionDidUpdate()
{
    static const EvaluedUserDefaultsKey<BoolUDC> key("VersionDidUpdate", false);
    return key;
}

const OptionalUserDefaultsKey<DateUDC>& UserDefaultsKeys::firstLaunchDate()
{
    static const OptionalUserDefaultsKey<DateUDC> key("FirstLaunchDate");
    return key;
}

const OptionalUserDefaultsKey<DateUDC>& UserDefaultsKeys::updateLaunchDate()
{
    static const OptionalUserDefaultsKey<DateUDC> key("UpdateLaunchDate");
    return key;
}

void updateStatisticsAtLaunch(const TypedUserDefaults& defaults)
{
    // Must be read before the new version is written below, or the comparison would find the two
    // equal.
    const BundleVersion stored = defaults[UserDefaultsKeys::versionNumber()];
    const BundleVersion current = BundleInformation::main().version();

    defaults.set(UserDefaultsKeys::versionNumber(), current);
    defaults.modify(UserDefaultsKeys::launchesCount(), [](std::int64_t& count) {
        if (count < std::numeric_limits<std::int64_t>::max())
            ++count;
    });
    // Reads the count after the increment: a missing entry starts at 0 and becomes 1 on the first
    // launch.
    if (defaults[UserDefaultsKeys::launchesCount()] == 1)
        defaults.set(UserDefaultsKeys::firstLaunchDate(), QDateTime::currentDateTimeUtc());

    // A downgrade is no update but is still stored: after 2.0.0 then 1.9.0, a return to 2.0.0
    // counts as an update again.
    if (stored < current) {
        defaults.set(UserDefaultsKeys::versionDidUpdate(), true);
        defaults.set(UserDefaultsKeys::updateLaunchDate(), QDateTime::currentDateTimeUtc());
    } else {
        // Clears the flag left by an earlier launch; the date of the last update stays.
        defaults.set(UserDefaultsKeys::versionDidUpdate(), false);
    }
}

} // namespace corvane
