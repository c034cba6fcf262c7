#pragma once

#include <concepts>

namespace vellora {

// A settings record that saves its remembered values as the last-used ones
// (in the app-group store) and restores them (each key's default when nothing
// is stored); fields it does not remember keep their values.
template <typename T>
concept RestorableData = requires(T& record, const T& constRecord) {
    constRecord.saveRestorableData();
    record.restoreRestorableData();
};

} // namespace vellora
