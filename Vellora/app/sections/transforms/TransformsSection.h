#pragma once

#include "Vellora/app/sections/FramePlayerSection.h"
#include "Vellora/model/ImageTransform.h"

#include <functional>

namespace vellora {

class TransformsView;

// The transforms section: rotation by a quarter turn, flips about either
// axis, and the crop (none, a free region, or a region held to one of nine
// ratios), one check row per choice in the sidebar. The content area shows
// the frame player rendering rotation and flip only, with the crop tool over
// the uncropped frame, on which the user draws the region.
class TransformsSection : public FramePlayerSection {
    Q_OBJECT

public:
    explicit TransformsSection(DocumentWindowController& windowController);
    ~TransformsSection() override;

    std::optional<DocumentContentSection> contentSection() const override { return DocumentContentSection::transforms; }

    TransformsView* transformsView() const { return shownView; }

    static const ActionTable<TransformsSection>& actions();
    Q_INVOKABLE bool validateUserInterfaceItem(QObject* item) const override;

    Q_INVOKABLE void toggleRotateLeft(QObject* sender);
    Q_INVOKABLE void toggleRotateRight(QObject* sender);
    Q_INVOKABLE void toggleFlipVertical(QObject* sender);
    Q_INVOKABLE void toggleFlipHorizontal(QObject* sender);
    Q_INVOKABLE void toggleCropOriginal(QObject* sender);
    Q_INVOKABLE void toggleCropFreeForm(QObject* sender);
    Q_INVOKABLE void toggleCropSquare(QObject* sender);
    Q_INVOKABLE void toggleCrop16w10h(QObject* sender);
    Q_INVOKABLE void toggleCrop16w9h(QObject* sender);
    Q_INVOKABLE void toggleCrop9w16h(QObject* sender);
    Q_INVOKABLE void toggleCrop8w10h(QObject* sender);
    Q_INVOKABLE void toggleCrop5w7h(QObject* sender);
    Q_INVOKABLE void toggleCrop4w3h(QObject* sender);
    Q_INVOKABLE void toggleCrop3w5h(QObject* sender);
    Q_INVOKABLE void toggleCrop3w2h(QObject* sender);

protected:
    QWidget* makeView() override;
    QWidget& playerContainer() const override;
    void preparePlayer() override;
    void reloadInterface() override;

private:
    bool canChooseTransform() const { return true; }
    // Hands the time-lapse a copy of its edition with the transform changed;
    // an unchanged transform records nothing.
    void changeTransform(const std::function<void(ImageTransform&)>& change);
    // The ratio, with the region kept or, without one, the whole frame.
    void chooseCropRatio(ImageTransform::CropRatio ratio);

    TransformsView* shownView = nullptr;
};

} // namespace vellora
