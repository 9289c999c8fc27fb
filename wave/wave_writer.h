#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "wave/sample_sink.h"
#include "wave/unique_fd.h"

namespace tolvek {

// Sample count of the header that a Morse job writes before it knows its length.
inline constexpr std::int32_t kProvisionalCount = 22050;

// The largest sample count whose sizes the header's unsigned 32-bit fields can hold
// (2n + 36 must stay below 2^32).
inline constexpr std::int64_t kMaxSampleCount = 2'147'483'629;

inline constexpr int kHeaderSize = 44;

// The one output file of a job: little-endian writers over a buffered descriptor, the
// 44-byte header of a mono 16-bit PCM WAV file and its rewrite in place.
//
// Every failure raises IoError. After a failed write nothing more is written; if the
// writer is destroyed while still open (a job ended by an exception) the bytes buffered so
// far are written out as far as the disk takes them and the file is closed.
class WaveWriter : public SampleSink {
public:
    // Large enough that the kernel sees few writes even for gigabyte files.
    static constexpr std::size_t kBufferSize = 256 * 1024;
    // The writes handed to the disk at once while the file is written: larger ranges cost
    // the writer less (measured at 256 KiB, 1, 4 and 16 MiB).
    static constexpr std::uint64_t kWritebackRange = 4 * 1024 * 1024;

    WaveWriter();
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;
    ~WaveWriter() override;

    // Creates the file, or empties an existing one, open for writing at position 0.
    void CreateOutput(const std::string& path);

    void WriteByte(std::uint8_t b) {
        if (used_ == buffer_.size()) {
            Flush();
        }
        buffer_[used_++] = b;
    }

    // The low 16 bits of w, low byte first: the two bytes of two WriteByte calls, stored
    // at once, since every sample comes this way.
    void WriteWord(std::int32_t w) {
        if (buffer_.size() - used_ < 2) {
            Flush();
        }
        const auto bits = static_cast<std::uint32_t>(w);
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(bits),
                                       static_cast<std::uint8_t>(bits >> 8)};
        std::memcpy(buffer_.data() + used_, bytes, sizeof bytes);
        used_ += sizeof bytes;
    }

    // The 32 bits of d, two's complement, low byte first.
    void WriteDWord(std::int64_t d);

    void WriteChars(std::string_view s);

    // count words of value 0, the same bytes as count calls of WriteWord(0); whole
    // buffers of them go to the file without being copied.
    void WriteZeroWords(std::int64_t count);

    // Each sample as WriteWord writes it, low byte first; a run of a buffer or more goes
    // to the file in one write, after what is buffered.
    void WriteSamples(std::span<const std::int16_t> samples) override;
    void WriteSilence(std::int64_t count) override { WriteZeroWords(count); }

    // The 44 header bytes for n samples at rate r, at the current position.
    void WriteHeader(std::int64_t n, std::int32_t r);

    // Writes out what is buffered, closes the file and opens the same path again for
    // writing, without creating or truncating it; position 0.
    void ReopenAtStart();

    void CloseOutput();

    // After a failure: writes out what is buffered as far as the disk takes it, cuts a half
    // sample off the file's end, rewrites the header for the whole samples the file holds at
    // rate r and closes the file, raising nothing. Only the closing is done for a file that is
    // no regular one (a device), and nothing at all once the file is closed.
    void FinishForWhatItHolds(std::int32_t r) noexcept;

    bool is_open() const noexcept { return fd_.is_open(); }

private:
    void Flush();
    // Writes straight to the file, unless an earlier write failed or the file is closed.
    void WriteOut(const std::uint8_t* data, std::size_t size);
    void WriteAll(const std::uint8_t* data, std::size_t size);
    // Counts the size bytes just written and, every kWritebackRange of them, asks the kernel
    // to start writing them to the disk, so that a sync of the whole file at its end (the
    // command line's, before it renames the file into place) finds little left to wait for.
    void StartWriteback(std::uint64_t size);
    void CloseChecked();
    // The header for the whole samples of the file as it is on the disk, at rate r, written
    // over its first bytes; nothing for a file that is no regular one.
    void RewriteHeaderForWhatItHolds(std::int32_t r);

    std::string path_;
    UniqueFd fd_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    // Where the next write lands in the file, and the start of what is not yet handed to the
    // disk.
    std::uint64_t position_ = 0;
    std::uint64_t writeback_start_ = 0;
    bool writeback_refused_ = false;
    bool failed_ = false;
};

}  // namespace tolvek
