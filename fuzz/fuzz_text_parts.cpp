// Arbitrary bytes keyed through the decoding, the keying styles and the part breaks into
// memory, no file touched, so that a minute tries many inputs. The first bytes choose the
// style, the chapter mark's length, the part length and its grace; the rest is the text, the
// mark its first bytes. The parts, one after another, must be the samples of the single output;
// none may be empty; the first begins with the text, each other at a line that opens with the mark,
// after a word gap once its predecessor is long enough, or anywhere once that is a grace longer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/pipeline/part_breaks.h"
#include "cli/pipeline/parted_output.h"
#include "fuzz/fuzz_keying.h"
#include "synth/jobs/job_events.h"
#include "synth/jobs/job_output.h"
#include "synth/jobs/jobs.h"
#include "synth/morse/keying_style.h"
#include "synth/settings/generator_settings.h"

namespace {

using Samples = std::vector<std::int16_t>;

constexpr std::size_t kSettingsBytes = 4;
// Fewer than 50 lines, so that the chapters leave room for the splits in two-digit numbers.
constexpr std::size_t kMaxText = 98;

// An output that keeps its samples in memory and notes that it was finished.
class MemoryOutput final : public tolvek::JobOutput {
public:
    explicit MemoryOutput(Samples& samples) : samples_(samples), recorder_(samples) {}

    tolvek::SampleSink& Begin(std::int32_t, std::optional<std::int64_t>) override {
        return recorder_;
    }
    void Finish(std::int64_t sample_count, std::int32_t, tolvek::JobEnding) override {
        if (sample_count != static_cast<std::int64_t>(samples_.size())) {
            std::fprintf(stderr, "an output was finished for %lld samples but holds %zu\n",
                         static_cast<long long>(sample_count), samples_.size());
            std::abort();
        }
    }
    std::int64_t SampleLimit() const override { return tolvek::kMaxSampleCount; }

private:
    Samples& samples_;
    tolvek::fuzz::SampleRecorder recorder_;
};

tolvek::KeyingStyle StyleFrom(std::uint8_t choice) {
    tolvek::KeyingStyle style = tolvek::fuzz::TimingFrom(choice);
    style.charset = (choice & 0x10) != 0 ? tolvek::Charset::kExtended : tolvek::Charset::kWindow;
    style.encoding =
        (choice & 0x20) != 0 ? tolvek::TextEncoding::kLatin1 : tolvek::TextEncoding::kUtf8;
    return style;
}

void Check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Counts the characters keyed so far.
class PartWatch final : public tolvek::JobEvents {
public:
    std::size_t character = 0;
    void BeforeCharacter(std::span<const std::uint8_t>) override { ++character; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kSettingsBytes || size > kSettingsBytes + kMaxText) {
        return -1;
    }
    const tolvek::KeyingStyle style = StyleFrom(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + kSettingsBytes,
                                size - kSettingsBytes);
    const std::string mark(text.substr(0, std::min<std::size_t>(data[1] % 4, text.size())));
    // Parts of 0 to 255 units of 6 samples (a few letters each), and as long a grace.
    std::int64_t part_length = std::int64_t{data[2]} * 6;
    const std::int64_t grace = std::int64_t{data[3]} * 6;
    // A low rate keeps a run short: a unit of 6 samples at 20 words per minute.
    tolvek::GeneratorSettings settings;
    settings.SampleRate = 100;

    Samples whole;
    MemoryOutput single(whole);
    tolvek::JobEvents no_events;
    tolvek::RenderString(settings, text, single, no_events, style);
    // Fewer than 50 splits, so that with the chapters the part numbers keep their two digits.
    if (part_length > 0) {
        part_length = std::max(part_length, static_cast<std::int64_t>(whole.size() / 49) + 1);
    }

    // Room for every part beforehand: each output keeps a reference to its samples.
    std::vector<Samples> parts;
    parts.reserve(kMaxText + 1);
    std::vector<std::size_t> starts;
    PartWatch watch;
    tolvek::cli::PartedOutput parted("text.wav", [&](const std::string&) {
        parts.emplace_back();
        starts.push_back(watch.character);
        return std::make_unique<MemoryOutput>(parts.back());
    });
    const bool line_ends_are_gaps = style.charset == tolvek::Charset::kExtended;
    tolvek::cli::PartBreaks breaks(watch, parted, mark, part_length, grace, line_ends_are_gaps);
    tolvek::RenderString(settings, text, parted, breaks, style);

    Samples joined;
    for (const Samples& part : parts) {
        Check(!part.empty() || parts.size() == 1, "a part holds no sample");
        joined.insert(joined.end(), part.begin(), part.end());
    }
    Check(joined == whole, "the parts are not the single output cut apart");
    Check(!starts.empty() && starts.front() == 0, "the first part does not begin the text");
    // A part's file is made at its first sample, while the character that gives it is keyed
    // (starts counts that character too): a chapter's or a word gap's break lies after the
    // first character of its predecessor, at or before its own. A predecessor a grace past its
    // length may end anywhere.
    for (std::size_t k = 1; k < starts.size(); ++k) {
        const auto before_samples = static_cast<std::int64_t>(parts[k - 1].size());
        bool broken = part_length > 0 && before_samples >= part_length + grace;
        for (std::size_t at = std::max<std::size_t>(starts[k - 1], 1);
             at <= starts[k] && at <= text.size(); ++at) {
            const char before = text[at - 1];
            broken = broken ||
                     (!mark.empty() && before == '\n' && text.substr(at).starts_with(mark)) ||
                     (part_length > 0 && before_samples >= part_length &&
                      (before == ' ' || before == '\r' ||
                       (line_ends_are_gaps && (before == '\n' || before == '\t'))));
        }
        Check(broken, "a part begins neither at a chapter mark nor after a word gap");
    }
    return 0;
}
