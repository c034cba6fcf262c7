#pragma once

namespace corvane {

struct BoolUDC;
struct BundleVersionUDC;
struct DateUDC;
struct IntUDC;
template <typename Coder>
class EvaluedUserDefaultsKey;
template <typename Coder>
class OptionalUserDefaultsKey;

// Base of the typed user-defaults keys, and the place where shared keys are
// declared. Include LaunchStatistics.h to use the launch-statistics keys.
class UserDefaultsKeys {
public:
    // Launch statistics, each made once on first use.
    static const EvaluedUserDefaultsKey<BundleVersionUDC>& versionNumber();
    static const EvaluedUserDefaultsKey<IntUDC>& launchesCount();
    static const EvaluedUserDefaultsKey<BoolUDC>& versionDidUpdate();
    static const OptionalUserDefaultsKey<DateUDC>& firstLaunchDate();
    static const OptionalUserDefaultsKey<DateUDC>& updateLaunchDate();

protected:
    UserDefaultsKeys() = default;
    ~UserDefaultsKeys() = default;
};

} // namespace corvane
