#pragma once

#include <QtWidgets/QMainWindow>

namespace vellora {

// The application's window; the document sections are shown inside it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace vellora
