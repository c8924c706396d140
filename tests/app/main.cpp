// Test entry for the window tests: one application object on Qt's offscreen platform.
#include "app/uAppSetup.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The window keeps its list of recent files in the user's settings; tests keep theirs apart.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // As the program starts: Qt's standard texts in Croatian (checked by a test).
    brenvik::SetupApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
