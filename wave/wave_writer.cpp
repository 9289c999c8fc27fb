#include "wave/wave_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <span>

#include "wave/descriptor_write.h"
#include "wave/io_error.h"

namespace tolvek {

namespace {

// Long silences are written from here, a buffer's worth per write, never copied.
constexpr std::array<std::uint8_t, WaveWriter::kBufferSize> kZeroBlock{};

}  // namespace

WaveWriter::WaveWriter() : buffer_(kBufferSize) {}

WaveWriter::~WaveWriter() {
    if (!fd_.is_open()) {
        return;
    }
    // A job ended by an exception: what it wrote stays in the file, as far as it goes.
    if (!failed_) {
        try {
            Flush();
        } catch (const IoError&) {
        }
    }
}

void WaveWriter::CreateOutput(const std::string& path) {
    fd_.Reset();
    used_ = 0;
    failed_ = false;
    path_ = path;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        ThrowIoErrorFromErrno(path_);
    }
    fd_ = UniqueFd(fd);
    position_ = 0;
    writeback_start_ = 0;
    writeback_refused_ = false;
}

void WaveWriter::WriteDWord(std::int64_t d) {
    const auto bits = static_cast<std::uint32_t>(d);
    WriteByte(static_cast<std::uint8_t>(bits));
    WriteByte(static_cast<std::uint8_t>(bits >> 8));
    WriteByte(static_cast<std::uint8_t>(bits >> 16));
    WriteByte(static_cast<std::uint8_t>(bits >> 24));
}

void WaveWriter::WriteChars(std::string_view s) {
    for (const char c : s) {
        WriteByte(static_cast<std::uint8_t>(c));
    }
}

void WaveWriter::WriteZeroWords(std::int64_t count) {
    auto bytes = static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0)) * 2;
    if (bytes > buffer_.size() - used_) {
        // Top up the buffer, write it out, then send whole zero blocks straight to the file.
        const std::size_t top_up = buffer_.size() - used_;
        std::memset(buffer_.data() + used_, 0, top_up);
        used_ = buffer_.size();
        bytes -= top_up;
        Flush();
        for (; bytes >= kZeroBlock.size(); bytes -= kZeroBlock.size()) {
            WriteOut(kZeroBlock.data(), kZeroBlock.size());
        }
    }
    std::memset(buffer_.data() + used_, 0, bytes);
    used_ += bytes;
}

void WaveWriter::WriteSamples(std::span<const std::int16_t> samples) {
    static_assert(std::endian::native == std::endian::little,
                  "samples are copied as they lie in memory, low byte first");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
    const std::size_t size = samples.size_bytes();
    if (size == 0) {
        return;
    }
    if (size <= buffer_.size() - used_) {
        std::memcpy(buffer_.data() + used_, bytes, size);
        used_ += size;
        return;
    }
    if (size < buffer_.size()) {
        // A short run at the buffer's end: fill it, write it out, keep the rest.
        const std::size_t head = buffer_.size() - used_;
        std::memcpy(buffer_.data() + used_, bytes, head);
        used_ = buffer_.size();
        Flush();
        std::memcpy(buffer_.data(), bytes + head, size - head);
        used_ = size - head;
        return;
    }
    // A run of a buffer or more: what is buffered goes first, then the run in one write.
    Flush();
    WriteOut(bytes, size);
}

void WaveWriter::WriteHeader(std::int64_t n, std::int32_t r) {
    const std::int64_t total = 2 * n + kHeaderSize;
    WriteChars("RIFF");
    WriteDWord(total - 8);
    WriteChars("WAVEfmt ");
    WriteDWord(16);
    WriteWord(1);
    WriteWord(1);
    WriteDWord(r);
    WriteDWord(2 * static_cast<std::int64_t>(r));
    WriteWord(2);
    WriteWord(16);
    WriteChars("data");
    WriteDWord(total - kHeaderSize);
}

void WaveWriter::ReopenAtStart() {
    CloseChecked();
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        ThrowIoErrorFromErrno(path_);
    }
    fd_ = UniqueFd(fd);
    position_ = 0;
    writeback_start_ = 0;
}

void WaveWriter::CloseOutput() {
    CloseChecked();
}

void WaveWriter::FinishForWhatItHolds(std::int32_t r) noexcept {
    if (!fd_.is_open()) {
        return;
    }
    try {
        if (!failed_) {
            Flush();
        }
    } catch (const IoError&) {
        // The disk took what it could of the buffer.
    }
    try {
        RewriteHeaderForWhatItHolds(r);
    } catch (const IoError&) {
        // The disk took no more: the file keeps what it got.
    }
    fd_.Reset();
}

void WaveWriter::RewriteHeaderForWhatItHolds(std::int32_t r) {
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    const auto size = static_cast<std::int64_t>(info.st_size);
    const std::int64_t held =
        std::min<std::int64_t>(std::max<std::int64_t>(size - kHeaderSize, 0) / 2, kMaxSampleCount);
    // A write that stopped inside a sample leaves its first byte, which is no sample; should it
    // stay, the header still tells the whole ones.
    const bool half_sample = size > kHeaderSize && (size - kHeaderSize) % 2 != 0;
    [[maybe_unused]] const bool cut = half_sample && ::ftruncate(fd_.get(), size - 1) == 0;
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) {
        return;
    }
    used_ = 0;
    failed_ = false;
    position_ = 0;
    writeback_start_ = 0;
    WriteHeader(held, r);
    Flush();
}

void WaveWriter::CloseChecked() {
    Flush();
    if (::close(fd_.Release()) != 0) {
        ThrowIoErrorFromErrno(path_);
    }
}

void WaveWriter::Flush() {
    if (used_ == 0) {
        return;
    }
    const std::size_t size = used_;
    used_ = 0;
    WriteOut(buffer_.data(), size);
}

void WaveWriter::WriteOut(const std::uint8_t* data, std::size_t size) {
    if (failed_ || !fd_.is_open()) {
        throw IoError::OtherSystemError(EBADF);
    }
    WriteAll(data, size);
}

void WaveWriter::WriteAll(const std::uint8_t* data, std::size_t size) {
    const DescriptorWriteResult result =
        WriteToDescriptor(fd_.get(), std::as_bytes(std::span(data, size)));
    if (result.written > 0) {
        StartWriteback(static_cast<std::uint64_t>(result.written));
    }
    if (result.complete()) {
        return;
    }
    failed_ = true;
    if (result.took_nothing) {
        throw IoError(kErrorDiskFull);
    }
    throw IoErrorFromErrno(result.error_number, path_);
}

void WaveWriter::StartWriteback(std::uint64_t size) {
    position_ += size;
    if (writeback_refused_ || position_ - writeback_start_ < kWritebackRange) {
        return;
    }
    // Only a hint: a file that cannot take it (a pipe, a device) is written all the same, and
    // a real failure shows at a later write, the close or the sync.
    if (::sync_file_range(fd_.get(), static_cast<off64_t>(writeback_start_),
                          static_cast<off64_t>(position_ - writeback_start_),
                          SYNC_FILE_RANGE_WRITE) != 0) {
        writeback_refused_ = true;
    }
    writeback_start_ = position_;
}

}  // namespace tolvek
