/*
 * Fills a widget with one flat colour looked up by material and by light or dark look. The widget
 * stores just the material; the colour is worked out anew at each paint from the look in effect
 * for the widget, so no colour is cached that a change of look would leave stale.
 */
#include "Corvane/controls/VisualEffectView.h"

#include "Corvane/controls/Appearance.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <array>

namespace corvane {

namespace {

struct MaterialColors {
    VisualEffectView::Material material;
    QRgb light;
    QRgb dark;
};

// The named colours of the materials, light and dark.
constexpr std::array<MaterialColors, 14> materialTable{{
    {VisualEffectView::Material::titlebar, 0xffe8e8ea, 0xff323235},
    {VisualEffectView::Material::selection, 0xffb3d1f6, 0xff2f4f7a},
    {VisualEffectView::Material::menu, 0xfff2f2f4, 0xff2c2c2f},
    {VisualEffectView::Material::popover, 0xfff4f4f6, 0xff2e2e31},
    {VisualEffectView::Material::sidebar, 0xffe6e6e8, 0xff29292c},
    {VisualEffectView::Material::headerView, 0xfff0f0f2, 0xff303033},
    {VisualEffectView::Material::sheet, 0xffececee, 0xff2b2b2d},
    {VisualEffectView::Material::windowBackground, 0xffececec, 0xff2b2b2d},
    {VisualEffectView::Material::hudWindow, 0xffd8d8da, 0xff1f1f21},
    {VisualEffectView::Material::fullScreenUI, 0xffe0e0e2, 0xff1c1c1e},
    {VisualEffectView::Material::toolTip, 0xfff7f7f7, 0xff3f3f42},
    {VisualEffectView::Material::contentBackground, 0xfffafafa, 0xff1e1e20},
    {VisualEffectView::Material::underWindowBackground, 0xffdedee0, 0xff242427},
    {VisualEffectView::Material::underPageBackground, 0xffd4d4d6, 0xff28282b},
}};

} // namespace

VisualEffectView::VisualEffectView(Material material, QWidget* parent)
    : QWidget(parent)
    , shownMaterial(material)
{
    // Qt then skips erasing the background before a paint. This holds because paintEvent covers
    // the whole rect and each table colour has alpha 0xff; a translucent colour would let old
    // pixels show through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void VisualEffectView::setMaterial(Material material)
{
    shownMaterial = material;
    update();
}

QColor VisualEffectView::materialColor(Material material, bool dark)
{
    // Each Material enumerator has its row, so the search ends on a match. A new enumerator needs
    // a row too, and a larger array size.
    const auto found = std::find_if(materialTable.begin(), materialTable.end(),
        [material](const MaterialColors& entry) { return entry.material == material; });
    return QColor::fromRgba(dark ? found->dark : found->light);
}

void VisualEffectView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), materialColor(shownMaterial, Appearance::effective(*this).isDark()));
}

} // namespace corvane
