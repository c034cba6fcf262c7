#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QLineEdit>

#include <optional>

namespace corvane {

// How the search-field builder makes its item; an empty field takes the builder's default.
struct DynamicToolbarSearchFieldSettings {
    std::optional<QString> identifier;
    std::optional<QString> displayName;
    // A field to use instead of a new one; the item owns it from then on.
    QPointer<QLineEdit> searchField;
    std::optional<QString> placeholderString;
    std::optional<QByteArray> action;
    QPointer<QObject> target;
};

} // namespace corvane
