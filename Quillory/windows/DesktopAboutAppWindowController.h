#pragma once

#include "Corvane/controls/DynamicTouchBar.h"
#include "Quillory/marketing/MarketingProduct.h"
#include "Quillory/windows/DesktopAboutProductViewItem.h"
#include "Quillory/windows/DesktopPopUpWindowController.h"
#include "Quillory/windows/DesktopReferencesWindowController.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace quillory {

class DesktopMarketingInterfaceController;

// The kit's about window: the application's icon, name, edition and version,
// the maker's other products in one column, and buttons to write to the
// maker, open the maker's website and show the acknowledgements. It follows
// the light or dark look while it is open.
class DesktopAboutAppWindowController : public DesktopPopUpWindowController {
    Q_OBJECT

public:
    static constexpr int itemSpacing = 8;
    // From this many products on, the running application is not listed.
    static constexpr int thinningThreshold = 5;

    DesktopAboutAppWindowController();
    ~DesktopAboutAppWindowController() override;

    QFrame* leftVisualEffectView = nullptr;
    QFrame* rightVisualEffectView = nullptr;
    QLabel* appIconImageView = nullptr;
    QLabel* appNameTextField = nullptr;
    QLabel* appVersionTextField = nullptr;
    QLabel* tryProductsTextField = nullptr;
    QPushButton* contactTeamButton = nullptr;
    QPushButton* websiteButton = nullptr;
    QPushButton* referencesButton = nullptr;
    QScrollArea* productsScrollView = nullptr;
    // Set before the first reload; the about window lives inside it.
    DesktopMarketingInterfaceController* interfaceController = nullptr;
    std::vector<MarketingProduct> products;
    corvane::DynamicTouchBar dynamicTouchBar;

    int leftPaneMaterial = 0;
    int rightPaneMaterial = 0;
    // Space above and below the line between the panes.
    int separatorMargin = 0;

    DesktopReferencesWindowController& referencesWindowController();
    // Width and height of the product list; empty without products.
    QSize productsAreaSize() const;
    int numberOfItems() const { return int(products.size()); }
    DesktopAboutProductViewItem* itemForRepresentedObjectAt(int index);

    void reloadInterface();
    void reloadAppearance();

public Q_SLOTS:
    void contactTeam();
    void openCompanyWebsite();
    void showReferences();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpWindow();
    void setUpTouchBar();

    std::unique_ptr<DesktopReferencesWindowController> references;
    QWidget* productsContainer = nullptr;
    QVBoxLayout* productsLayout = nullptr;
    QWidget* separatorView = nullptr;
    QVBoxLayout* separatorLayout = nullptr;
};

} // namespace quillory
