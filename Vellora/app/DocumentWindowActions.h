/*
 * Gives senders and receivers one spelling of the action strings, without either having to include
 * the other. A sender passes a string along, and the window controller looks the same string up in
 * the table of DocumentWindowController::actions(), which pairs it with a test and a step. Names
 * without a row in that table are left to other receivers. The close command is not among these
 * names: DocumentWindow compares with its own literal for it.
 */
#pragma once

namespace vellora {

// The names of the actions a document window takes: menu items, toolbar
// items, keys and the sections' buttons send them, and the window controller
// (or a section before it in the responder chain) runs the invocable method
// of the same name, which takes the sender.
struct DocumentWindowActions {
    // The match is made on text at run time, so the compiler does not notice when a string and the
    // method of that name drift apart. Rename the constant, its string and the invocable method
    // together. The step in the controller's table may be called something else, as
    // openImportSheet is here.
    static constexpr const char* importFrames = "importFrames";
    static constexpr const char* removeSelectedFrames = "removeSelectedFrames";
    // The selected frames themselves stay with this action and the next. This one takes the frames
    // before the first selected frame, the next one those after the last, so unselected frames
    // inside the selection's span stay as well.
    static constexpr const char* removeToSelectedFrames = "removeToSelectedFrames";
    static constexpr const char* removeFromSelectedFrames = "removeFromSelectedFrames";
    // The four sorts differ only in the key read from a frame. They run through the controller's
    // frame sorter, while reverseFramesOrder needs no key and goes straight to the timelapse.
    static constexpr const char* sortFramesByPath = "sortFramesByPath";
    static constexpr const char* sortFramesByFilename = "sortFramesByFilename";
    static constexpr const char* sortFramesByCreationDate = "sortFramesByCreationDate";
    static constexpr const char* sortFramesByModificationDate = "sortFramesByModificationDate";
    static constexpr const char* reverseFramesOrder = "reverseFramesOrder";
    static constexpr const char* selectPreviousFrame = "selectPreviousFrame";
    static constexpr const char* selectNextFrame = "selectNextFrame";
    // The player actions act on the player item of the section being shown, so they are disabled
    // where that section has none.
    static constexpr const char* playPausePlayer = "playPausePlayer";
    static constexpr const char* seekPlayerFirstFrame = "seekPlayerFirstFrame";
    static constexpr const char* seekPlayerPreviousFrame = "seekPlayerPreviousFrame";
    static constexpr const char* seekPlayerNextFrame = "seekPlayerNextFrame";
    static constexpr const char* seekPlayerLastFrame = "seekPlayerLastFrame";
    // The controller's table has no row for the two keyframe actions, so it neither enables nor
    // runs them.
    static constexpr const char* seekPreviousKeyframe = "seekPreviousKeyframe";
    static constexpr const char* seekNextKeyframe = "seekNextKeyframe";
    static constexpr const char* revealSelectedFrames = "revealSelectedFrames";
    // Opens as a sheet on the document window, which is why it is disabled while the window has a
    // sheet already.
    static constexpr const char* showProfileWindow = "showProfileWindow";
    static constexpr const char* undo = "undo";
    static constexpr const char* redo = "redo";
    // Both resets are enabled only while the value differs from its default.
    static constexpr const char* resetTransform = "resetTransform";
    static constexpr const char* resetAdjustments = "resetAdjustments";
    // The transforms section's choices.
    static constexpr const char* toggleRotateLeft = "toggleRotateLeft";
    static constexpr const char* toggleRotateRight = "toggleRotateRight";
    static constexpr const char* toggleFlipVertical = "toggleFlipVertical";
    static constexpr const char* toggleFlipHorizontal = "toggleFlipHorizontal";
    // Like the other toggles, the crop choices have no row in the controller's table, so a
    // receiver ahead of it has to take them.
    static constexpr const char* toggleCropOriginal = "toggleCropOriginal";
    static constexpr const char* toggleCropFreeForm = "toggleCropFreeForm";
    static constexpr const char* toggleCropSquare = "toggleCropSquare";
    static constexpr const char* toggleCrop16w10h = "toggleCrop16w10h";
    static constexpr const char* toggleCrop16w9h = "toggleCrop16w9h";
    static constexpr const char* toggleCrop9w16h = "toggleCrop9w16h";
    static constexpr const char* toggleCrop8w10h = "toggleCrop8w10h";
    static constexpr const char* toggleCrop5w7h = "toggleCrop5w7h";
    static constexpr const char* toggleCrop4w3h = "toggleCrop4w3h";
    static constexpr const char* toggleCrop3w5h = "toggleCrop3w5h";
    static constexpr const char* toggleCrop3w2h = "toggleCrop3w2h";
    // These two move relative to the stored section and are disabled at either end. The six named
    // sections below can be reached from one another directly.
    static constexpr const char* goToPreviousSection = "goToPreviousSection";
    static constexpr const char* goToNextSection = "goToNextSection";
    static constexpr const char* goToFramesSection = "goToFramesSection";
    static constexpr const char* goToTransformsSection = "goToTransformsSection";
    static constexpr const char* goToAdjustmentsSection = "goToAdjustmentsSection";
    static constexpr const char* goToBlendingSection = "goToBlendingSection";
    static constexpr const char* goToPreviewSection = "goToPreviewSection";
    static constexpr const char* goToExportSection = "goToExportSection";
    // The number in the name is the one the controller hands to reduceAmountOfFrames. A new factor
    // needs its own name, invocable method, step and table row, since an action carries nothing
    // but its sender.
    static constexpr const char* reduceAmountOfFramesBy2 = "reduceAmountOfFramesBy2";
    static constexpr const char* reduceAmountOfFramesBy3 = "reduceAmountOfFramesBy3";
    static constexpr const char* reduceAmountOfFramesBy4 = "reduceAmountOfFramesBy4";
    static constexpr const char* reduceAmountOfFramesBy5 = "reduceAmountOfFramesBy5";
    static constexpr const char* reduceAmountOfFramesBy10 = "reduceAmountOfFramesBy10";
    // Sent by the window itself.
    static constexpr const char* moveLeft = "moveLeft";
    // From moveLeft down to the last name, the controller's table has no rows.
    static constexpr const char* moveRight = "moveRight";

    // Sent by the sections' own items and taken by the section base.
    static constexpr const char* changeContentSection = "changeContentSection";
    static constexpr const char* continueToNextStep = "continueToNextStep";

    // The blending section's settings and luminance chart.
    static constexpr const char* changeDeflickeringMethod = "changeDeflickeringMethod";
    static constexpr const char* changeDeflickeringPasses = "changeDeflickeringPasses";
    static constexpr const char* changeDeflickeringWindow = "changeDeflickeringWindow";
    static constexpr const char* changeBlendingMethod = "changeBlendingMethod";
    static constexpr const char* changeBlendingWindow = "changeBlendingWindow";
    static constexpr const char* generateChart = "generateChart";
    static constexpr const char* cancelChart = "cancelChart";
    static constexpr const char* updateChart = "updateChart";
    // The rate section's settings and preview movie.
    static constexpr const char* slideCustomFPS = "slideCustomFPS";
    static constexpr const char* changeCustomFPS = "changeCustomFPS";
    static constexpr const char* changePreviewRange = "changePreviewRange";
    static constexpr const char* generatePreview = "generatePreview";
    static constexpr const char* cancelPreview = "cancelPreview";
    static constexpr const char* updatePreview = "updatePreview";
    // Sent by the export section's controls and taken by the export section.
    static constexpr const char* launchWriting = "launchWriting";
    static constexpr const char* exportVideo = "exportVideo";
    static constexpr const char* cancelExport = "cancelExport";
    static constexpr const char* exportAgain = "exportAgain";
    static constexpr const char* showInFinder = "showInFinder";
    static constexpr const char* changeContent = "changeContent";
    static constexpr const char* changeFilename = "changeFilename";
    static constexpr const char* changeDestination = "changeDestination";
    static constexpr const char* changeTableType = "changeTableType";
    static constexpr const char* changeImageType = "changeImageType";
    static constexpr const char* changeVideoType = "changeVideoType";
    static constexpr const char* changeCodecType = "changeCodecType";
    static constexpr const char* changeResolution = "changeResolution";
    static constexpr const char* changeAspect = "changeAspect";
    static constexpr const char* changeBackground = "changeBackground";
    static constexpr const char* changeAuthor = "changeAuthor";
    static constexpr const char* changeTitle = "changeTitle";
    static constexpr const char* changeDescription = "changeDescription";
};

} // namespace vellora
