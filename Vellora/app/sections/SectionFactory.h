#pragma once

#include "Vellora/model/DocumentContentSection.h"

#include <memory>

namespace vellora {

class DocumentContentViewController;
class DocumentWindowController;

// Makes the controller of each section a document window shows.
class SectionFactory {
public:
    static std::unique_ptr<DocumentContentViewController> make(DocumentContentSection section, DocumentWindowController& windowController);
    // The content of a window without frames.
    static std::unique_ptr<DocumentContentViewController> makeWelcome(DocumentWindowController& windowController);
};

} // namespace vellora
