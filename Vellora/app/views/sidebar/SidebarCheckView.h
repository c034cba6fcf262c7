#pragma once

#include <QtWidgets/QWidget>

class QLabel;
class QPushButton;

namespace vellora {

// A row of a section's sidebar: a choice's button with a check mark in front,
// shown exactly when the choice is in force.
class SidebarCheckView : public QWidget {
    Q_OBJECT

public:
    explicit SidebarCheckView(const QString& title, QWidget* parent = nullptr);

    QLabel& checkImageView() const { return *checkImage; }
    QPushButton& checkButton() const { return *button; }

    bool isChecked() const;
    void setChecked(bool checked);

private:
    QLabel* checkImage;
    QPushButton* button;
};

} // namespace vellora
