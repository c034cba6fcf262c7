/*
 * Connects a set of transport buttons, and the items that are validated by action, to the document
 * window controller. Commands and their tests are passed on to that controller, and no playback
 * state is kept here. A subclass calls connectTransport() once for its buttons and then
 * refreshTransport() whenever the player's state changes.
 */
#include "Vellora/app/views/player/PlayerControlsViewController.h"

#include "Vellora/app/DocumentWindowActions.h"
#include "Vellora/app/DocumentWindowController.h"

#include "Corvane/controls/SymbolOrNamedImage.h"

#include <QtWidgets/QToolButton>

namespace vellora {

using Actions = DocumentWindowActions;

// The reference guarantees a controller at construction; later uses go through windowController()
// and test for null.
PlayerControlsViewController::PlayerControlsViewController(DocumentWindowController& windowController)
    : controller(&windowController)
{
}

DocumentWindowController* PlayerControlsViewController::windowController() const
{
    return controller;
}

// Like the four tests after it, answers false when there is no window controller, so a validated
// command counts as unavailable then.
bool PlayerControlsViewController::canPlayPausePlayer() const
{
    return windowController() && windowController()->canPlayPausePlayer();
}

bool PlayerControlsViewController::canSeekPlayerPreviousFrame() const
{
    return windowController() && windowController()->canSeekPlayerPreviousFrame();
}

bool PlayerControlsViewController::canSeekPlayerNextFrame() const
{
    return windowController() && windowController()->canSeekPlayerNextFrame();
}

bool PlayerControlsViewController::canSeekPlayerFirstFrame() const
{
    return windowController() && windowController()->canSeekPlayerFirstFrame();
}

bool PlayerControlsViewController::canSeekPlayerLastFrame() const
{
    return windowController() && windowController()->canSeekPlayerLastFrame();
}

// Forwarded without a test of their own: the window controller's commands
// test before they act.
void PlayerControlsViewController::playPausePlayer(QObject* sender)
{
    if (DocumentWindowController* window = windowController())
        window->playPausePlayer(sender);
}

void PlayerControlsViewController::seekPlayerPreviousFrame(QObject* sender)
{
    if (DocumentWindowController* window = windowController())
        window->seekPlayerPreviousFrame(sender);
}

void PlayerControlsViewController::seekPlayerNextFrame(QObject* sender)
{
    if (DocumentWindowController* window = windowController())
        window->seekPlayerNextFrame(sender);
}

void PlayerControlsViewController::seekPlayerFirstFrame(QObject* sender)
{
    if (DocumentWindowController* window = windowController())
        window->seekPlayerFirstFrame(sender);
}

void PlayerControlsViewController::seekPlayerLastFrame(QObject* sender)
{
    if (DocumentWindowController* window = windowController())
        window->seekPlayerLastFrame(sender);
}

const ActionTable<PlayerControlsViewController>& PlayerControlsViewController::transportActions()
{
    using C = PlayerControlsViewController;
    // Built at the first call and shared by all instances, which works because the rows hold
    // member pointers and validate() is given the object. Each row ties an action to its command
    // and its test, so a new transport command needs a row here as well as a forwarding method.
    static const ActionTable<C> table{
        {Actions::playPausePlayer, &C::playPausePlayer, &C::canPlayPausePlayer},
        {Actions::seekPlayerPreviousFrame, &C::seekPlayerPreviousFrame, &C::canSeekPlayerPreviousFrame},
        {Actions::seekPlayerNextFrame, &C::seekPlayerNextFrame, &C::canSeekPlayerNextFrame},
        {Actions::seekPlayerFirstFrame, &C::seekPlayerFirstFrame, &C::canSeekPlayerFirstFrame},
        {Actions::seekPlayerLastFrame, &C::seekPlayerLastFrame, &C::canSeekPlayerLastFrame},
    };
    return table;
}

bool PlayerControlsViewController::validateTransportItem(QObject* item) const
{
    return transportActions().validate(*this, item);
}

void PlayerControlsViewController::connectTransport(const TransportButtons& buttons)
{
    // The list is local, so the lambda below copies the button pointer and the command instead of
    // referring to it.
    const std::pair<QToolButton*, void (PlayerControlsViewController::*)(QObject*)> commands[] = {
        {&buttons.playPause, &PlayerControlsViewController::playPausePlayer},
        {&buttons.first, &PlayerControlsViewController::seekPlayerFirstFrame},
        {&buttons.backward, &PlayerControlsViewController::seekPlayerPreviousFrame},
        {&buttons.forward, &PlayerControlsViewController::seekPlayerNextFrame},
        {&buttons.last, &PlayerControlsViewController::seekPlayerLastFrame},
    };
    // Each button passes itself as the sender. With `this` as context the connections end with
    // this controller. Calling this twice for the same buttons would run each command twice per
    // click, as connections to lambdas are not checked for duplicates.
    for (const auto& [button, command] : commands)
        connect(button, &QToolButton::clicked, this, [this, button, command] { (this->*command)(button); });
}

void PlayerControlsViewController::refreshTransport(const TransportButtons& buttons, bool enabled, bool playing)
{
    // The icon shows what a click will do, so a playing player gets the pause image.
    setImage(buttons.playPause, playing ? QStringLiteral("pause") : QStringLiteral("play"));
    // One flag serves all five buttons; the separate tests above are not asked here.
    for (QToolButton* button : {&buttons.playPause, &buttons.first, &buttons.last, &buttons.forward, &buttons.backward})
        button->setEnabled(enabled);
}

void PlayerControlsViewController::setImage(QAbstractButton& button, const QString& imageName)
{
    // Refreshes follow every step of a render or of playing: drawing the image
    // anew each time would repaint the controls for nothing.
    if (button.property("imageName").toString() == imageName)
        return;
    // A name without an image clears the icon. The name is still stored, so the lookup is not
    // repeated at each refresh.
    button.setIcon(corvane::symbolOrNamedImage(imageName).value_or(QIcon()));
    button.setProperty("imageName", imageName);
}

} // namespace vellora
