/*
 * Words the report of a stop from the record of the last file, where an empty path means that none
 * was begun.
 */
#include "cli/files/written_file.h"
#include "cli/messages/i18n.h"

#include <cstdio>

namespace tolvek::cli {

std::string StopMessage(const WrittenFile& file) {
    if (file.path.empty()) {
        return Tr("Stopped.");
    }
    // 100000 samples at 8000 give 12.5; a rate of 0 would divide by zero.
    const double seconds = file.sample_rate > 0 ? static_cast<double>(file.samples) /
                                                      static_cast<double>(file.sample_rate)
                                                : 0.0;
    return Format(Tr("Stopped: %s holds the first %s seconds."), file.path.c_str(),
                  OneDecimal(seconds).c_str());
}

}  // namespace tolvek::cli
