#pragma once

#include "Corvane/foundation/collections/SelectableArrayEdition.h"
#include "Platform/foundation/IndexSet.h"
#include "Platform/foundation/NotificationCenter.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QAbstractItemView>

#include <optional>

class QMenu;
class QWidget;

namespace vellora {

class FramesItemModel;
class FramesSection;
class Timelapse;

// What the frames list and the frames grid share: an item view over a
// FramesItemModel that mirrors the time-lapse's frames. Each frames edition
// the time-lapse announces is applied as row edits; the view's selection and
// the time-lapse's follow each other both ways (a change only goes across
// when the two differ, so the exchange ends); the delete keys remove the
// selected frames and the left and right keys step the selection. The
// section owns the display; the display owns its view until the view is
// placed in the section's layout. Main thread only.
class FramesDisplayViewController : public QObject {
    Q_OBJECT

public:
    ~FramesDisplayViewController() override;

    QWidget* view() const;
    QAbstractItemView* itemView() const { return items; }
    FramesItemModel& model() const { return *itemModel; }
    FramesSection& section() const { return owner; }
    Timelapse& timelapse() const;

    // Makes the time-lapse's selection `rows` when it differs.
    void selectFrames(const platform::IndexSet& rows);
    // The rows the view shows selected.
    platform::IndexSet shownSelection() const;

    // The menu a right click on a frame shows (made on first use): reveal and remove the selection.
    QMenu* editionMenu();

    // The section calls these before the first showing and each time it shows again.
    virtual void viewDidAppear() {}
    virtual void windowWillStartLiveResize() {}
    virtual void windowDidEndLiveResize() {}

protected:
    FramesDisplayViewController(FramesSection& section, const QString& dragTypePrefix, bool dropsOnItems);

    // Connects the item view made by the subclass to the model, the selection and the keys.
    void setUpItemView(QAbstractItemView* view);
    virtual void applyEdition(const corvane::SelectableArrayEdition& edition);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void timelapseDidChangeFrames(const platform::Notification& notification);
    void showSelection(const platform::IndexSet& rows);
    void viewSelectionDidChange();

    FramesSection& owner;
    FramesItemModel* itemModel;
    QPointer<QAbstractItemView> items;
    QPointer<QMenu> contextMenu;
    bool showingSelection = false;
    std::optional<platform::NotificationCenter::ObserverToken> timelapseDidChangeFramesSubscriber;
};

} // namespace vellora
