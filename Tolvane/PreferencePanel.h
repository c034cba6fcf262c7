#pragma once

#include <QtCore/QString>
#include <QtGui/QIcon>

#include <optional>

class QWidget;

namespace tolvane {

// One page of the preferences window. Pages are told apart by identity. The
// page owns its view, whose size is the size the window's content takes
// while the page is shown.
class PreferencePanel {
public:
    virtual ~PreferencePanel() = default;

    virtual QWidget* view() const = 0;
    // Unique among the pages: the page's toolbar item identifier.
    virtual QString preferenceIdentifier() const = 0;
    virtual QString preferenceTitle() const = 0;
    virtual std::optional<QIcon> preferenceIcon() const = 0;
    virtual QString preferenceToolTip() const = 0;
};

} // namespace tolvane
