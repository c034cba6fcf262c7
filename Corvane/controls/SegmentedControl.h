#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QWidget>

#include <vector>

class QHBoxLayout;
class QToolButton;

namespace corvane {

// A row of segments of which at most one is selected, each with a label, an
// optional image and a tag. Starts with no segment selected.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    int segmentCount() const { return static_cast<int>(segments.size()); }
    // Adds plain segments at the end or removes them from the end.
    void setSegmentCount(int count);

    QString label(int segment) const;
    void setLabel(int segment, const QString& label);
    void setImage(int segment, const QIcon& image);
    int tag(int segment) const;
    void setTag(int segment, int tag);

    // -1 when no segment is selected.
    int selectedSegment() const;
    void setSelectedSegment(int segment);
    // The tag of the selected segment; -1 when none is selected.
    int selectedTag() const;
    // Selects the first segment with that tag; false (selection unchanged) when none has it.
    bool selectSegmentWithTag(int tag);

Q_SIGNALS:
    // The user selected a segment.
    void segmentSelected(int segment);

private:
    QToolButton* segmentAt(int segment) const;

    QHBoxLayout* row;
    QButtonGroup group;
    std::vector<QToolButton*> segments;
};

} // namespace corvane
