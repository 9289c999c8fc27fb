#pragma once

#include <exception>

namespace tolvek::cli {

// Whether failure is a write into a pipe whose reader has gone (EPIPE), also one met by a
// file that finished beside the keyer. The run ignores SIGPIPE, so that every writer, on any
// thread and in every format, meets the pipe's end as this failure and cleans up after it.
bool IsBrokenPipe(const std::exception& failure);

// Ends the run as a reader that goes away ends other programs (`... | head`): quietly, by
// SIGPIPE, exit status 141.
[[noreturn]] void EndByBrokenPipe();

}  // namespace tolvek::cli
