#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tolvek {

// What one write of a whole buffer came to: the bytes that reached the descriptor and, when
// not all did, the system's error number of the write that stopped it.
struct DescriptorWriteResult {
    std::size_t written = 0;
    // ENOSPC as well when a write took no byte at all.
    int error_number = 0;
    // A write took no byte without the system naming a reason.
    bool took_nothing = false;

    bool complete() const noexcept { return error_number == 0; }
};

// Writes all of bytes to fd, going on after a signal and after a short write; from offset
// `at` onward with pwrite when at is 0 or more, at the descriptor's position otherwise.
DescriptorWriteResult WriteToDescriptor(int fd, std::span<const std::byte> bytes,
                                        std::int64_t at = -1);

}  // namespace tolvek
