#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

namespace vellora_testing {

// A section that shows only its title, with the standard toolbar and touch
// bar: what a window test needs of a section without any one section's content.
class PlaceholderSection : public vellora::DocumentContentViewController {
    Q_OBJECT

public:
    PlaceholderSection(vellora::DocumentContentSection section, vellora::DocumentWindowController& windowController);

    std::optional<vellora::DocumentContentSection> contentSection() const override { return shownSection; }

protected:
    QWidget* makeView() override;

private:
    vellora::DocumentContentSection shownSection;
};

} // namespace vellora_testing
