/*
 * Takes WAV files apart and builds the header they should have. The readers all rest on U16At and
 * expect samples of 16 bits from byte 44 on. HasHeader compares a file's first 44 bytes with those
 * from ExpectedHeader and shows them through ToHex when they differ.
 */
#include "wave_header.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace tolvek::test {

std::string FromHex(std::string_view hex) {
    std::string bytes;
    std::istringstream in{std::string(hex)};
    unsigned value = 0;
    // Reads numbers until the text ends or something is not hexadecimal: "52 49" gives "RI".
    while (in >> std::hex >> value) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        char digits[4];
        // The cast keeps a negative char from printing as eight digits; two digits and the closing
        // null fit the buffer.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
        text += text.empty() ? "" : " ";
        text += digits;
    }
    return text;
}

std::uint16_t U16At(std::string_view bytes, std::size_t offset) {
    // The low byte comes first, so the bytes 34 12 give 0x1234. at() throws std::out_of_range when
    // the offset passes the end.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                      static_cast<unsigned char>(bytes.at(offset + 1)) << 8);
}

std::uint32_t U32At(std::string_view bytes, std::size_t offset) {
    // The low half comes first too: 44 AC 00 00 gives 44100.
    return std::uint32_t{U16At(bytes, offset)} | std::uint32_t{U16At(bytes, offset + 2)} << 16;
}

std::int16_t SampleAt(std::string_view file, std::size_t index) {
    return static_cast<std::int16_t>(U16At(file, 44 + 2 * index));
}

std::vector<std::int16_t> SamplesOf(std::string_view file) {
    std::vector<std::int16_t> samples;
    // An odd last byte is left out, and a file of 44 bytes or fewer gives no samples.
    for (std::size_t offset = 44; offset + 1 < file.size(); offset += 2) {
        samples.push_back(static_cast<std::int16_t>(U16At(file, offset)));
    }
    return samples;
}

std::string SampleBytesOf(std::string_view file) {
    // The minimum keeps substr from throwing on a file shorter than a header; the result is then
    // empty.
    return std::string(file.substr(std::min<std::size_t>(44, file.size())));
}

std::string ExpectedHeader(std::uint32_t n, std::uint32_t rate) {
    std::string header;
    const auto dword = [&](std::uint32_t value) {
        // Shifting writes the low byte first whatever the machine's own byte order.
        for (int shift = 0; shift < 32; shift += 8) {
            header.push_back(static_cast<char>(value >> shift));
        }
    };
    const auto word = [&](std::uint16_t value) {
        header.push_back(static_cast<char>(value));
        header.push_back(static_cast<char>(value >> 8));
    };
    header += "RIFF";
    // The RIFF size counts all that follows its own field: 44 - 8 = 36 bytes of header and the
    // samples, 236 for n = 100. It fits 32 bits up to n = 2147483629.
    dword(2 * n + 36);
    header += "WAVEfmt ";
    dword(16);    // format size
    word(1);      // PCM
    word(1);      // mono
    dword(rate);  // rate
    // Bytes per second: one channel of 2 bytes a sample, so 88200 at 44100 Hz.
    dword(2 * rate);
    word(2);   // block alignment
    word(16);  // bits per sample
    header += "data";
    dword(2 * n);
    return header;
}

::testing::AssertionResult HasHeader(std::string_view file, std::uint32_t n, std::uint32_t rate) {
    if (file.size() < 44) {
        return ::testing::AssertionFailure() << "only " << file.size() << " bytes";
    }
    const std::string_view header = file.substr(0, 44);
    const std::string expected = ExpectedHeader(n, rate);
    struct Field {
        const char* name;
        std::size_t offset;
        std::size_t size;
    };
    // The fields cover bytes 0 to 43 without a gap, so a header that passes them all equals the
    // expected one. A field added or moved must keep it so.
    const Field fields[] = {
        {"RIFF", 0, 4},
        {"RIFF size", 4, 4},
        {"WAVEfmt ", 8, 8},
        {"format size", 16, 4},
        {"PCM", 20, 2},
        {"mono", 22, 2},
        {"rate", 24, 4},
        {"bytes per second", 28, 4},
        {"block alignment", 32, 2},
        {"bits per sample", 34, 2},
        {"data", 36, 4},
        {"data size", 40, 4},
    };
    for (const Field& field : fields) {
        if (header.substr(field.offset, field.size) !=
            std::string_view(expected).substr(field.offset, field.size)) {
            return ::testing::AssertionFailure() << field.name << " wrong for n = " << n
                                                 << ", rate = " << rate << ": " << ToHex(header);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tolvek::test
