#pragma once

#include <QtWidgets/QMainWindow>

namespace tolvane {

// The preferences window: titled, closable and minimisable but not
// resizable by the user, its frame recorded under its autosave name, its
// title from this library's strings (not shown in the window), and closed by
// the Escape key.
class PreferencePanelWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr const char* defaultAutosaveName = "PreferencePanelWindowFrameAutosaveName";

    // 420 x 400, centred on the primary screen (its origin not added); at
    // (100, 100) without a screen.
    static QRect defaultWindowFrame();
    static Qt::WindowFlags defaultWindowSytleMask();

    PreferencePanelWindow();
    PreferencePanelWindow(const QRect& contentRect, Qt::WindowFlags styleMask);

    bool isTitleVisible() const { return titleVisible; }
    void setTitleVisible(bool visible) { titleVisible = visible; }

    // Gives the window a new frame; the size holds until the next call.
    void setFrame(const QRect& frame);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool titleVisible = true;
};

} // namespace tolvane
