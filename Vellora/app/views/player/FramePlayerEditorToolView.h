#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace vellora {

class FramePlayerEditorView;

// The base of the views a tool lays over the frame player's image. The tool
// view fills its editor view and shares its coordinates.
class FramePlayerEditorToolView : public QWidget {
    Q_OBJECT

public:
    explicit FramePlayerEditorToolView(QWidget* parent = nullptr) : QWidget(parent) {}

    FramePlayerEditorView* editorView() const { return editor; }
    void setEditorView(FramePlayerEditorView* view) { editor = view; }

    // Called once the tool view has been added to its editor view.
    virtual void prepareForEditor() {}
    // Called whenever the image rectangle, the frame or the edition may have changed.
    virtual void reloadLayers() {}

private:
    QPointer<FramePlayerEditorView> editor;
};

} // namespace vellora
