/*
 * Hands the caller an EncodingThread, built over the file's writer, as its sample sink; Finish
 * needs an earlier Begin.
 */
#include "cli/encode/encoded_output.h"

namespace tolvek::cli {

SampleSink& EncodedOutput::Begin(std::int32_t sample_rate, std::optional<std::int64_t> /*length*/) {
    writer_.emplace(path_, format_, sample_rate, quality_);
    thread_.emplace(*writer_, EncodingThread::kBlockSize, queued_);
    return *thread_;
}

void EncodedOutput::Finish(std::int64_t /*sample_count*/, std::int32_t /*sample_rate*/) {
    thread_->Finish();
    // Destroyed before Close because it was built on the writer.
    thread_.reset();
    writer_->Close();
}

}  // namespace tolvek::cli
