/*
 * Builds a segmented control from a row of checkable tool buttons in an exclusive group. Each
 * button's group id is its index in the segment list, which ties clicks, selection and lookups
 * together. The per-segment accessors go through segmentAt(), so an index out of range is ignored
 * by setters and read as an empty label or tag 0.
 */
#include "Corvane/controls/SegmentedControl.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

namespace corvane {

namespace {

constexpr const char* tagProperty = "corvaneTag";

} // namespace

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent), row(new QHBoxLayout(this))
{
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    group.setExclusive(true);
    // idClicked comes from clicks and not from setChecked(), so setSelectedSegment() does not emit
    // segmentSelected.
    connect(&group, &QButtonGroup::idClicked, this, &SegmentedControl::segmentSelected);
}

void SegmentedControl::setSegmentCount(int count)
{
    while (segmentCount() < count) {
        auto* segment = new QToolButton(this);
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setProperty(tagProperty, 0);
        segment->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The count is read before the push_back below, so the first button gets id 0 and ids
        // match indexes.
        group.addButton(segment, segmentCount());
        row->addWidget(segment);
        segments.push_back(segment);
    }
    // A negative count is treated as 0 and clears the row. Removing from the back leaves the other
    // ids unchanged.
    while (segmentCount() > std::max(count, 0)) {
        QToolButton* segment = segments.back();
        segments.pop_back();
        group.removeButton(segment);
        delete segment;
    }
}

QToolButton* SegmentedControl::segmentAt(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? segments[static_cast<std::size_t>(segment)] : nullptr;
}

QString SegmentedControl::label(int segment) const
{
    const QToolButton* button = segmentAt(segment);
    return button ? button->text() : QString();
}

void SegmentedControl::setLabel(int segment, const QString& label)
{
    if (QToolButton* button = segmentAt(segment))
        button->setText(label);
}

void SegmentedControl::setImage(int segment, const QIcon& image)
{
    if (QToolButton* button = segmentAt(segment))
        button->setIcon(image);
}

int SegmentedControl::tag(int segment) const
{
    const QToolButton* button = segmentAt(segment);
    return button ? button->property(tagProperty).toInt() : 0;
}

void SegmentedControl::setTag(int segment, int tag)
{
    if (QToolButton* button = segmentAt(segment))
        button->setProperty(tagProperty, tag);
}

int SegmentedControl::selectedSegment() const
{
    // Gives -1 when nothing is checked, which selectedTag() tests for.
    return group.checkedId();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    if (QToolButton* button = segmentAt(segment))
        button->setChecked(true);
}

int SegmentedControl::selectedTag() const
{
    const int segment = selectedSegment();
    return segment >= 0 ? tag(segment) : -1;
}

bool SegmentedControl::selectSegmentWithTag(int wanted)
{
    // The lowest match wins: with tags 5, 7, 7, asking for 7 selects segment 1. New segments have
    // tag 0, so 0 finds the first one left untagged.
    for (int segment = 0; segment < segmentCount(); ++segment) {
        if (tag(segment) == wanted) {
            setSelectedSegment(segment);
            return true;
        }
    }
    return false;
}

} // namespace corvane
