// Kept bursts change no byte: texts keyed with the cache against the same texts keyed with
// every burst made afresh, in the window's keying and in the learners' styles (soft edges
// included), with settings changed between characters as the window's pump may change them.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "memory_sink.h"
#include "synth/jobs/jobs.h"
#include "synth/morse/burst_cache.h"
#include "synth/morse/keying_style.h"
#include "synth/morse/morse_keyer.h"
#include "synth/settings/generator_settings.h"
#include "synth/text/text_decoder.h"
#include "temp_dir.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

// What the pump does before character i (counted from 0) of the keying pass.
using SettingsChange = std::function<void(GeneratorSettings&, std::int64_t)>;

void NoChange(GeneratorSettings&, std::int64_t) {}

// Pitch, rate, amplitude and tempo moved every few characters, as a user dragging the
// window's sliders would.
void SlidersMoving(GeneratorSettings& settings, std::int64_t i) {
    if (i % 3 == 2) {
        settings.Pitch = 500 + static_cast<std::int32_t>((i * 137) % 2001);
    }
    if (i % 5 == 4) {
        settings.SampleRate = settings.SampleRate == 11025 ? 22050 : 11025;
    }
    if (i % 7 == 6) {
        settings.Amplitude = static_cast<std::int32_t>((i * 3271) % 32768);
    }
    if (i % 11 == 10) {
        settings.Tempo = 30 + static_cast<std::int32_t>((i * 17) % 121);
    }
}

struct KeyingCase {
    const char* name;
    const char* text;
    GeneratorSettings settings;
    KeyingStyle style;
    SettingsChange change;
};

void PrintTo(const KeyingCase& c, std::ostream* out) {
    *out << c.name;
}

// The samples of the text keyed with bursts kept up to capacity bytes (0: none kept), the
// settings changed before every character.
std::vector<std::int16_t> Keyed(const KeyingCase& c, std::size_t capacity) {
    GeneratorSettings settings = c.settings;
    test::MemorySink sink;
    MorseKeyer keyer(sink, settings, c.style);
    keyer.KeepBurstsUpTo(capacity);
    TextDecoder decoder(c.style, settings.SampleRate);
    const std::string text = c.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        c.change(settings, static_cast<std::int64_t>(i));
        decoder.Feed(static_cast<std::uint8_t>(text[i]), keyer);
    }
    decoder.Finish(keyer);
    EXPECT_EQ(keyer.SampleCount(), static_cast<std::int64_t>(sink.received.size()));
    return sink.received;
}

class CachedKeyingTest : public ::testing::TestWithParam<KeyingCase> {
protected:
    test::TempDir folder_;
};

TEST_P(CachedKeyingTest, KeptBurstsGiveTheSamplesOfBurstsMadeAfresh) {
    const std::vector<std::int16_t> computed = Keyed(GetParam(), 0);
    ASSERT_FALSE(computed.empty());
    EXPECT_TRUE(Keyed(GetParam(), BurstCache::kDefaultCapacityBytes) == computed);
    // A bound that holds a dit but not always a dah: kept and made bursts side by side.
    EXPECT_TRUE(Keyed(GetParam(), 8 * 1024) == computed);
}

// The text job from a file on disk, its pump changing the settings between characters,
// against the keyer with no kept bursts writing the same characters into a WAV file.
TEST_P(CachedKeyingTest, TextJobWritesTheFileOfBurstsMadeAfresh) {
    const KeyingCase& c = GetParam();
    const std::string text_path = folder_.File("text.txt");
    test::WriteFileBytes(text_path, c.text);
    const auto length = static_cast<std::int64_t>(std::string(c.text).size());

    GeneratorSettings settings = c.settings;
    std::int64_t calls = 0;
    // The counting pass pumps once per character first; the keying pass follows.
    const auto pump = [&] {
        const std::int64_t keyed = calls++ - length;
        if (keyed >= 0) {
            c.change(settings, keyed);
        }
    };
    RenderTextFile(
        text_path, folder_.File("job.wav"), settings, pump, [](std::int32_t) {}, c.style);

    const std::vector<std::int16_t> samples = Keyed(c, 0);
    GeneratorSettings final_settings = c.settings;
    for (std::int64_t i = 0; i < length; ++i) {
        c.change(final_settings, i);
    }
    WaveWriter writer;
    writer.CreateOutput(folder_.File("reference.wav"));
    writer.WriteHeader(static_cast<std::int64_t>(samples.size()), final_settings.SampleRate);
    writer.WriteSamples(samples);
    writer.CloseOutput();

    EXPECT_EQ(calls, 2 * length);
    EXPECT_TRUE(test::ReadFileBytes(folder_.File("job.wav")) ==
                test::ReadFileBytes(folder_.File("reference.wav")));
}

constexpr const char* kPangram = "The quick brown fox jumps over the lazy dog, 1234567890.\r\n";

GeneratorSettings Settings(std::int32_t tempo, std::int32_t rate, std::int32_t pitch,
                           std::int32_t amplitude) {
    return {.Tempo = tempo, .Pitch = pitch, .SampleRate = rate, .Amplitude = amplitude};
}

const GeneratorSettings kDefaults{};
const GeneratorSettings kBook = Settings(100, 11025, 800, 26214);
const GeneratorSettings kSlowest = Settings(30, 22050, 2500, 32767);

INSTANTIATE_TEST_SUITE_P(
    TextsAndSettings, CachedKeyingTest,
    ::testing::Values(
        KeyingCase{"WindowDefaults", "PARIS PARIS CQ CQ DE TOLVEK 73", kDefaults, {}, NoChange},
        KeyingCase{"WindowBook", kPangram, kBook, {}, NoChange},
        KeyingCase{"WindowSlowestLoudest", "SOS 0 5 E T", kSlowest, {}, NoChange},
        KeyingCase{
            "WindowQuietHighTempo", "eeee tttt 55555", Settings(150, 8000, 523, 3), {}, NoChange},
        KeyingCase{"WindowSlidersMovingMidText", kPangram, kBook, {}, SlidersMoving},
        KeyingCase{"RampedEdges", "PARIS PARIS 73", kBook, {.ramp_ms = 5}, NoChange},
        KeyingCase{"RampOfHalfAnElement",
                   "EISH 5",
                   Settings(100, 22050, 800, 26214),
                   {.words_per_minute = 60, .ramp_ms = 20},
                   NoChange},
        KeyingCase{"RampedSlidersMovingMidText", kPangram, kBook, {.ramp_ms = 5}, SlidersMoving},
        KeyingCase{"FarnsworthRamped",
                   "CQ CQ DE TOLVEK <AR> K",
                   kBook,
                   {.words_per_minute = 18,
                    .spacing = Spacing::kStandard,
                    .farnsworth_wpm = 10,
                    .ramp_ms = 5,
                    .charset = Charset::kExtended},
                   NoChange},
        KeyingCase{"ExtendedCharsetMoving",
                   "Grüße <SK> Ärger ÖL",
                   kBook,
                   {.words_per_minute = 25, .ramp_ms = 3, .charset = Charset::kExtended},
                   SlidersMoving}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tolvek
