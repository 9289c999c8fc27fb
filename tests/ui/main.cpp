#include <gtest/gtest.h>

#include <QApplication>

#include "ui/start/qt_settings.h"
#include "ui/start/runtime_folder.h"
#include "ui/start/window_style.h"

// The window needs an application object; the tests run it on Qt's offscreen platform
// unless told otherwise, so they need no display.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tolvek::ProvideRuntimeFolder();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    tolvek::KeepNoQtSettings();
    tolvek::UseClassicWindowStyle();
    return RUN_ALL_TESTS();
}
