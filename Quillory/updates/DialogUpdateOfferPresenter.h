#pragma once

#include "Quillory/updates/UpdateOfferPresenter.h"

namespace quillory {

// Asks and tells through message boxes with the kit's texts.
class DialogUpdateOfferPresenter : public UpdateOfferPresenter {
public:
    bool offerDownloadPage(const QString& version, const QUrl& page) override;
    void reportUpToDate() override;
    void reportFailure(const QString& reason) override;
};

} // namespace quillory
