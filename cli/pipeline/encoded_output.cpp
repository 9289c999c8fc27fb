/*
 * Ties a job's samples to an encoder: Begin returns an EncodingThread as the sink, which passes
 * them on to the file's writer, and Finish takes both down in reverse order.
 */
#include "cli/pipeline/encoded_output.h"

#include "cli/encode/mp3/mp3_writer.h"
#include "cli/encode/sndfile/sound_file_writer.h"

namespace tolvek::cli {

std::unique_ptr<FileEncoder> MakeFileEncoder(const std::string& path, OutputFormat format,
                                             std::int32_t sample_rate,
                                             const EncoderSettings& settings, EncoderPool* pool) {
    if (format == OutputFormat::Mp3) {
        return std::make_unique<Mp3Writer>(path, sample_rate, settings, pool);
    }
    // The pool is left unused here; only MP3 takes it.
    return std::make_unique<SoundFileWriter>(path, format, sample_rate, settings);
}

SampleSink& EncodedOutput::Begin(std::int32_t sample_rate, std::optional<std::int64_t> /*length*/) {
    writer_ = MakeFileEncoder(path_, format_, sample_rate, settings_, pool_);
    // The thread refers to *writer_, so the writer is made first.
    thread_.emplace(*writer_, EncodingThread::kBlockSize, queued_);
    return *thread_;
}

void EncodedOutput::Finish(std::int64_t /*sample_count*/, std::int32_t /*sample_rate*/,
                           JobEnding /*ending*/) {
    // The thread must be done and gone before Close(), or the file could end under blocks still
    // being encoded.
    thread_->Finish();
    thread_.reset();
    writer_->Close();
}

}  // namespace tolvek::cli
