#include "ui/window_event_pump.h"

#include <QCoreApplication>

namespace tolvek {

void WindowEventPump::operator()() {
    constexpr auto kLookInterval = std::chrono::milliseconds(1);
    if (std::chrono::steady_clock::now() - last_look_ < kLookInterval) {
        return;
    }
    QCoreApplication::processEvents();
    last_look_ = std::chrono::steady_clock::now();
}

}  // namespace tolvek
