/*
 * Builds the QApplication under a temporary message handler and hands it out only if it has a
 * screen.
 */
#include "ui/start/application_start.h"

#include <QGuiApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace tolvek {

namespace {

void ReportPlatformFailure(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    // Only a fatal message ends the program; the others are printed in Qt's message pattern.
    if (type != QtFatalMsg) {
        const QString line = qFormatLogMessage(type, context, message);
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
        return;
    }
    // Qt's own text would advise reinstalling the program, which mends nothing here.
    std::fputs("Keine Anzeige erreichbar (Qt kann keine der genannten Plattformen starten).\n",
               stderr);
    std::fflush(stderr);
    // Returning would let Qt abort. _Exit skips destructors and exit handlers, which would
    // otherwise run with the application half made, and need not flush streams, hence the fflush
    // before it.
    std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[]) {
    const QtMessageHandler before = qInstallMessageHandler(ReportPlatformFailure);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(before);
    if (QGuiApplication::screens().isEmpty()) {
        std::fprintf(stderr,
                     "Keine Anzeige erreichbar (die Plattform „%s“ hat keinen Bildschirm).\n",
                     QGuiApplication::platformName().toLocal8Bit().constData());
        // The application just made is destroyed on this return.
        return nullptr;
    }
    return application;
}

}  // namespace tolvek
