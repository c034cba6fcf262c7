/*
 * Registers a periodic callback with the asset's player and keeps the token, whose presence means
 * observing.
 */
#include "Vellora/output/VideoPreviewerAssetTimeObserver.h"

#include "Corvane/graphics/PlayerExtensions.h"

#include <QtCore/QtGlobal>

namespace vellora {

void VideoPreviewerAssetTimeObserver::start(std::function<void()> callback)
{
    if (!asset)
        qFatal("Player has not been set.");
    if (token)
        qFatal("Observer is already observing.");
    token = corvane::addTimeObserver(asset->avPlayer(), observationFPS,
                                     [callback = std::move(callback)](const platform::MediaTime&) { callback(); });
}

void VideoPreviewerAssetTimeObserver::unobserve()
{
    if (!token)
        return;
    // Once the asset is gone, only the token is left to drop, so the observer can start again.
    if (asset)
        asset->avPlayer().removeTimeObserver(*token);
    token.reset();
}

} // namespace vellora
