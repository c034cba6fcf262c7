#pragma once

#include "Quillory/feedback/FeedbackContent.h"
#include "Quillory/feedback/FeedbackUploader.h"
#include "Quillory/feedback/HostReachability.h"
#include "Quillory/windows/DesktopJoinNewsletterWindowController.h"
#include "Quillory/windows/DesktopSendMessageWindowController.h"

#include <QtCore/QObject>

#include <functional>
#include <memory>

namespace quillory {

class FeedbackReporter;

// Keeps the feedback reporter's windows: makes the send-message and newsletter
// windows on demand, brings an open one to the front instead of making a
// second, forgets each when it is dismissed, and asks before the application
// quits while one of them is up or sending. Main thread only.
class DesktopFeedbackInterfaceController : public QObject {
    Q_OBJECT

public:
    using UploaderMaker = std::function<std::unique_ptr<FeedbackUploader>(const ReleaseConfiguration&)>;

    explicit DesktopFeedbackInterfaceController(FeedbackReporter& feedbackReporter);
    ~DesktopFeedbackInterfaceController() override;

    FeedbackReporter& feedbackReporter() const { return reporter; }
    DesktopSendMessageWindowController* sendMessageWindowController() const { return sendMessageWindow.get(); }
    DesktopJoinNewsletterWindowController* joinNewsletterWindowController() const { return joinNewsletterWindow.get(); }

    // How the windows reach the feedback service; tests put their own in place.
    UploaderMaker uploaderMaker;
    std::shared_ptr<HostReachability> hostReachability;

    // An uploader for the release controller's configuration; none without
    // a configuration or when the uploader cannot be made.
    std::unique_ptr<FeedbackUploader> makeUploader() const;

    // Shows the send-message window preset to `kind`; an open window is only
    // brought to the front, and a window that brings back an unsent message
    // shows it with its own kind. Always true.
    virtual bool showFeedbackControl(FeedbackContent::Kind kind);
    virtual bool showNewsletterControl();
    // Asks first while a window is sending, then while one is up; false when
    // the user keeps the application running.
    virtual bool askCanQuitApplication();

private:
    template <typename Window>
    void forgetOnDismiss(std::unique_ptr<Window>& window);

    FeedbackReporter& reporter;
    std::unique_ptr<DesktopSendMessageWindowController> sendMessageWindow;
    std::unique_ptr<DesktopJoinNewsletterWindowController> joinNewsletterWindow;
};

} // namespace quillory
