/*
 * Shows a section as nothing but its localized title, centred in the placeholder text colour. The
 * section given at construction selects the title's key, and makeView builds the label from it.
 */
#include "Vellora/app/sections/PlaceholderSection.h"

#include "Vellora/app/common/ControlNames.h"
#include "Vellora/model/TextLocalizer.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>


namespace vellora {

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
    // The switch has no default, so a compiler can warn when a new section lacks a key; a value
    // outside the enumerators ends up here.
    return "";
}

} // namespace

PlaceholderSection::PlaceholderSection(DocumentContentSection section, DocumentWindowController& windowController)
    : DocumentContentViewController(windowController)
    , shownSection(section)
{
}

QWidget* PlaceholderSection::makeView()
{
    auto* view = new QWidget;
    // The layout is installed on view, so adding the label makes view its parent too, and deleting
    // view deletes both.
    auto* layout = new QVBoxLayout(view);
    auto* title = new QLabel(TextLocalizer::localize(QString::fromLatin1(titleKey(shownSection))));
    title->setAlignment(Qt::AlignCenter);
    title->setForegroundRole(QPalette::PlaceholderText);
    nameControl(title, controlPrefix() + QStringLiteral(".title"), title->text());
    layout->addWidget(title);
    return view;
}

} // namespace vellora
