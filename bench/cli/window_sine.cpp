// Runs the window's "Sinuston" command for the longest, fastest tone (100 s at 22050 Hz and
// 2500 Hz) into the file given as the argument, with the save dialog answered by this
// program, and prints the seconds from the dialog's answer to the command's return: the
// job with the window's event pump, without Qt's start-up.

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "ui/Unit1.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_sine OUT.wav\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);

    TForm1 form;
    form.FormCreate();
    form.show();
    form.TrackBar3->setValue(100);
    form.TrackBar2->setValue(2500);
    form.ComboBox1->setCurrentText(QStringLiteral("22050"));

    // The save dialog opens inside the click: answer it as soon as it is up.
    std::chrono::steady_clock::time_point answered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == form.SaveDialog1) {
            answer.stop();
            form.SaveDialog1->selectFile(output);
            answered = std::chrono::steady_clock::now();
            static_cast<QDialog*>(form.SaveDialog1)->accept();
        }
    });
    answer.start(1);
    form.Button3->click();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - answered;
    std::printf("%.6f\n", took.count());

    const auto& settings = form.Settings();
    const bool as_asked =
        settings.SineSeconds == 100 && settings.Pitch == 2500 && settings.SampleRate == 22050;
    return as_asked ? 0 : 1;
}
