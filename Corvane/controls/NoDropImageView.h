#pragma once

#include <QtWidgets/QLabel>

namespace corvane {

// An image view that accepts nothing dragged onto it.
class NoDropImageView : public QLabel {
    Q_OBJECT

public:
    explicit NoDropImageView(QWidget* parent = nullptr);
};

} // namespace corvane
