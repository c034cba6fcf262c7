#pragma once

#include "Vellora/app/common/ItemAction.h"

#include <QtCore/QByteArray>

#include <initializer_list>
#include <optional>
#include <vector>

class QObject;

namespace vellora {

// One action of a controller: the name items send (a constant of the
// controller, never a literal typed twice), the work, and when it may run.
template <typename Controller>
struct ActionRow {
    QByteArray name;
    void (Controller::*handler)(QObject* sender);
    bool (Controller::*isEnabled)() const;
};

// The actions of one controller. Menu validation (validateUserInterfaceItem)
// and the toolbar's update closures both read this table, and an action runs
// only when its test passes at the moment it is sent, so an item cannot be
// enabled in one place and disabled in another.
template <typename Controller>
class ActionTable {
public:
    // What the controller answers for an item whose action the table lacks:
    // the next in line, such as the controller's base.
    using NextInLine = bool (Controller::*)(QObject* item) const;

    ActionTable(std::initializer_list<ActionRow<Controller>> rowList, NextInLine next = nullptr)
        : tableRows(rowList)
        , nextInLine(next)
    {
    }

    const std::vector<ActionRow<Controller>>& rows() const { return tableRows; }

    const ActionRow<Controller>* find(const QByteArray& name) const
    {
        for (const auto& row : tableRows) {
            if (row.name == name)
                return &row;
        }
        return nullptr;
    }

    // The row's test, or nothing when the table has no such action.
    std::optional<bool> isEnabled(const Controller& controller, const QByteArray& name) const
    {
        const auto* row = find(name);
        if (!row)
            return std::nullopt;
        return (controller.*(row->isEnabled))();
    }

    // Whether `item` may send its action now: the row's test when the table
    // has the action, else what the next in line answers; false when there is none.
    bool validate(const Controller& controller, QObject* item) const
    {
        if (const auto enabled = isEnabled(controller, itemAction(item)))
            return *enabled;
        return nextInLine && (controller.*nextInLine)(item);
    }

    // Runs the action when the table has it and its test passes now.
    bool perform(Controller& controller, const QByteArray& name, QObject* sender) const
    {
        const auto* row = find(name);
        if (!row || !(controller.*(row->isEnabled))())
            return false;
        (controller.*(row->handler))(sender);
        return true;
    }

private:
    std::vector<ActionRow<Controller>> tableRows;
    NextInLine nextInLine;
};

} // namespace vellora
