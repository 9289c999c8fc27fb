#pragma once

#include <cstdint>

namespace tolvek {

// The one settings record of a run. The window writes it; the jobs take it by reference
// and read each field at the moment they need it, so a change made during a job reaches
// the job's next read. A record made afresh holds the defaults every run starts from.
struct GeneratorSettings {
    std::int32_t Tempo = 100;        // letters per minute
    std::int32_t Pitch = 800;        // Hz
    std::int32_t SampleRate = 8000;  // samples per second
    std::int32_t Amplitude = 26214;  // peak sample value, 0 to 32767
    std::int32_t SineSeconds = 10;   // length of the sine tone
};

}  // namespace tolvek
