#pragma once

#include <chrono>

namespace tolvek {

// The event pump a running job calls before every character or sample. Handling the
// pending events costs microseconds, so it looks for them only once a millisecond has
// passed since it last looked; in between it costs a clock read. It never waits.
class WindowEventPump {
  public:
    void operator()();

  private:
    std::chrono::steady_clock::time_point last_look_{};
};

}  // namespace tolvek
