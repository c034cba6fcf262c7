#include "PlaceholderSection.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace vellora_testing {

using vellora::DocumentContentSection;

namespace {

const char* titleKey(DocumentContentSection section)
{
    switch (section) {
    case DocumentContentSection::frames:
        return "ToolbarFramesSectionTitle";
    case DocumentContentSection::transforms:
        return "ToolbarTransformsSectionTitle";
    case DocumentContentSection::adjustments:
        return "ToolbarAdjustmentsSectionTitle";
    case DocumentContentSection::blending:
        return "ToolbarBlendingSectionTitle";
    case DocumentContentSection::preview:
        return "ToolbarRateSectionTitle";
    case DocumentContentSection::export_:
        return "ToolbarExportSectionTitle";
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can warn when a new section is added without a title.
    return "";
}

} // namespace

PlaceholderSection::PlaceholderSection(DocumentContentSection section, vellora::DocumentWindowController& windowController)
    : vellora::DocumentContentViewController(windowController)
    , shownSection(section)
{
}

QWidget* PlaceholderSection::makeView()
{
    auto* view = new QWidget;
    // Giving the layout its view makes the view the parent of the label added below, so both go
    // with it.
    auto* layout = new QVBoxLayout(view);
    auto* title = new QLabel(vellora::TextLocalizer::localize(QString::fromLatin1(titleKey(shownSection))));
    title->setAlignment(Qt::AlignCenter);
    title->setForegroundRole(QPalette::PlaceholderText);
    vellora::nameControl(title, controlPrefix() + QStringLiteral(".title"), title->text());
    layout->addWidget(title);
    return view;
}

} // namespace vellora_testing
