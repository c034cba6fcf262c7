/*
 * Gives the main window its title and its starting size.
 */
#include "Vellora/app/MainWindow.h"

namespace vellora {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vellora"));
    resize(1100, 720);
}

} // namespace vellora
