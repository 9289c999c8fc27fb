#include <gtest/gtest.h>

#include <QApplication>

#include "ui/start/qt_settings.h"
#include "ui/start/qt_translations.h"
#include "ui/start/runtime_folder.h"
#include "ui/start/window_style.h"

// The window as the program sets it up: its style, Qt's German texts and no settings file of
// Qt's, on Qt's offscreen platform unless told otherwise.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    tolvek::ProvideRuntimeFolder();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    tolvek::KeepNoQtSettings();
    const tolvek::QtGermanTranslations translations;
    tolvek::UseClassicWindowStyle();
    return RUN_ALL_TESTS();
}
