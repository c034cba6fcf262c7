/*
 * Carries the options of one button group from the caller's settings function to the builder,
 * which starts with an empty record and reads it after that function returns.
 */
#pragma once

#include "Platform/appkit/ToolbarItem.h"
#include "Platform/appkit/ToolbarItemGroup.h"

#include <QtCore/QByteArray>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// How the image-group and title-group builders make their item; an empty
// field takes the builder's default.
struct DynamicToolbarButtonGroupSettings {
    std::optional<QString> identifier;
    std::optional<QString> displayName;
    std::optional<bool> isNavigational;
    // No value and an empty list differ: without a value the group's setSubitems is not called.
    std::optional<std::vector<std::shared_ptr<platform::ToolbarItem>>> subitems;
    std::optional<QStringList> imageNames;
    std::optional<QSize> imageSize;
    std::optional<QStringList> titles;
    // Applied by the title-group builder after the group has been added.
    std::optional<int> selectedIndex;
    std::optional<platform::ToolbarItemGroup::SelectionMode> selectionMode;
    std::optional<platform::ToolbarItemGroup::ControlRepresentation> controlRepresentation;
    std::optional<QByteArray> action;
    // Becomes null by itself when the target is destroyed.
    QPointer<QObject> target;
};

} // namespace corvane
