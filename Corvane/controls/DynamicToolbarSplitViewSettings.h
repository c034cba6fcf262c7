#pragma once

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QSplitter>

#include <optional>

namespace corvane {

// How the split-view separator builder makes its item; an empty field takes the builder's default.
struct DynamicToolbarSplitViewSettings {
    std::optional<QString> identifier;
    QPointer<QSplitter> splitView;
    std::optional<int> index;
};

} // namespace corvane
