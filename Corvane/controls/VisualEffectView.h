#pragma once

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

namespace corvane {

// A backing view drawn as the flat colour of its material in the look it is
// shown in (Appearance.h): no blur, no vibrancy. Material numbers are those
// stored by the interface code that names them.
class VisualEffectView : public QWidget {
    Q_OBJECT

public:
    enum class Material {
        titlebar = 3,
        selection = 4,
        menu = 5,
        popover = 6,
        sidebar = 7,
        headerView = 10,
        sheet = 11,
        windowBackground = 12,
        hudWindow = 13,
        fullScreenUI = 15,
        toolTip = 17,
        contentBackground = 18,
        underWindowBackground = 21,
        underPageBackground = 22,
    };

    explicit VisualEffectView(Material material = Material::windowBackground, QWidget* parent = nullptr);

    Material material() const { return shownMaterial; }
    void setMaterial(Material material);

    // The colour of `material` in the light or the dark look.
    static QColor materialColor(Material material, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Material shownMaterial;
};

} // namespace corvane
