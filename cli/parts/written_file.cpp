/*
 * Words the German message for a stopped job, giving the written length in seconds.
 */
#include "cli/parts/written_file.h"

#include <cstdio>

namespace tolvek::cli {

std::string StopMessage(const WrittenFile& file) {
    if (file.path.empty()) {
        return "Abgebrochen.";
    }
    // 110250 samples at 44100 Hz make 2.5, shown as "2,5"; a rate of 0 gives "0,0" instead of a
    // division by zero.
    const double seconds = file.sample_rate > 0 ? static_cast<double>(file.samples) /
                                                      static_cast<double>(file.sample_rate)
                                                : 0.0;
    char number[32];
    std::snprintf(number, sizeof number, "%.1f", seconds);
    std::string text = number;
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text[point] = ',';
    }
    return "Abgebrochen: " + file.path + " enthält die ersten " + text + " Sekunden.";
}

}  // namespace tolvek::cli
