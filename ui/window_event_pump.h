#pragma once

#include <chrono>
#include <cstdint>

namespace tolvek {

// The event pump a running job calls before every character or sample. Handling the
// pending events costs microseconds, so it looks for them only once a millisecond has
// passed since it last looked. Even a clock read costs more than a sample, so the clock is
// read only every few calls, the stride adapting so that reads stay a fraction of a
// millisecond apart however long a call's character or sample takes. It never waits.
class WindowEventPump {
public:
    void operator()();

private:
    void ReadClock();

    std::chrono::steady_clock::time_point last_look_{};
    std::chrono::steady_clock::time_point last_read_{};
    std::uint32_t stride_ = 1;
    std::uint32_t calls_left_ = 0;
};

}  // namespace tolvek
