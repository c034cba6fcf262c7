#pragma once

#include "Corvane/controls/Popover.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

namespace corvane {

// Shows its view in a popover next to another widget. The popover is made on
// first use and closes when the user clicks outside it; it never detaches. A
// reloading toggle always ends with the popover shown with fresh content: on
// a shown popover it closes it and, once the close has finished, reloads and
// shows it again. Subclasses provide the view (loadView) and may override the
// operations.
class PopoverController : public QObject {
    Q_OBJECT

public:
    explicit PopoverController(QObject* parent = nullptr);
    ~PopoverController() override;

    // The view, loaded on first use.
    QWidget* view();
    Popover& popover();
    bool popoverIsShown() { return popover().isShown(); }

    virtual void showPopoverAtTop(QWidget& anchor);
    virtual void showPopoverAtBottom(QWidget& anchor);
    virtual void showPopoverAtLeft(QWidget& anchor);
    virtual void showPopoverAtRight(QWidget& anchor);
    // Closes as the user would.
    virtual void performClosePopover();
    // Closes at once.
    virtual void closePopover();
    virtual void togglePopoverAtTop(QWidget& anchor);
    virtual void togglePopoverAtBottom(QWidget& anchor);
    virtual void togglePopoverAtLeft(QWidget& anchor);
    virtual void togglePopoverAtRight(QWidget& anchor);
    virtual void togglePopoverAtTop(QWidget& anchor, const std::function<void()>& reloadBlock);
    virtual void togglePopoverAtBottom(QWidget& anchor, const std::function<void()>& reloadBlock);
    virtual void togglePopoverAtLeft(QWidget& anchor, const std::function<void()>& reloadBlock);
    virtual void togglePopoverAtRight(QWidget& anchor, const std::function<void()>& reloadBlock);

protected:
    // Makes the view; the default is an empty widget.
    virtual QWidget* loadView();
    virtual std::unique_ptr<Popover> createPopover(QWidget& content);

private:
    using Show = void (PopoverController::*)(QWidget&);
    void toggle(QWidget& anchor, Show show);
    void reloadingToggle(QWidget& anchor, const std::function<void()>& reloadBlock, Show show);
    void popoverDidClose();

    QPointer<QWidget> loadedView;
    std::unique_ptr<Popover> madePopover;
    // Set by a reloading toggle on a shown popover; run and cleared by the next close.
    std::function<void()> afterCloseToggleReloadBlock;
};

} // namespace corvane
