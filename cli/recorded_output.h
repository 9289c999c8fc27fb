#pragma once

#include <memory>
#include <string>

#include "cli/written_file.h"
#include "synth/morse_output.h"

namespace tolvek::cli {

// A Morse output that notes in a WrittenFile which file it is and what it held when finished.
class RecordedOutput final : public MorseOutput {
public:
    RecordedOutput(std::unique_ptr<MorseOutput> output, std::string path, WrittenFile& record)
        : output_(std::move(output)), path_(std::move(path)), record_(record) {}

    SampleSink& Begin(std::int32_t sample_rate) override {
        record_ = WrittenFile{path_, 0, sample_rate};
        return output_->Begin(sample_rate);
    }
    void Finish(std::int64_t sample_count, std::int32_t sample_rate) override {
        output_->Finish(sample_count, sample_rate);
        record_ = WrittenFile{path_, sample_count, sample_rate};
    }
    std::int64_t SampleLimit() const override { return output_->SampleLimit(); }

private:
    std::unique_ptr<MorseOutput> output_;
    std::string path_;
    WrittenFile& record_;
};

}  // namespace tolvek::cli
