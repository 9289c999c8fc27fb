/*
 * Writes a WAV file's header ahead of its samples and settles it at the end, when the true count
 * and rate are known.
 */
#include "synth/jobs/job_output.h"

namespace tolvek {

SampleSink& WaveOutput::Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) {
    header_count_ = length.value_or(kProvisionalCount);
    header_rate_ = sample_rate;
    header_final_ = length.has_value();
    writer_.CreateOutput(path_);
    writer_.WriteHeader(header_count_, header_rate_);
    return writer_;
}

void WaveOutput::Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding /*ending*/) {
    // A tone stopped after 3000 of 8000 samples differs from its header here; a provisional header
    // is rewritten whatever its count.
    if (!header_final_ || sample_count != header_count_ || sample_rate != header_rate_) {
        writer_.ReopenAtStart();
        writer_.WriteHeader(sample_count, sample_rate);
    }
    writer_.CloseOutput();
}

void WaveOutput::FinishAfterFailure(std::int32_t sample_rate) noexcept {
    writer_.FinishForWhatItHolds(sample_rate);
}

}  // namespace tolvek
