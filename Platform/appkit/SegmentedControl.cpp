/*
 * Builds a row of tool buttons and keeps their checked states in step with a selected index under
 * three tracking modes. User input arrives through the buttons' signals and callers' selections
 * through the setters; in select-one mode both end in setSelectedSegment. The clicking and
 * selecting flags tell the toggled handler which toggles to ignore: those of a click, which the
 * clicked handler deals with, and those the control makes itself. segmentClicked reports user
 * input, not selections made by a caller.
 */
#include "Platform/appkit/SegmentedControl.h"

#include <QtWidgets/QHBoxLayout>
#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QToolButton>

namespace platform {

SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // The selected segments stand out in the highlight colour.
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid palette(dark); border-radius: 3px; background: palette(button); padding: 2px 10px; }"
                                 "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text); }"));
}

void SegmentedControl::setSegmentCount(int count)
{
    count = std::max(count, 0);
    // Segments leave and join at the end, so the index each button's handlers captured stays
    // right.
    while (int(segments.size()) > count) {
        delete segments.back().button;
        segments.pop_back();
    }
    while (int(segments.size()) < count) {
        const int index = int(segments.size());
        auto* button = new QToolButton(this);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setIconSize(imageSize);
        layout()->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, index] {
            // A click on the selected segment has just unchecked its button, so it is selected
            // again to check it.
            if (mode == TrackingMode::selectOne)
                setSelectedSegment(index);
            else if (mode == TrackingMode::selectAny && segments[size_t(index)].button->isChecked())
                lastSelected = index;
            Q_EMIT segmentClicked(index);
        });
        // A click toggles the button between its press and its release.
        connect(button, &QToolButton::pressed, this, [this] { clicking = true; });
        connect(button, &QToolButton::released, this, [this] { clicking = false; });
        // A screen reader toggles a segment without clicking it; in select-one
        // mode that chooses the segment as a click does, and the chosen one
        // stays chosen.
        connect(button, &QToolButton::toggled, this, [this, index](bool checked) {
            if (clicking || selecting || mode != TrackingMode::selectOne)
                return;
            if (!checked) {
                // Unchecking the chosen segment checks it again without a signal; the others may
                // stay unchecked.
                if (index == lastSelected)
                    setSelectedSegment(index);
                return;
            }
            setSelectedSegment(index);
            Q_EMIT segmentClicked(index);
        });
        segments.push_back({button, 0});
    }
    // Going from 5 segments to 3 with segment 3 selected leaves none selected.
    if (lastSelected >= count)
        lastSelected = -1;
    // New buttons are not checkable until the mode is applied.
    applyTrackingMode();
}

// An index out of range reads as an empty text, image or tool tip, or as the tag 0, and the
// matching setters ignore it.
QString SegmentedControl::label(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? segments[size_t(segment)].button->text() : QString();
}

void SegmentedControl::setLabel(int segment, const QString& label)
{
    if (segment >= 0 && segment < segmentCount())
        segments[size_t(segment)].button->setText(label);
}

QIcon SegmentedControl::image(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? segments[size_t(segment)].button->icon() : QIcon();
}

void SegmentedControl::setImage(int segment, const QIcon& image)
{
    if (segment >= 0 && segment < segmentCount())
        segments[size_t(segment)].button->setIcon(image);
}

int SegmentedControl::tag(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? segments[size_t(segment)].tag : 0;
}

void SegmentedControl::setTag(int segment, int tag)
{
    if (segment >= 0 && segment < segmentCount())
        segments[size_t(segment)].tag = tag;
}

QString SegmentedControl::toolTip(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? segments[size_t(segment)].button->toolTip() : QString();
}

void SegmentedControl::setToolTip(int segment, const QString& toolTip)
{
    if (segment >= 0 && segment < segmentCount())
        segments[size_t(segment)].button->setToolTip(toolTip);
}

void SegmentedControl::setImageSize(const QSize& size)
{
    // Kept for segments added later.
    imageSize = size;
    for (const auto& segment : segments)
        segment.button->setIconSize(size);
}

void SegmentedControl::setTrackingMode(TrackingMode trackingMode)
{
    mode = trackingMode;
    applyTrackingMode();
}

void SegmentedControl::applyTrackingMode()
{
    // The rollback restores the former value, so the nested call to setSelectedSegment does not
    // clear the flag on its return.
    const QScopedValueRollback<bool> applying(selecting, true);
    for (const auto& segment : segments) {
        segment.button->setCheckable(mode != TrackingMode::momentary);
        if (mode == TrackingMode::momentary)
            segment.button->setChecked(false);
    }
    // Coming from select-any with segments 0 and 2 checked and 2 selected last, just 2 stays
    // checked.
    if (mode == TrackingMode::selectOne)
        setSelectedSegment(lastSelected);
}

int SegmentedControl::selectedSegment() const
{
    return lastSelected;
}

// Takes -1 to select none and ignores other values out of range. In select-one mode every button
// is set to match, so -1 unchecks them all; in select-any mode a segment joins those already
// checked, and -1 resets lastSelected alone. Momentary buttons are left as they are and just the
// index is recorded.
void SegmentedControl::setSelectedSegment(int segment)
{
    if (segment < -1 || segment >= segmentCount())
        return;
    const QScopedValueRollback<bool> applying(selecting, true);
    if (mode == TrackingMode::selectOne) {
        for (int index = 0; index < segmentCount(); ++index)
            segments[size_t(index)].button->setChecked(index == segment);
    } else if (segment >= 0 && mode == TrackingMode::selectAny) {
        segments[size_t(segment)].button->setChecked(true);
    }
    lastSelected = segment;
}

int SegmentedControl::selectedTag() const
{
    // A segment tagged -1 gives the same answer as none; selectedSegment tells them apart.
    return lastSelected >= 0 ? tag(lastSelected) : -1;
}

bool SegmentedControl::isSelected(int segment) const
{
    return segment >= 0 && segment < segmentCount() && segments[size_t(segment)].button->isChecked();
}

void SegmentedControl::setSelected(bool selected, int segment)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    if (selected) {
        setSelectedSegment(segment);
    } else if (mode != TrackingMode::momentary) {
        segments[size_t(segment)].button->setChecked(false);
        if (lastSelected == segment)
            lastSelected = -1;
    }
}

// New segments have the tag 0, so with tags 0, 0, 7 asking for 0 selects segment 0 and asking for
// 7 selects segment 2.
bool SegmentedControl::selectSegmentWithTag(int tag)
{
    for (int index = 0; index < segmentCount(); ++index) {
        if (segments[size_t(index)].tag == tag) {
            setSelectedSegment(index);
            return true;
        }
    }
    return false;
}

} // namespace platform
