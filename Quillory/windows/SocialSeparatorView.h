#pragma once

#include <QtWidgets/QWidget>

namespace quillory {

// A thin line between social buttons, in the kit's named colour
// "SocialButtonsSeparatorColor".
class SocialSeparatorView : public QWidget {
    Q_OBJECT

public:
    explicit SocialSeparatorView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillory
