#include "cli/encode/sndfile/ogg_serial.h"

#include <array>
#include <string_view>

namespace tolvek::cli {

namespace {

// The page header's fields (RFC 3533): the capture pattern, the serial number, the checksum
// and the segment table's length, which the table itself follows.
constexpr std::string_view kCapture = "OggS";
constexpr std::size_t kSerialAt = 14;
constexpr std::size_t kChecksumAt = 22;
constexpr std::size_t kSegmentsAt = 26;
constexpr std::size_t kHeaderSize = 27;

// Ogg's CRC-32: the polynomial 0x04c11db7, most significant bit first, from 0, not inverted.
constexpr std::array<std::uint32_t, 256> ChecksumTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t value = byte << 24;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 0x80000000U) != 0 ? (value << 1) ^ 0x04c11db7U : value << 1;
        }
        table[byte] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kChecksumTable = ChecksumTable();

std::uint32_t Checksum(std::string_view page) {
    std::uint32_t value = 0;
    for (const char byte : page) {
        value =
            (value << 8) ^ kChecksumTable[((value >> 24) ^ static_cast<std::uint8_t>(byte)) & 0xff];
    }
    return value;
}

void PutLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xff);
    }
}

// The size of the whole page at the start of bytes, or 0 while it is not all there.
std::size_t WholePageSize(std::string_view bytes) {
    if (bytes.size() < kHeaderSize) {
        return 0;
    }
    const std::size_t segments = static_cast<std::uint8_t>(bytes[kSegmentsAt]);
    const std::size_t header = kHeaderSize + segments;
    if (bytes.size() < header) {
        return 0;
    }
    std::size_t size = header;
    for (std::size_t k = 0; k < segments; ++k) {
        size += static_cast<std::uint8_t>(bytes[kHeaderSize + k]);
    }
    return bytes.size() < size ? 0 : size;
}

// The FNV-1a hash, 32 bits: small, and the same on every machine.
class Fnv1a {
public:
    void Add(std::string_view text) {
        for (const char byte : text) {
            value_ = (value_ ^ static_cast<std::uint8_t>(byte)) * 16777619U;
        }
        // A field's end is part of it, so that "ab" + "c" is not "a" + "bc".
        value_ = (value_ ^ 0xffU) * 16777619U;
    }
    void Add(std::int64_t number) { Add(std::to_string(number)); }
    std::uint32_t value() const noexcept { return value_; }

private:
    std::uint32_t value_ = 2166136261U;
};

}  // namespace

std::uint32_t OggStreamSerial(OutputFormat format, std::int32_t sample_rate,
                              const EncoderSettings& settings) {
    Fnv1a hash;
    hash.Add(FormatName(format));
    hash.Add(sample_rate);
    hash.Add(settings.quality);
    hash.Add(settings.bitrate_kbps);
    const FileTags& tags = settings.tags;
    for (const std::string* field :
         {&tags.title, &tags.artist, &tags.album, &tags.comment, &tags.year, &tags.track}) {
        hash.Add(*field);
    }
    hash.Add(settings.part);
    return hash.value();
}

std::string_view OggPageStamp::Take(std::span<const char> bytes) {
    // The pages are stamped where they lie, so that a long stream costs no allocation a page.
    held_.erase(0, given_);
    held_.append(bytes.data(), bytes.size());
    std::size_t done = 0;
    while (held_.size() - done >= kCapture.size()) {
        const std::string_view rest = std::string_view(held_).substr(done);
        // Bytes that begin no page are not the encoder's Ogg stream: they pass as they are.
        if (rest.substr(0, kCapture.size()) != kCapture) {
            done = held_.size();
            break;
        }
        const std::size_t size = WholePageSize(rest);
        if (size == 0) {
            break;
        }
        PutLittleEndian(held_, done + kSerialAt, serial_);
        PutLittleEndian(held_, done + kChecksumAt, 0);
        PutLittleEndian(held_, done + kChecksumAt,
                        Checksum(std::string_view(held_).substr(done, size)));
        done += size;
    }
    given_ = done;
    return std::string_view(held_).substr(0, done);
}

std::string OggPageStamp::Release() {
    held_.erase(0, given_);
    given_ = 0;
    std::string rest;
    rest.swap(held_);
    return rest;
}

}  // namespace tolvek::cli
