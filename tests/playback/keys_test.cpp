#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "sound_file.h"
#include "sound_server.h"
#include "terminal_child.h"
#include "tone_envelope.h"

namespace tolvek {
namespace {

constexpr std::int32_t kRate = 8000;
constexpr std::int64_t kRecordedAfter = 2400;

// The samples tolvek-cli writes for args into a WAV file.
std::vector<std::int16_t> WrittenSound(const test::SoundServer& server,
                                       std::vector<std::string> args) {
    const std::string ref = server.folder().File("ref.wav");
    args.insert(args.begin(), TOLVEK_CLI_PATH);
    args.insert(args.end(), {"-o", ref});
    const test::ProcessResult written = test::RunProcess({.args = args});
    EXPECT_EQ(written.exit_code, 0) << written.err;
    return test::ReadSoundFile(ref).samples;
}

// The index of the first sample of tone, or the size when there is none.
std::size_t FirstTone(const std::vector<std::int16_t>& samples, std::int32_t threshold) {
    std::size_t k = 0;
    while (k < samples.size() && std::abs(samples[k]) < threshold) {
        ++k;
    }
    return k;
}

class KeysTest : public ::testing::Test {
protected:
    test::SoundServer server_{kRate};
};

// The keys typed before the first character act there: ten + and two - are 40 letters per
// minute more, for every element.
TEST_F(KeysTest, PlusAndMinusChangeTheTempoFromTheNextCharacter) {
    const std::vector<std::int16_t> faster =
        WrittenSound(server_, {"string", "--tempo", "140", "CQ", "TEST"});
    test::MonitorRecording recording(server_, kRate);
    test::TerminalChild child({TOLVEK_CLI_PATH, "string", "--play", "--tempo", "100", "CQ", "TEST"},
                              server_.Environment());
    child.Type("++++++++++--");
    EXPECT_EQ(child.Wait(), 0) << child.written();
    EXPECT_NE(child.written().find("Tempo: 140 letters per minute"), std::string::npos)
        << child.written();
    const std::vector<std::int16_t> heard = recording.Finish(kRecordedAfter);
    ASSERT_GE(heard.size(), faster.size());
    const std::size_t offset = test::AlignedOffset(heard, faster);
    EXPECT_TRUE(std::equal(faster.begin(), faster.end(),
                           heard.begin() + static_cast<std::ptrdiff_t>(offset)));
}

// q once the sound has begun: what was keyed is heard to its end, element for element, the
// rest never, and the run ends with 0.
TEST_F(KeysTest, QQuitsOnceWhatWasKeyedIsHeard) {
    const std::vector<std::string> words(8, "PARIS");
    std::vector<std::string> args = {"string"};
    args.insert(args.end(), words.begin(), words.end());
    const std::vector<std::int16_t> reference = WrittenSound(server_, args);
    const std::int32_t threshold = test::HalfPeak(reference);

    test::MonitorRecording recording(server_, kRate);
    std::vector<std::string> played = {TOLVEK_CLI_PATH, "string", "--play"};
    played.insert(played.end(), words.begin(), words.end());
    test::TerminalChild child(played, server_.Environment());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto toned = [&] {
        const std::vector<std::int16_t> samples = recording.Samples();
        return FirstTone(samples, threshold) < samples.size();
    };
    while (!toned()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no tone reached the sink";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    child.Type("q");
    EXPECT_EQ(child.Wait(), 0) << child.written();
    const std::vector<std::int16_t> heard = recording.Finish(kRecordedAfter);

    // The same samples from the first tone on, as far as anything was heard.
    const std::size_t offset = FirstTone(heard, threshold) - FirstTone(reference, threshold);
    const std::span<const std::int16_t> from(heard.data() + offset, heard.size() - offset);
    const auto heard_elements = test::Elements(test::Envelope(from, threshold));
    const auto keyed_elements = test::Elements(test::Envelope(reference, threshold));
    ASSERT_FALSE(heard_elements.empty());
    ASSERT_LT(heard_elements.size(), keyed_elements.size());
    EXPECT_TRUE(std::equal(heard_elements.begin(), heard_elements.end(), keyed_elements.begin()));
    const std::size_t heard_end = heard_elements.back().second * test::kEnvelopeBlock;
    EXPECT_TRUE(std::equal(reference.begin(),
                           reference.begin() + static_cast<std::ptrdiff_t>(heard_end),
                           from.begin()));
}

// Space pauses between two characters once the sound keyed so far is heard, and the next
// Space goes on there: every element is heard as keyed, all after the pause later by it.
TEST_F(KeysTest, SpacePausesBetweenCharactersAndGoesOn) {
    const std::vector<std::int16_t> reference =
        WrittenSound(server_, {"string", "PARIS", "PARIS", "PARIS"});
    const std::int32_t threshold = test::HalfPeak(reference);
    test::MonitorRecording recording(server_, kRate);
    test::TerminalChild child({TOLVEK_CLI_PATH, "string", "--play", "PARIS", "PARIS", "PARIS"},
                              server_.Environment());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto recorded_past = [&](std::size_t count) {
        while (recording.Samples().size() < count) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the recording stands";
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    const auto toned = [&] {
        const std::vector<std::int16_t> samples = recording.Samples();
        return FirstTone(samples, threshold) < samples.size();
    };
    while (!toned()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no tone reached the sink";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    child.Type(" ");
    ASSERT_TRUE(child.AwaitWritten("Paused: Space goes on, q quits.")) << child.written();
    // Half a second of the pause in the recording.
    constexpr std::size_t kPause = 4000;
    recorded_past(recording.Samples().size() + kPause);
    child.Type(" ");
    EXPECT_EQ(child.Wait(), 0) << child.written();
    const std::vector<std::int16_t> heard = recording.Finish(kRecordedAfter);

    const auto heard_elements = test::Elements(test::Envelope(heard, threshold));
    const auto keyed_elements = test::Elements(test::Envelope(reference, threshold));
    ASSERT_EQ(heard_elements.size(), keyed_elements.size());
    std::vector<std::ptrdiff_t> shifts;
    for (std::size_t k = 0; k < keyed_elements.size(); ++k) {
        EXPECT_EQ(heard_elements[k].second - heard_elements[k].first,
                  keyed_elements[k].second - keyed_elements[k].first)
            << "element " << k;
        shifts.push_back(static_cast<std::ptrdiff_t>(heard_elements[k].first) -
                         static_cast<std::ptrdiff_t>(keyed_elements[k].first));
    }
    // One step in the shifts, of the pause at least, between the first element and the last.
    std::vector<std::size_t> steps;
    for (std::size_t k = 1; k < shifts.size(); ++k) {
        if (shifts[k] != shifts[k - 1]) {
            steps.push_back(k);
        }
    }
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_GE(shifts[steps[0]] - shifts[steps[0] - 1],
              static_cast<std::ptrdiff_t>(kPause / test::kEnvelopeBlock));
}

}  // namespace
}  // namespace tolvek
