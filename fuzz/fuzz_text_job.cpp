// Arbitrary bytes keyed through the text-file job. The first bytes choose the settings
// within the window's ranges (rates kept at 8000 or below so that one run stays short),
// the rest is the text. The finished file must be consistent in itself, hold the sample
// count that the Morse table gives for the text, and equal what the string job writes for
// the bytes before the first 0x1A.

#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "synth/jobs/jobs.h"
#include "synth/morse/morse_table.h"
#include "synth/settings/generator_settings.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Two bytes for the rate, one for the tempo, two for the pitch and two for the amplitude, as
// SettingsFrom reads them; the text begins right after.
constexpr std::size_t kSettingsBytes = 7;
constexpr std::size_t kMaxText = 128;

// A folder of this process for the files of one run after another.
class Workspace {
public:
    Workspace() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tolvek-fuzz-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in pattern itself, so path_ can only
        // be taken from pattern afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    // The destructor deletes the folder, so a copy going out of scope would take the files away
    // from the other.
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    ~Workspace() {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Made at the first call and shared by the runs that follow, which overwrite the same three files.
// A normal exit removes the folder; abort runs no static destructors, so after a failed check the
// files remain for inspection.
const Workspace& TheWorkspace() {
    static const Workspace workspace;
    return workspace;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    // libFuzzer takes the abort as a crash and keeps the input that led to it.
    std::abort();
}

void Check(bool holds, const std::string& what) {
    if (!holds) {
        Fail(what);
    }
}

// Low byte first: 0x40 0x1F gives 0x1F40, which is 8000.
unsigned Word(const std::uint8_t* data) {
    return data[0] | unsigned{data[1]} << 8;
}

// Any seven bytes give valid ranges: rate 1 to 8000, tempo 30 to 150, pitch 500 to 2500, amplitude
// 0 to 32767. The remainder wraps, so a rate word of 8000 gives a rate of 1. The pitch is drawn
// independently and may lie above half the rate.
tolvek::GeneratorSettings SettingsFrom(const std::uint8_t* data) {
    tolvek::GeneratorSettings settings;
    settings.SampleRate = static_cast<std::int32_t>(1 + Word(data) % 8000);
    settings.Tempo = static_cast<std::int32_t>(30 + data[2] % 121);
    settings.Pitch = static_cast<std::int32_t>(500 + Word(data + 3) % 2001);
    settings.Amplitude = static_cast<std::int32_t>(Word(data + 5) % 32768);
    return settings;
}

Bytes ReadBytes(const std::string& path) {
    Bytes bytes(std::filesystem::file_size(path));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(in), "cannot read " + path);
    return bytes;
}

// Low byte first, without a bounds check: the caller must know that offset + 3 lies inside the
// file.
std::uint32_t DWordAt(const Bytes& file, std::size_t offset) {
    return file[offset] | std::uint32_t{file[offset + 1]} << 8 |
           std::uint32_t{file[offset + 2]} << 16 | std::uint32_t{file[offset + 3]} << 24;
}

// 6 * rate / tempo rounded half to even, in integers.
std::int64_t UnitLength(std::int64_t rate, std::int64_t tempo) {
    // Rate 25 at tempo 100 is 150 / 100: quotient 1, twice the remainder equals the tempo, and the
    // odd quotient goes up to 2. Rate 75 gives 4.5 and stays at the even 4. Rate 1 at tempo 30
    // gives 0, so such a file holds no samples whatever its text.
    const std::int64_t quotient = 6 * rate / tempo;
    const std::int64_t twice_remainder = 2 * (6 * rate % tempo);
    const bool up = twice_remainder > tempo || (twice_remainder == tempo && quotient % 2 != 0);
    return quotient + (up ? 1 : 0);
}

// Units of one character, counted from its table entry: the end mark is the lowest 1 bit,
// the 1 bits above it are dahs (4 units each), the 0 bits above it dits (2 units each).
std::int64_t Units(std::uint8_t c) {
    // A line feed is not listed here and falls to the range check below, so a CR LF pair counts 7
    // units once.
    if (c == ' ' || c == '\r') {
        return 7;
    }
    if (c >= 'a' && c <= 'z') {
        c = static_cast<std::uint8_t>(c - 'a' + 'A');
    } else if (c == '`') {
        c = '@';
    }
    // Keeps the index within 1 to 0x3F. Characters outside, bytes from 0x80 up included, add no
    // units.
    if (c < 0x21 || c > 0x5F) {
        return 0;
    }
    const std::uint8_t entry = tolvek::kMorseTable[c - 0x20];
    if (entry == 0) {
        return 0;
    }
    // For an entry of 0b01100000 the end mark is bit 5, which leaves 7 - 5 = 2 elements; two 1
    // bits less the mark make one dah. That is 4 + 2, and 3 more for the character: 9 units.
    const int elements = 7 - std::countr_zero(entry);
    const int dahs = std::popcount(entry) - 1;
    return 4 * dahs + 2 * (elements - dahs) + 3;
}

void CheckFinishedFile(const Bytes& file, const tolvek::GeneratorSettings& settings,
                       std::int64_t samples) {
    // Must come first: it guarantees the 44 header bytes that the checks below read by offset. For
    // 480 samples the file has 1004 bytes, the RIFF size is 996 and the data size 960.
    Check(file.size() == 44 + 2 * static_cast<std::size_t>(samples),
          "file of " + std::to_string(file.size()) + " bytes, expected " + std::to_string(samples) +
              " samples");
    Check(std::string_view(reinterpret_cast<const char*>(file.data()), 4) == "RIFF", "no RIFF");
    Check(DWordAt(file, 4) == file.size() - 8, "RIFF size is not the file size less 8");
    Check(std::string_view(reinterpret_cast<const char*>(file.data()) + 8, 8) == "WAVEfmt ",
          "no WAVEfmt");
    Check(DWordAt(file, 24) == static_cast<std::uint32_t>(settings.SampleRate),
          "rate field differs from the sample rate");
    Check(DWordAt(file, 28) == 2 * static_cast<std::uint32_t>(settings.SampleRate),
          "bytes per second differ from twice the rate");
    Check(std::string_view(reinterpret_cast<const char*>(file.data()) + 36, 4) == "data",
          "no data tag");
    Check(DWordAt(file, 40) == file.size() - 44, "data size is not the file size less 44");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kSettingsBytes || size > kSettingsBytes + kMaxText) {
        // Tells libFuzzer not to add this input to its corpus.
        return -1;
    }
    const tolvek::GeneratorSettings settings = SettingsFrom(data);
    const std::string text(reinterpret_cast<const char*>(data) + kSettingsBytes,
                           size - kSettingsBytes);
    // Without a 0x1A find returns npos and substr keeps the whole text; with one at the start
    // keyed is empty.
    const std::string keyed = text.substr(0, text.find('\x1a'));

    const Workspace& workspace = TheWorkspace();
    const std::string text_path = workspace.File("input.txt");
    const std::string text_wave = workspace.File("input.wav");
    const std::string string_wave = workspace.File("string.wav");
    {
        // The block closes the stream before the job opens the file, and trunc drops what a longer
        // text of an earlier run left.
        std::ofstream out(text_path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        Check(static_cast<bool>(out.flush()), "cannot write the text");
    }

    std::size_t pumps = 0;
    std::vector<std::int32_t> percentages;
    // This job gets the whole text, 0x1A and all, while the string job gets only the part before
    // it; equal files show that the text job stops there.
    tolvek::RenderTextFile(
        text_path, text_wave, settings, [&] { ++pumps; },
        [&](std::int32_t percent) { percentages.push_back(percent); });
    tolvek::RenderString(string_wave, keyed, settings);

    std::int64_t units = 0;
    for (const char c : keyed) {
        units += Units(static_cast<std::uint8_t>(c));
    }
    const Bytes file = ReadBytes(text_wave);
    // The unit is rounded once and then multiplied, so the expected count stays exact however long
    // the text is.
    CheckFinishedFile(file, settings, units * UnitLength(settings.SampleRate, settings.Tempo));
    Check(file == ReadBytes(string_wave), "text job and string job differ");

    // Counted per byte of keyed, including characters that add no units.
    Check(pumps == 2 * keyed.size(), "pump not called twice per character");
    Check(percentages.size() == keyed.size(), "not one report per character");
    for (std::size_t i = 0; i < percentages.size(); ++i) {
        Check(percentages[i] >= 0 && percentages[i] <= 100, "percentage out of range");
        Check(i == 0 || percentages[i] >= percentages[i - 1], "percentage went back");
    }
    // An empty keyed text gives no reports, so there is no last one to test.
    Check(percentages.empty() || percentages.back() == 100, "last report is not 100");
    return 0;
}
