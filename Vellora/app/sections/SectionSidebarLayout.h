#pragma once

#include <QtWidgets/QHBoxLayout>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

namespace vellora {

// The layout of an editing section's view: the content area (the player)
// filling the left, a divider, and a sidebar of fixed width on the right whose
// contents scroll above the section's continue button.
class SectionSidebarLayout : public QHBoxLayout {
    Q_OBJECT

public:
    // The width of a section's sidebar unless it asks for another.
    static constexpr int standardSidebarWidth = 360;

    // `role` names the view's controls: the sidebar "<role>.sidebar" and the
    // continue button "<role>.continue", titled by `continueTitleKey`.
    SectionSidebarLayout(QWidget& view, const QString& role, QWidget& content, QWidget& sidebarContents,
                         const char* continueTitleKey, int sidebarWidth = standardSidebarWidth);

    QScrollArea& sidebar() const { return *scrollArea; }
    QPushButton& continueButton() const { return *continueAction; }

    // The bold title over a group of a sidebar's settings.
    static QLabel* header(const char* key, QWidget* parent);
    // The line between groups of a sidebar's settings.
    static QFrame* separator(QWidget* parent = nullptr);

private:
    QPushButton* continueAction;
    QScrollArea* scrollArea;
};

} // namespace vellora
