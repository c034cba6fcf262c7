#pragma once

#include <QtWidgets/QWidget>

class QProgressBar;
class QPushButton;

namespace vellora {

class WelcomePictureView;

// The welcome section's widgets: a picture, a line of text, the large
// open-folder button and, in its place while busy, the progress indicator.
class WelcomeView : public QWidget {
    Q_OBJECT

public:
    explicit WelcomeView(QProgressBar& progressIndicator, QWidget* parent = nullptr);

    WelcomePictureView* placeholderImageView() const { return picture; }
    QPushButton* openFolderButton() const { return openButton; }

private:
    WelcomePictureView* picture;
    QPushButton* openButton;
};

} // namespace vellora
