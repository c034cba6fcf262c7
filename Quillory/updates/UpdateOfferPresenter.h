#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

namespace quillory {

// How an updater tells the user what a check found; tests replace it.
class UpdateOfferPresenter {
public:
    virtual ~UpdateOfferPresenter() = default;

    // True when the user wants the download page of `version` opened.
    virtual bool offerDownloadPage(const QString& version, const QUrl& page) = 0;
    virtual void reportUpToDate() = 0;
    virtual void reportFailure(const QString& reason) = 0;
};

} // namespace quillory
