#include "Vellora/app/MainWindow.h"

#include <QtWidgets/QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellora"));
    QApplication::setOrganizationDomain(QStringLiteral("orvalent.com"));
    vellora::MainWindow window;
    window.show();
    return QApplication::exec();
}
