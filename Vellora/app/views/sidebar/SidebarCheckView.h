#pragma once

#include "Vellora/app/views/sidebar/SidebarCheckButton.h"

#include <QtWidgets/QWidget>

class QLabel;

namespace vellora {

// A row of a section's sidebar: a choice's button with a check mark in front,
// shown exactly when the choice is in force. The button carries the same
// checked state, which is what assistive technology reads.
class SidebarCheckView : public QWidget {
    Q_OBJECT

public:
    explicit SidebarCheckView(const QString& title, QWidget* parent = nullptr);

    QLabel& checkImageView() const { return *checkImage; }
    SidebarCheckButton& checkButton() const { return *button; }

    bool isChecked() const;
    void setChecked(bool checked);

private:
    QLabel* checkImage;
    SidebarCheckButton* button;
};

} // namespace vellora
