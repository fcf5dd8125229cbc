// The program: Qt's application, the program's resources, then the framework's start-up and loop.
#include <QApplication>

#include "app/qly_app.h"
#include "resources/resource_tables.h"
#include "resources/window_resources.h"

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QyInstallResources(QuilloryResources());
    QySetCommandLine(argc, argv);
    CQlyApp app;
    return AfxWinMain();
}
