/*
 * Turns a section value into a new controller of the matching class, bound to the given window
 * controller and owned by the caller. The welcome controller has its own function because no
 * section value leads to it.
 */
#include "Vellora/app/sections/SectionFactory.h"

#include "Vellora/app/sections/adjustments/AdjustmentsSection.h"
#include "Vellora/app/sections/blending/BlendingSection.h"
#include "Vellora/app/sections/export/ExportSection.h"
#include "Vellora/app/sections/frames/FramesSection.h"
#include "Vellora/app/sections/rate/RateSection.h"
#include "Vellora/app/sections/transforms/TransformsSection.h"
#include "Vellora/app/sections/welcome/WelcomeSection.h"

namespace vellora {

std::unique_ptr<DocumentContentViewController> SectionFactory::make(DocumentContentSection section, DocumentWindowController& windowController)
{
    switch (section) {
    case DocumentContentSection::adjustments:
        return std::make_unique<AdjustmentsSection>(windowController);
    case DocumentContentSection::blending:
        return std::make_unique<BlendingSection>(windowController);
    case DocumentContentSection::export_:
        return std::make_unique<ExportSection>(windowController);
    case DocumentContentSection::frames:
        return std::make_unique<FramesSection>(windowController);
    // The names differ here: the value preview stands for the RateSection.
    case DocumentContentSection::preview:
        return std::make_unique<RateSection>(windowController);
    case DocumentContentSection::transforms:
        return std::make_unique<TransformsSection>(windowController);
    }
    // Q_UNREACHABLE promises the compiler that control does not get here, so a value without a
    // case is undefined behaviour, not a null result. A new enumerator needs its own case above.
    Q_UNREACHABLE();
    return nullptr;
}

std::unique_ptr<DocumentContentViewController> SectionFactory::makeWelcome(DocumentWindowController& windowController)
{
    return std::make_unique<WelcomeSection>(windowController);
}

} // namespace vellora
