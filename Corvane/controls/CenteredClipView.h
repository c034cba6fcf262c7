#pragma once

#include <QtWidgets/QScrollArea>

namespace corvane {

// A scroll area that keeps a content widget smaller than its viewport centred
// in it; a larger content scrolls as usual.
class CenteredClipView : public QScrollArea {
    Q_OBJECT

public:
    explicit CenteredClipView(QWidget* parent = nullptr);
};

} // namespace corvane
