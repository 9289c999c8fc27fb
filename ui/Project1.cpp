#include <QApplication>

#include "ui/Unit1.h"
#include "ui/qt_translations.h"
#include "ui/window_style.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const tolvek::QtGermanTranslations translations;
    tolvek::UseClassicWindowStyle();
    TForm1 Form1;
    Form1.FormCreate();
    Form1.show();
    application.exec();
    return 0;
}
