#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

namespace vellora {

// A section whose own content is not part of the application yet: its title
// and the standard toolbar and touch bar, so that the window can move through
// every section.
class PlaceholderSection : public DocumentContentViewController {
    Q_OBJECT

public:
    PlaceholderSection(DocumentContentSection section, DocumentWindowController& windowController);

    std::optional<DocumentContentSection> contentSection() const override { return shownSection; }

protected:
    QWidget* makeView() override;

private:
    DocumentContentSection shownSection;
};

} // namespace vellora
