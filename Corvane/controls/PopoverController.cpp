/*
 * Owns one popover and the view inside it, both made on demand. A plain toggle acts at once, but a
 * reloading toggle on a shown popover stores a block, closes, and waits for didClose, which
 * reaches popoverDidClose() and queues the block. The side travels as a pointer to a virtual
 * method, so subclass overrides still take part.
 */
#include "Corvane/controls/PopoverController.h"

namespace corvane {

PopoverController::PopoverController(QObject* parent)
    : QObject(parent)
{
}

PopoverController::~PopoverController() = default;

QWidget* PopoverController::loadView()
{
    return new QWidget;
}

QWidget* PopoverController::view()
{
    // A QPointer reads null once the view is destroyed elsewhere, so the next call loads another.
    if (!loadedView)
        loadedView = loadView();
    return loadedView;
}

// Reloading toggles depend on the didClose connection made here; an override that skips it leaves
// the stored block waiting.
std::unique_ptr<Popover> PopoverController::createPopover(QWidget& content)
{
    auto made = std::make_unique<Popover>();
    made->setContentWidget(&content);
    made->shouldClose = [] { return true; };
    connect(made.get(), &Popover::didClose, this, &PopoverController::popoverDidClose);
    return made;
}

// Even popoverIsShown() comes through here, so a mere query loads the view and builds the popover
// if there is none.
Popover& PopoverController::popover()
{
    if (!madePopover)
        madePopover = createPopover(*view());
    return *madePopover;
}

void PopoverController::showPopoverAtTop(QWidget& anchor) { popover().showAtTop(anchor); }
void PopoverController::showPopoverAtBottom(QWidget& anchor) { popover().showAtBottom(anchor); }
void PopoverController::showPopoverAtLeft(QWidget& anchor) { popover().showAtLeft(anchor); }
void PopoverController::showPopoverAtRight(QWidget& anchor) { popover().showAtRight(anchor); }

void PopoverController::performClosePopover()
{
    popover().performClose();
}

void PopoverController::closePopover()
{
    popover().close();
}

void PopoverController::toggle(QWidget& anchor, Show show)
{
    if (popoverIsShown())
        popover().close();
    else
        (this->*show)(anchor);
}

void PopoverController::togglePopoverAtTop(QWidget& anchor) { toggle(anchor, &PopoverController::showPopoverAtTop); }
void PopoverController::togglePopoverAtBottom(QWidget& anchor) { toggle(anchor, &PopoverController::showPopoverAtBottom); }
void PopoverController::togglePopoverAtLeft(QWidget& anchor) { toggle(anchor, &PopoverController::showPopoverAtLeft); }
void PopoverController::togglePopoverAtRight(QWidget& anchor) { toggle(anchor, &PopoverController::showPopoverAtRight); }

void PopoverController::reloadingToggle(QWidget& anchor, const std::function<void()>& reloadBlock, Show show)
{
    if (popoverIsShown()) {
        // Stored before closing, because didClose is emitted during the close itself. The block
        // runs later, so it holds its own copy of reloadBlock and a guarded pointer to the anchor:
        // if the anchor is gone, the reload still runs but nothing is shown.
        afterCloseToggleReloadBlock = [this, reloadBlock, anchor = QPointer<QWidget>(&anchor), show] {
            reloadBlock();
            if (anchor)
                (this->*show)(*anchor);
        };
        closePopover();
        return;
    }
    reloadBlock();
    (this->*show)(anchor);
}

void PopoverController::togglePopoverAtTop(QWidget& anchor, const std::function<void()>& reloadBlock)
{
    reloadingToggle(anchor, reloadBlock, &PopoverController::showPopoverAtTop);
}

void PopoverController::togglePopoverAtBottom(QWidget& anchor, const std::function<void()>& reloadBlock)
{
    reloadingToggle(anchor, reloadBlock, &PopoverController::showPopoverAtBottom);
}

void PopoverController::togglePopoverAtLeft(QWidget& anchor, const std::function<void()>& reloadBlock)
{
    reloadingToggle(anchor, reloadBlock, &PopoverController::showPopoverAtLeft);
}

void PopoverController::togglePopoverAtRight(QWidget& anchor, const std::function<void()>& reloadBlock)
{
    reloadingToggle(anchor, reloadBlock, &PopoverController::showPopoverAtRight);
}

// The member is emptied before the block is queued, so a stored block runs at most once and an
// ordinary close does nothing here. With this object as context, Qt drops the queued call if the
// controller is destroyed first.
void PopoverController::popoverDidClose()
{
    // The popover has finished closing: show it again from a fresh turn of the event loop.
    if (auto deferred = std::exchange(afterCloseToggleReloadBlock, nullptr))
        QMetaObject::invokeMethod(this, std::move(deferred), Qt::QueuedConnection);
}

} // namespace corvane
