// Program entry: the application, in Croatian, and its one window.
#include "app/uAppSetup.h"
#include "app/uMain.h"
#include "base/uSignalCleanup.h"

#include <QApplication>

int main(int argc, char** argv) {
    // A window ended by a signal leaves no temporary file behind.
    const brenvik::TSignalCleanup cleanup;
    brenvik::TFontConfigLoad fonts;
    QApplication app(argc, argv);
    const brenvik::TSessionBusConnect bus;
    fonts.Join();
    brenvik::SetupApplication(app);
    brenvik::TMainForm form;
    form.show();
    // A file given by name (a double click in a file manager) opens in the window.
    form.OpenArguments(QApplication::arguments().mid(1));
    return QApplication::exec();
}
