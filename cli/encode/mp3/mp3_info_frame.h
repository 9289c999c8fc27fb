#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tolvek::cli {

// LAME's checksum (CRC-16, polynomial 0x8005, bits reflected), continued from crc.
std::uint16_t LameCrc(std::span<const unsigned char> bytes, std::uint16_t crc = 0);

// What the info header says of a whole stream.
struct Mp3StreamTotals {
    std::int64_t frames = 0;                      // frames of sound, the info frame not counted
    std::int64_t bytes = 0;                       // from the info frame's start to the stream's end
    std::int64_t padding = 0;                     // samples after the last one given
    std::uint16_t sound_crc = 0;                  // LameCrc of every frame after the info frame
    std::array<unsigned char, 100> seek_table{};  // byte position of each percent, in 256ths
};

// LAME's info frame (Xing header and LAME extension) of another stream with the same settings,
// rewritten to tell the totals of the stream written: LAME's own fields (its version, the
// encoder's delay, the rate) stay, its checksum is made anew.
std::vector<unsigned char> RewrittenInfoFrame(std::vector<unsigned char> frame,
                                              const Mp3StreamTotals& totals);

}  // namespace tolvek::cli
