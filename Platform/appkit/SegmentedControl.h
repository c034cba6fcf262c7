#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <vector>

class QToolButton;

namespace platform {

// A row of segments, each with a label or an image and a tag. In select-one
// mode one segment stays selected, in select-any mode each segment toggles,
// and momentary segments only report the click.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    enum class TrackingMode { selectOne = 0, selectAny = 1, momentary = 2 };

    explicit SegmentedControl(QWidget* parent = nullptr);

    int segmentCount() const { return int(segments.size()); }
    void setSegmentCount(int count);

    QString label(int segment) const;
    void setLabel(int segment, const QString& label);
    QIcon image(int segment) const;
    void setImage(int segment, const QIcon& image);
    int tag(int segment) const;
    void setTag(int segment, int tag);
    QString toolTip(int segment) const;
    void setToolTip(int segment, const QString& toolTip);

    void setImageSize(const QSize& size);

    TrackingMode trackingMode() const { return mode; }
    void setTrackingMode(TrackingMode trackingMode);

    // The selected segment (the last one selected in select-any mode); -1 for none.
    int selectedSegment() const;
    void setSelectedSegment(int segment);
    // The tag of the selected segment; -1 when none is selected.
    int selectedTag() const;
    bool isSelected(int segment) const;
    void setSelected(bool selected, int segment);
    // Selects the first segment with that tag; false when none has it.
    bool selectSegmentWithTag(int tag);

Q_SIGNALS:
    // A click on a segment, after the selection has followed it.
    void segmentClicked(int segment);

private:
    struct Segment {
        QToolButton* button;
        int tag;
    };

    void applyTrackingMode();

    std::vector<Segment> segments;
    TrackingMode mode = TrackingMode::selectOne;
    int lastSelected = -1;
    QSize imageSize{19, 19};
    // Set while a segment is pressed, and while the control sets its buttons itself.
    bool clicking = false;
    bool selecting = false;
};

} // namespace platform
