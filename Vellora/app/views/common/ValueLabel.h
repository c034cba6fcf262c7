#pragma once

#include <QtWidgets/QLabel>

namespace vellora {

// A label that shows a value beside its title ("Resolution": "960 x 640").
// Its accessible name is the title, which is what finds it; assistive
// technology reads the value it shows as its text and its description, at
// the moment it asks, so the value never falls behind what is on screen.
class ValueLabel : public QLabel {
    Q_OBJECT

public:
    explicit ValueLabel(QWidget* parent = nullptr);
};

} // namespace vellora
