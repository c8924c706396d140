// Program entry: the application titled "Brenvik" and its one window.
#include "app/uMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brenvik"));
    brenvik::TMainForm form;
    form.show();
    return QApplication::exec();
}
