#include "cli/play/playback_output.h"

#include <algorithm>
#include <array>

namespace tolvek::cli {

namespace {

// Silence goes to the server in pieces of this many samples.
constexpr std::size_t kSilenceBlock = 4096;

}  // namespace

SampleSink& PlaybackOutput::Begin(std::int32_t sample_rate,
                                  std::optional<std::int64_t> /*length*/) {
    playback_.Open(sample_rate);
    return *this;
}

void PlaybackOutput::Finish(std::int64_t /*sample_count*/, std::int32_t /*sample_rate*/,
                            JobEnding ending) {
    // A job stopped on the way finishes here too: a stop is not waited for.
    if (ending != JobEnding::kDone) {
        playback_.Drop();
        return;
    }
    playback_.Drain();
}

void PlaybackOutput::FinishAfterFailure(std::int32_t /*sample_rate*/) noexcept {
    playback_.Drop();
}

void PlaybackOutput::WriteSamples(std::span<const std::int16_t> samples) {
    playback_.Write(samples);
}

void PlaybackOutput::WriteSilence(std::int64_t count) {
    static constexpr std::array<std::int16_t, kSilenceBlock> kSilence{};
    while (count > 0) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::int64_t>(count, kSilenceBlock));
        playback_.Write(std::span(kSilence).first(piece));
        count -= static_cast<std::int64_t>(piece);
    }
}

}  // namespace tolvek::cli
