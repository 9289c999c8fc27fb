#pragma once

#include <cstdint>
#include <string>

namespace tolvek::cli {

// The file a job is on, and the samples it held when it was last finished: what a stop
// reports.
struct WrittenFile {
    std::string path;
    std::int64_t samples = 0;
    std::int32_t sample_rate = 0;
};

// "Abgebrochen: PATH enthält die ersten 12,5 Sekunden." or, before any file, "Abgebrochen."
std::string StopMessage(const WrittenFile& file);

}  // namespace tolvek::cli
