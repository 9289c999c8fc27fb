/*
 * Writes the header twice: a provisional one before the samples, then, when their count is known,
 * the real one over it.
 */
#include "synth/morse_output.h"

namespace tolvek {

SampleSink& WaveMorseOutput::Begin(std::int32_t sample_rate) {
    writer_.CreateOutput(path_);
    writer_.WriteHeader(kProvisionalCount, sample_rate);
    return writer_;
}

void WaveMorseOutput::Finish(std::int64_t sample_count, std::int32_t sample_rate) {
    writer_.ReopenAtStart();
    writer_.WriteHeader(sample_count, sample_rate);
    writer_.CloseOutput();
}

}  // namespace tolvek
