/*
 * Forwards state changes of a preview asset to a single callback, combining the player's rate and
 * volume with the asset's user rate and clip range. Starting without an asset, or twice without
 * unobserve() in between, ends the program.
 */
#include "Vellora/output/VideoPreviewerAssetStateObserver.h"

#include <QtCore/QtGlobal>

namespace vellora {

void VideoPreviewerAssetStateObserver::start(const std::function<void()>& callback)
{
    if (!asset)
        qFatal("Asset has not been set.");
    if (!tokens.empty())
        qFatal("Observer is already observing.");
    platform::Player* player = &asset->avPlayer();
    tokens.push_back(connect(player, &platform::Player::rateChanged, this, callback));
    tokens.push_back(connect(player, &platform::Player::volumeChanged, this, callback));
    tokens.push_back(connect(asset.data(), &VideoPreviewerAsset::userRateChanged, this, callback));
    tokens.push_back(connect(asset.data(), &VideoPreviewerAsset::clipRangeChanged, this, callback));
}

void VideoPreviewerAssetStateObserver::unobserve()
{
    for (const QMetaObject::Connection& token : tokens)
        disconnect(token);
    // Emptying the list is what allows start() to be called again.
    tokens.clear();
}

} // namespace vellora
