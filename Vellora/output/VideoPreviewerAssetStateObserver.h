#pragma once

#include "Vellora/output/VideoPreviewerAsset.h"
#include "Vellora/output/WeakObserverCallback.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <utility>
#include <vector>

namespace vellora {

// Calls its owner back after each change of an asset's player rate or volume,
// its user rate or its clip range (never for the values it starts with). The
// owner sets `asset`, observes, and unobserves before it binds another asset.
// Main thread only.
class VideoPreviewerAssetStateObserver : public QObject {
    Q_OBJECT

public:
    QPointer<VideoPreviewerAsset> asset;

    ~VideoPreviewerAssetStateObserver() override { unobserve(); }

    // `block` runs with the observer while it exists, which is held weakly.
    // Stops the program without an asset or when already observing.
    template <typename Observer>
    void observe(Observer* observer, std::function<void(Observer&)> block)
    {
        start(weakObserverCallback(observer, std::move(block)));
    }
    void unobserve();
    bool isObserving() const { return !tokens.empty(); }

private:
    void start(const std::function<void()>& callback);

    std::vector<QMetaObject::Connection> tokens;
};

} // namespace vellora
