/*
 * Prefers the affinity mask, so a run pinned to 2 of 16 cores counts 2, and asks
 * hardware_concurrency when the mask cannot be read.
 */
#include "cli/process/usable_cores.h"

#include <sched.h>

#include <thread>

namespace tolvek::cli {

int UsableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0) {
        if (const int count = CPU_COUNT(&cores); count > 0) {
            return count;
        }
    }
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? static_cast<int>(machine) : 1;
}

}  // namespace tolvek::cli
