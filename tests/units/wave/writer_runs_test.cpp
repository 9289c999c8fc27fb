// Runs of samples and silence, short ones copied into the buffer and long ones written past
// it, land in the file exactly as their words one by one would, wherever they meet the
// buffer's end; the header rewrite after them touches bytes 0 to 43 only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "temp_dir.h"
#include "wave/wave_writer.h"

namespace tolvek {
namespace {

// Run lengths count 16-bit words, while kBufferSize counts bytes.
constexpr std::int64_t kBufferWords = WaveWriter::kBufferSize / 2;

// One call on the writer: a single byte, a run of samples or a run of silence.
struct Step {
    // MixedSteps casts the numbers 0 to 2 to this type, so a new kind or other values need a
    // change there too.
    enum Kind { kByte, kSamples, kSilence } kind;
    // Ignored for kByte; for the runs, zero or less stands for writing nothing.
    std::int64_t words;
};

// Writes the steps and returns the bytes they must give, built word by word.
std::vector<std::uint8_t> WriteSteps(WaveWriter& writer, const std::vector<Step>& steps) {
    std::vector<std::uint8_t> expected;
    std::uint32_t next = 1;
    for (const Step& step : steps) {
        if (step.kind == Step::kByte) {
            writer.WriteByte(0xA5);
            expected.push_back(0xA5);
            continue;
        }
        // Negative lengths are clamped, as -5 converted to std::size_t would ask for a huge
        // vector. The elements start as zero, so a silence run needs no filling and shares the
        // loop below.
        std::vector<std::int16_t> run(
            static_cast<std::size_t>(std::max<std::int64_t>(step.words, 0)));
        if (step.kind == Step::kSamples) {
            for (std::int16_t& sample : run) {
                // Wrapping products: negative samples, and low bytes that differ from high ones.
                next = next * 2654435761u + 12345u;
                sample = static_cast<std::int16_t>(next >> 16);
            }
            writer.WriteSamples(run);
        } else {
            // The unclamped length goes to the writer, which puts its own handling of negative
            // values to the test.
            writer.WriteSilence(step.words);
        }
        for (const std::int16_t sample : run) {
            // Unsigned bits keep the shift free of sign extension: -15408 becomes C3D0 and gives
            // D0, then C3.
            const auto bits = static_cast<std::uint16_t>(sample);
            expected.push_back(static_cast<std::uint8_t>(bits & 0xFF));
            expected.push_back(static_cast<std::uint8_t>(bits >> 8));
        }
    }
    return expected;
}

struct RunCase {
    // GoogleTest takes this as the suffix of the test's name, so it has to be unique and made of
    // letters and digits.
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// value's raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class WriterRunsTest : public ::testing::TestWithParam<RunCase> {
protected:
    test::TempDir folder_;
    const std::string path_ = folder_.File("runs.wav");
};

TEST_P(WriterRunsTest, FileHoldsTheWordsInOrder) {
    std::vector<std::uint8_t> expected;
    {
        WaveWriter writer;
        writer.CreateOutput(path_);
        expected = WriteSteps(writer, GetParam().steps);
        writer.CloseOutput();
    }
    const std::string written = test::ReadFileBytes(path_);
    // A fatal check, since std::equal below reads expected.size() bytes from written and would run
    // past the end of a shorter file.
    ASSERT_EQ(written.size(), expected.size());
    // Where char is signed, 0xA5 is -91 and would differ from 165 without the cast.
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), written.begin(),
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

TEST_P(WriterRunsTest, HeaderRewriteAfterTheRunsKeepsEveryByteBehindIt) {
    std::vector<std::uint8_t> expected;
    {
        WaveWriter writer;
        writer.CreateOutput(path_);
        writer.WriteHeader(kProvisionalCount, 8000);
        expected = WriteSteps(writer, GetParam().steps);
        writer.ReopenAtStart();
        writer.WriteHeader(static_cast<std::int64_t>(expected.size() / 2), 11025);
        writer.CloseOutput();
    }
    const std::string written = test::ReadFileBytes(path_);
    ASSERT_EQ(written.size(), kHeaderSize + expected.size());
    // The length is passed because a string built from the bare literal would stop at its first
    // zero byte. 11 2B is 11025, so the second header has replaced the 8000 of the first.
    EXPECT_EQ(written.substr(24, 4), std::string("\x11\x2B\x00\x00", 4));
    EXPECT_TRUE(
        std::equal(expected.begin(), expected.end(), written.begin() + kHeaderSize,
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

// A long pseudo-random mix of every kind of step, sizes from nothing to three buffers.
std::vector<Step> MixedSteps() {
    std::vector<Step> steps;
    // A fixed start value gives the same steps on each run.
    std::uint32_t state = 7;
    for (int i = 0; i < 120; ++i) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, hence the shift before the
        // remainder.
        const auto kind = static_cast<Step::Kind>((state >> 8) % 3);
        state = state * 1103515245u + 12345u;
        // About one length in four is drawn from the range up to 3 * kBufferWords - 1; the others
        // stay below 5000.
        const std::int64_t words =
            (state >> 16) % 4 == 0 ? static_cast<std::int64_t>((state >> 4) % (3 * kBufferWords))
                                   : static_cast<std::int64_t>((state >> 4) % 5000);
        steps.push_back({kind, words});
    }
    return steps;
}

constexpr Step kOddByte{Step::kByte, 1};

// In ShortSamplesAcrossTheEndAtAnOddOffset the byte and kBufferWords - 2 samples leave 3 of 2 *
// kBufferWords bytes free, so the second of the five samples is split.
// SilenceAcrossTheEndAtAnOddOffset leaves 5 and splits its third word. These counts hold for the
// test without a header; the other one puts 44 bytes in front.
INSTANTIATE_TEST_SUITE_P(
    Runs, WriterRunsTest,
    ::testing::Values(RunCase{"SamplesFillingTheBufferExactly",
                              {{Step::kSamples, kBufferWords}, {Step::kSamples, 3}}},
                      RunCase{"ShortSamplesAcrossTheEndAtAnOddOffset",
                              {kOddByte, {Step::kSamples, kBufferWords - 2}, {Step::kSamples, 5}}},
                      RunCase{"SamplesLongerThanTheBufferAfterBufferedBytes",
                              {kOddByte,
                               {Step::kSamples, 10},
                               {Step::kSamples, 2 * kBufferWords + 7},
                               {Step::kSamples, 9}}},
                      RunCase{"SilenceAcrossTheEndAtAnOddOffset",
                              {kOddByte,
                               {Step::kSamples, kBufferWords - 3},
                               {Step::kSilence, 6},
                               {Step::kSamples, 4}}},
                      RunCase{"SilenceOfWholeBuffersAfterAnOddByte",
                              {kOddByte, {Step::kSilence, 4 * kBufferWords}, {Step::kSamples, 4}}},
                      RunCase{"SilenceOfManyBuffersAndAPart",
                              {{Step::kSamples, 100},
                               {Step::kSilence, 9 * kBufferWords + 1234},
                               {Step::kSamples, kBufferWords},
                               kOddByte}},
                      RunCase{"NothingAtAll",
                              {{Step::kSamples, 0}, {Step::kSilence, 0}, {Step::kSilence, -5}}},
                      RunCase{"MixedRunsOfEverySize", MixedSteps()}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tolvek
