#include "cli/files/replacing_output.h"

namespace tolvek::cli {

SampleSink& ReplacingOutput::Begin(std::int32_t sample_rate, std::optional<std::int64_t> length) {
    if (CheckOutputTarget(path_) == TargetKind::Special) {
        output_ = make_(path_);
    } else {
        unfinished_.emplace(ReplacedPath(path_));
        output_ = make_(unfinished_->path());
    }
    return output_->Begin(sample_rate, length);
}

void ReplacingOutput::Finish(std::int64_t sample_count, std::int32_t sample_rate,
                             JobEnding ending) {
    output_->Finish(sample_count, sample_rate, ending);
    // A file cut short by a failure is not the one asked for: the old one stays.
    if (unfinished_ && ending != JobEnding::kFailed) {
        unfinished_->Commit();
    }
}

std::int64_t ReplacingOutput::SampleLimit() const {
    // The limit does not depend on the path: an output made for it tells before Begin.
    return output_ ? output_->SampleLimit() : make_(path_)->SampleLimit();
}

}  // namespace tolvek::cli
