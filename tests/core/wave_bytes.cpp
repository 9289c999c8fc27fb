/*
 * Reads wave files into memory and takes them apart for tests. HasHeader checks the first 44 bytes
 * through the little-endian readers U16At and U32At, and SamplesOf decodes what follows.
 * UnitTimeline and TimelineOfElements both give strings of '=' and '_', one from samples and one
 * from Morse elements, so that a test can compare them directly.
 */
#include "wave_bytes.h"

#include "temp_dir.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace tolvek::test {

std::string WrittenBytes(const std::string& path, const std::function<void(WaveWriter&)>& write) {
    WaveWriter writer;
    writer.CreateOutput(path);
    write(writer);
    writer.CloseOutput();
    return ReadFileBytes(path);
}

std::string FromHex(std::string_view hex) {
    std::string bytes;
    std::istringstream in{std::string(hex)};
    unsigned value = 0;
    while (in >> std::hex >> value) {
        bytes.push_back(static_cast<char>(value));
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        char digits[4];
        // The cast keeps a byte such as FF from being sign-extended to FFFFFFFF, which would not
        // fit into digits.
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
        text += text.empty() ? "" : " ";
        text += digits;
    }
    return text;
}

std::uint16_t U16At(std::string_view bytes, std::size_t offset) {
    // The bytes 2C 01 give 0x012C, which is 300. The casts stop bytes from 80 up turning negative,
    // and at throws when either byte lies past the end.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                      static_cast<unsigned char>(bytes.at(offset + 1)) << 8);
}

std::uint32_t U32At(std::string_view bytes, std::size_t offset) {
    return std::uint32_t{U16At(bytes, offset)} | std::uint32_t{U16At(bytes, offset + 2)} << 16;
}

std::vector<std::int16_t> SamplesOf(std::string_view file) {
    std::vector<std::int16_t> samples;
    // A file of 49 bytes gives the samples at 44 and 46; the odd last byte is dropped.
    for (std::size_t offset = 44; offset + 1 < file.size(); offset += 2) {
        samples.push_back(static_cast<std::int16_t>(U16At(file, offset)));
    }
    return samples;
}

std::string SampleBytesOf(std::string_view file) {
    return std::string(file.substr(std::min<std::size_t>(44, file.size())));
}

::testing::AssertionResult HasHeader(std::string_view file, std::uint32_t n, std::uint32_t rate) {
    // Checked first, because the table below reads its fields before any result is looked at.
    if (file.size() < 44) {
        return ::testing::AssertionFailure() << "only " << file.size() << " bytes";
    }
    const std::string_view header = file.substr(0, 44);
    struct Field {
        const char* name;
        bool ok;
    };
    // For n = 2400 the data size is 4800 and the RIFF size 4836: the whole file of 4844 bytes less
    // its first 8.
    const Field fields[] = {
        {"RIFF", header.substr(0, 4) == "RIFF"},
        {"RIFF size", U32At(header, 4) == 2 * n + 36},
        {"WAVEfmt ", header.substr(8, 8) == "WAVEfmt "},
        {"format size", U32At(header, 16) == 16},
        {"PCM", U16At(header, 20) == 1},
        {"mono", U16At(header, 22) == 1},
        {"rate", U32At(header, 24) == rate},
        {"bytes per second", U32At(header, 28) == 2 * rate},
        {"block alignment", U16At(header, 32) == 2},
        {"bits per sample", U16At(header, 34) == 16},
        {"data", header.substr(36, 4) == "data"},
        {"data size", U32At(header, 40) == 2 * n},
    };
    for (const Field& field : fields) {
        if (!field.ok) {
            return ::testing::AssertionFailure() << field.name << " wrong for n = " << n
                                                 << ", rate = " << rate << ": " << ToHex(header);
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tolvek::test

namespace tolvek::test {

std::string UnitTimeline(const std::vector<std::int16_t>& samples, std::size_t n) {
    // n must not be zero. A remainder fails the test without stopping it, and the loop then leaves
    // the partial unit out.
    EXPECT_EQ(samples.size() % n, 0U) << samples.size() << " samples in units of " << n;
    std::string timeline;
    for (std::size_t start = 0; start + n <= samples.size(); start += n) {
        const bool sound = std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(start),
                                       samples.begin() + static_cast<std::ptrdiff_t>(start + n),
                                       [](std::int16_t s) { return s != 0; });
        timeline += sound ? '=' : '_';
    }
    return timeline;
}

std::string TimelineOfElements(std::string_view elements) {
    std::string timeline;
    for (const char element : elements) {
        // Any character but '-' counts as a dit: ".-" gives "=_===_" here and "=_===____" with the
        // gap.
        timeline += element == '-' ? "===_" : "=_";
    }
    return timeline + "___";
}

}  // namespace tolvek::test
