#include <gtest/gtest.h>

#include <QApplication>
#include <optional>

#include "temp_dir.h"
#include "ui/qt_settings.h"
#include "ui/window_style.h"

// The window needs an application object; the tests run it on Qt's offscreen platform
// unless told otherwise, so they need no display.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt wants a private runtime folder and warns without one: where no login session set
    // one, the tests bring their own rather than use the user's.
    std::optional<tolvek::test::TempDir> runtime_folder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", runtime_folder.emplace().path().string().c_str());
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    tolvek::KeepNoQtSettings();
    tolvek::UseClassicWindowStyle();
    return RUN_ALL_TESTS();
}
