#pragma once

#include "Vellora/app/sections/DocumentContentViewController.h"

#include <QtCore/QUrl>

#include <functional>

namespace vellora {

class ExportView;

// The export section: the form that says what the time-lapse becomes (a
// luminance table, a folder of images or a video, and how), and the run of
// the export with its progress. The form keeps no state: every control shows
// a field of the time-lapse's export settings or of the output format and
// metadata of its edit settings, and every action writes one field back
// through the time-lapse's setters (one undo step each). The run belongs to
// the document's content exporter; the section starts, cancels and reveals
// it, and reads its step, status and progress in place on each reload. A
// completed run plays the completion sound while the user's preference asks
// for it, and posts a notification when its window is not the active one.
class ExportSection : public DocumentContentViewController {
    Q_OBJECT

public:
    // The default size of the custom entry when no size was chosen before.
    static constexpr int customSideWithoutSize = 1000;
    // The resolution pop-up's separator and custom entry.
    static constexpr int separatorTag = -1;
    static constexpr int customResolutionTag = -10;

    explicit ExportSection(DocumentWindowController& windowController);

    std::optional<DocumentContentSection> contentSection() const override { return DocumentContentSection::export_; }
    ExportView* exportView() const { return shownView; }

    // Opens the folder chooser as a sheet, unless a completion is given and
    // the export already has a writable folder: then the completion gets that
    // folder at once. A confirmed folder becomes the export's destination and
    // the last one chosen; the completion gets it on a later turn of the main
    // loop. Nothing without a window.
    void chooseDestination(std::function<void(const QUrl& folder)> completion);

    // The run's texts and tests, each read from the exporter's job as it is now.
    QString progressText() const;
    QString headlineText() const;
    QString sublineText() const;
    bool canExportVideo() const;
    bool canCancelExport() const;
    bool canExportAgain() const { return canExportVideo(); }
    bool canShowInFinder() const;
    // The settings may change: nothing of the document is processing.
    bool canChangeSettings() const { return !isProcessing(); }

    static const ActionTable<ExportSection>& exportActions();
    bool validateUserInterfaceItem(QObject* item) const override;

    // The run: start now with the current destination; start after choosing
    // (or confirming) the destination; cancel; start again; reveal the output.
    Q_INVOKABLE void launchWriting(QObject* sender);
    Q_INVOKABLE void exportVideo(QObject* sender);
    Q_INVOKABLE void cancelExport(QObject* sender);
    Q_INVOKABLE void exportAgain(QObject* sender);
    Q_INVOKABLE void showInFinder(QObject* sender);
    // The form: each writes the field its control shows.
    Q_INVOKABLE void changeContent(QObject* sender);
    Q_INVOKABLE void changeFilename(QObject* sender);
    Q_INVOKABLE void changeDestination(QObject* sender);
    Q_INVOKABLE void changeTableType(QObject* sender);
    Q_INVOKABLE void changeImageType(QObject* sender);
    Q_INVOKABLE void changeVideoType(QObject* sender);
    Q_INVOKABLE void changeCodecType(QObject* sender);
    Q_INVOKABLE void changeResolution(QObject* sender);
    Q_INVOKABLE void changeAspect(QObject* sender);
    Q_INVOKABLE void changeBackground(QObject* sender);
    Q_INVOKABLE void changeAuthor(QObject* sender);
    Q_INVOKABLE void changeTitle(QObject* sender);
    Q_INVOKABLE void changeDescription(QObject* sender);

protected:
    QWidget* makeView() override;
    void setUpViews() override;
    void setUpTouchBar() override;
    void reloadInterface() override;

private:
    void connectControls();
    void reloadProgressArea();
    // The window the section's view is in; none while it is in no window.
    QWidget* sectionWindow() const;
    void exportDidEnd();

    void writeNow(QObject* sender);
    void chooseThenWrite(QObject* sender);
    void cancelRunningExport(QObject* sender);
    void revealOutput(QObject* sender);
    void writeContent(QObject* sender);
    void writeFilename(QObject* sender);
    void chooseDestinationFolder(QObject* sender);
    void writeTableType(QObject* sender);
    void writeImageType(QObject* sender);
    void writeVideoType(QObject* sender);
    void writeCodecType(QObject* sender);
    void writeResolution(QObject* sender);
    void writeAspect(QObject* sender);
    void writeBackground(QObject* sender);
    void writeAuthor(QObject* sender);
    void writeTitle(QObject* sender);
    void writeDescription(QObject* sender);

    ExportView* shownView = nullptr;
    // Show in Files waits for the file manager's answer.
    bool isRevealing = false;
};

} // namespace vellora
