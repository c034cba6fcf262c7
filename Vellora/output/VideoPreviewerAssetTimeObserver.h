#pragma once

#include "Vellora/output/VideoPreviewerAsset.h"
#include "Vellora/output/WeakObserverCallback.h"

#include "Platform/media/TimeObserverToken.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>
#include <utility>

namespace vellora {

// Calls its owner back `observationFPS` times per second of playing of an
// asset's player (and after each seek or step). The owner sets `asset`,
// observes, and unobserves before it binds another asset. Main thread only.
class VideoPreviewerAssetTimeObserver : public QObject {
    Q_OBJECT

public:
    QPointer<VideoPreviewerAsset> asset;
    int observationFPS = 25;

    ~VideoPreviewerAssetTimeObserver() override { unobserve(); }

    // `block` runs with the observer while it exists, which is held weakly.
    // Stops the program without an asset or when already observing.
    template <typename Observer>
    void observe(Observer* observer, std::function<void(Observer&)> block)
    {
        start(weakObserverCallback(observer, std::move(block)));
    }
    void unobserve();
    bool isObserving() const { return token.has_value(); }

private:
    void start(std::function<void()> callback);

    std::optional<platform::TimeObserverToken> token;
};

} // namespace vellora
