#pragma once

#include "Platform/appkit/ToolbarDisplayMode.h"

#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtWidgets/QToolBar>

#include <memory>
#include <vector>

namespace platform {

class ToolbarDelegate;
class ToolbarItem;

// A window's toolbar whose items are named by identifiers and supplied by a
// delegate. Inserting an identifier asks the delegate for its item, except
// for the standard identifiers (flexible space, space, separator), whose
// items the toolbar makes itself. Selectable items show which one is
// selected. Main thread only.
class Toolbar : public QToolBar {
    Q_OBJECT

public:
    static constexpr const char* flexibleSpaceIdentifier = "ToolbarFlexibleSpaceItem";
    static constexpr const char* spaceIdentifier = "ToolbarSpaceItem";
    static constexpr const char* separatorIdentifier = "ToolbarSeparatorItem";

    explicit Toolbar(QString identifier, QWidget* parent = nullptr);
    ~Toolbar() override;

    const QString& identifier() const { return toolbarIdentifier; }

    ToolbarDelegate* delegate() const { return itemDelegate; }
    // A toolbar without items takes the delegate's default items.
    void setDelegate(ToolbarDelegate* delegate);

    QStringList itemIdentifiers() const;
    const std::vector<std::shared_ptr<ToolbarItem>>& items() const { return shownItems; }
    // Inserts the item for `identifier` at `index` (clamped to the item
    // count); nothing when no item can be had for it.
    void insertItem(const QString& identifier, int index);
    void removeItem(int index);

    ToolbarDisplayMode displayMode() const { return mode; }
    void setDisplayMode(ToolbarDisplayMode displayMode);
    bool allowsUserCustomization() const { return userCustomization; }
    void setAllowsUserCustomization(bool allows) { userCustomization = allows; }
    bool autosavesConfiguration() const { return autosaves; }
    void setAutosavesConfiguration(bool autosave) { autosaves = autosave; }
    bool showsBaselineSeparator() const { return baselineSeparator; }
    void setShowsBaselineSeparator(bool shows);

    const QString& selectedItemIdentifier() const { return selectedIdentifier; }
    void setSelectedItemIdentifier(const QString& identifier);
    // The items the toolbar keeps in its middle: the run from the first shown
    // centred item to the last is centred in the toolbar, the items before it
    // stay at the start and those after it go to the end. While items are
    // centred, flexible spaces take no room: the centring places the run.
    const QSet<QString>& centeredItemIdentifiers() const { return centeredIdentifiers; }
    void setCenteredItemIdentifiers(const QSet<QString>& identifiers);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

Q_SIGNALS:
    void itemInserted(const QString& identifier, int index);
    void itemRemoved(const QString& identifier, int index);

private:
    std::shared_ptr<ToolbarItem> makeStandardItem(const QString& identifier) const;
    void showSelection();
    // Puts the centring spaces around the run of centred items, or takes them away.
    void placeCentringSpaces();
    // Widens the leading centring space until the run's middle is the toolbar's.
    void centreItems();

    const QString toolbarIdentifier;
    ToolbarDelegate* itemDelegate = nullptr;
    std::vector<std::shared_ptr<ToolbarItem>> shownItems;
    ToolbarDisplayMode mode = ToolbarDisplayMode::automatic;
    bool userCustomization = false;
    bool autosaves = false;
    bool baselineSeparator = true;
    QString selectedIdentifier;
    QSet<QString> centeredIdentifiers;
    QWidget* leadingCentringSpace = nullptr;
    QWidget* trailingCentringSpace = nullptr;
    QAction* leadingCentringAction = nullptr;
    QAction* trailingCentringAction = nullptr;
    bool centring = false;
};

} // namespace platform
