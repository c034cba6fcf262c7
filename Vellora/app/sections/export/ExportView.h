#pragma once

#include <QtWidgets/QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vellora {

class BigProgressIndicator;

// The export section's widgets: in the content area the progress ring with
// the percentage, the step and the status of the job above the four run
// buttons; in the sidebar the form: what to export, its name and folder, the
// option group of the chosen content, the codec, background, aspect and size,
// and the metadata written into videos. The controls send nothing on their
// own: the section connects them to its actions and fills them on reload.
class ExportView : public QWidget {
    Q_OBJECT

public:
    explicit ExportView(QWidget* parent = nullptr);

    QComboBox& contentPopUpButton() const { return *content; }
    QLineEdit& filenameTextField() const { return *filename; }
    QLineEdit& destinationTextField() const { return *destination; }
    QPushButton& destinationButton() const { return *chooseDestination; }
    QWidget& tableOptionsView() const { return *tableOptions; }
    QWidget& imageOptionsView() const { return *imageOptions; }
    QWidget& videoOptionsView() const { return *videoOptions; }
    QComboBox& tableTypePopUpButton() const { return *tableType; }
    QComboBox& imageTypePopUpButton() const { return *imageType; }
    QComboBox& videoTypePopUpButton() const { return *videoType; }
    QComboBox& codecTypePopUpButton() const { return *codecType; }
    QComboBox& backgroundPopUpButton() const { return *background; }
    QComboBox& aspectPopUpButton() const { return *aspect; }
    QComboBox& resolutionPopUpButton() const { return *resolution; }
    QWidget& resolutionSizeView() const { return *resolutionSize; }
    QSpinBox& resolutionWidthField() const { return *resolutionWidth; }
    QSpinBox& resolutionHeightField() const { return *resolutionHeight; }
    QLineEdit& metadataAuthorTextField() const { return *author; }
    QLineEdit& metadataTitleTextField() const { return *title; }
    QLineEdit& metadataDescriptionTextField() const { return *description; }

    BigProgressIndicator& bigProgressIndicator() const { return *ring; }
    QLabel& progressTextField() const { return *progressText; }
    QLabel& headlineTextField() const { return *headline; }
    QLabel& sublineTextField() const { return *subline; }
    QPushButton& exportVideoButton() const { return *exportVideo; }
    QPushButton& cancelExportButton() const { return *cancelExport; }
    QPushButton& exportAgainButton() const { return *exportAgain; }
    QPushButton& showInFinderButton() const { return *showInFinder; }

private:
    QWidget* makeSidebar();
    QWidget* makeProgressArea();

    QComboBox* content = nullptr;
    QLineEdit* filename = nullptr;
    QLineEdit* destination = nullptr;
    QPushButton* chooseDestination = nullptr;
    QWidget* tableOptions = nullptr;
    QWidget* imageOptions = nullptr;
    QWidget* videoOptions = nullptr;
    QComboBox* tableType = nullptr;
    QComboBox* imageType = nullptr;
    QComboBox* videoType = nullptr;
    QComboBox* codecType = nullptr;
    QComboBox* background = nullptr;
    QComboBox* aspect = nullptr;
    QComboBox* resolution = nullptr;
    QWidget* resolutionSize = nullptr;
    QSpinBox* resolutionWidth = nullptr;
    QSpinBox* resolutionHeight = nullptr;
    QLineEdit* author = nullptr;
    QLineEdit* title = nullptr;
    QLineEdit* description = nullptr;
    BigProgressIndicator* ring = nullptr;
    QLabel* progressText = nullptr;
    QLabel* headline = nullptr;
    QLabel* subline = nullptr;
    QPushButton* exportVideo = nullptr;
    QPushButton* cancelExport = nullptr;
    QPushButton* exportAgain = nullptr;
    QPushButton* showInFinder = nullptr;
};

} // namespace vellora
