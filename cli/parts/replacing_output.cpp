#include "cli/parts/replacing_output.h"

#include <exception>

#include "synth/settings/errors.h"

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

namespace {

// Whether the job ends well: it is not finishing its file on the way out of a failure (the
// size limit), or it was stopped, which ends a file as cleanly as its last character does.
bool EndsCleanly() {
    const std::exception_ptr failure = std::current_exception();
    if (!failure) {
        return true;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const JobStoppedError&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void ReplacingOutput::Finish(std::int64_t sample_count, std::int32_t sample_rate) {
    output_->Finish(sample_count, sample_rate);
    // A file cut short by a failure is not the one asked for: the old one stays.
    if (unfinished_ && EndsCleanly()) {
        unfinished_->Commit();
    }
}

std::int64_t ReplacingOutput::SampleLimit() const {
    // The limit does not depend on the path: an output made for it tells before Begin.
    return output_ ? output_->SampleLimit() : make_(path_)->SampleLimit();
}

}  // namespace tolvek::cli
