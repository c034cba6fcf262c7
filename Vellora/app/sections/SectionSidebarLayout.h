#pragma once

#include <QtWidgets/QHBoxLayout>

class QPushButton;
class QScrollArea;

namespace vellora {

// The layout of an editing section's view: the content area (the player)
// filling the left, a divider, and a sidebar of fixed width on the right whose
// contents scroll above the section's continue button.
class SectionSidebarLayout : public QHBoxLayout {
    Q_OBJECT

public:
    SectionSidebarLayout(QWidget& view, QWidget& content, QWidget& sidebarContents, QPushButton& continueButton, int sidebarWidth);

    QScrollArea& sidebar() const { return *scrollArea; }

private:
    QScrollArea* scrollArea;
};

} // namespace vellora
