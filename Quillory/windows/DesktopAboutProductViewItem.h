#pragma once

#include "Quillory/marketing/MarketingProduct.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

#include <optional>

class QHBoxLayout;

namespace quillory {

class DesktopMarketingInterfaceController;

// One product of the about window's list: icon, translated name and motto on
// a rounded background. A button, named after the product: a click, Return,
// Space or its accessible Press action opens the product's web page.
class DesktopAboutProductViewItem : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int itemWidth = 264;
    static constexpr int itemHeight = 64;

    explicit DesktopAboutProductViewItem(QWidget* parent = nullptr);

    QLabel* iconImageView = nullptr;
    QLabel* nameTextField = nullptr;
    QLabel* mottoTextField = nullptr;
    DesktopMarketingInterfaceController* interfaceController = nullptr;
    int material = 0;

    const std::optional<MarketingProduct>& product() const { return representedProduct; }
    // Stores the product and shows it.
    void setRepresentedObject(std::optional<MarketingProduct> product);
    void reloadInterface();
    void reloadAppearance();
    void openProductWebsite();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<MarketingProduct> representedProduct;
    QHBoxLayout* margins = nullptr;
};

} // namespace quillory
