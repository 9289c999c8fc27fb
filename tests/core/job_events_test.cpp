/*
 * Checks which events the jobs send to a JobEvents object and in what order, and that TextReader
 * can show coming bytes without consuming them. The text and string tests compare the complete
 * sequence noted by an EventLog, while the sine test only counts the pumps and compares the files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "synth/jobs/job_events.h"
#include "synth/jobs/jobs.h"
#include "synth/text/text_reader.h"
#include "temp_dir.h"

namespace tolvek {
namespace {

using test::WriteFileBytes;

// Notes every event in order; BeforeCharacter as the bytes it was shown.
class EventLog final : public JobEvents {
public:
    explicit EventLog(std::size_t look_ahead) : look_ahead_(look_ahead) {}

    void Pump() override { log.push_back("pump"); }
    void Progress(std::int32_t percent) override { log.push_back(std::to_string(percent) + "%"); }
    std::size_t LookAhead() const override { return look_ahead_; }
    void BeforeCharacter(std::span<const std::uint8_t> text) override {
        log.push_back("[" + std::string(text.begin(), text.end()) + "]");
    }

    std::vector<std::string> log;

private:
    std::size_t look_ahead_;
};

TEST(JobEvents, TextJobPumpsBothPassesThenReportsAndShowsTheTextAheadOfEachCharacter) {
    const test::TempDir dir;
    const std::string text_path = dir.File("text.txt");
    // The length counts 3 letters, the 0x1A and 13 characters after it. The literal is split
    // because the a and f of "after" are hexadecimal digits and would become part of the escape.
    WriteFileBytes(text_path, std::string("EIS\x1A"
                                          "after the end",
                                          17));
    WaveOutput output(dir.File("text.wav"));
    EventLog events(2);
    RenderTextFile(GeneratorSettings{}, text_path, output, events);
    // The first pass finds the total that the percentages need: 1 of 3 bytes gives 33, 2 of 3
    // round to 67, and nothing from 0x1A on is counted. A look-ahead of 2 includes the character
    // about to be keyed.
    const std::vector<std::string> expected = {
        "pump", "pump", "pump",  // the counting pass
        "pump", "33%",  "[EI]", "pump", "67%",
        "[IS]", "pump", "100%", "[S]",  // the text ends at 0x1A
    };
    EXPECT_EQ(events.log, expected);
}

TEST(JobEvents, StringJobPumpsAndShowsTheRestOfTheStringWithoutProgress) {
    const test::TempDir dir;
    WaveOutput output(dir.File("string.wav"));
    EventLog events(1);
    RenderString(GeneratorSettings{}, "CQ", output, events);
    // The look-ahead of 1 does not shorten what is shown: the first character still comes with the
    // whole string.
    const std::vector<std::string> expected = {"pump", "[CQ]", "pump", "[Q]"};
    EXPECT_EQ(events.log, expected);
}

TEST(JobEvents, SineJobPumpsBeforeEverySampleUnlessTheSettingsAreSteady) {
    const test::TempDir dir;
    GeneratorSettings settings;
    settings.SampleRate = 10000;
    settings.SineSeconds = 30;
    int pumps = 0;
    CallbackEvents every_sample([&] { ++pumps; }, {}, false);
    WaveOutput pumped(dir.File("pumped.wav"));
    RenderSineTone(settings, pumped, every_sample);
    // 10000 samples per second for 30 seconds, with one pump each.
    EXPECT_EQ(pumps, 300000);

    pumps = 0;
    CallbackEvents between_blocks([&] { ++pumps; }, {}, true);
    WaveOutput steady(dir.File("steady.wav"));
    RenderSineTone(settings, steady, between_blocks);
    // 300000 samples are two full runs, 262144 samples, and a rest of 37856.
    EXPECT_EQ(pumps, 3);  // runs of 131072 samples, the writer's buffer
    EXPECT_EQ(test::ReadFileBytes(dir.File("pumped.wav")),
              test::ReadFileBytes(dir.File("steady.wav")));
}

// Ahead across the buffer's end, at 0x1A and at the file's end; it reads nothing away.
TEST(TextReaderAhead, ShowsTheNextBytesAcrossTheBufferWithoutTakingThem) {
    const test::TempDir dir;
    const std::string path = dir.File("long.txt");
    constexpr std::size_t kBuffer = 64 * 1024;
    // Leaves room for three bytes, so the buffer's end falls between KAP and ITEL.
    std::string text(kBuffer - 3, 'a');
    text +=
        "KAPITEL 2\nbc\x1A"
        "d";
    WriteFileBytes(path, text);
    TextReader reader;
    reader.Open(path);
    for (std::size_t i = 0; i < kBuffer - 3; ++i) {
        ASSERT_EQ(reader.ReadByte(), 'a');
    }
    const auto ahead = reader.Ahead(7);
    EXPECT_EQ(std::string(ahead.begin(), ahead.end()), "KAPITEL");
    // Only 12 of the 100 bytes asked for come back, because the text ends at 0x1A.
    const auto to_end = reader.Ahead(100);
    EXPECT_EQ(std::string(to_end.begin(), to_end.end()), "KAPITEL 2\nbc");
    std::string rest;
    // Reads the same 12 bytes once more, which shows that Ahead took none of them.
    while (!reader.AtEnd()) {
        rest += static_cast<char>(reader.ReadByte());
    }
    EXPECT_EQ(rest, "KAPITEL 2\nbc");
    EXPECT_TRUE(reader.Ahead(4).empty());
}

}  // namespace
}  // namespace tolvek
