#pragma once

// The launch statistics kept in the user defaults: how often the application
// was launched, when first, which short version ran last and whether this
// launch is the first of a higher version. Their keys are
// UserDefaultsKeys::versionNumber(), launchesCount(), versionDidUpdate(),
// firstLaunchDate() and updateLaunchDate().

#include "Corvane/foundation/defaults/BoolUDC.h"
#include "Corvane/foundation/defaults/BundleVersionUDC.h"
#include "Corvane/foundation/defaults/DateUDC.h"
#include "Corvane/foundation/defaults/EvaluedUserDefaultsKey.h"
#include "Corvane/foundation/defaults/IntUDC.h"
#include "Corvane/foundation/defaults/OptionalUserDefaultsKey.h"
#include "Corvane/foundation/defaults/TypedUserDefaults.h"
#include "Corvane/foundation/defaults/UserDefaultsKeys.h"

namespace corvane {

// Records this launch; called once per launch on the standard defaults. Posts
// a did-set notification for each entry it writes, in the order written:
// "VersionNumber", "LaunchesCount", "FirstLaunchDate" (first launch only),
// "VersionDidUpdate", "UpdateLaunchDate" (higher version only). The count
// stops at the largest 64-bit integer instead of overflowing.
void updateStatisticsAtLaunch(const TypedUserDefaults& defaults);

} // namespace corvane
