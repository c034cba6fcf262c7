#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

#include <memory>
#include <optional>

namespace vellora {

class RateView;
class VideoPreviewControlsViewController;

// The rate section: the output's frames per second (a dial of whole rates
// from 1 to 120, or any rate typed into the field), the resulting duration,
// the frames the preview movie covers, and the preview player, through which
// the user renders and plays a preview of the time-lapse. Both settings live
// in the edition's content encoding; the section keeps none of its own.
class RateSection : public DocumentContentViewController {
    Q_OBJECT

public:
    explicit RateSection(DocumentWindowController& windowController);
    ~RateSection() override;

    std::optional<DocumentContentSection> contentSection() const override { return DocumentContentSection::preview; }
    // The preview movie, only while it is up to date.
    NavigablePlayerItem* navigablePlayerItem() const override;

    RateView* rateView() const { return shownView; }
    VideoPreviewControlsViewController& videoPreviewControlsViewController();

    bool canSlideCustomFPS() const { return !isProcessing(); }
    bool canChangeCustomFPS() const { return !isProcessing(); }
    bool canChangePreviewRange() const;

    // A typed rate: a number rounded to hundredths, above 0 and at most 240;
    // none for anything else.
    static std::optional<double> acceptedFramesPerSecond(const QString& typed);
    // The output's length at `framesPerSecond`; none at a rate that is no rate.
    static QString durationText(std::size_t frameCount, double framesPerSecond);

    static const ActionTable<RateSection>& actions();
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const override;

    Q_INVOKABLE void slideCustomFPS(QObject* sender);
    Q_INVOKABLE void changeCustomFPS(QObject* sender);
    Q_INVOKABLE void changePreviewRange(QObject* sender);

protected:
    QWidget* makeView() override;
    void setUpViews() override;
    void preparePlayer() override;
    void reloadInterface() override;

private:
    void writeDialRate(QObject* sender);
    void writeTypedRate(QObject* sender);
    void writePreviewRange(QObject* sender);
    void setFramesPerSecond(double framesPerSecond);
    void reloadDuration();

    RateView* shownView = nullptr;
    std::unique_ptr<VideoPreviewControlsViewController> controls;
};

} // namespace vellora
