#pragma once

#include <QApplication>
#include <memory>

namespace tolvek {

// Makes the application, or nothing where its platform starts but shows no screen to open the
// window on (a framebuffer that is not there), which is then said in German on stderr. Qt
// ends the program with an abort when no platform it is given can start (a plugin that fails
// past what the display check can see); while the application is made that fatal message
// ends it as the display check does instead: a German message on stderr and the exit status
// 1. Qt's other messages meanwhile go to stderr as Qt writes them; afterwards Qt's own
// handling is back. argc must outlive the application.
std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[]);

}  // namespace tolvek
