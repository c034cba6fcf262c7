#pragma once

#include "Tolvane/PreferencePanel.h"
#include "Platform/appkit/SegmentedControl.h"
#include "Platform/appkit/ToolbarDelegate.h"
#include "Platform/appkit/WindowController.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QPointer>

#include <memory>
#include <vector>

class QAbstractAnimation;

namespace tolvane {

class PreferencePanelWindow;

// Shows an application's preference pages in one window: as toolbar items,
// one per page, or as one segmented control in a single toolbar item (no
// toolbar with fewer than two pages). Switching pages resizes the window
// around the new page, keeping its top edge and horizontal centre, while
// the page fades in.
//
// A subclass assigns `panels` in setupInitialPanels(); make controllers with
// `make`, which runs that hook, loads the pages and centres the window once
// the object is complete. Main thread only.
class PreferencePanelController : public platform::WindowController, public platform::ToolbarDelegate {
    Q_OBJECT

public:
    static constexpr const char* toolbarIdentifier = "PreferencePanelControllerToolbarIdentifier";
    static constexpr const char* controlToolbarItemIdentifier = "PreferencePanelControllerControlToolbarItemIdentifier";

    template <typename Controller = PreferencePanelController, typename... Arguments>
    static std::unique_ptr<Controller> make(Arguments&&... arguments)
    {
        auto controller = std::make_unique<Controller>(std::forward<Arguments>(arguments)...);
        controller->setUp();
        return controller;
    }

    // With a new PreferencePanelWindow.
    PreferencePanelController();
    explicit PreferencePanelController(PreferencePanelWindow* window);
    ~PreferencePanelController() override;

    std::vector<std::shared_ptr<PreferencePanel>> panels;
    bool centerToolbarItems = true;
    bool showToolbarAsControl = false;
    QEasingCurve timingFunction = easeInEaseOut();

    const std::shared_ptr<PreferencePanel>& activatedPanel() const { return activePanel; }
    platform::SegmentedControl* segmentedControl() const { return control; }
    platform::Toolbar* toolbar() const;

    // The hook in which a subclass assigns `panels`.
    virtual void setupInitialPanels();
    // Rebuilds the toolbar and shows the first page; call after changing
    // `panels`, `centerToolbarItems` or `showToolbarAsControl`.
    virtual void reloadPanels();

    Q_INVOKABLE virtual void segmentedControlAction(QObject* sender);
    Q_INVOKABLE virtual void toolbarItemAction(QObject* sender);

    std::shared_ptr<platform::ToolbarItem> itemForIdentifier(platform::Toolbar& toolbar, const QString& identifier, bool willBeInserted) override;
    QStringList defaultItemIdentifiers(platform::Toolbar& toolbar) override;
    QStringList allowedItemIdentifiers(platform::Toolbar& toolbar) override;
    QStringList selectableItemIdentifiers(platform::Toolbar& toolbar) override;

    static QEasingCurve easeInEaseOut();

protected:
    virtual void selectFirstPanel();
    virtual void setupToolbar();
    virtual QStringList toolbarItemIdentifiers() const;
    virtual std::shared_ptr<PreferencePanel> panel(const QString& identifier) const;
    virtual void activatePanel(const std::shared_ptr<PreferencePanel>& panel, bool animated);
    virtual platform::SegmentedControl* makeSegmentedControl();

    // Ends any editing by taking the focus into the window before it closes.
    bool windowShouldClose() override;

private:
    void setUp();
    PreferencePanelWindow* preferenceWindow() const;
    QSize contentSize() const;

    std::shared_ptr<PreferencePanel> activePanel;
    QPointer<platform::SegmentedControl> control;
    QPointer<QAbstractAnimation> pageSwitch;
};

} // namespace tolvane
