#pragma once

namespace tolvek::cli {

// The cores this process may run on (its affinity mask), else those of the machine; at least 1.
int UsableCores();

}  // namespace tolvek::cli
