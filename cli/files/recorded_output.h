/*
 * Forwards every call to a wrapped output and mirrors its progress into a record that the creator
 * of this object keeps. Begin names the file there with zero samples, and Finish puts in the
 * sample count after the inner Finish has returned, so an inner Finish that throws leaves the
 * count at zero.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/files/written_file.h"
#include "synth/jobs/job_output.h"

namespace tolvek::cli {

// A Morse output that notes in a WrittenFile which file it is and what it held when finished.
class RecordedOutput final : public JobOutput {
public:
    RecordedOutput(std::unique_ptr<JobOutput> output, std::string path, WrittenFile& record)
        : output_(std::move(output)), path_(std::move(path)), record_(record) {}

    SampleSink& Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) override {
        record_ = WrittenFile{path_, 0, sample_rate};
        return output_->Begin(sample_rate, length);
    }
    void Finish(std::int64_t sample_count, std::int32_t sample_rate, JobEnding ending) override {
        output_->Finish(sample_count, sample_rate, ending);
        record_ = WrittenFile{path_, sample_count, sample_rate};
    }
    std::int64_t SampleLimit() const override { return output_->SampleLimit(); }

private:
    std::unique_ptr<JobOutput> output_;
    std::string path_;
    // Held by reference: the record must outlive this object.
    WrittenFile& record_;
};

}  // namespace tolvek::cli
