/*
 * Starts the program and runs its window until it closes. An answered command line ends the run
 * before a display is needed, and the platform is chosen before QApplication is created.
 */
#include <QApplication>
#include <cstdio>
#include <memory>

#include "ui/Unit1.h"
#include "ui/start/application_start.h"
#include "ui/start/command_line.h"
#include "ui/start/display_check.h"
#include "ui/start/qt_settings.h"
#include "ui/start/qt_translations.h"
#include "ui/start/runtime_folder.h"
#include "ui/start/window_style.h"

int main(int argc, char* argv[]) {
    if (tolvek::AnswerCommandLine(argc, argv)) {
        return 0;
    }
    tolvek::ProvideRuntimeFolder();
    if (const auto unreachable = tolvek::ChooseDisplayPlatform(argc, argv)) {
        std::fputs(unreachable->c_str(), stderr);
        return 1;
    }
    const std::unique_ptr<QApplication> application = tolvek::StartApplication(argc, argv);
    if (!application) {
        return 1;
    }
    tolvek::KeepNoQtSettings();
    // Declared before the form, so it is destroyed only after the form is gone.
    const tolvek::QtGermanTranslations translations;
    tolvek::UseClassicWindowStyle();
    TForm1 Form1;
    Form1.FormCreate();
    Form1.show();
    application->exec();
    return 0;
}
