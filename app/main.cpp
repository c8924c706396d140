// Program entry: the application, in Croatian, and its one window.
#include "app/uAppSetup.h"
#include "app/uMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    brenvik::SetupApplication(app);
    brenvik::TMainForm form;
    form.show();
    return QApplication::exec();
}
